#pragma once
// One filter row of the catalogue: the name, and a favourite button shown while the row is
// highlighted or the filter is a favourite. A click adds the filter to the active layer.
#include "Common/Controllers/RVViewController.h"
#include "RVServices/Views/RVAbstractButton.h"

#include <QLabel>

#include <QPointer>

class RVEffectSelectionController;

class RVEffectSelectionCellController : public RVViewController {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 26;

    explicit RVEffectSelectionCellController(QObject* parent = nullptr);

    QString layerIdentifier() const { return m_layerIdentifier; }
    void setLayerIdentifier(const QString& identifier) { m_layerIdentifier = identifier; }
    QString itemName() const { return m_itemName; }
    void setItemName(const QString& name);
    bool favotireEnabled() const { return m_favotireEnabled; }
    void setFavotireEnabled(bool enabled);
    bool enabled() const { return m_enabled; }
    void setMainPopoverController(RVEffectSelectionController* controller) { m_mainPopoverController = controller; }
    bool isSelect() const { return m_select; }
    void setSelect(bool select);

    RVAbstractButton* btnFavorite() { view(); return m_btnFavorite; }
    QLabel* lblItemName() { view(); return m_lblItemName; }

    // Adds the row's filter (or reveals a hidden develop layer) and records it in the recents; an
    // identifier the effect tables do not know changes nothing and is logged.
    void addAdjustmentLayerAndClosePopover(bool close = false);
    void btnFavoritePressed();
    void updateEnabledState();
    QVariantList removeLayerInfoForCurrentIdentifierFromArray(const QVariantList& records) const;

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    RVNotificationObserverList notificationObserversForMainModel() override;

private:
    void setupAttributedString();

    QString m_layerIdentifier;
    QString m_itemName;
    bool m_favotireEnabled = false;
    bool m_enabled = true;
    bool m_select = false;
    QPointer<RVEffectSelectionController> m_mainPopoverController;
    QPointer<QLabel> m_lblItemName;
    QPointer<RVAbstractButton> m_btnFavorite;
};

// A section title of "All", with a separator line above every section but the first.
class RVFiltersCatalogSectionHeaderController : public RVSViewController {
    Q_OBJECT
public:
    RVFiltersCatalogSectionHeaderController(const QString& name, bool delimeterExists, QObject* parent = nullptr);
    static constexpr int kHeight = 24;
    static constexpr int kDelimiterSpace = 6;

protected:
    QWidget* loadView() override;

private:
    QString m_name;
    bool m_delimeterExists;
};
