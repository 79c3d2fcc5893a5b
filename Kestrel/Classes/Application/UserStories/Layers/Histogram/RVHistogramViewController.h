#pragma once
// The histogram panel at the top of the right panel: the histogram of the document's processed
// picture, the zone numbers bar and the two clipping buttons joined to the application state and
// the processor. The picture is the document's processed thumbnail, which the canvas renews with
// its low-resolution picture of the whole image after each change.
#include "RVHistogramView.h"
#include "RVNumbersBarView.h"

#include "Common/Controllers/RVViewController.h"
#include "Service/Protocols/RVInjectableProtocols.h"
#include "RVFoundation/RVScheduler.h"

#include <QPointer>
#include <QToolButton>

class RVDocumentProtocol;

class RVHistogramViewController : public RVViewController, public RVHistogramProtocol {
    Q_OBJECT
public:
    explicit RVHistogramViewController(QObject* parent = nullptr);

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVNotificationObserverList notificationObserversForMainModel() override;

    void thumbnailDidChange();
    // Asks the engine for the processed picture now.
    void appStateClippedPixelsModeDidChange(const QVariantMap& info);
    void toggleShadowsPeak(bool pushed);
    void toggleHighlightsPeak(bool pushed);
    void validateClippingButtons();
    void selectedCellCountDidChange(int count);
    void resetHistogram();
    bool histogramEnabled() const { return m_histogramEnabled; }
    void setHistogramEnabled(bool enabled);
    void setPointerInside(bool inside);

    RVHistogramView* histogramView() { view(); return m_histogramView; }
    RVNumbersBarView* numbersBarView() { view(); return m_numbersBar; }
    QWidget* dimmingView() { view(); return m_dimming; }
    QToolButton* shadowsClipButton() { view(); return m_shadowsButton; }
    QToolButton* highlightsClipButton() { view(); return m_highlightsButton; }

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<RVDocumentProtocol> document() const;

    QPointer<RVHistogramView> m_histogramView;
    QPointer<RVNumbersBarView> m_numbersBar;
    QPointer<QWidget> m_dimming;
    QPointer<QToolButton> m_shadowsButton;
    QPointer<QToolButton> m_highlightsButton;
    bool m_histogramEnabled = true;
    bool m_pointerInside = false;
};
