/*
 * Keeps the undo history as a list of complete serialized states and writes it to a folder. A
 * recorded change reaches commit at once, or when the outermost continuous change ends;
 * restoreLevel plays a step back into the processor with registration switched off. Masks are held
 * in memory for steps near the current one, in the tile store for far ones and as files once
 * written, and the key of an entry (Mask, MaskSpill or MaskFile) tells which. withMasksInMemory,
 * stateForDisk and stateFromDisk convert between these forms.
 */
#include "RVCore/RVHistoryManager.h"
#include "RVCore/RVTexturePaths.h"

#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVEffectParametersVersion.h"
#include "RVCore/RVEnginePost.h"
#include "RVCore/RVMaskFile.h"
#include "RVCore/RVUserOrientation.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVFoundation/RVBoundedFile.h"
#include "RVFoundation/RVSharedContainer.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVScheduler.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {
const QString kSteps = QStringLiteral("Steps");
const QString kState = QStringLiteral("State");
const QString kName = QStringLiteral("Name");
const QString kInfo = QStringLiteral("Info");
const QString kCurrentLevel = QStringLiteral("CurrentLevel");
const QString kLastSavedLevel = QStringLiteral("LastSavedLevel");
const QString kCachedTextures = QStringLiteral("cachedTexturesDict");
const QString kResourcesData = QStringLiteral("ResourcesData");
const QString kNormalized = QStringLiteral("NormalizedTemperatureAndTint");
const QString kMask = QStringLiteral("Mask");
const QString kMaskFile = QStringLiteral("MaskFile");
// A mask whose tiles are in the tile store: only ever in memory, never in a stored dictionary.
const QString kMaskSpill = QStringLiteral("MaskSpill");
const QString kLayers = QStringLiteral("Layers");
const QString kSublayers = QStringLiteral("Sublayers");
const QString kAdjustmentLayers = QStringLiteral("AdjustmentLayers");
const QString kMasksFolder = QStringLiteral("masks");
const QString kContent = QStringLiteral("Content");
const QString kContentFile = QStringLiteral("ContentFile");
const QString kContentsFolder = QStringLiteral("contents");
const QString kResourcesFolder = QStringLiteral("resources");

qint64 folderSize(const QString& path, const QString& skipFolder)
{
    qint64 total = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The slash keeps a sibling whose name merely begins like the skipped folder in the sum.
        if (!skipFolder.isEmpty() && file.startsWith(skipFolder + QLatin1Char('/')))
            continue;
        total += QFileInfo(file).size();
    }
    return total;
}

// Every layer entry of a state, sublayers too (the processor's and layers' serialized form).
void forEachLayerEntry(const QVariantList& entries, const std::function<void(const QVariantMap&)>& visit)
{
    for (const QVariant& e : entries) {
        const QVariantMap entry = e.toMap();
        visit(entry);
        const auto subs = entry.constFind(kSublayers);
        if (subs != entry.cend())
            forEachLayerEntry(subs->toMap().value(kAdjustmentLayers).toList(), visit);
    }
}

// Each entry `change` answers true for is written back with its changes, and what holds it.
using EntryChange = std::function<bool(QVariantMap&)>;

// QVariant hands out maps and lists by value, so a change is made on a copy and has to be put back
// at each level: the sublayer list into its map, the map into the entry, the entry into the list.
// The result tells the caller whether it must write back as well.
bool changeLayerEntries(QVariantList& entries, const EntryChange& change)
{
    bool any = false;
    for (QVariant& e : entries) {
        QVariantMap entry = e.toMap();
        bool changed = change(entry);
        if (entry.contains(kSublayers)) {
            QVariantMap subs = entry.value(kSublayers).toMap();
            QVariantList list = subs.value(kAdjustmentLayers).toList();
            if (changeLayerEntries(list, change)) {
                subs.insert(kAdjustmentLayers, list);
                entry.insert(kSublayers, subs);
                changed = true;
            }
        }
        if (changed) {
            e = entry;
            any = true;
        }
    }
    return any;
}

// A state in which nothing changed is returned as it came, still sharing its data with the
// original.
QVariantMap withLayerEntriesChanged(QVariantMap state, const EntryChange& change)
{
    QVariantList layers = state.value(kLayers).toList();
    if (changeLayerEntries(layers, change))
        state.insert(kLayers, layers);
    return state;
}

// Every effect entry of a stored state brought to its effect's parameters version, entries without
// a version taken as `missing`.
QVariant withEffectEntriesUpgraded(const QVariant& value, int missing)
{
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList out;
        for (const auto& v : value.toList())
            out << withEffectEntriesUpgraded(v, missing);
        return out;
    }
    if (value.typeId() != QMetaType::QVariantMap)
        return value;
    QVariantMap map = value.toMap();
    // A map with both keys is taken for an effect entry and handed over whole; other maps and
    // lists are searched further down.
    if (map.contains(QStringLiteral("Parameters")) && map.contains(QStringLiteral("Identifier")))
        return RVEffectParametersVersion::upgraded(map, missing);
    for (auto it = map.begin(); it != map.end(); ++it)
        it.value() = withEffectEntriesUpgraded(it.value(), missing);
    return map;
}
} // namespace

// Only names are made here; ensureFolder creates the folder when a path is first needed. The tile
// store lies beside the folder, not in it, so folder sizes leave it out. Its name is built from
// m_folder, which therefore has to be declared before m_tiles.
RVHistoryManager::RVHistoryManager()
    : m_folder(QDir(storedHistoriesPath()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces))),
      m_tiles(m_folder + QStringLiteral("-Tiles"))
{
}

QString RVHistoryManager::storedHistoriesPath()
{
    return QDir(RVSharedContainer::containerDirectory()).filePath(QStringLiteral("Histories"));
}

// Takes away the folders of all managers at once, so a manager still in use would lose its files.
void RVHistoryManager::clearStoredHistories()
{
    QDir root(storedHistoriesPath());
    if (root.exists() && !root.removeRecursively())
        RV_LOG_ERROR(QStringLiteral("cannot remove the stored histories in %1").arg(root.path()));
}

RVHistoryManager::~RVHistoryManager()
{
    // The queued spill holds a plain `this`, so it is cancelled before the members go. Its check
    // of m_alive covers a task that runs all the same.
    if (m_spillTask)
        RVScheduler::main().cancel(m_spillTask);
    QDir(m_folder).removeRecursively();
    QDir(oneStepHistoryPath()).removeRecursively();
}

void RVHistoryManager::bindProcessor(RVImageProcessorProtocol* processor)
{
    // Compared before the member is overwritten, to tell a repeated binding from a new one.
    const bool sameProcessor = processor == m_processor;
    m_processor = processor;
    if (!processor)
        return;
    // Steps read from a stored edit wait for the processor they describe, and stay when its load
    // binds it again (a stored edit of one step looks like a clear history).
    if (std::exchange(m_readBeforeBinding, false)) {
        m_keepsStoredSteps = true;
        return;
    }
    if (sameProcessor && m_keepsStoredSteps)
        return;
    m_keepsStoredSteps = false;
    // Any other binding starts over with a single step that holds the processor's present state.
    m_steps = {Step{m_firstName.isEmpty() ? QStringLiteral("Open") : m_firstName, processor->serializeState(), {}}};
    noteMasks(m_steps[0], nullptr);
    // Emptied after the steps are replaced, because the old ones could still refer to spilled
    // tiles.
    m_tiles.clear();
    m_current = 0;
    m_lastSaved = 0;
    m_dirty = true;
}

void RVHistoryManager::setDisableHistoryRegistration(bool disable)
{
    // Calls nest: each switch-off needs its own switch-on, and registration resumes when the count
    // is back at 0. A surplus switch-on is ignored.
    if (disable) {
        ++m_disableDepth;
        return;
    }
    if (m_disableDepth == 0)
        return;
    if (--m_disableDepth == 0 && m_processor && m_current < m_steps.size()) {
        // What changed while switched off belongs to the current level, not to the next step.
        m_steps[m_current].state = m_processor->serializeState();
        // The state was replaced, so its mask list and byte count have to be made anew.
        noteMasks(m_steps[m_current], m_current > 0 ? &m_steps[m_current - 1] : nullptr);
        m_dirty = true;
    }
}

void RVHistoryManager::setFirstHistoryStepName(const QString& name)
{
    m_firstName = name;
    if (!m_steps.isEmpty())
        m_steps[0].name = name;
}

bool RVHistoryManager::canUndo() const { return m_current > 0; }
bool RVHistoryManager::canRedo() const { return m_current + 1 < m_steps.size(); }

void RVHistoryManager::undo()
{
    if (canUndo())
        setCurrentLevelOfHistory(m_current - 1);
}

void RVHistoryManager::redo()
{
    if (canRedo())
        setCurrentLevelOfHistory(m_current + 1);
}

void RVHistoryManager::setCurrentLevelOfHistory(int64_t level)
{
    if (m_steps.isEmpty())
        return;
    level = std::clamp<int64_t>(level, 0, m_steps.size() - 1);
    if (level == m_current)
        return;
    restoreLevel(level);
}

// Puts the processor into the state of `level`, which must be a valid index. Registration is off
// meanwhile, so that changes made by the restore do not become steps. m_current moves only after
// the processor has its state, and the notifications after that see the new level.
void RVHistoryManager::restoreLevel(int64_t level)
{
    const void* sender = static_cast<const RVHistoryManagerProtocol*>(this);
    RVEnginePost::post(RVHistoryStateWillRestoreNotification, sender, nullptr);
    ++m_disableDepth;
    Step& step = m_steps[level];
    // An empty list means that the masks are spilled, are in files or do not exist. A state
    // without masks passes through the conversion unchanged.
    if (step.masks.empty()) {
        // Spilled or stored masks come back: the step is in memory again while it is near.
        step.state = withMasksInMemory(step.state);
        noteMasks(step, &m_steps[m_current]);
    }
    // Resolves contents and textures for the processor only; the step itself keeps the file names.
    if (m_processor)
        m_processor->restoreState(stateFromDisk(step.state));
    // Lowered directly, because setDisableHistoryRegistration(false) would write the processor's
    // state into m_steps[m_current], which is still the level being left.
    --m_disableDepth;
    m_current = level;
    spillFarStepsSoon();
    QVariantMap info;
    if (m_processor)
        if (auto active = m_processor->activeLayer()) {
            QVariantMap layerState = active->serialize();
            layerState.insert(QStringLiteral("presetUUID"), active->presetUUID());
            layerState.insert(QStringLiteral("effectsAmount"), active->effectsAmount());
            info.insert(kRVHistoryStateKey, layerState);
        }
    RVEnginePost::post(RVHistoryStateDidRestoreNotification, sender, nullptr, info);
    postLevelChange();
}

// A level of -1 says that the saved state is not in the history.
void RVHistoryManager::setLastSavedLevel(int64_t level)
{
    if (level == m_lastSaved)
        return;
    m_lastSaved = level;
    RVEnginePost::post(RVHistoryLastSavedLevelDidChangeNotification, static_cast<const RVHistoryManagerProtocol*>(this), nullptr);
}

QString RVHistoryManager::actionNameOfLevel(int64_t level) const
{
    return level >= 0 && level < m_steps.size() ? m_steps[level].name : QString();
}

QVariantMap RVHistoryManager::additionalInfoOfLevel(int64_t level) const
{
    return level >= 0 && level < m_steps.size() ? m_steps[level].info : QVariantMap();
}

void RVHistoryManager::clearHistory()
{
    // Taken before the steps are replaced. Its spilled masks are read back while the new step is
    // built, so the tile store may be emptied only afterwards.
    const QVariantMap state = m_processor ? m_processor->serializeState()
                                          : (m_steps.isEmpty() ? QVariantMap() : m_steps[m_current].state);
    m_steps = {Step{m_firstName.isEmpty() ? QStringLiteral("Open") : m_firstName, withMasksInMemory(state), {}}};
    noteMasks(m_steps[0], nullptr);
    m_tiles.clear();
    m_current = 0;
    m_temporaryStart = -1;
    m_dirty = true;
    setLastSavedLevel(0);
    postLevelChange();
}

void RVHistoryManager::startTemporaryHistoryMode()
{
    // Steps are added as usual during the session; this level alone tells later which of them to
    // fold or drop. -1 means that no session is open.
    m_temporaryStart = m_current;
}

bool RVHistoryManager::processorLeftLevel(int64_t level) const
{
    return m_processor && level >= 0 && level < m_steps.size() && m_processor->serializeState() != m_steps[level].state;
}

// Folds the steps of a session into one. If it began at level 2 and made steps 3, 4 and 5, step 5
// becomes the new step 3. With removeSameLogicSteps set and step 2 bearing the same name, it takes
// the place of step 2 instead. Step 0 is not replaced this way.
void RVHistoryManager::applyTemporaryAndRemoveSameLogicSteps(bool removeSameLogicSteps)
{
    if (m_temporaryStart < 0)
        return;
    const int64_t start = m_temporaryStart;
    m_temporaryStart = -1;
    // The processor may have changed while another manager kept its steps (a tool's own
    // history): that change is this session's too.
    if (m_disableDepth == 0 && m_continuousDepth == 0 && processorLeftLevel(m_current))
        commit();
    // A name registered for the session and left unused would name the next, unrelated step.
    m_nextName.clear();
    // After undoing back to the start there is nothing to fold, and the steps above it stay for
    // redo.
    if (m_current <= start)
        return;
    // Copied first, since the next line erases it from the list.
    Step merged = m_steps[m_current];
    dropStepsAfter(start);
    if (removeSameLogicSteps && start > 0 && m_steps[start].name == merged.name) {
        m_steps[start] = merged;
        m_current = start;
    } else {
        m_steps << merged;
        m_current = start + 1;
    }
    // The step has a new predecessor, so the memory it adds is counted again.
    noteMasks(m_steps[m_current], m_current > 0 ? &m_steps[m_current - 1] : nullptr);
    spillFarStepsSoon();
    m_dirty = true;
    postLevelChange();
}

void RVHistoryManager::cancelTemporaryHistory()
{
    if (m_temporaryStart < 0)
        return;
    // The start is held within the list, which may have become shorter since the session began.
    const int64_t start = std::min<int64_t>(m_temporaryStart, m_steps.size() - 1);
    m_temporaryStart = -1;
    m_nextName.clear();
    // Also when the change was kept by another manager: the processor goes back all the same.
    if (m_current != start || processorLeftLevel(start))
        restoreLevel(start);
    // Dropped only now, because restoreLevel still reads the step at m_current.
    dropStepsAfter(start);
    postLevelChange();
}

void RVHistoryManager::recordNamedChange(const QString& nameWhenUnnamed)
{
    if (m_disableDepth > 0)
        return;
    if (m_changeName.isEmpty())
        m_changeName = nameWhenUnnamed;   // the first change of a continuous one names it
    recordChange();
}

// Does nothing while registration is off. Inside a continuous change it sets a flag, however often
// it is called, and otherwise it commits at once.
void RVHistoryManager::recordChange()
{
    if (m_disableDepth > 0)
        return;
    if (m_continuousDepth > 0) {
        m_continuousPending = true;
        return;
    }
    commit();
}

// Calls nest. A drag that reports fifty changes between begin and end makes one step, which holds
// the state at the end.
void RVHistoryManager::beginContinuousChange()
{
    ++m_continuousDepth;
}

void RVHistoryManager::endContinuousChange()
{
    if (m_continuousDepth == 0)
        return;
    // Without a recorded change in between, the end leaves the history as it was.
    if (--m_continuousDepth == 0 && m_continuousPending) {
        m_continuousPending = false;
        commit();
    }
}

void RVHistoryManager::commit()
{
    if (!m_processor)
        return;
    QVariantMap state = m_processor->serializeState();
    // A registered name goes before the name of the change. Both are used up even if no step
    // follows, so that they cannot name a later, unrelated one.
    const QString name = !m_nextName.isEmpty() ? m_nextName
                         : !m_changeName.isEmpty() ? m_changeName
                                                   : QStringLiteral("Change");
    m_nextName.clear();
    m_changeName.clear();
    // A change that leads back to the same state makes no step and leaves the redo steps alone.
    if (m_current < m_steps.size() && m_steps[m_current].state == state)
        return;
    dropStepsAfter(m_current);
    if (m_lastSaved > m_current)
        m_lastSaved = -1;   // the saved state is no longer reachable
    Step step{name, std::move(state), {}};
    // After the drop the last step is the current one, so the new step is measured against its
    // true predecessor.
    noteMasks(step, &m_steps.back());
    m_steps << std::move(step);
    m_current = m_steps.size() - 1;
    spillFarStepsSoon();
    m_dirty = true;
    postLevelChange();
}

void RVHistoryManager::dropStepsAfter(int64_t level)
{
    // In place: a copy of the list would copy every step, however long the history.
    if (level + 1 < m_steps.size())
        m_steps.erase(m_steps.begin() + std::max<int64_t>(0, level + 1), m_steps.end());
}

// Lists the mask buffers of the step's state and counts the memory the step adds to the one
// before. Versions of a mask can share tiles, so a tile also found there is not counted: a stroke
// that replaced 3 tiles counts 3 times sizeof(vesk::MaskTile), however large the mask is. Must be
// called again whenever the state or the predecessor changes.
void RVHistoryManager::noteMasks(Step& step, const Step* before)
{
    step.masks.clear();
    step.ownBytes = 0;
    forEachLayerEntry(step.state.value(kLayers).toList(), [&](const QVariantMap& entry) {
        if (RVMaskBufferPtr mask = entry.value(kMask).value<RVMaskBufferPtr>())
            step.masks.push_back(std::move(mask));
    });
    std::unordered_set<uint64_t> serialsBefore;
    if (before)
        for (const RVMaskBufferPtr& mask : before->masks)
            serialsBefore.insert(mask->serial());
    std::unordered_set<const vesk::MaskTile*> tilesBefore;
    bool tilesNoted = false;
    for (const RVMaskBufferPtr& mask : step.masks) {
        if (serialsBefore.count(mask->serial()))
            continue;   // unchanged since the step before
        // The older tiles are gathered once, and only when some mask has a new serial; a step that
        // left its masks alone needs no walk over tiles.
        if (!tilesNoted && before) {
            tilesNoted = true;
            for (const RVMaskBufferPtr& old : before->masks)
                for (int row = 0; row < old->rows(); ++row)
                    for (int column = 0; column < old->columns(); ++column)
                        tilesBefore.insert(old->tile(column, row).data.get());
        }
        for (int row = 0; row < mask->rows(); ++row)
            for (int column = 0; column < mask->columns(); ++column) {
                const vesk::MaskTile* tile = mask->tile(column, row).data.get();
                // A tile without data takes no memory and is not counted.
                if (tile && !tilesBefore.count(tile))
                    step.ownBytes += sizeof(vesk::MaskTile);
            }
    }
}

// Counts the steps that hold mask buffers; a step whose state has no masks is not among them.
int RVHistoryManager::stepsInMemory() const
{
    return int(std::count_if(m_steps.cbegin(), m_steps.cend(), [](const Step& s) { return !s.masks.empty(); }));
}

void RVHistoryManager::spillFarStepsSoon()
{
    // At the next turn of the main queue: a step itself never waits for the spill. A history
    // used off the main thread spills at once, on its own thread.
    if (!RVScheduler::main().isMainThread()) {
        keepNearStepsInMemory();
        return;
    }
    // A queued task looks at m_current when it runs, so one task serves all the steps made before
    // it.
    if (m_spillTask)
        return;
    std::weak_ptr<bool> alive = m_alive;
    m_spillTask = RVScheduler::main().async([this, alive] {
        if (alive.expired())
            return;
        // Reset before the work, so that a later step can queue the next spill.
        m_spillTask = 0;
        keepNearStepsInMemory();
    });
}

void RVHistoryManager::keepNearStepsInMemory()
{
    const int64_t n = m_steps.size();
    if (m_current < 0 || m_current >= n)
        return;
    // Nearest first, on both sides of the current step, within the count and the bytes.
    std::vector<char> keep(size_t(n), 0);
    keep[size_t(m_current)] = 1;
    size_t bytes = 0;
    int kept = 0;
    bool full = false;
    // Steps without masks do not use up the count, so the search may reach past kStepsInMemory, up
    // to twice that distance.
    for (int64_t d = 1; !full && d <= 2 * kStepsInMemory; ++d)
        for (const int64_t i : {m_current - d, m_current + d}) {
            if (full || i < 0 || i >= n || m_steps[i].masks.empty())
                continue;
            if (kept >= kStepsInMemory || bytes + m_steps[i].ownBytes > kBytesInMemory) {
                full = true;
                continue;
            }
            keep[size_t(i)] = 1;
            ++kept;
            bytes += m_steps[i].ownBytes;
        }
    for (int64_t i = 0; i < n; ++i)
        if (!keep[size_t(i)] && !m_steps[i].masks.empty())
            spill(m_steps[i]);
}

void RVHistoryManager::spill(Step& step)
{
    // The changed state is built aside and put in place only if every mask was stored; a step is
    // either spilled as a whole or left as it was.
    bool written = true;
    QVariantMap state = withLayerEntriesChanged(step.state, [&](QVariantMap& entry) {
        const auto at = entry.constFind(kMask);
        const RVMaskBufferPtr mask = at != entry.cend() ? at->value<RVMaskBufferPtr>() : nullptr;
        if (!mask)
            return false;
        // Only the handle stays in the entry. Its serial, width and height can be used later
        // without reading the tiles back.
        if (RVMaskTileStore::SpilledMaskPtr spilled = m_tiles.spill(mask)) {
            entry.remove(kMask);
            entry.insert(kMaskSpill, QVariant::fromValue(spilled));
            return true;
        }
        written = false;
        return false;
    });
    if (!written)
        return;   // the disk refused: the step keeps its masks in memory
    step.state = std::move(state);
    // Lets go of the step's own references to the buffers. The empty list also tells restoreLevel
    // that the masks may have to be brought back.
    step.masks.clear();
    step.ownBytes = 0;
}

// Brings spilled masks and mask files back as buffers in a copy of the state. An entry whose mask
// cannot be read keeps its key, so a later call can try again.
QVariantMap RVHistoryManager::withMasksInMemory(const QVariantMap& state)
{
    return withLayerEntriesChanged(state, [&](QVariantMap& entry) {
        if (entry.contains(kMaskSpill)) {
            const auto spilled = entry.value(kMaskSpill).value<RVMaskTileStore::SpilledMaskPtr>();
            if (RVMaskBufferPtr mask = m_tiles.restore(spilled)) {
                entry.remove(kMaskSpill);
                entry.insert(kMask, QVariant::fromValue(mask));
                return true;
            }
            RV_LOG_ERROR(QStringLiteral("a mask of the history cannot be read back from %1").arg(m_tiles.folder()));
        } else if (entry.contains(kMaskFile)) {
            // Only a plain file name: a stored dictionary must not reach outside the folder.
            const QString name = QFileInfo(entry.value(kMaskFile).toString()).fileName();
            // The table holds weak pointers: a buffer another step still uses is shared instead of
            // read twice, and its memory is freed once nobody holds it.
            RVMaskBufferPtr mask = m_loadedMasks.value(name).lock();
            if (!mask && !name.isEmpty()) {
                mask = RVMaskFile::read(QDir(m_folder).filePath(kMasksFolder + QLatin1Char('/') + name), maskBoundOf(entry));
                if (mask) {
                    m_loadedMasks.insert(name, mask);
                    // Links the new buffer's serial to its file, so that the next save names this
                    // file instead of writing another.
                    m_maskFiles.insert(mask->serial(), name);
                }
            }
            if (mask) {
                entry.remove(kMaskFile);
                entry.insert(kMask, QVariant::fromValue(mask));
                return true;
            }
        }
        return false;
    });
}

void RVHistoryManager::postLevelChange()
{
    RVEnginePost::post(RVHistoryCurrentLevelDidChangeNotification, static_cast<const RVHistoryManagerProtocol*>(this), nullptr,
                       {{QStringLiteral("level"), qint64(m_current)}});
}

// Asking for the path also creates the folder, so the caller can write to it at once.
QString RVHistoryManager::historyPath() const
{
    ensureFolder();
    return m_folder;
}

QString RVHistoryManager::oneStepHistoryPath() const
{
    return m_folder + QStringLiteral("-OneStep");
}

QString RVHistoryManager::resourcesPath() const
{
    ensureFolder();
    return QDir(m_folder).filePath(kResourcesFolder);
}

void RVHistoryManager::ensureFolder() const
{
    QDir().mkpath(QDir(m_folder).filePath(kResourcesFolder));
    QDir().mkpath(QDir(m_folder).filePath(kMasksFolder));
    QDir().mkpath(QDir(m_folder).filePath(kContentsFolder));
}

// Replaces the masks and contents in a value by the names of files under `folder`, going through
// nested lists and maps. With toDisk false it returns the value as it is. The names of written
// files are remembered without their folder, so `folder` has to be the same on each call.
QVariant RVHistoryManager::convertMasks(const QVariant& value, const QString& folder, bool toDisk)
{
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList out;
        for (const auto& v : value.toList())
            out << convertMasks(v, folder, toDisk);
        return out;
    }
    if (value.typeId() != QMetaType::QVariantMap)
        return value;
    QVariantMap map = value.toMap();
    if (toDisk && (map.contains(kMask) || map.contains(kMaskSpill))) {
        RVMaskBufferPtr buffer = map.take(kMask).value<RVMaskBufferPtr>();
        const auto spilled = map.take(kMaskSpill).value<RVMaskTileStore::SpilledMaskPtr>();
        // A spilled mask keeps the serial of its buffer. One already in a file is thus named
        // without reading its tiles, and a mask shared by twenty steps makes one file. Serial 0
        // stands for no mask.
        const uint64_t serial = buffer ? buffer->serial() : spilled ? spilled->serial : 0;
        QString name = serial ? m_maskFiles.value(serial) : QString();
        if (name.isEmpty() && !buffer && spilled)
            buffer = m_tiles.restore(spilled);
        if (name.isEmpty() && buffer) {
            name = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".pgm");
            if (RVMaskFile::write(*buffer, QDir(folder).filePath(kMasksFolder + QLatin1Char('/') + name))) {
                m_maskFiles.insert(buffer->serial(), name);
                // Remembered for reading too: while the buffer lives, restoring this name needs no
                // file access.
                m_loadedMasks.insert(name, buffer);
            } else {
                RV_LOG_ERROR(QStringLiteral("!RVMaskFile::write(%1)").arg(name));
                name.clear();
            }
        }
        if (!name.isEmpty())
            map.insert(kMaskFile, name);
    }
    if (toDisk && map.contains(kContent)) {
        const RVLayerContentPtr content = map.take(kContent).value<RVLayerContentPtr>();
        if (content) {
            QString name = m_contentFiles.value(content.get());
            if (name.isEmpty()) {
                name = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".tif");
                QDir().mkpath(QDir(folder).filePath(kContentsFolder));
                if (RVLayerContentFile::write(*content, QDir(folder).filePath(kContentsFolder + QLatin1Char('/') + name))) {
                    m_contentFiles.insert(content.get(), name);
                    // Keeps the content alive. m_contentFiles is keyed by its address, which
                    // another object could otherwise take over and be stored under the wrong file.
                    m_knownContents << content;
                    m_loadedContents.insert(name, content);
                } else {
                    RV_LOG_ERROR(QStringLiteral("!RVLayerContentFile::write(%1)").arg(name));
                }
            }
            map.insert(kContentFile, name);
        }
    }
    for (auto it = map.begin(); it != map.end(); ++it)
        it.value() = convertMasks(it.value(), folder, toDisk);
    return map;
}

QVariantMap RVHistoryManager::stateForDisk(const QVariantMap& state, const QString& folder)
{
    return RVTexturePaths::namedForSaving(convertMasks(state, folder, true).toMap(), resourcesPath());
}

// The way back from stateForDisk: file names become buffers and contents, then texture names are
// resolved against the resources folder. Works on a copy, while masks and contents that were read
// stay in the loaded tables.
QVariantMap RVHistoryManager::stateFromDisk(const QVariantMap& state) const
{
    std::function<QVariant(const QVariant&)> walk = [&](const QVariant& value) -> QVariant {
        if (value.typeId() == QMetaType::QVariantList) {
            QVariantList out;
            for (const auto& v : value.toList())
                out << walk(v);
            return out;
        }
        if (value.typeId() != QMetaType::QVariantMap)
            return value;
        QVariantMap map = value.toMap();
        // Masks come before contents, because maskBoundOf may need the ContentFile key that is
        // taken out further down.
        if (map.contains(kMaskFile)) {
            // Only a plain file name: a stored dictionary must not reach outside the folder.
            const QString name = QFileInfo(map.take(kMaskFile).toString()).fileName();
            RVMaskBufferPtr buffer = m_loadedMasks.value(name).lock();
            if (!buffer && !name.isEmpty()) {
                buffer = RVMaskFile::read(QDir(m_folder).filePath(kMasksFolder + QLatin1Char('/') + name), maskBoundOf(map));
                if (buffer)
                    m_loadedMasks.insert(name, buffer);
            }
            if (buffer)
                map.insert(kMask, QVariant::fromValue(buffer));
        }
        if (map.contains(kContentFile)) {
            const RVLayerContentPtr content = contentOf(map);
            map.remove(kContentFile);
            if (content)
                map.insert(kContent, QVariant::fromValue(content));
        }
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = walk(it.value());
        return map;
    };
    QSet<QString> cachedNames;
    for (const QVariant& name : m_cachedTextures)
        cachedNames.insert(name.toString());
    return RVTexturePaths::resolvedForReading(walk(state).toMap(), resourcesPath(), cachedNames);
}

RVLayerContentPtr RVHistoryManager::contentOf(const QVariantMap& entry) const
{
    if (const RVLayerContentPtr content = entry.value(kContent).value<RVLayerContentPtr>())
        return content;
    if (!entry.contains(kContentFile))
        return nullptr;
    // Only a plain file name: a stored dictionary must not reach outside the folder.
    const QString name = QFileInfo(entry.value(kContentFile).toString()).fileName();
    // Unlike the masks, contents are held by strong pointers here, so a file that was read once is
    // not read again.
    RVLayerContentPtr content = m_loadedContents.value(name);
    if (!content && !name.isEmpty()) {
        // A texture (stored beside its scale mode) covers the picture; a layer's pixels fit within it.
        const auto fit = entry.contains(QStringLiteral("TextureScaleMode")) ? RVLayerContentFile::Fit::Covering
                                                                             : RVLayerContentFile::Fit::Within;
        content = RVLayerContentFile::read(QDir(m_folder).filePath(kContentsFolder + QLatin1Char('/') + name), pictureSize(), fit);
        if (content)
            m_loadedContents.insert(name, content);
    }
    return content;
}

QSize RVHistoryManager::maskBoundOf(const QVariantMap& entry) const
{
    // A placed or rasterized layer's mask covers its own pixels.
    if (const RVLayerContentPtr content = contentOf(entry))
        return QSize(content->width(), content->height());
    return pictureSize();
}

// The size before the user's turns, which is how masks are laid out. Empty while no processor is
// bound.
QSize RVHistoryManager::pictureSize() const
{
    if (!m_processor)
        return {};
    return RVUserOrientation::uprightSize(int(m_processor->userOrientation()), m_processor->imageSize()).toSize();
}

// Builds the dictionary that describes the history: a window of steps when fullHistory is set,
// else the current step alone. Building it is not free of effects, as stateForDisk writes mask and
// content files that do not exist yet.
QVariantMap RVHistoryManager::historyDictWithResourcesData(bool resourcesData, bool fullHistory)
{
    ensureFolder();
    QVariantList steps;
    int64_t current = m_current;
    int64_t lastSaved = 0;
    if (fullHistory) {
        const int64_t first = firstStoredStep(m_steps.size(), m_current);
        const int64_t end = std::min<int64_t>(m_steps.size(), first + kMaxStoredSteps);
        for (int64_t i = first; i < end; ++i) {
            const Step& s = m_steps[i];
            steps << QVariantMap{{kName, s.name}, {kState, stateForDisk(s.state, m_folder)}, {kInfo, s.info}};
        }
        // Stored levels count from the first step written: with first at 20, level 50 becomes 30.
        // A saved level outside the window becomes -1.
        current = m_current - first;
        lastSaved = m_lastSaved >= first && m_lastSaved < end ? m_lastSaved - first : -1;
    } else if (!m_steps.isEmpty()) {
        const Step& s = m_steps[m_current];
        steps << QVariantMap{{kName, s.name}, {kState, stateForDisk(s.state, m_folder)}, {kInfo, s.info}};
        current = 0;
    }
    QVariantMap dict{{QStringLiteral("Version"), 1},
                     {kSteps, steps},
                     {kCurrentLevel, qint64(current)},
                     {kLastSavedLevel, qint64(lastSaved)},
                     {kCachedTextures, m_cachedTextures},
                     {kNormalized, m_normalizedTemperature}};
    if (resourcesData) {
        QVariantMap data;
        for (const auto& name : m_cachedTextures) {
            QByteArray bytes;
            QString error;
            // A texture that cannot be read is left out, and the rest of the dictionary is still
            // built.
            if (RVBoundedFile::read(QDir(resourcesPath()).filePath(name.toString()), RVFileKind::DocumentInfo, &bytes, &error))
                data.insert(name.toString(), bytes);
            else
                RV_LOG_WARNING(QStringLiteral("a cached texture is left out: %1").arg(error));
        }
        dict.insert(kResourcesData, data);
    } else if (fullHistory) {
        // Every step's masks are files now: the folder's own dictionary becomes the full one, so
        // the folder a package copies describes itself.
        QString error;
        if (!RVPropertyList::writeFile(QDir(m_folder).filePath(historyFileName()), dict, RVPropertyListFormat::Binary, &error))
            RV_LOG_ERROR(QStringLiteral("!RVPropertyList::writeFile(%1): %2").arg(m_folder, error));
    }
    return dict;
}

int64_t RVHistoryManager::firstStoredStep(int64_t count, int64_t current)
{
    // The current step last, unless the steps after it are needed to fill the limit.
    return std::clamp<int64_t>(current - kMaxStoredSteps + 1, 0, std::max<int64_t>(0, count - kMaxStoredSteps));
}

// Replaces the whole history by a stored one. The dictionary is refused before anything is
// changed, so the steps stay as they were when it has none or too many. Masks remain file names
// until restoreLevel needs them.
bool RVHistoryManager::applyHistoryDict(const QVariantMap& dict, bool restore)
{
    const QVariantList steps = dict.value(kSteps).toList();
    if (steps.isEmpty())
        return false;
    if (steps.size() > kMaxStoredSteps) {
        RV_LOG_ERROR(QStringLiteral("a stored history of %1 steps, at most %2").arg(steps.size()).arg(kMaxStoredSteps));
        return false;
    }
    QList<Step> parsed;
    for (const auto& s : steps) {
        const QVariantMap m = s.toMap();
        parsed << Step{m.value(kName).toString(), m.value(kState).toMap(), m.value(kInfo).toMap()};
    }
    m_steps = parsed;
    m_tiles.clear();   // no step refers to spilled tiles any more
    // Without a processor the steps have to wait; the flag makes bindProcessor keep them instead
    // of starting a new history.
    m_readBeforeBinding = m_processor == nullptr;
    // The levels come from a stored dictionary and are forced into the list. A missing saved level
    // counts as the current one, and -1 is allowed for none.
    m_current = std::clamp<int64_t>(dict.value(kCurrentLevel).toLongLong(), 0, m_steps.size() - 1);
    m_lastSaved = std::clamp<int64_t>(dict.value(kLastSavedLevel, qint64(m_current)).toLongLong(), -1, m_steps.size() - 1);
    m_temporaryStart = -1;
    // Only plain file names: a stored dictionary never names a file outside "resources".
    m_cachedTextures.clear();
    const QVariantMap textures = dict.value(kCachedTextures).toMap();
    for (auto it = textures.begin(); it != textures.end(); ++it) {
        const QString name = it.value().toString();
        if (!name.isEmpty() && QFileInfo(name).fileName() == name && name != QLatin1String("..") && name != QLatin1String("."))
            m_cachedTextures.insert(it.key(), name);
    }
    const QVariantMap data = dict.value(kResourcesData).toMap();
    for (auto it = data.begin(); it != data.end(); ++it) {
        // Bytes are written only for names accepted above, which is why the textures are read
        // before the data.
        if (!m_cachedTextures.values().contains(it.key()))
            continue;
        QFile f(QDir(resourcesPath()).filePath(it.key()));
        if (f.open(QIODevice::WriteOnly))
            f.write(it.value().toByteArray());
    }
    // A dictionary without the key counts as not normalized, so
    // migrateToNormalizedTemperatureAndTint will still convert its steps.
    m_normalizedTemperature = dict.value(kNormalized, false).toBool();
    m_dirty = true;
    if (restore)
        return restoreHistory();
    return true;
}

bool RVHistoryManager::addHistoryStepsFromInfoDict(const QVariantMap& dict)
{
    const QVariantList steps = dict.value(kSteps).toList();
    if (steps.isEmpty())
        return false;
    if (steps.size() > kMaxStoredSteps) {
        RV_LOG_ERROR(QStringLiteral("a stored history of %1 steps, at most %2").arg(steps.size()).arg(kMaxStoredSteps));
        return false;
    }
    // The stored steps take the place of the redo steps. The current level does not move, so they
    // are reached by redo.
    dropStepsAfter(m_current);
    for (const auto& s : steps) {
        const QVariantMap m = s.toMap();
        m_steps << Step{m.value(kName).toString(), m.value(kState).toMap(), m.value(kInfo).toMap()};
    }
    const QVariantMap textures = dict.value(kCachedTextures).toMap();
    for (auto it = textures.begin(); it != textures.end(); ++it)
        if (QFileInfo(it.value().toString()).fileName() == it.value().toString())
            m_cachedTextures.insert(it.key(), it.value());
    m_dirty = true;
    postLevelChange();
    return true;
}

bool RVHistoryManager::restoreHistory()
{
    if (!m_processor || m_steps.isEmpty())
        return false;
    // Calls restoreLevel itself, because setCurrentLevelOfHistory returns early when the level
    // does not change.
    restoreLevel(m_current);
    return true;
}

void RVHistoryManager::migrateToNormalizedTemperatureAndTint()
{
    // The flag is stored with the history, so steps already converted are not taken for version 0
    // again.
    if (m_normalizedTemperature)
        return;
    // The stored parameters predate versions and the white balance's -100..100: version 0. The
    // steps are upgraded where they are kept, so every later write holds the current form.
    for (auto& s : m_steps)
        s.state = withEffectEntriesUpgraded(s.state, 0).toMap();
    m_normalizedTemperature = true;
    m_dirty = true;
}

qint64 RVHistoryManager::unwrittenMaskBytes() const
{
    // The files a full history would add: one per mask not written yet, header and pixels.
    QSet<uint64_t> counted;
    qint64 bytes = 0;
    // A mask of 640 by 480 adds 307200 bytes of pixels and 15 of header, 307215 in all. A mask
    // that several steps share is counted once, by its serial.
    auto count = [&](uint64_t serial, int width, int height) {
        if (serial == 0 || m_maskFiles.contains(serial) || counted.contains(serial))
            return;
        counted.insert(serial);
        bytes += qint64(width) * height + QStringLiteral("P5\n%1 %2\n255\n").arg(width).arg(height).size();
    };
    for (const Step& step : m_steps)
        forEachLayerEntry(step.state.value(kLayers).toList(), [&](const QVariantMap& entry) {
            if (const RVMaskBufferPtr mask = entry.value(kMask).value<RVMaskBufferPtr>())
                count(mask->serial(), mask->width(), mask->height());
            else if (const auto spilled = entry.value(kMaskSpill).value<RVMaskTileStore::SpilledMaskPtr>())
                count(spilled->serial, spilled->width, spilled->height);
        });
    return bytes;
}

bool RVHistoryManager::writeHistoryFolder(const QString& folder, bool fullHistory)
{
    QDir().mkpath(folder);
    QString error;
    // Building the dictionary also writes the missing mask and content files, under m_folder. Only
    // the dictionary itself goes to `folder`.
    const QVariantMap dict = historyDictWithResourcesData(false, fullHistory);
    if (!RVPropertyList::writeFile(QDir(folder).filePath(historyFileName()), dict, RVPropertyListFormat::Binary, &error)) {
        RV_LOG_ERROR(QStringLiteral("!RVPropertyList::writeFile(%1): %2").arg(folder, error));
        return false;
    }
    return true;
}

void RVHistoryManager::saveCurrentSatateIfNeaded()
{
    // Nothing to do only if nothing changed and the file is still there; a missing file is written
    // again even for an unchanged history.
    if (!m_dirty && QFile::exists(QDir(m_folder).filePath(historyFileName())))
        return;
    resaveCurrentState();
}

void RVHistoryManager::resaveCurrentState()
{
    ensureFolder();
    // The current state, its masks as files. Every step's masks become files only when a full
    // history is asked for (a package that keeps it): a whole picture file per stroke.
    if (writeHistoryFolder(m_folder, false))
        m_dirty = false;
}

bool RVHistoryManager::makeOneStepHistoryFolderIfNeaded()
{
    const QString oneStep = oneStepHistoryPath();
    // Built anew each time, so that no files of an earlier state are left in it.
    QDir(oneStep).removeRecursively();
    if (!QDir().mkpath(QDir(oneStep).filePath(kResourcesFolder)) || !QDir().mkpath(QDir(oneStep).filePath(kMasksFolder)))
        return false;
    // Comes before the copying, because it puts the current step's missing files into m_folder,
    // where they are copied from.
    const QVariantMap dict = historyDictWithResourcesData(false, false);
    // The masks and resources the one step refers to.
    const QDir src(m_folder);
    // Walks the dictionary to any depth and copies the mask and content files it names, sublayers
    // included.
    std::function<void(const QVariant&)> copyMasks = [&](const QVariant& v) {
        if (v.typeId() == QMetaType::QVariantList) {
            for (const auto& x : v.toList())
                copyMasks(x);
        } else if (v.typeId() == QMetaType::QVariantMap) {
            const QVariantMap m = v.toMap();
            if (m.contains(kMaskFile)) {
                const QString rel = kMasksFolder + QLatin1Char('/') + m.value(kMaskFile).toString();
                QFile::copy(src.filePath(rel), QDir(oneStep).filePath(rel));
            }
            if (m.contains(kContentFile)) {
                QDir(oneStep).mkpath(kContentsFolder);
                const QString rel = kContentsFolder + QLatin1Char('/') + m.value(kContentFile).toString();
                QFile::copy(src.filePath(rel), QDir(oneStep).filePath(rel));
            }
            for (const auto& x : m)
                copyMasks(x);
        }
    };
    copyMasks(dict.value(kSteps));
    // The cached textures are copied whether or not the current step uses them, since the
    // dictionary lists them all.
    for (const auto& name : m_cachedTextures) {
        const QString rel = kResourcesFolder + QLatin1Char('/') + name.toString();
        QFile::copy(src.filePath(rel), QDir(oneStep).filePath(rel));
    }
    QString error;
    if (!RVPropertyList::writeFile(QDir(oneStep).filePath(historyFileName()), dict, RVPropertyListFormat::Binary, &error)) {
        RV_LOG_ERROR(QStringLiteral("!RVPropertyList::writeFile(%1): %2").arg(oneStep, error));
        return false;
    }
    return true;
}

// Gives a path for the texture that this history can rely on: the file itself if it already lies
// in the resources folder, a copy made earlier, or a new copy. Empty when the file does not exist
// or cannot be copied.
QString RVHistoryManager::updateCacheTextureWithPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QString resources = resourcesPath();
    const QFileInfo info(path);
    if (info.absolutePath() == QFileInfo(resources).absoluteFilePath() && info.exists())
        return info.absoluteFilePath();
    const QString cached = cachedPathForTextureWithPath(path);
    if (!cached.isEmpty())
        return cached;
    if (!info.isFile())
        return {};
    // The random part keeps textures of the same name from different folders apart: wood.png may
    // become wood-1a2b3c4d.png.
    QString name = info.completeBaseName() + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(8);
    if (!info.suffix().isEmpty())
        name += QLatin1Char('.') + info.suffix();
    const QString target = QDir(resources).filePath(name);
    if (!QFile::copy(path, target)) {
        RV_LOG_ERROR(QStringLiteral("!QFile::copy(%1, %2)").arg(path, target));
        return {};
    }
    // Keyed by the path it came from, so that asking for the same texture again finds this copy.
    m_cachedTextures.insert(path, name);
    m_dirty = true;
    return target;
}

QString RVHistoryManager::cachedPathForTextureWithPath(const QString& path) const
{
    const QString name = m_cachedTextures.value(path).toString();
    // A recorded name counts only while its file exists. Otherwise the manager in m_cacheOf is
    // asked, which can pass the question on in the same way.
    if (!name.isEmpty())
        if (const QString full = QDir(resourcesPath()).filePath(name); QFile::exists(full))
            return full;
    return m_cacheOf ? m_cacheOf->cachedPathForTextureWithPath(path) : QString();
}

QString RVHistoryManager::cachedResorceForName(const QString& name) const
{
    // A name with a folder in it is refused, so the lookup stays within the resources folder.
    if (name.isEmpty() || QFileInfo(name).fileName() != name)
        return {};
    if (const QString full = QDir(resourcesPath()).filePath(name); QFile::exists(full))
        return full;
    return m_cacheOf ? m_cacheOf->cachedResorceForName(name) : QString();
}

void RVHistoryManager::historySizeInBytesAllSteps(bool allSteps, bool withOriginalResources,
                                                  std::function<void(int64_t bytes)> completion)
{
    qint64 bytes = 0;
    if (allSteps) {
        // Saved first, so that the folder holds the current state before it is measured. Masks
        // without a file yet are then added by calculation, which spares writing them just to
        // learn the size.
        saveCurrentSatateIfNeaded();
        bytes = folderSize(m_folder, withOriginalResources ? QString() : QDir(m_folder).filePath(kResourcesFolder))
                + unwrittenMaskBytes();
    } else if (makeOneStepHistoryFolderIfNeaded()) {
        const QString oneStep = oneStepHistoryPath();
        bytes = folderSize(oneStep, withOriginalResources ? QString() : QDir(oneStep).filePath(kResourcesFolder));
    }
    // The answer comes through the main queue, not within this call. It is 0 when the one-step
    // folder could not be made.
    if (completion)
        RVScheduler::main().async([completion, bytes] { completion(bytes); });
}
