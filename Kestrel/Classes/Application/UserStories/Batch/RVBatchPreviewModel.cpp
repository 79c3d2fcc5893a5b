#include "RVBatchPreviewModel.h"

#include "Common/Helpers/RVCommonHelper.h"
#include "RVBatchColourModel.h"
#include "RVBatchHelper.h"
#include "RVCore/RVImageUtils.h"
#include "RVFoundation/RVScheduler.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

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

// One of the candidates: a picked file (its whole path, and the URL it was picked as), or an
// entry of a listed folder (its name, whose path and URL are made in the parallel checks).
struct FolderEntry {
    QString name;
    int folder = -1;     // the entry's folder; -1 for a picked file
    bool link = false;   // an entry that is a link, whose canonical path is its own to resolve
    QUrl pickedUrl;
};

QString withSlash(const QString& path)
{
    return path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// The files of a folder as QDir::Files lists them (regular files and links to them; no hidden
// entries), depth first into the subfolders that are not links when `recursive`. Read with
// readdir, whose entry types spare a stat for all but links: the listing runs alone before the
// parallel checks, so its cost per entry bounds the whole list's speed.
void listFolder(const QString& folder, const QString& canonicalFolder, bool recursive, QList<ListedFolder>& folders,
                QList<FolderEntry>& out)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    const int index = int(folders.size());
    folders.append({withSlash(folder), withSlash(canonicalFolder)});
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
            out.append({QFile::decodeName(e->d_name), index, true, QUrl()});
        } else if (type == DT_REG) {
            out.append({QFile::decodeName(e->d_name), index, false, QUrl()});
        } else if (type == DT_DIR && recursive) {
            const QString name = QFile::decodeName(e->d_name);
            const ListedFolder& here = folders[index];
            listFolder(here.prefix + name, here.canonicalPrefix.isEmpty() ? QString() : here.canonicalPrefix + name, true, folders, out);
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
    // Expand the folders first, then check every candidate in parallel, then keep the order of
    // discovery with each file once.
    QList<ListedFolder> folders;
    QList<FolderEntry> candidates;
    for (const QUrl& url : urls) {
        const QFileInfo info(url.toLocalFile());
        if (url.isLocalFile() && info.isDir())
            listFolder(info.absoluteFilePath(), info.canonicalFilePath(), includeSubfolders, folders, candidates);
        else
            candidates.append({url.toLocalFile(), -1, false, url});
    }
    struct Checked {
        bool ok = false;
        RVBatchFileKind kind = RVBatchFileInvalid;
        QString canonical;
        QUrl url;
    };
    const QSet<QString> before = known;
    const QSet<QString> extensions = imageExtensions();
    // Each result in its own place: no ordered collection to wait on.
    QList<Checked> checked(candidates.size());
    const FolderEntry* inputs = candidates.constData();
    Checked* results = checked.data();
    auto checkOne = [this, &before, &extensions, &folders, inputs, results](qsizetype i) {
        const FolderEntry& c = inputs[i];
        Checked& r = results[i];
        const bool topLevel = c.folder < 0;
        // A folder's entries become paths and URLs here, in parallel, rather than while listing.
        const ListedFolder* folder = topLevel ? nullptr : &folders[c.folder];
        const QString path = topLevel ? c.name : folder->prefix + c.name;
        r.url = topLevel ? c.pickedUrl : QUrl::fromLocalFile(path);
        r.canonical = topLevel || c.link || folder->canonicalPrefix.isEmpty() ? canonicalPath(r.url) : folder->canonicalPrefix + c.name;
        bool tooSmall = false;
        r.ok = check(r.url, &r.kind, before, extensions, &tooSmall, &r.canonical, topLevel ? nullptr : &path);
        if (tooSmall && suffixOf(path) != QLatin1String("rvn")) {
            r.ok = false;   // too small: dropped without a message
            r.kind = RVBatchFileImage;
        }
    };
    // Every free thread of the pool at once, each taking runs of a few files until none are left;
    // this thread takes its share too. Only threads free now are asked, so nothing waits on
    // work queued behind others.
    constexpr qsizetype kRun = 8;
    const qsizetype count = candidates.size();
    std::atomic<qsizetype> next{0};
    auto work = [&checkOne, &next, count] {
        for (qsizetype at; (at = next.fetch_add(kRun)) < count;)
            for (qsizetype i = at; i < std::min(at + kRun, count); ++i)
                checkOne(i);
    };
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore finished;
    int helpers = 0;
    for (qsizetype wanted = (count + kRun - 1) / kRun - 1; helpers < wanted && helpers < pool->maxThreadCount(); ++helpers)
        if (!pool->tryStart([&work, &finished] {
                work();
                finished.release();
            }))
            break;
    work();
    finished.acquire(helpers);
    RunResult result;
    for (int i = 0; i < candidates.size(); ++i) {
        const Checked& c = checked[i];
        if (c.ok && c.kind == RVBatchFileImage) {
            if (known.contains(c.canonical))
                continue;
            known.insert(c.canonical);
            result.found.append(c.url);
            result.foundCanonical.append(c.canonical);
        } else if (!c.ok && c.kind == RVBatchFileRefusedRaw) {
            result.raw.append(c.url);
        } else if (!c.ok && c.kind == RVBatchFileInvalid && candidates[i].folder < 0) {
            result.invalid.append(candidates[i].name);
        }
    }
    return result;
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
    m_parsingQueue->start([self, alive, urls, includeSubfolders, known] {
        if (!alive->load() || !self)
            return;
        RunResult r = self->parse(urls, includeSubfolders, known);
        RVScheduler::main().async([self, alive, r] {
            if (!alive->load() || !self)
                return;
            for (const QString& path : r.invalid)
                emit self->foundInvalidFile(path);
            if (!r.raw.isEmpty() && self->m_unsupportedRawHandler)
                self->m_unsupportedRawHandler(r.raw);
            for (int i = 0; i < r.found.size(); ++i) {
                const QString& c = r.foundCanonical[i];
                if (self->m_canonicalPaths.contains(c))
                    continue;   // a run queued behind another found it too
                self->m_canonicalPaths.insert(c);
                self->m_urls.append(r.found[i]);
            }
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
    emit batchPreviewModelDidChange();
}

void RVBatchPreviewModel::clearPhotos()
{
    m_urls.clear();
    m_canonicalPaths.clear();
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
