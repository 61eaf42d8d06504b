/*
 * Keeps a flat row-major vector of texture uses and draws the cells that can reach the screen.
 * setGrid fixes the vector's size, which the index arithmetic elsewhere relies on; the other
 * setters only fill or empty its slots. Tile changes and disposal bump _version, which hashLook
 * reads in place of the tiles.
 */
#include "engine/scene/TileLayer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {

void TileLayer::setGrid(int cols, int rows, double tileWidth, double tileHeight) {
    _cols = std::max(0, cols);
    _rows = std::max(0, rows);
    _tileW = tileWidth;
    _tileH = tileHeight;
    _tiles.assign(static_cast<std::size_t>(_cols) * static_cast<std::size_t>(_rows), TextureUse());
    ++_version;
}

void TileLayer::setTile(std::size_t index, TexturePtr texture) {
    if (index < _tiles.size()) _tiles[index] = TextureUse(std::move(texture));
    ++_version;
}

void TileLayer::setTile(int col, int row, TexturePtr texture) {
    // Checked per axis, because a column out of range would otherwise land in another row: with 10
    // columns, column 12 of row 0 has the index of column 2 of row 1.
    if (col < 0 || row < 0 || col >= _cols || row >= _rows) return;
    setTile(static_cast<std::size_t>(row) * _cols + col, std::move(texture));
}

TexturePtr TileLayer::tile(std::size_t index) const { return index < _tiles.size() ? _tiles[index].get() : nullptr; }

void TileLayer::setTiles(const std::vector<TexturePtr>& tiles) {
    for (std::size_t i = 0; i < _tiles.size(); ++i) _tiles[i] = TextureUse(i < tiles.size() ? tiles[i] : nullptr);
    ++_version;
}

Rect TileLayer::localBounds() const {
    double w = _cols * _tileW, h = _rows * _tileH;
    return {-w / 2, -h / 2, w, h};
}

// Empties the slots but keeps the grid size, so the bounds stay as they were and tiles can be set
// again.
void TileLayer::onDispose() {
    for (auto& t : _tiles) t.reset();
    ++_version;
}

void TileLayer::hashLook(LookHash& h) const {
    h.add(_version);
    h.add(_tileW), h.add(_tileH);
}

void TileLayer::draw(RenderContext& rc) {
    if (_tiles.empty() || _tileW <= 0 || _tileH <= 0) return;
    double left = -_cols * _tileW / 2, top = -_rows * _tileH / 2;
    int c0 = 0, c1 = _cols - 1, r0 = 0, r1 = _rows - 1;
    const Affine& t = rc.transform();
    int outW = 0, outH = 0;
    // Without a renderer, an output size or an invertible transform, the full grid range stays in
    // force.
    if (rc.renderer() && SDL_GetRendererOutputSize(rc.renderer(), &outW, &outH) == 0 && t.invertible()) {
        // Cull to the cells whose area meets the screen (one cell of slack for pictures that
        // reach into their neighbours).
        Affine inv = t.inverse();
        // All four screen corners are mapped back, since under rotation any of them may be the
        // extreme.
        Point p[4] = {inv.apply(0, 0), inv.apply(outW, 0), inv.apply(outW, outH), inv.apply(0, outH)};
        double minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (auto& q : p) {
            minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
        }
        // With 10 columns of width 20, left is -100, and minX -35 gives floor(3.25) - 1 = 2 as the
        // first column. For a grid far off screen the first index ends up above the last and
        // nothing is drawn.
        c0 = std::max(c0, static_cast<int>(std::floor((minX - left) / _tileW)) - 1);
        c1 = std::min(c1, static_cast<int>(std::floor((maxX - left) / _tileW)) + 1);
        r0 = std::max(r0, static_cast<int>(std::floor((minY - top) / _tileH)) - 1);
        r1 = std::min(r1, static_cast<int>(std::floor((maxY - top) / _tileH)) + 1);
    }
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const TextureUse& tu = _tiles[static_cast<std::size_t>(r) * _cols + c];
            if (!tu) continue;
            Texture& tex = *tu.get();
            double cx = left + (c + 0.5) * _tileW, cy = top + (r + 0.5) * _tileH;
            rc.drawTexture(tex, cx - tex.width() / 2.0, cy - tex.height() / 2.0);
        }
    }
}

}  // namespace eng
