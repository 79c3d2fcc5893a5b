#include "RVBatchPreviewModel.h"

#include "Common/Helpers/RVCommonHelper.h"
#include "RVBatchColourModel.h"
#include "RVBatchHelper.h"
#include "RVCore/RVImageUtils.h"
#include "RVFoundation/RVScheduler.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <numeric>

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
                                bool* tooSmall, const QString* canonical, bool listedFile) const
{
    auto answer = [&](bool ok, RVBatchFileKind value) {
        if (kind)
            *kind = value;
        return ok;
    };
    const QFileInfo info(url.toLocalFile());
    if (!listedFile) {
        if (!url.isLocalFile() || !info.exists())
            return answer(false, RVBatchFileInvalid);
        if (info.isDir())
            return answer(true, RVBatchFileFolder);
    }
    if (!extensions.contains(info.suffix().toLower()))
        return answer(false, RVBatchFileInvalid);
    if (known.contains(canonical ? *canonical : canonicalPath(url)))
        return answer(false, RVBatchFileImage);
    bool refusedColour = false;
    if (!readable(info.absoluteFilePath(), tooSmall, &refusedColour))   // a file that cannot be read is not readable there
        return answer(false, RVBatchFileInvalid);
    if (m_unsupportedRawHandler && RVImageUtils::isRawImage(info.absoluteFilePath()))
        return answer(false, RVBatchFileRefusedRaw);
    if (refusedColour)
        return answer(false, RVBatchFileInvalid);
    return answer(true, RVBatchFileImage);
}

RVBatchPreviewModel::RunResult RVBatchPreviewModel::parse(const QList<QUrl>& urls, bool includeSubfolders, QSet<QString> known) const
{
    // Expand the folders first, then check every candidate in parallel, then keep the order of
    // discovery with each file once.
    struct Candidate {
        QUrl url;
        bool topLevel = false;
        QString canonical;   // known without asking the file system again, or empty
    };
    QList<Candidate> candidates;
    for (const QUrl& url : urls) {
        const QFileInfo info(url.toLocalFile());
        if (url.isLocalFile() && info.isDir()) {
            // Links among the entries are resolved each; every other entry's canonical path is
            // the folder's own followed by its path inside it (links to folders are not descended).
            const QString folder = info.absoluteFilePath();
            const QString canonicalFolder = info.canonicalFilePath();
            QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot,
                            includeSubfolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
            while (it.hasNext()) {
                const QString path = it.next();
                const bool direct = !canonicalFolder.isEmpty() && !it.fileInfo().isSymLink() && path.startsWith(folder);
                candidates.append({QUrl::fromLocalFile(path), false, direct ? canonicalFolder + path.mid(folder.size()) : QString()});
            }
        } else {
            candidates.append({url, true, QString()});
        }
    }
    struct Checked {
        bool ok = false;
        RVBatchFileKind kind = RVBatchFileInvalid;
        QString canonical;
    };
    const QSet<QString> before = known;
    const QSet<QString> extensions = imageExtensions();
    // Each result in its own place: no ordered collection to wait on.
    QList<Checked> checked(candidates.size());
    QList<int> positions(candidates.size());
    std::iota(positions.begin(), positions.end(), 0);
    const Candidate* inputs = candidates.constData();
    Checked* results = checked.data();
    QtConcurrent::blockingMap(positions, [this, &before, &extensions, inputs, results](int i) {
        const Candidate& c = inputs[i];
        Checked& r = results[i];
        r.canonical = c.canonical.isEmpty() ? canonicalPath(c.url) : c.canonical;
        bool tooSmall = false;
        r.ok = check(c.url, &r.kind, before, extensions, &tooSmall, &r.canonical, !c.topLevel);
        if (tooSmall && c.url.toLocalFile().section(QLatin1Char('.'), -1) != QLatin1String("rvn")) {
            r.ok = false;   // too small: dropped without a message
            r.kind = RVBatchFileImage;
        }
    });
    RunResult result;
    for (int i = 0; i < candidates.size(); ++i) {
        const Checked& c = checked[i];
        if (c.ok && c.kind == RVBatchFileImage) {
            if (known.contains(c.canonical))
                continue;
            known.insert(c.canonical);
            result.found.append(candidates[i].url);
            result.foundCanonical.append(c.canonical);
        } else if (!c.ok && c.kind == RVBatchFileRefusedRaw) {
            result.raw.append(candidates[i].url);
        } else if (!c.ok && c.kind == RVBatchFileInvalid && candidates[i].topLevel) {
            result.invalid.append(candidates[i].url.toLocalFile());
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
