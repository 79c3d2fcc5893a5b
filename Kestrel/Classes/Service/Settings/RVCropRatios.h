#pragma once
// The crop tool's vocabulary of aspect ratios: the built-in ratios by menu tag with their menu and
// button titles, the title of any ratio, the custom ratios the user typed (at most five, newest
// first, kept in "customCropRatios.plist" of the shared container), and the proportion a ratio
// stands for on a given image.
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace RVCropRatios {

inline constexpr std::int64_t kFreeTag = 16;
inline constexpr std::int64_t kEnterCustomTag = 22;
inline constexpr std::int64_t kFirstCustomTag = 23;
inline constexpr int kMaxCustomRatios = 5;

struct BuiltIn {
    std::int64_t tag;
    QSizeF ratio;
    QString menuTitle;     // a key for RVSLocalization
    QString buttonTitle;   // shown as it stands
    bool respectOrientation;
};
// Tags 1 to 20 in tag order.
const QList<BuiltIn>& builtIns();
// The ratio a menu tag stands for; the zero size for tags outside the table and for 22.
QSizeF ratioForTag(std::int64_t tag, const QList<QSizeF>& customRatios);

// "%@:%@" with both numbers as the custom-ratio formatter writes them.
QString customRatioTitle(const QSizeF& ratio);
// The ratio button's title of `ratio`: "Original", a built-in button title, a custom ratio's
// title, or "Custom" when it is none of them.
QString titleForRatio(const QSizeF& ratio, const QList<QSizeF>& customRatios);

// The platform's textual form of a size, "{w, h}", and its reading; nullopt for anything else.
QString sizeToString(const QSizeF& size);
std::optional<QSizeF> sizeFromString(const QString& text);
// A ratio a user may keep: both sides finite and within the custom-ratio formatter's range.
bool isUsableCustomRatio(const QSizeF& ratio);

// Width over height of `ratio` on an image of `imageSize`; nullopt for Free and for the zero size.
std::optional<double> proportion(const QSizeF& ratio, const QSizeF& imageSize);

// The custom list in its file. A missing or unreadable file, and entries that are not usable
// sizes or repeat an earlier one, read as absent; at most five are kept.
class CustomRatioStore {
public:
    // The file in the shared container unless a path is given.
    explicit CustomRatioStore(QString path = {});
    QString path() const { return m_path; }
    const QList<QSizeF>& ratios();
    // Keeps the first five and writes them at once; a failed write keeps the list in memory.
    void setRatios(const QList<QSizeF>& ratios);
    // Puts a new ratio at the front when its title is "Custom"; false when it was refused (a
    // side not above zero, already there, or built in).
    bool addRatio(const QSizeF& ratio);

private:
    QString m_path;
    std::optional<QList<QSizeF>> m_ratios;
};

} // namespace RVCropRatios
