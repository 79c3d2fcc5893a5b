#pragma once
// Names of the saved-edit package: a folder "<name>.crvn" with one entry "Contents" holding
// "History" (the history manager's folder), "Info.plist", "PkgInfo" and "Thumbnail".
#include <QString>

// The type name of a saved editor document.
inline const QString kDocumentType = QStringLiteral("com.corvane.varion.crvn");

namespace RVDocumentPackage {

inline const QString kExtension = QStringLiteral("crvn");

inline const QString kContents = QStringLiteral("Contents");
inline const QString kHistory = QStringLiteral("History");
inline const QString kInfoPlist = QStringLiteral("Info.plist");
inline const QString kPkgInfo = QStringLiteral("PkgInfo");
inline const QString kThumbnail = QStringLiteral("Thumbnail");
inline const QString kResources = QStringLiteral("resources");

// The bundle folder with the templates of "Info.plist" and "PkgInfo".
inline const QString kTemplateFolder = QStringLiteral("DocumentBundleInfo");

inline const QString kShortVersionKey = QStringLiteral("CFBundleShortVersionString");
inline const QString kBundleVersionKey = QStringLiteral("CFBundleVersion");
inline const QString kMainBundleIdentifierKey = QStringLiteral("RVMainBundleIdentifier");
inline const QString kHistoryDictKey = QStringLiteral("RVHistoryDict");
inline const QString kOriginalImagePathKey = QStringLiteral("RVOriginalImagePath");
inline const QString kSaveHistoryKey = QStringLiteral("RVSaveHistoryToDocument");
inline const QString kDeleteOrigResourcesKey = QStringLiteral("RVdeleteOrigResources");
inline const QString kQuickLookThumbnailSizeKey = QStringLiteral("RVQuickLookThumbnailSize");
// Inside the history dictionary: original path of each cached resource → its file in "resources".
inline const QString kCachedTexturesDictKey = QStringLiteral("cachedTexturesDict");

// User default: also write the zipped form that the other platform's build opens.
inline const QString kWinCompatibleDocumentKey = QStringLiteral("RVWinCompatibleDocumentKey");

inline constexpr int kThumbnailJpegQuality = 80;
// The largest "Thumbnail" read from a package (a JPEG of a low-resolution render is far smaller).
inline constexpr qint64 kMaxThumbnailBytes = qint64(16) << 20;

} // namespace RVDocumentPackage
