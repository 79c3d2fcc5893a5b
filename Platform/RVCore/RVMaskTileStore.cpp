/*
 * Moves mask tiles between memory and one append-only file of compressed tiles. Spilling a mask
 * turns it into a small record of tile ids and flat values, and hands tiles not seen before to a
 * serial writer. Restoring walks that record and takes each tile from memory where it is still
 * alive, otherwise from the file. The main thread and the writer share only the Disk object, whose
 * mutex guards the file, its end and its two tables. The remaining tables belong to the main
 * thread and need no lock.
 */
#include "RVCore/RVMaskTileStore.h"

#include "RVFoundation/RVLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {
const QString kFileName = QStringLiteral("tiles");
}

// The file and where each tile lies in it, shared by the main thread and the writer.
struct RVMaskTileStore::Disk {
    struct Location {
        qint64 offset = 0;
        int length = 0;
    };
    std::mutex mutex;
    QString path;
    QFile file;
    // Where the next tile goes. It advances only after a complete write, so the remains of a
    // failed one are overwritten by the next tile.
    qint64 end = 0;
    QHash<uint64_t, Location> stored;
    QHash<uint64_t, vesk::MaskTilePtr> refused;   // tiles the disk would not take, kept in memory

    // Called with the mutex held.
    bool open()
    {
        // An open file is kept as it is, so truncation happens only on the first write and on the
        // first write after clear().
        if (file.isOpen())
            return true;
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        file.setFileName(path);
        // Always a fresh file: what an earlier store left is not ours.
        if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
            RV_LOG_ERROR(QStringLiteral("!QFile::open(%1): %2").arg(path, file.errorString()));
            return false;
        }
        end = 0;
        return true;
    }

    void write(const std::vector<vesk::MaskTilePtr>& tiles)
    {
        for (const vesk::MaskTilePtr& tile : tiles) {
            // Packing happens before the lock is taken, so a read on the main thread never waits
            // for compression, only for file access.
            const QByteArray packed = qCompress(reinterpret_cast<const uchar*>(tile->pixels), int(sizeof tile->pixels), 1);
            std::lock_guard<std::mutex> hold(mutex);
            if (open() && file.seek(end) && file.write(packed) == packed.size()) {
                stored.insert(tile->id, {end, int(packed.size())});
                end += packed.size();
            } else {
                RV_LOG_ERROR(QStringLiteral("!QFile::write(%1): %2").arg(path, file.errorString()));
                // Keeping the tile here, under the same lock, means readTile() finds every
                // processed tile in one of the two tables.
                refused.insert(tile->id, tile);
            }
        }
    }
};

RVMaskTileStore::RVMaskTileStore(QString folder) : m_folder(std::move(folder)), m_disk(std::make_shared<Disk>())
{
    m_disk->path = QDir(m_folder).filePath(kFileName);
}

RVMaskTileStore::~RVMaskTileStore()
{
    // The writer must be idle before the file is closed: a job still queued would open it again
    // and recreate the folder removed below.
    m_writer.waitUntilAllOperationsAreFinished();
    {
        std::lock_guard<std::mutex> hold(m_disk->mutex);
        m_disk->file.close();
    }
    // QDir takes an empty path as the current directory, which must not be deleted.
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

RVMaskTileStore::SpilledMaskPtr RVMaskTileStore::spill(const RVMaskBufferPtr& mask)
{
    if (!mask)
        return nullptr;
    // The same serial gives the same record while anyone still holds it, so history steps with an
    // unchanged mask share one.
    if (SpilledMaskPtr known = m_spilled.value(mask->serial()).lock())
        return known;
    auto out = std::make_shared<SpilledMask>();
    out->serial = mask->serial();
    out->width = mask->width();
    out->height = mask->height();
    out->places.reserve(size_t(mask->columns()) * size_t(mask->rows()));
    std::vector<vesk::MaskTilePtr> fresh;
    for (int row = 0; row < mask->rows(); ++row)
        for (int column = 0; column < mask->columns(); ++column) {
            const vesk::MaskTileRef& t = mask->tile(column, row);
            // A tile without pixel data is uniform: its value goes into the record with id 0 and
            // nothing is written.
            if (!t.data) {
                out->places.push_back({0, t.value});
                continue;
            }
            // An id stays in this set after its tile has left memory, so a tile read back from
            // disk is not written a second time.
            if (!m_handedIn.contains(t.data->id)) {
                m_handedIn.insert(t.data->id);
                m_liveTiles.insert(t.data->id, t.data);
                fresh.push_back(t.data);
            }
            out->places.push_back({t.data->id, 0});
        }
    if (!fresh.empty()) {
        // The job holds the tiles until they are on disk: until then they are found in memory.
        m_writer.addOperation([disk = m_disk, tiles = std::move(fresh)] { disk->write(tiles); });
    }
    m_liveMasks.insert(mask->serial(), mask);
    m_spilled.insert(out->serial, out);
    pruneLiveIfGrown();
    return out;
}

// Looks in memory first, then among the refused tiles, then in the file. The order leaves no gap:
// the writer's job lets go of its tiles only after entering them in a Disk table, so a tile whose
// weak pointer has expired is already listed there.
vesk::MaskTilePtr RVMaskTileStore::readTile(uint64_t id)
{
    if (vesk::MaskTilePtr live = m_liveTiles.value(id).lock())
        return live;
    QByteArray packed;
    {
        std::lock_guard<std::mutex> hold(m_disk->mutex);
        if (vesk::MaskTilePtr kept = m_disk->refused.value(id))
            return kept;
        const auto at = m_disk->stored.constFind(id);
        if (at != m_disk->stored.cend() && m_disk->file.isOpen() && m_disk->file.seek(at->offset))
            packed = m_disk->file.read(at->length);
    }
    const QByteArray pixels = qUncompress(packed);
    // A tile that was not found, a short read and damaged data all end here, because qUncompress
    // returns an empty array when it fails.
    if (pixels.size() != vesk::MaskTile::kPixels) {
        RV_LOG_ERROR(QStringLiteral("mask tile %1 of %2 cannot be read").arg(id).arg(m_disk->path));
        return nullptr;
    }
    // The tile keeps its old id, so a later spill recognises it as already handed in.
    auto tile = vesk::MaskTile::make(id);
    std::memcpy(tile->pixels, pixels.constData(), size_t(std::min<qsizetype>(pixels.size(), sizeof tile->pixels)));
    m_liveTiles.insert(id, tile);
    return tile;
}

RVMaskBufferPtr RVMaskTileStore::restore(const SpilledMaskPtr& spilled)
{
    if (!spilled)
        return nullptr;
    if (RVMaskBufferPtr live = m_liveMasks.value(spilled->serial).lock())
        return live;
    auto mask = std::make_shared<vesk::MaskBuffer>(spilled->width, spilled->height);
    // The record must have one place per grid cell, since the loop below indexes it without
    // further checks.
    if (size_t(mask->columns()) * size_t(mask->rows()) != spilled->places.size())
        return nullptr;
    size_t i = 0;
    for (int row = 0; row < mask->rows(); ++row)
        for (int column = 0; column < mask->columns(); ++column, ++i) {
            const SpilledMask::Place& place = spilled->places[i];
            if (place.tile == 0) {
                mask->setTile(column, row, {nullptr, place.value});
                continue;
            }
            vesk::MaskTilePtr tile = readTile(place.tile);
            // One unreadable tile fails the whole mask, so a caller never gets a partly filled
            // one.
            if (!tile)
                return nullptr;
            mask->setTile(column, row, {std::move(tile), 0});
        }
    // The old serial has to be back before noteLive(), which files the mask under it; a later
    // spill then finds the existing record.
    mask->restoreSerial(spilled->serial);
    RVMaskBufferPtr out = mask;
    noteLive(out);
    return out;
}

void RVMaskTileStore::noteLive(const RVMaskBufferPtr& mask)
{
    m_liveMasks.insert(mask->serial(), mask);
    for (int row = 0; row < mask->rows(); ++row)
        for (int column = 0; column < mask->columns(); ++column)
            if (const vesk::MaskTilePtr& tile = mask->tile(column, row).data)
                m_liveTiles.insert(tile->id, tile);
    pruneLiveIfGrown();
}

void RVMaskTileStore::pruneLiveIfGrown()
{
    // Twice the entries the last sweep left: the sweeps cost a constant share of the notes.
    if (size_t(m_liveTiles.size() + m_liveMasks.size() + m_spilled.size()) > 2 * m_leftBySweep + 1024)
        pruneLive();
}

void RVMaskTileStore::pruneLive()
{
    for (auto it = m_liveTiles.begin(); it != m_liveTiles.end();)
        it = it->expired() ? m_liveTiles.erase(it) : std::next(it);
    for (auto it = m_liveMasks.begin(); it != m_liveMasks.end();)
        it = it->expired() ? m_liveMasks.erase(it) : std::next(it);
    for (auto it = m_spilled.begin(); it != m_spilled.end();)
        it = it->expired() ? m_spilled.erase(it) : std::next(it);
    m_leftBySweep = size_t(m_liveTiles.size() + m_liveMasks.size() + m_spilled.size());
}

void RVMaskTileStore::waitForWrites()
{
    m_writer.waitUntilAllOperationsAreFinished();
}

void RVMaskTileStore::clear()
{
    // A job still queued would otherwise reopen the file and add entries after the tables were
    // emptied.
    waitForWrites();
    m_handedIn.clear();
    m_spilled.clear();
    std::lock_guard<std::mutex> hold(m_disk->mutex);
    // Closing makes the next write go through open() again, which truncates the file and starts at
    // offset 0.
    m_disk->file.close();
    m_disk->stored.clear();
    m_disk->refused.clear();
    m_disk->end = 0;
    QFile::remove(m_disk->path);
}

qint64 RVMaskTileStore::bytesOnDisk() const
{
    std::lock_guard<std::mutex> hold(m_disk->mutex);
    // Counts compressed bytes written so far; tiles still queued or refused are not in it, so call
    // waitForWrites() first for a settled figure.
    return m_disk->end;
}
