#pragma once

// The tiles of the print preview's pages: square pieces of a page painted at the zoom, kept
// within a fixed memory, the least recently drawn given up first for a new one. The tiles
// not kept are painted together on a canvas of a block of tiles, then kept from it.
//
// The memory is taken from the system two megabytes at a time, marked for the system's
// large pages, and painted over again rather than given back: a tile given up, and every
// tile when the zoom changes, lends its memory to the next one. Memory newly taken in small
// pages can cost more to touch than painting on it does.
//
//     PageTiles tiles(64 * 1024 * 1024);
//     QImage tile = tiles.find(PageTiles::key(page, column, row));
//     if (tile.isNull()) {
//         QImage canvas = tiles.canvas(size);      // paint the part of the page here
//         tile = tiles.keep(PageTiles::key(page, column, row), partOfCanvas);
//     }
//     tiles.clear();                               // the zoom changed

#include <QHash>
#include <QImage>
#include <QList>
#include <list>
#include <memory>
#include <vector>

class PageTiles {
public:
    // The side of a tile in pixels, and of a block in tiles.
    static constexpr int Side = 128;
    static constexpr int Block = 8;

    // budget: the bytes of the canvas and the tiles (at least the canvas and a few tiles).
    explicit PageTiles(qint64 budget);
    PageTiles(const PageTiles&) = delete;
    PageTiles& operator=(const PageTiles&) = delete;

    static quint64 key(int page, int column, int row);
    // The tile kept under that key, now the most recently drawn; a null image when none.
    QImage find(quint64 key);
    // The canvas, white, at that size (at most a block's): what keep() takes its tiles from.
    QImage canvas(const QSize& size);
    // Keeps a part of the canvas (at most a tile's size) as the tile under that key and gives
    // it back; a tile's pixels outside its part are left as they were.
    QImage keep(quint64 key, const QRect& part);
    // Every tile is painted anew from now on; their memory stays for the new ones.
    void clear();
    // The memory held, never over the budget.
    qint64 bytes() const;

private:
    struct Free {
        void operator()(uchar* memory) const;
    };
    using Memory = std::unique_ptr<uchar[], Free>;
    // Memory of that many bytes (a multiple of a slab), marked for large pages; null when
    // the system has none.
    static Memory take(qint64 bytes);
    // The memory for one more tile: one set aside, a new slab within the budget, or the least
    // recently drawn tile's; a null image when every tile kept is being drawn.
    QImage tileMemory();

    struct Tile {
        quint64 key;
        QImage image;
    };
    qint64 budget_;
    // Declared before the pictures that lie in it, which go first.
    Memory canvasMemory_;
    std::vector<Memory> slabs_;
    QImage canvas_;
    // The most recently drawn first.
    std::list<Tile> tiles_;
    QHash<quint64, std::list<Tile>::iterator> at_;
    QList<QImage> spare_;
};
