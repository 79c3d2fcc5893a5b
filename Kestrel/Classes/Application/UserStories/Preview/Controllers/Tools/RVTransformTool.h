#pragma once
// Free transform: the frame over the layer the tool's working copy places, refused without an image layer.
#include "RVCanvasTool.h"

#include "Controllers/RVPreviewViewController/RVPreviewToolsProtocol.h"

class RVTransformTool : public RVCanvasTool {
public:
    bool refusesEntry(RVCanvasToolContext& context) override;
    void willLeave(RVCanvasToolContext& context) override;
    void enter(RVCanvasToolContext& context, const Hold& hold) override;
    void leave(RVCanvasToolContext& context, const Hold& hold) override;
    RVToolConfiguratorProtocol* configurator() const override { return m_configurator.get(); }
    static RVViewController* makeOptionBar(QObject* parent);

private:
    std::unique_ptr<RVToolConfiguratorProtocol> m_configurator;
};
