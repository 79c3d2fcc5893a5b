#pragma once
// What the filter list shows for the black-and-white channels effect: the header panel (presets,
// advanced control, channel tabs) bound to the effect, and the effect's amount below it. A height
// change of the header re-measures the row.
#include "Controllers/RVBlackWhiteHeader/RVBWHeaderViewController.h"
#include "Controllers/RVCustomEffectViewController/RVCustomEffectViewController.h"

class RVBWChannelsViewController : public RVCustomEffectViewController, public RVBWHeaderViewControllerProtocol {
    Q_OBJECT
public:
    explicit RVBWChannelsViewController(QObject* parent = nullptr);
    ~RVBWChannelsViewController() override;

    RVBWHeaderViewController* header() const { return m_header; }
    QSize preferredContentSize() override;
    void mbHeaderHeightDidChangeWithItem(RVBWHeaderViewController* header) override;

protected:
    void viewDidLoad() override;
    void configureEffectItems() override;

private:
    void configureView();

    RVBWHeaderViewController* m_header;
    QPointer<RVContainer> m_amountContainer;
};
