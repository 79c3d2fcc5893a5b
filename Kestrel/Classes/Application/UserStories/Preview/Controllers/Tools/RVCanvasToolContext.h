#pragma once
// What a canvas tool reaches of the window's canvas: its application state, document, processors,
// image view, renderer, on-canvas controls, the tools' engine side and the registrations that last
// as long as the mode.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QString>

#include <memory>

class QWidget;
class RVAppStateProtocol;
class RVDocumentProtocol;
class RVImageView;
class RVMainModelProtocol;
class RVNotification;
class RVObserverSet;
class RVPreviewCanvasControlsProtocol;
class RVPreviewRenderer;
class RVPreviewToolsProtocol;
class RVPreviewViewController;
class RVToolConfiguratorProtocol;
class RVTransitHold;
enum class RVToolConfiguratorKind;
class RVWindowDocumentProtocol;

class RVCanvasToolContext {
public:
    explicit RVCanvasToolContext(RVPreviewViewController& canvas) : m_canvas(canvas) {}

    RVPreviewViewController& canvas() { return m_canvas; }
    std::shared_ptr<RVAppStateProtocol> appState() const;
    std::shared_ptr<RVDocumentProtocol> document() const;
    std::shared_ptr<RVWindowDocumentProtocol> windowDocument() const;
    std::shared_ptr<RVMainModelProtocol> mainModel() const;
    QWidget* window() const;
    RVImageProcessorPtr workingProcessor() const;
    void setWorkingProcessor(const RVImageProcessorPtr& processor);
    RVImageView* imageView();
    RVPreviewRenderer& renderer();
    RVPreviewCanvasControlsProtocol& controls();
    // Null in a canvas without tools (tests).
    RVPreviewToolsProtocol* tools();
    // The working copy of a tool's kind for this document; null without tools.
    std::unique_ptr<RVToolConfiguratorProtocol> makeConfigurator(RVToolConfiguratorKind kind);
    RVObserverSet& modeObservers();
    // Follows the window's working processor while the mode lasts.
    void observeWorkingProcessor();
    void stopObservingWorkingProcessor();
    // Free transform: whether its working copy has been made.
    void setTransformModeConfigured(bool configured);
    // The step goes on once the next cropped background is shown.
    void releaseOnCroppedBackground(const std::shared_ptr<RVTransitHold>& hold);

private:
    RVPreviewViewController& m_canvas;
};
