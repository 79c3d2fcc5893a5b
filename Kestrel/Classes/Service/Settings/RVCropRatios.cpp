/*
 * Translates between menu tags, aspect ratios, button titles and the width-over-height number used
 * on an image, and keeps the user's own ratios in a property list. Tag and title lookups share one
 * static table; titleForRatio goes on to the custom list its caller passes in. The store reads its
 * file at the first call of ratios() and works from memory afterwards. Adding a ratio leans on
 * titleForRatio to recognise what is already known.
 */
#include "RVCropRatios.h"

#include "RVCropNumberFormatters.h"

#include "RVClasses/RVTCropDescription.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVSharedContainer.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>

namespace RVCropRatios {

const QList<BuiltIn>& builtIns()
{
    // Row n must hold tag n + 1, because titleForRatio indexes the table by tag - 1 instead of
    // searching; a row inserted in the middle would shift the titles.
    static const QList<BuiltIn> table = {
        {1, RVAspectRatio1x1, QStringLiteral("1 : 1 (Square)"), QStringLiteral("1:1 (Square)"), false},
        {2, RVAspectRatio2x3, QStringLiteral("2 : 3"), QStringLiteral("2:3"), true},
        {3, RVAspectRatio3x2, QStringLiteral("3 : 2"), QStringLiteral("3:2"), true},
        {4, RVAspectRatio3x4, QStringLiteral("3 : 4"), QStringLiteral("3:4"), true},
        {5, RVAspectRatio4x3, QStringLiteral("4 : 3"), QStringLiteral("4:3"), true},
        {6, RVAspectRatio4x5, QStringLiteral("4 : 5"), QStringLiteral("4:5"), true},
        {7, RVAspectRatio5x4, QStringLiteral("5 : 4"), QStringLiteral("5:4"), true},
        {8, RVAspectRatio5x7, QStringLiteral("5 : 7"), QStringLiteral("5:7"), true},
        {9, RVAspectRatio7x5, QStringLiteral("7 : 5"), QStringLiteral("7:5"), true},
        {10, RVAspectRatio8x11, QStringLiteral("8.5 : 11"), QStringLiteral("8.5:11"), true},
        {11, RVAspectRatio11x8, QStringLiteral("11 : 8.5"), QStringLiteral("11:8.5"), true},
        {12, RVAspectRatio9x16, QStringLiteral("9 : 16"), QStringLiteral("9:16"), true},
        {13, RVAspectRatio16x9, QStringLiteral("16 : 9"), QStringLiteral("16:9"), true},
        {14, RVAspectRatio10x16, QStringLiteral("10 : 16"), QStringLiteral("10:16"), true},
        {15, RVAspectRatio16x10, QStringLiteral("16 : 10"), QStringLiteral("16:10"), true},
        {16, RVAspectRatioFreeform, QStringLiteral("Free"), QStringLiteral("Free"), false},
        {17, RVAspectRatioOriginal, QStringLiteral("Original"), QStringLiteral("Original"), false},
        {18, RVAspectRatioTransposed, QStringLiteral("Transposed"), QStringLiteral("Transposed"), false},
        {19, RVAspectRatioFacebookCover, QStringLiteral("Facebook Cover"), QStringLiteral("Cover"), true},
        {20, RVAspectRatioFacebookFeed, QStringLiteral("Facebook Feed"), QStringLiteral("Feed"), true},
    };
    return table;
}

QSizeF ratioForTag(std::int64_t tag, const QList<QSizeF>& customRatios)
{
    for (const BuiltIn& row : builtIns())
        if (row.tag == tag)
            return row.ratio;
    // Custom tags start at 23, so tag 24 gives index 1, the second custom ratio, while 22 gives -1
    // and falls through to the zero size. The test against the list size covers lists shorter than
    // five.
    const std::int64_t custom = tag - kFirstCustomTag;
    if (custom >= 0 && custom < kMaxCustomRatios && custom < customRatios.size())
        return customRatios[int(custom)];
    return QSizeF(0, 0);
}

QString customRatioTitle(const QSizeF& ratio)
{
    return QStringLiteral("%1:%2").arg(RVCropRatioFormatter::stringForNumber(ratio.width()),
                                       RVCropRatioFormatter::stringForNumber(ratio.height()));
}

QString titleForRatio(const QSizeF& ratio, const QList<QSizeF>& customRatios)
{
    QString title = QStringLiteral("Custom");
    if (RVTCropDescription::cropRatio(ratio, RVAspectRatioOriginal))
        title = QStringLiteral("Original");
    // The order in which the rows are tried: the first equal one names the ratio.
    static const std::int64_t order[] = {18, 16, 1, 3, 2, 5, 4, 6, 7, 8, 9, 10, 11, 13, 12, 15, 14, 19, 20};
    // Tag 17 is absent because Original was tested above; a row that matches as well still
    // replaces that title.
    for (std::int64_t tag : order) {
        const auto& rows = builtIns();
        const BuiltIn& row = rows[int(tag - 1)];
        if (RVTCropDescription::cropRatio(ratio, row.ratio, row.respectOrientation)) {
            title = row.buttonTitle;
            break;
        }
    }
    // Without a break, a matching custom ratio replaces a built-in title, and the last match in
    // the list wins.
    for (const QSizeF& custom : customRatios)
        if (RVTCropDescription::cropRatio(ratio, custom, true))
            title = customRatioTitle(custom);
    return title;
}

QString sizeToString(const QSizeF& size)
{
    // Seventeen significant digits let a finite double pass through the text and back unchanged.
    return QStringLiteral("{%1, %2}").arg(QString::number(size.width(), 'g', 17), QString::number(size.height(), 'g', 17));
}

std::optional<QSizeF> sizeFromString(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*\{\s*([^,{}\s]+)\s*,\s*([^,{}\s]+)\s*\}\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool okW = false, okH = false;
    const double w = match.captured(1).toDouble(&okW);
    const double h = match.captured(2).toDouble(&okH);
    if (!okW || !okH)
        return std::nullopt;
    return QSizeF(w, h);
}

bool isUsableCustomRatio(const QSizeF& ratio)
{
    auto inRange = [](double v) {
        return std::isfinite(v) && v >= RVCropRatioFormatter::kMinimum && v <= RVCropRatioFormatter::kMaximum;
    };
    return inRange(ratio.width()) && inRange(ratio.height());
}

std::optional<double> proportion(const QSizeF& ratio, const QSizeF& imageSize)
{
    // Original and Transposed depend on the image: at 6000 x 4000 they give 1.5 and about 0.67,
    // and without a real image nothing. They are compared before the plain division so that their
    // marker values are not taken for sides.
    const bool image = imageSize.width() > 0 && imageSize.height() > 0;
    if (ratio == RVAspectRatioOriginal)
        return image ? std::optional(imageSize.width() / imageSize.height()) : std::nullopt;
    if (ratio == RVAspectRatioTransposed)
        return image ? std::optional(imageSize.height() / imageSize.width()) : std::nullopt;
    if (ratio.width() > 0 && ratio.height() > 0)
        return ratio.width() / ratio.height();
    return std::nullopt;
}

CustomRatioStore::CustomRatioStore(QString path) : m_path(std::move(path))
{
    if (m_path.isEmpty())
        m_path = QDir(RVSharedContainer::containerDirectory()).filePath(QStringLiteral("customCropRatios.plist"));
}

const QList<QSizeF>& CustomRatioStore::ratios()
{
    // The optional tells "not read yet" from "read and empty", so a missing file is not looked up
    // again at each call.
    if (m_ratios)
        return *m_ratios;
    QList<QSizeF> read;
    const RVPropertyListResult file = RVPropertyList::readFile(m_path);
    for (const QVariant& entry : file.value.toList()) {
        // The limit counts accepted entries, so skipped ones use up no place.
        if (read.size() == kMaxCustomRatios)
            break;
        if (entry.typeId() != QMetaType::QString)
            continue;
        const std::optional<QSizeF> size = sizeFromString(entry.toString());
        if (!size || !isUsableCustomRatio(*size))
            continue;
        bool repeated = false;
        for (const QSizeF& kept : read)
            repeated = repeated || RVTCropDescription::cropRatio(kept, *size, true);
        if (!repeated)
            read.append(*size);
    }
    m_ratios = read;
    return *m_ratios;
}

void CustomRatioStore::setRatios(const QList<QSizeF>& ratios)
{
    // The list is taken as given apart from its length; range and repeats are checked when a file
    // is read and in addRatio.
    m_ratios = ratios.mid(0, kMaxCustomRatios);
    QVariantList strings;
    for (const QSizeF& r : *m_ratios)
        strings.append(sizeToString(r));
    // A failed write leaves the list in memory for this session.
    RVPropertyList::writeFile(m_path, strings);
}

bool CustomRatioStore::addRatio(const QSizeF& ratio)
{
    // A title other than "Custom" means the ratio matched a built-in or a kept one, so 3:2 is
    // refused. With five already kept, the prepended list has six and setRatios drops the last,
    // the oldest.
    if (!isUsableCustomRatio(ratio) || titleForRatio(ratio, ratios()) != QStringLiteral("Custom"))
        return false;
    QList<QSizeF> list = ratios();
    list.prepend(ratio);
    setRatios(list);
    return true;
}

} // namespace RVCropRatios
