#include "RVBatchPreviewModel.h"

#include "Common/Helpers/RVCommonHelper.h"
#include "RVBatchCheckThreads.h"
#include "RVBatchColourModel.h"
#include "RVBatchHelper.h"
#include "RVCore/RVImageUtils.h"
#include "RVFoundation/RVLocalFileName.h"
#include "RVFoundation/RVScheduler.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <vector>

namespace {

QString canonicalPath(const QUrl& url)
{
    const QFileInfo info(url.toLocalFile());
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? info.absoluteFilePath() : c;
}

// One file's facts from one read, without decoding it: our EXIF reader with the colour model
// from the same pass, the image reader's header for the formats it does not cover. `tooSmall`
// for a known size below the minimum; `refused` for a CMYK or Lab file.
bool readable(const QString& path, bool* tooSmall, bool* refused)
{
    *tooSmall = false;
    const RVBatchFileFacts facts = batchFactsOfFile(path);
    *refused = facts.colourModel != RVBatchColourModel::Other;
    if (facts.sizeKnown) {
        *tooSmall = facts.width < RVBatchHelper::kMinimumImageSide || facts.height < RVBatchHelper::kMinimumImageSide;
        return facts.width > 0 && facts.height > 0;
    }
    if (!QFileInfo(path).isReadable())
        return false;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    *tooSmall = size.isValid() && (size.width() < RVBatchHelper::kMinimumImageSide || size.height() < RVBatchHelper::kMinimumImageSide);
    return reader.canRead() || RVImageUtils::isRawImage(path);
}

// A listed folder: its entries' paths are the prefix followed by their names, and their
// canonical paths the canonical prefix followed by them (empty when the folder has none).
struct ListedFolder {
    QString prefix;
    QString canonicalPrefix;
};

// One of the candidates: a picked file, or an entry of a listed folder. An entry's name stays
// as the listing gave it, to become a path and a URL in the parallel checks.
struct Candidate {
    qsizetype at = 0;    // a picked file's place among the picked URLs, or where an entry's name starts
    int folder = -1;     // the entry's folder; -1 for a picked file
    bool link = false;   // an entry that is a link, whose canonical path is its own to resolve
};

struct Candidates {
    QList<ListedFolder> folders;
    std::vector<Candidate> all;
    QByteArray names;   // the entries' names as listed, each ended by a zero
    QList<QUrl> picked;
};

QString withSlash(const QString& path)
{
    return path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// The files of a folder as QDir::Files lists them (regular files and links to them; no hidden
// entries), depth first into the subfolders that are not links when `recursive`. Read with
// readdir, whose entry types spare a stat for all but links; the listing runs alone before the
// parallel checks, so it keeps only the names' bytes.
void listFolder(const QString& folder, const QString& canonicalFolder, bool recursive, Candidates& out)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    const int index = int(out.folders.size());
    out.folders.append({withSlash(folder), withSlash(canonicalFolder)});
    auto keep = [&out, index](const char* name, bool link) {
        out.all.push_back({out.names.size(), index, link});
        out.names.append(name, qsizetype(std::strlen(name)) + 1);
    };
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')   // hidden, and the folder and its parent
            continue;
        unsigned char type = e->d_type;
        bool link = type == DT_LNK;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            link = S_ISLNK(st.st_mode);
            type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
        }
        if (link) {
            struct stat st {};   // a link to a file is listed; a link to a folder is not followed
            if (::fstatat(::dirfd(dir), e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                continue;
            keep(e->d_name, true);
        } else if (type == DT_REG) {
            keep(e->d_name, false);
        } else if (type == DT_DIR && recursive) {
            const QString name = QFile::decodeName(e->d_name);
            const ListedFolder here = out.folders[index];
            listFolder(here.prefix + name, here.canonicalPrefix.isEmpty() ? QString() : here.canonicalPrefix + name, true, out);
        }
    }
    ::closedir(dir);
}

// The lower-case text after the file name's last point (QFileInfo::suffix), from the path alone.
QString suffixOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype point = path.lastIndexOf(QLatin1Char('.'));
    return point > slash ? path.mid(point + 1).toLower() : QString();
}

// Names as a person reads them: runs of digits by their value, the rest letter by letter with
// case aside; the same locale-free order everywhere.
int compareNames(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            qsizetype si = i, sj = j;   // leading zeros say nothing of the value
            while (si + 1 < ei && a[si] == QLatin1Char('0'))
                ++si;
            while (sj + 1 < ej && b[sj] == QLatin1Char('0'))
                ++sj;
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            if (const int c = QStringView(a).sliced(si, ei - si).compare(QStringView(b).sliced(sj, ej - sj)); c != 0)
                return c;
            i = ei;
            j = ej;
            continue;
        }
        const char32_t x = a[i].toCaseFolded().unicode(), y = b[j].toCaseFolded().unicode();
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    return i < a.size() ? 1 : j < b.size() ? -1 : 0;
}

// A run's finds put in name order, off the main thread.
void sortByName(QList<QUrl>& urls, QStringList& canonical)
{
    struct Entry {
        QString name;
        QString path;
        qsizetype at;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(urls.size()));
    for (qsizetype i = 0; i < urls.size(); ++i)
        entries.push_back({urls[i].fileName(), urls[i].toLocalFile(), i});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int c = compareNames(a.name, b.name);
        return c != 0 ? c < 0 : a.path < b.path;
    });
    QList<QUrl> sortedUrls;
    QStringList sortedCanonical;
    sortedUrls.reserve(urls.size());
    sortedCanonical.reserve(canonical.size());
    for (const Entry& e : entries) {
        sortedUrls.append(urls[e.at]);
        sortedCanonical.append(canonical[e.at]);
    }
    urls = std::move(sortedUrls);
    canonical = std::move(sortedCanonical);
}

QSet<QString> imageExtensions()
{
    const QStringList list = RVCommonHelper::imageExtensions();
    return QSet<QString>(list.begin(), list.end());
}

} // namespace

RVBatchPreviewModel::RVBatchPreviewModel(QObject* parent)
    : QObject(parent), m_alive(std::make_shared<std::atomic<bool>>(true))
{
}

RVBatchPreviewModel::~RVBatchPreviewModel()
{
    m_alive->store(false);
    if (m_parsingQueue)
        m_parsingQueue->waitForDone();
}

bool RVBatchPreviewModel::urlAlreadyAdded(const QUrl& url) const
{
    return m_canonicalPaths.contains(canonicalPath(url));
}

bool RVBatchPreviewModel::isUrlValidForBatch(const QUrl& url, RVBatchFileKind* kind) const
{
    return isUrlValidForBatch(url, kind, m_canonicalPaths);
}

bool RVBatchPreviewModel::isUrlValidForBatch(const QUrl& url, RVBatchFileKind* kind, const QSet<QString>& known) const
{
    bool tooSmall = false;
    return check(url, kind, known, imageExtensions(), &tooSmall);
}

bool RVBatchPreviewModel::check(const QUrl& url, RVBatchFileKind* kind, const QSet<QString>& known, const QSet<QString>& extensions,
                                bool* tooSmall, const QString* canonical, const QString* listedPath) const
{
    auto answer = [&](bool ok, RVBatchFileKind value) {
        if (kind)
            *kind = value;
        return ok;
    };
    // A listed file's path is absolute and clean already: no file information is asked for it.
    QString path;
    if (listedPath) {
        path = *listedPath;
    } else {
        const QFileInfo info(url.toLocalFile());
        if (!url.isLocalFile() || !info.exists())
            return answer(false, RVBatchFileInvalid);
        if (info.isDir())
            return answer(true, RVBatchFileFolder);
        path = info.absoluteFilePath();
    }
    if (!extensions.contains(suffixOf(path)))
        return answer(false, RVBatchFileInvalid);
    if (known.contains(canonical ? *canonical : canonicalPath(url)))
        return answer(false, RVBatchFileImage);
    bool refusedColour = false;
    if (!readable(path, tooSmall, &refusedColour))   // a file that cannot be read is not readable there
        return answer(false, RVBatchFileInvalid);
    if (m_unsupportedRawHandler && RVImageUtils::isRawImage(path))
        return answer(false, RVBatchFileRefusedRaw);
    if (refusedColour)
        return answer(false, RVBatchFileInvalid);
    return answer(true, RVBatchFileImage);
}

RVBatchPreviewModel::RunResult RVBatchPreviewModel::parse(const QList<QUrl>& urls, bool includeSubfolders, QSet<QString> known) const
{
    // Expand the folders first, then check every candidate in parallel, then keep each file once
    // (the first found) and put them in name order.
    Candidates candidates;
    for (const QUrl& url : urls) {
        const QFileInfo info(url.toLocalFile());
        if (url.isLocalFile() && info.isDir()) {
            listFolder(info.absoluteFilePath(), info.canonicalFilePath(), includeSubfolders, candidates);
        } else {
            candidates.all.push_back({candidates.picked.size(), -1, false});
            candidates.picked.append(url);
        }
    }
    struct Checked {
        bool ok = false;
        RVBatchFileKind kind = RVBatchFileInvalid;
        QString canonical;
        QUrl url;
    };
    const QSet<QString> before = known;
    const QSet<QString> extensions = imageExtensions();
    const qsizetype count = qsizetype(candidates.all.size());
    // Each result in its own place: no ordered collection to wait on.
    QList<Checked> checked(count);
    Checked* results = checked.data();
    auto checkOne = [this, &before, &extensions, &candidates, results](qsizetype i) {
        const Candidate& c = candidates.all[size_t(i)];
        Checked& r = results[i];
        const bool topLevel = c.folder < 0;
        // A folder's entries become paths and URLs here, in parallel, rather than while listing.
        QString path;
        if (topLevel) {
            r.url = candidates.picked[c.at];
            path = r.url.toLocalFile();
            r.canonical = canonicalPath(r.url);
        } else {
            const ListedFolder& folder = candidates.folders[c.folder];
            const char* bytes = candidates.names.constData() + c.at;
            const QString name = QFile::decodeName(bytes);
            // A name that is not UTF-8 is reached through its stand-in.
            const bool decodes = QFile::encodeName(name) == bytes;
            path = decodes ? folder.prefix + name : RVLocalFileName::fromLocalBytes(QFile::encodeName(folder.prefix) + bytes);
            r.url = QUrl::fromLocalFile(path);
            r.canonical = !decodes || c.link || folder.canonicalPrefix.isEmpty() ? canonicalPath(r.url) : folder.canonicalPrefix + name;
        }
        bool tooSmall = false;
        r.ok = check(r.url, &r.kind, before, extensions, &tooSmall, &r.canonical, topLevel ? nullptr : &path);
        if (tooSmall && suffixOf(path) != QLatin1String("rvn")) {
            r.ok = false;   // too small: dropped without a message
            r.kind = RVBatchFileImage;
        }
    };
    // Every core at once, each thread taking runs of a few files until none are left; this
    // thread takes its share too.
    constexpr qsizetype kRun = 8;
    std::atomic<qsizetype> next{0};
    auto work = [&checkOne, &next, count] {
        for (qsizetype at; (at = next.fetch_add(kRun)) < count;)
            for (qsizetype i = at; i < std::min(at + kRun, count); ++i)
                checkOne(i);
    };
    const qsizetype runs = (count + kRun - 1) / kRun;
    RVFileCheckingThreads::shared().run(int(std::min<qsizetype>(runs, std::max(1, QThread::idealThreadCount())) - 1), work);
    RunResult result;
    result.found.reserve(count);
    result.foundCanonical.reserve(count);
    known.reserve(known.size() + count);
    for (qsizetype i = 0; i < count; ++i) {
        const Checked& c = checked[i];
        if (c.ok && c.kind == RVBatchFileImage) {
            const qsizetype had = known.size();
            known.insert(c.canonical);
            if (known.size() == had)
                continue;   // found twice in this run
            result.found.append(c.url);
            result.foundCanonical.append(c.canonical);
        } else if (!c.ok && c.kind == RVBatchFileRefusedRaw) {
            result.raw.append(c.url);
        } else if (!c.ok && c.kind == RVBatchFileInvalid && candidates.all[size_t(i)].folder < 0) {
            result.invalid.append(candidates.picked[candidates.all[size_t(i)].at].toLocalFile());
        }
    }
    result.known = std::move(known);
    sortByName(result.found, result.foundCanonical);
    return result;
}

bool RVBatchPreviewModel::listsBefore(const QUrl& a, const QUrl& b)
{
    const int c = compareNames(a.fileName(), b.fileName());
    return c != 0 ? c < 0 : a.toLocalFile() < b.toLocalFile();
}

void RVBatchPreviewModel::insertInNameOrder(const QList<QUrl>& found)
{
    if (found.isEmpty())
        return;
    QList<QUrl> merged;
    merged.reserve(m_urls.size() + found.size());
    std::merge(m_urls.cbegin(), m_urls.cend(), found.cbegin(), found.cend(), std::back_inserter(merged), &listsBefore);
    m_urls = std::move(merged);
}

void RVBatchPreviewModel::addURLs(const QList<QUrl>& urls, bool includeSubfolders)
{
    if (!m_parsingQueue) {
        m_parsingQueue = std::make_unique<QThreadPool>();
        m_parsingQueue->setMaxThreadCount(1);
    }
    ++m_parsing;
    QPointer<RVBatchPreviewModel> self(this);
    auto alive = m_alive;
    const QSet<QString> known = m_canonicalPaths;
    const std::uint64_t generation = m_canonicalGeneration;
    m_parsingQueue->start([self, alive, urls, includeSubfolders, known, generation] {
        if (!alive->load() || !self)
            return;
        RunResult r = self->parse(urls, includeSubfolders, known);
        RVScheduler::main().async([self, alive, r, generation] {
            if (!alive->load() || !self)
                return;
            for (const QString& path : r.invalid)
                emit self->foundInvalidFile(path);
            if (!r.raw.isEmpty() && self->m_unsupportedRawHandler)
                self->m_unsupportedRawHandler(r.raw);
            if (self->m_canonicalGeneration == generation) {
                // Nothing was taken or let go since the run began: its set is the list's.
                self->m_canonicalPaths = r.known;
                self->insertInNameOrder(r.found);
            } else {
                QList<QUrl> added;
                for (int i = 0; i < r.found.size(); ++i) {
                    const QString& c = r.foundCanonical[i];
                    if (self->m_canonicalPaths.contains(c))
                        continue;   // a run queued behind another found it too
                    self->m_canonicalPaths.insert(c);
                    added.append(r.found[i]);
                }
                self->insertInNameOrder(added);
            }
            ++self->m_canonicalGeneration;
            --self->m_parsing;
            emit self->batchPreviewModelDidChange();
            emit self->batchPreviewModelDidFinishLoadURLs();
        });
    });
}

void RVBatchPreviewModel::waitForParsing()
{
    if (m_parsingQueue)
        m_parsingQueue->waitForDone();
}

void RVBatchPreviewModel::removeURLs(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        m_selected.remove(url);
        if (m_urls.removeAll(url) > 0)
            m_canonicalPaths.remove(canonicalPath(url));
    }
    ++m_canonicalGeneration;
    emit batchPreviewModelDidChange();
}

void RVBatchPreviewModel::clearPhotos()
{
    m_urls.clear();
    m_canonicalPaths.clear();
    ++m_canonicalGeneration;
    emit batchPreviewModelDidChange();
}

void RVBatchPreviewModel::clearUrlParsingQueue()
{
    if (m_parsingQueue)
        m_parsingQueue->clear();
}

void RVBatchPreviewModel::setSelected(const QUrl& url, bool selected)
{
    if (selected)
        m_selected.insert(url);
    else
        m_selected.remove(url);
}
