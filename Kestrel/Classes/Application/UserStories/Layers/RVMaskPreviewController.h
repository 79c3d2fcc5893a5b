#pragma once
// The small mask thumbnail beside a layer: white where the mask lets the layer through, black where
// it hides it, a fixed picture for no mask or a mask switched off. The engine draws it; bursts of
// mask changes are coalesced into one refresh 0.2 s after the last.
#include "Common/Controllers/RVViewController.h"
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVFoundation/RVScheduler.h"

#include <QLabel>
#include <QPointer>

class RVMainModelProtocol;

// Shift-click switches the layer's mask on or off; right-click offers the mask commands.
class RVMaskImageView : public QLabel {
    Q_OBJECT
public:
    explicit RVMaskImageView(QWidget* parent = nullptr);
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& document) { m_document = document; }
    RVLayerPtr associatedLayer() const { return m_layer.lock(); }
    void setAssociatedLayer(const RVLayerPtr& layer);
    // Shows the switched-off picture when the layer has a mask that is off; else leaves the image.
    void updateMaskImage();
    // One Shift-click: toggles the mask when the layer has one. Answers whether it did.
    bool shiftClick();

    static QPixmap noMaskPicture(QSize size);
    static QPixmap maskOffPicture(QSize size);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::weak_ptr<RVMainModelProtocol> m_document;
    std::weak_ptr<RVLayerProtocol> m_layer;
};

class RVMaskPreviewController : public RVViewController {
    Q_OBJECT
public:
    explicit RVMaskPreviewController(QObject* parent = nullptr);

    virtual RVLayerPtr layer() const { return m_layer.lock(); }
    void setLayer(const RVLayerPtr& layer) { m_layer = layer; }
    virtual int64_t orientation() const;
    // The thumbnail's box: 19 × 15, turned for orientations 5 to 8.
    QSize fitSize() const;

    void updateMaskPreview();
    void scheduleMaskPreviewUpdate();
    virtual void updateMaskSelection() {}
    RVMaskImageView* maskImageView() { view(); return m_maskImageView; }
    int refreshCount() const { return m_refreshes; }

protected:
    QPointer<RVMaskImageView> m_maskImageView;

private:
    void show(const QPixmap& picture);

    std::weak_ptr<RVLayerProtocol> m_layer;
    RVOneShotTimer m_scheduled;
    std::uint64_t m_request = 0;   // a newer refresh drops the answer of an older one
    int m_refreshes = 0;
};
