/*
 * Keeps print-preview tiles in reused memory under a fixed byte budget. The canvas (a block of 8×8
 * tiles, 1024 px square) is taken once. Tile memory comes in 2 MB slabs cut into 32 tiles of 64 KB
 * each. tiles_ orders the kept tiles from most to least recently drawn, at_ finds a tile's list
 * node by key, and spare_ holds tile images that are free to be painted over. find, keep and clear
 * move images between these three, and memory is never given back.
 */
#include "ui/widgets/pagetiles.h"

#include <cstdlib>
#include <cstring>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace page_tiles {

constexpr qint64 TileBytes = qint64(PageTiles::Side) * PageTiles::Side * 4;
// The system's large page; the tiles are taken this many bytes at a time.
constexpr qint64 SlabBytes = 2 * 1024 * 1024;
// 2097152 / 65536 = 32 tiles per slab.
constexpr int TilesPerSlab = int(SlabBytes / TileBytes);
constexpr qint64 CanvasBytes = TileBytes * PageTiles::Block * PageTiles::Block;

} // namespace page_tiles

using page_tiles::CanvasBytes;
using page_tiles::SlabBytes;
using page_tiles::TileBytes;

// The budget is never below the 4 MB canvas plus one 2 MB slab, 6 MB in all.
PageTiles::PageTiles(qint64 budget)
    : budget_(qMax(budget, CanvasBytes + SlabBytes))
{
}

void PageTiles::Free::operator()(uchar* memory) const
{
    // Matches std::aligned_alloc in take().
    std::free(memory);
}

PageTiles::Memory PageTiles::take(qint64 bytes)
{
    // The alignment is a slab, and both the slab size and the canvas size are whole multiples of
    // it. The madvise hint is only tried where the platform defines it, and its result is ignored.
    Memory memory(static_cast<uchar*>(std::aligned_alloc(size_t(SlabBytes), size_t(bytes))));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (memory)
        madvise(memory.get(), size_t(bytes), MADV_HUGEPAGE);
#endif
    return memory;
}

quint64 PageTiles::key(int page, int column, int row)
{
    // page 3, column 5, row 2 gives (3<<40)|(2<<20)|5; keys stay distinct while column and row are
    // below 2^20.
    return (quint64(page) << 40) | (quint64(row) << 20) | quint64(column);
}

QImage PageTiles::find(quint64 key)
{
    const auto it = at_.constFind(key);
    if (it == at_.constEnd())
        return {};
    // splice moves the node without invalidating iterators, so the entry in at_ stays valid.
    tiles_.splice(tiles_.begin(), tiles_, *it);
    return tiles_.front().image;
}

QImage PageTiles::canvas(const QSize& size)
{
    constexpr int side = Side * Block;
    Q_ASSERT(size.width() <= side && size.height() <= side);
    if (!canvasMemory_) {
        canvasMemory_ = take(CanvasBytes);
        // When no memory can be taken, the canvas falls back to an image Qt allocates itself.
        canvas_ = canvasMemory_ ? QImage(canvasMemory_.get(), side, side, side * 4, QImage::Format_RGB32)
                                : QImage(side, side, QImage::Format_RGB32);
    }
    // part shares the canvas's bits and its stride, so it is the canvas's top-left corner.
    QImage part(canvas_.bits(), size.width(), size.height(), canvas_.bytesPerLine(), QImage::Format_RGB32);
    part.fill(Qt::white);
    return part;
}

QImage PageTiles::tileMemory()
{
    // With a 64 MB budget the test (n+1)·2 MB + 4 MB ≤ 64 MB allows 30 slabs, i.e. 960 tiles.
    if (spare_.isEmpty() && qint64(slabs_.size() + 1) * SlabBytes + CanvasBytes <= budget_) {
        if (Memory slab = take(SlabBytes)) {
            for (int i = 0; i < page_tiles::TilesPerSlab; ++i)
                spare_ << QImage(slab.get() + i * TileBytes, Side, Side, Side * 4, QImage::Format_RGB32);
            slabs_.push_back(std::move(slab));
        }
    }
    if (!spare_.isEmpty())
        return spare_.takeLast();
    // A tile still being drawn would be copied before it is painted over, outside the
    // budget. The tiles drawn in this paint are the most recent: when the least recent is
    // one of them, so are all.
    if (tiles_.empty() || !tiles_.back().image.isDetached())
        return {};
    QImage image = std::move(tiles_.back().image);
    at_.remove(tiles_.back().key);
    tiles_.pop_back();
    return image;
}

QImage PageTiles::keep(quint64 key, const QRect& part)
{
    Q_ASSERT(part.width() <= Side && part.height() <= Side);
    if (const auto it = at_.constFind(key); it != at_.constEnd()) {
        // The old tile's image becomes the last spare, so tileMemory hands the same memory back
        // for the new tile.
        spare_ << std::move((*it)->image);
        tiles_.erase(*it);
        at_.erase(it);
    }
    QImage image = tileMemory();
    // No memory to keep it in: painted again when next drawn.
    if (image.isNull())
        return canvas_.copy(part);
    uchar* to = image.bits();
    const qsizetype line = image.bytesPerLine();
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(to + y * line, canvas_.constScanLine(part.top() + y) + part.left() * 4, size_t(part.width()) * 4);
    tiles_.push_front({key, image});
    at_.insert(key, tiles_.begin());
    return image;
}

void PageTiles::clear()
{
    for (Tile& tile : tiles_)
        spare_ << std::move(tile.image);
    tiles_.clear();
    at_.clear();
}

qint64 PageTiles::bytes() const
{
    return (canvasMemory_ ? CanvasBytes : 0) + qint64(slabs_.size()) * SlabBytes;
}
