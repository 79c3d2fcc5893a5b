#pragma once
// Denoise: the canvas shows the tool's working copy with its noise layer, before and after split.
#include "RVCanvasTool.h"

#include "Controllers/RVPreviewViewController/RVPreviewToolsProtocol.h"

class RVDenoiseTool : public RVCanvasTool {
public:
    void enter(RVCanvasToolContext& context, const Hold& hold) override;
    void leave(RVCanvasToolContext& context, const Hold& hold) override;
    RVToolConfiguratorProtocol* configurator() const override { return m_configurator.get(); }
    // The working copy's picture is the render itself.
    Backgrounds workingBackgrounds() const override { return Backgrounds::None; }
    static RVViewController* makeOptionBar(QObject* parent);

private:
    std::unique_ptr<RVToolConfiguratorProtocol> m_configurator;
};
