#pragma once
// The host's editing-extension interface: one photo goes to the extension as an input, the result
// comes back as an output carrying a rendered file and an adjustment record.
#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// What the host stores beside an edited photo so that it can tell who edited it and how.
class PHAdjustmentData {
public:
    PHAdjustmentData(QString formatIdentifier, QString formatVersion, QByteArray data)
        : m_formatIdentifier(std::move(formatIdentifier)), m_formatVersion(std::move(formatVersion)),
          m_data(std::move(data))
    {
    }
    QString formatIdentifier() const { return m_formatIdentifier; }
    QString formatVersion() const { return m_formatVersion; }
    QByteArray data() const { return m_data; }

private:
    QString m_formatIdentifier;
    QString m_formatVersion;
    QByteArray m_data;
};
using PHAdjustmentDataPtr = std::shared_ptr<const PHAdjustmentData>;

// The photo handed to the extension. The host fills it; the extension only reads it.
class PHContentEditingInput {
public:
    // The photo at full size (a local file).
    QUrl fullSizeImageURL() const { return m_fullSizeImageURL; }
    // The size the host shows the photo at, and a picture of that size (may be null).
    QSizeF displaySize() const { return m_displaySize; }
    QImage displaySizeImage() const { return m_displaySizeImage; }
    // The record of the photo's last edit; null for an unedited photo.
    PHAdjustmentDataPtr adjustmentData() const { return m_adjustmentData; }

    // Host side.
    void setFullSizeImageURL(const QUrl& url) { m_fullSizeImageURL = url; }
    void setDisplaySizeImage(const QImage& image)
    {
        m_displaySizeImage = image;
        m_displaySize = image.size();
    }
    void setAdjustmentData(PHAdjustmentDataPtr data) { m_adjustmentData = std::move(data); }
    // The folder where an output made from this input puts its rendered file; the host makes it.
    void setRenderedContentDirectory(const QString& directory) { m_renderedContentDirectory = directory; }
    QString renderedContentDirectory() const { return m_renderedContentDirectory; }

private:
    QUrl m_fullSizeImageURL;
    QSizeF m_displaySize;
    QImage m_displaySizeImage;
    PHAdjustmentDataPtr m_adjustmentData;
    QString m_renderedContentDirectory;
};
using PHContentEditingInputPtr = std::shared_ptr<const PHContentEditingInput>;

// What the extension hands back: the rendered photo is written to renderedContentURL, and the
// adjustment record is set. Only a file that exists there counts as rendered content.
class PHContentEditingOutput {
public:
    explicit PHContentEditingOutput(const PHContentEditingInputPtr& input);

    QUrl renderedContentURL() const { return m_renderedContentURL; }
    PHAdjustmentDataPtr adjustmentData() const { return m_adjustmentData; }
    void setAdjustmentData(PHAdjustmentDataPtr data) { m_adjustmentData = std::move(data); }

private:
    QUrl m_renderedContentURL;
    PHAdjustmentDataPtr m_adjustmentData;
};
using PHContentEditingOutputPtr = std::shared_ptr<PHContentEditingOutput>;

// The extension's principal controller, as the host drives it.
class PHContentEditingController {
public:
    virtual ~PHContentEditingController() = default;
    // Whether the extension can resume an edit from this record (else the host passes the rendered photo).
    virtual bool canHandleAdjustmentData(const PHAdjustmentData& data) const = 0;
    virtual void startContentEditingWithInput(const PHContentEditingInputPtr& input, const QImage& placeholderImage) = 0;
    // The completion gets the output, or null when nothing could be rendered (the photo stays as it was).
    virtual void finishContentEditingWithCompletionHandler(std::function<void(PHContentEditingOutputPtr)> completion) = 0;
    virtual void cancelContentEditing() = 0;
    virtual bool shouldShowCancelConfirmation() const = 0;
};
