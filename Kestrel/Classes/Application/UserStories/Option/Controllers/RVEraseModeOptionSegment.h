#pragma once
// The option bar of erase mode: brush, brush eraser and lasso buttons, the size, Clear, Erase and
// Apply. Erase fills what is marked on the working copy; leaving the mode with Apply turns the
// newest fill into a layer above the document's active layer, leaving it otherwise drops the copy.
// Every erase ends its progress and history session once: on the engine's answer, on its error, or
// when it stays silent past the time-out.
#include "Common/Controllers/RVViewController.h"

#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/Views/RVAbstractButton.h"

#include <QPointer>

#include <functional>

class RVDocumentProtocol;
class RVEraseSettings;
class RVFineTuneTextField;
class RVSliderPopoverRow;

class RVEraseModeOptionSegment : public RVViewController {
    Q_OBJECT
public:
    static constexpr double kEraseTimeoutSeconds = 120;
    // The fill of the marked pixels; the engine's unless a test gives another.
    using EraseEngine = std::function<void(const RVImageProcessorPtr& copy, std::function<void(RVLayerPtr)> completion,
                                           std::function<void(QString, QString)> error)>;
    void setEraseEngine(EraseEngine engine) { m_eraseEngine = std::move(engine); }

    explicit RVEraseModeOptionSegment(QObject* parent = nullptr) : RVViewController(parent) {}
    ~RVEraseModeOptionSegment() override;

    RVNotificationObserverList notificationObserversForMainModel() override;

    void brushButtonClick();
    void eraseBrushButtonClick();
    void poligonButtonClick();
    void clearButtonClick();
    void eraseButtonClick() { applyErase({}); }
    void doneButtonClick();

    double size() const;
    void setSize(double size);
    void closeWithApply(bool apply);

    RVAbstractButton* brushButton() const { return m_brushButton; }
    RVAbstractButton* eraseButton() const { return m_eraseButton; }
    RVAbstractButton* poligonButton() const { return m_poligonButton; }
    RVAbstractButton* sizeValueButton() const;
    RVAbstractButton* applyButton() const { return m_applyButton; }
    RVFineTuneTextField* sizeFineTuneTextField() const;
    RVSliderPopoverRow* sizeRow() const;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<RVDocumentProtocol> document() const;
    RVEraseSettings* settings() const;
    RVImageProcessorPtr workingProcessor() const;
    void radiusDidChange();
    void validateEraseMode();
    void appTransitChangeCheck(bool apply);
    // Erases what is marked; `block` (closing) runs with the result instead of the squash.
    void applyErase(std::function<void(RVLayerPtr)> block);
    void eraseDidFinish(RVLayerPtr result, const std::function<void(RVLayerPtr)>& block);
    void showErrorWithTitle(const QString& title, const QString& message, bool closing);
    void completionWithApply(bool apply);
    void releaseHold();

    QPointer<RVAbstractButton> m_brushButton, m_eraseButton, m_poligonButton, m_applyButton;
    QPointer<RVSliderPopoverRow> m_sizeRow;
    // The erase under way: answered once by the engine, its error or the time-out.
    std::shared_ptr<bool> m_pendingErase;
    RVTaskToken m_eraseTimeout = 0;
    bool m_holdsTransition = false;
    EraseEngine m_eraseEngine;
};
