#pragma once
// The mask tiles of history steps kept out of memory: one file of compressed tiles in a folder of
// its own, each tile written once however many steps hold it. Tiles are compressed and written by
// a serial background queue; until a tile is on disk the queue holds it, so it is always in memory
// or on disk (a tile the disk refuses stays in memory). A mask comes back sharing every tile (and,
// while it lives, the very buffer) that is still in memory, so bringing back a step costs the
// tiles its stroke changed. Used from the main thread.
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVCore/RVVeskIncludes.h"
#include "RVClasses/RVOperationQueue.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class RVMaskTileStore {
public:
    // A mask as the store keeps it: its size, its identity and, per tile, a stored tile or a value.
    struct SpilledMask {
        struct Place {
            uint64_t tile = 0;   // 0: every pixel is `value`
            unsigned char value = 0;
        };
        uint64_t serial = 0;
        int width = 0;
        int height = 0;
        std::vector<Place> places;   // the grid's rows, top first
    };
    using SpilledMaskPtr = std::shared_ptr<const SpilledMask>;

    // The store's file goes in `folder`, made on the first write and removed with the store.
    explicit RVMaskTileStore(QString folder);
    ~RVMaskTileStore();
    RVMaskTileStore(const RVMaskTileStore&) = delete;
    RVMaskTileStore& operator=(const RVMaskTileStore&) = delete;

    // The mask as the store keeps it; the tiles not stored before go to the disk in the background.
    SpilledMaskPtr spill(const RVMaskBufferPtr& mask);
    // The mask back; null when a tile cannot be read.
    RVMaskBufferPtr restore(const SpilledMaskPtr& spilled);
    // Forgets every stored tile; for when no step refers to the store any more.
    void clear();
    // Waits until every tile handed in is on disk (or kept in memory, refused).
    void waitForWrites();

    qint64 bytesOnDisk() const;
    QString folder() const { return m_folder; }

private:
    struct Disk;
    vesk::MaskTilePtr readTile(uint64_t id);
    void noteLive(const RVMaskBufferPtr& mask);
    void pruneLive();
    void pruneLiveIfGrown();

    QString m_folder;
    std::shared_ptr<Disk> m_disk;
    RVOperationQueue m_writer{QStringLiteral("mask tiles"), 1};
    QSet<uint64_t> m_handedIn;   // tiles written or on their way
    // What is still in memory, by identity, so that a restored mask shares it.
    QHash<uint64_t, std::weak_ptr<const vesk::MaskTile>> m_liveTiles;
    QHash<uint64_t, std::weak_ptr<const vesk::MaskBuffer>> m_liveMasks;
    QHash<uint64_t, std::weak_ptr<const SpilledMask>> m_spilled;   // by the mask's serial
    size_t m_leftBySweep = 0;
};

Q_DECLARE_METATYPE(RVMaskTileStore::SpilledMaskPtr)
