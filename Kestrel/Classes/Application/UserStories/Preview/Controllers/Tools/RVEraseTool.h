#pragma once
// Erase: marks on a rasterized working copy with the brush or the lasso; the copy is made under a
// progress sheet.
#include "RVCanvasTool.h"

#include "Controllers/RVPreviewViewController/RVPreviewToolsProtocol.h"

class RVEraseTool : public RVCanvasTool {
public:
    void enter(RVCanvasToolContext& context, const Hold& hold) override;
    void leave(RVCanvasToolContext& context, const Hold& hold) override;
    RVToolConfiguratorProtocol* configurator() const override { return m_configurator.get(); }
    // The rasterized copy is never shown uncropped.
    Backgrounds workingBackgrounds() const override { return Backgrounds::Cropped; }
    bool paintsOnCanvas() const override { return true; }
    // The marking shows through the mask overlay, not through the brush's renders.
    bool showsStrokeRenders() const override { return false; }
    double brushRadius(RVToolSettingsProtocol& settings) const override;
    QCursor drawingCursor(RVToolSettingsProtocol& settings) const override;
    void prepareStroke(RVCanvasToolContext& context, RVPreviewBrushStroke::Context& stroke) override;
    static RVViewController* makeOptionBar(QObject* parent);

private:
    std::unique_ptr<RVToolConfiguratorProtocol> m_configurator;
};
