#pragma once
// A look cell's model: the look, the key and size of its thumbnail, and the generator. It builds the
// look's layers on the one shared serial queue of all cells and asks the generator for the image.
#include "RVCore/Protocols/RVCoreTypes.h"
#include "Service/Looks/RVThumbnailManager.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class RVPresetCellViewModel : public std::enable_shared_from_this<RVPresetCellViewModel> {
public:
    RVPresetCellViewModel(RVPresetModelPtr preset, QString imageKey, QSizeF imageSize, RVThumbnailGenerating* generator);
    ~RVPresetCellViewModel();

    RVPresetModelPtr preset() const { return m_preset; }
    QString presetName() const;
    bool isFavoritePreset() const;
    bool isEditablePreset() const;
    QImage renderedImage() const { return m_renderedImage; }
    void setTemporaryImage(const QImage& image);
    void setOnImage(std::function<void()> onImage) { m_onImage = std::move(onImage); }

    void renderThumbnail();
    void cancelThumbnailRender();
    void resetThumbnail();

    bool setPresetName(const QString& name);   // through the store; false when refused
    bool deletePreset();
    void showPresetInFinder();
    // A look pack holding this look and its files; false (with a message) on failure.
    bool exportPresetToPack(const QString& packPath, QString* error);

private:
    void setRenderedImage(const QImage& image);

    RVPresetModelPtr m_preset;
    QString m_imageKey;
    QSizeF m_imageSize;
    RVThumbnailGenerating* m_generator;
    QImage m_renderedImage;
    RVThumbnailHandlePtr m_renderOperation;
    std::shared_ptr<int> m_buildToken;
    std::function<void()> m_onImage;
};
