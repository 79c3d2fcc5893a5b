#pragma once
// Clone and stamp: the canvas shows the tool's copy, and the overlay takes the clicks.
#include "RVCanvasTool.h"

#include "Controllers/RVPreviewViewController/RVPreviewToolsProtocol.h"

class RVCloneTool : public RVCanvasTool {
public:
    void enter(RVCanvasToolContext& context, const Hold& hold) override;
    void leave(RVCanvasToolContext& context, const Hold& hold) override;
    void didEnter(RVCanvasToolContext& context) override;
    RVToolConfiguratorProtocol* configurator() const override { return m_configurator.get(); }
    bool paintsOnCanvas() const override { return true; }
    bool offersBrushMenu() const override { return true; }
    static RVViewController* makeOptionBar(QObject* parent);

private:
    std::unique_ptr<RVToolConfiguratorProtocol> m_configurator;
};
