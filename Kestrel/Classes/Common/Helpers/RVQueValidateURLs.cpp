/*
 * Compares properties of image files through QImageReader and shows an alert at the first check
 * that fails. Each property has a reader function that opens the file anew and gives a fallback
 * value when it cannot be read. The list checks compare these values with those of a reference
 * file, the first one in most checks. validateURLs() chains the checks, starting with whether
 * every file can be read, because the later ones cannot tell an unreadable file from its fallback
 * value. All alerts pass through one replaceable presenter shared by the whole process.
 */
#include "Common/Helpers/RVQueValidateURLs.h"

#include "RVFoundation/RVBundle.h"
#include "RVServices/RVSLocalization.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>

#include <memory>

namespace {

// A function-local static is built on first use, so a presenter can be set without regard to the
// order in which globals are initialised.
RVQueValidateURLs::AlertPresenter& presenter()
{
    static RVQueValidateURLs::AlertPresenter current;
    return current;
}

QString tr(const char* text)
{
    return RVSLocalization::localizedStringForKey(QString::fromUtf8(text));
}

// Fills the "%@" and "%d" placeholders of a localized text in order.
QString fill(QString text, const QStringList& values)
{
    for (const QString& value : values) {
        // Finds the nearer of the two placeholders; -1 means neither is left. Each of them has to
        // be ruled out on its own, since qMin() with a -1 would hide the one that was found.
        const qsizetype at = [&] {
            const qsizetype object = text.indexOf(QLatin1String("%@"));
            const qsizetype number = text.indexOf(QLatin1String("%d"));
            if (object < 0)
                return number;
            return number < 0 ? object : qMin(object, number);
        }();
        // Surplus values are dropped, and placeholders without a value stay in the text as they
        // are.
        if (at < 0)
            break;
        text.replace(at, 2, value);
    }
    return text;
}

std::unique_ptr<QImageReader> readerFor(const QUrl& url)
{
    auto reader = std::make_unique<QImageReader>(url.toLocalFile());
    // Orientation is compared by a check of its own, so the reader is not asked to turn the image.
    reader->setAutoTransform(false);
    return reader;
}

// Walks the whole list against its first file; answers the 0-based index of the first that differs.
template <class Value>
int firstDifferent(const QList<QUrl>& urls, Value (*read)(const QUrl&))
{
    // An empty list has nothing that differs, so the checks built on this accept it.
    if (urls.isEmpty())
        return -1;
    const Value reference = read(urls.first());
    // Bit depths of 8, 8 and 16 give index 2; a single file is compared with itself and gives -1.
    for (int i = 0; i < urls.size(); ++i)
        if (read(urls[i]) != reference)
            return i;
    return -1;
}

} // namespace

void RVQueValidateURLs::setAlertPresenter(AlertPresenter alertPresenter)
{
    presenter() = std::move(alertPresenter);
}

void RVQueValidateURLs::showAlertWithMessageText(const QString& message, const QString& informativeText)
{
    // A presenter that has been set replaces the message box entirely.
    if (presenter()) {
        presenter()(message, informativeText);
        return;
    }
    QMessageBox box;
    box.setText(message);
    box.setInformativeText(informativeText);
    box.addButton(RVSLocalization::localizedStringForKey(QStringLiteral("OK"), QStringLiteral("Title for OK button")),
                  QMessageBox::AcceptRole);
    // Blocks until the user closes the box, so a failed check returns only after that.
    box.exec();
}

QString RVQueValidateURLs::applicationName()
{
    return RVBundle::infoDictionary().value(QStringLiteral("CFBundleName")).toString();
}

int RVQueValidateURLs::orientationForImage(const QUrl& url)
{
    const auto reader = readerFor(url);
    // An unreadable file gets the same 1 as an upright image, so this value alone does not show
    // that reading worked.
    if (!reader->canRead())
        return 1;
    // The numbers are those of the EXIF orientation tag: a picture that needs a quarter turn
    // clockwise to stand upright is 6.
    switch (reader->transformation()) {
    case QImageIOHandler::TransformationMirror: return 2;
    case QImageIOHandler::TransformationRotate180: return 3;
    case QImageIOHandler::TransformationFlip: return 4;
    case QImageIOHandler::TransformationFlipAndRotate90: return 5;
    case QImageIOHandler::TransformationRotate90: return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90: return 7;
    case QImageIOHandler::TransformationRotate270: return 8;
    default: return 1;
    }
}

int RVQueValidateURLs::bitsPerComponentForImage(const QUrl& url)
{
    const auto reader = readerFor(url);
    if (!reader->canRead())
        return 0;
    // Counts bits per channel, not per pixel: a 64-bit RGBA image has four channels and gives 16.
    // The reader reports the format without the pixels being decoded here.
    switch (reader->imageFormat()) {
    case QImage::Format_Invalid: return 0;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 1;
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied: return 16;
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied: return 16;
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied: return 32;
    // Every format not listed counts as 8, so two such formats compare as equal. A new deep format
    // needs its own case above.
    default: return 8;
    }
}

QSize RVQueValidateURLs::sizeForImage(const QUrl& url)
{
    const auto reader = readerFor(url);
    // The default QSize is invalid, so it equals no real image size but does equal that of another
    // unreadable file.
    return reader->canRead() ? reader->size() : QSize();
}

QString RVQueValidateURLs::formatForImage(const QUrl& url)
{
    const auto reader = readerFor(url);
    // This is the format name the reader reports; the suffix of the URL is not what gets compared.
    return reader->canRead() ? QString::fromLatin1(reader->format()) : QString();
}

bool RVQueValidateURLs::validateCanOpenURLs(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        // Stops at the first unreadable file, so a list with several of them still raises one
        // alert, naming that file.
        if (!readerFor(url)->canRead()) {
            showAlertWithMessageText(fill(tr("The file \"%@\" could not be opened."), {QFileInfo(url.toLocalFile()).fileName()}),
                                     fill(tr("It may be damaged or use a file format that %@ doesn’t recognize."),
                                          {applicationName()}));
            return false;
        }
    }
    return true;
}

bool RVQueValidateURLs::validateImageFormats(const QList<QUrl>& urls)
{
    // The reference is the first file that has a format.
    QString reference;
    for (const QUrl& url : urls)
        if (reference.isEmpty())
            reference = formatForImage(url);
    for (const QUrl& url : urls) {
        const QString format = formatForImage(url);
        // Once a reference exists, a file without a format differs from it and is refused. If no
        // file has a format, the list passes this check.
        if (!reference.isEmpty() && format != reference) {
            showAlertWithMessageText(tr("Error"), tr("All images should have the same file extension."));
            return false;
        }
    }
    return true;
}

bool RVQueValidateURLs::validateImageSizes(const QList<QUrl>& urls)
{
    // Both sizes are read again below, because the search answers only the position.
    const int i = firstDifferent<QSize>(urls, &sizeForImage);
    if (i < 0)
        return true;
    const QSize first = sizeForImage(urls.first());
    const QSize other = sizeForImage(urls[i]);
    // With 800x600 first and 800x601 second, i is 1 and the text reads "First image is 800x600 but
    // image #2 is 800x601."; the number shown counts from 1.
    showAlertWithMessageText(fill(tr("First image is %dx%d but image #%d is %dx%d."),
                                  {QString::number(first.width()), QString::number(first.height()), QString::number(i + 1),
                                   QString::number(other.width()), QString::number(other.height())}),
                             tr("Images do not have the same width and height."));
    return false;
}

bool RVQueValidateURLs::validateImageOrientations(const QList<QUrl>& urls)
{
    // Mirrored and turned images differ even when their stored sizes agree, which the size check
    // would not notice.
    if (firstDifferent<int>(urls, &orientationForImage) < 0)
        return true;
    showAlertWithMessageText(tr("Error"), tr("Images do not have the same orientation"));
    return false;
}

bool RVQueValidateURLs::validateBitsPerComponent(const QList<QUrl>& urls)
{
    // A depth of 0 for an unknown format is compared like any other, so it differs from a known
    // depth but matches another unknown one.
    if (firstDifferent<int>(urls, &bitsPerComponentForImage) < 0)
        return true;
    showAlertWithMessageText(tr("Error"), tr("Images do not have the same number of bits per channel."));
    return false;
}

bool RVQueValidateURLs::validateURLs(const QList<QUrl>& urls)
{
    // The order matters and && stops at the first refusal, which keeps it to one alert. Two
    // unreadable files would have equal fallback values in all the later checks, so only
    // validateCanOpenURLs() refuses them.
    return validateCanOpenURLs(urls) && validateImageFormats(urls) && validateImageSizes(urls)
        && validateImageOrientations(urls) && validateBitsPerComponent(urls);
}
