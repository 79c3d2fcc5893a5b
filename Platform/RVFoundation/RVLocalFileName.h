#pragma once
// Local file names are bytes, and Qt's strings hold only what decodes as UTF-8: any other byte
// becomes U+FFFD, and the string then names no file. Such a name is reached through a stand-in: a
// link with a decodable name, in a private folder of this process, to the file itself, so every
// later step (the engine, the history's copy, file checks) opens the file the user named.
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace RVLocalFileName {

// A path naming the file `localPath` names: the decoded path, or its stand-in when the bytes do
// not decode (and the file exists). Relative paths are taken from the working folder.
QString fromLocalBytes(const QByteArray& localPath);
// The path of a local file URL, its percent-encoded bytes kept (text/uri-list, the open panel).
// Empty for other URLs.
QString fromUrl(const QUrl& url);
// A path that went through Qt's lossy decoding (a folder listing): when it names no file, the
// entries whose names decode to its parts are looked up byte by byte; with one match each, the
// stand-in of that file. Otherwise the path as given.
QString resolved(const QString& path);
// The path to keep beyond this process (in a saved document): for a stand-in, the file's own
// path as Qt decodes it, which `resolved` finds again; any other path as it is.
QString lastingPath(const QString& path);
// A local file URL as the file is reached (fromUrl, then resolved); other URLs as they are.
QUrl reachableUrl(const QUrl& url);

} // namespace RVLocalFileName
