#pragma once
// A grid of tiles, each a texture (or empty), cols x rows cells of tileWidth x tileHeight units,
// the whole grid centred on the node's origin. Each tile's texture is drawn centred on its cell
// (so a tile picture larger than its cell reaches into its neighbours). Only the cells on screen
// are drawn.
#include <vector>

#include "engine/scene/Node.h"

namespace eng {

class TileLayer : public Node {
public:
    TileLayer() = default;
    static std::shared_ptr<TileLayer> create() { return std::make_shared<TileLayer>(); }

    // Sets the grid size; every tile becomes empty.
    void setGrid(int cols, int rows, double tileWidth, double tileHeight);
    int cols() const { return _cols; }
    int rows() const { return _rows; }
    double tileWidth() const { return _tileW; }
    double tileHeight() const { return _tileH; }
    std::size_t tileCount() const { return _tiles.size(); }

    // Tile index = row * cols + col. Out-of-range indices are ignored; null empties the tile.
    void setTile(std::size_t index, TexturePtr texture);
    void setTile(int col, int row, TexturePtr texture);
    TexturePtr tile(std::size_t index) const;
    // Replaces all tiles at once (row-major; missing entries stay empty).
    void setTiles(const std::vector<TexturePtr>& tiles);

    Rect localBounds() const override;
    void draw(RenderContext& rc) override;
    void hashLook(LookHash& h) const override;

protected:
    void onDispose() override;

private:
    int _cols = 0, _rows = 0;
    double _tileW = 0, _tileH = 0;
    std::vector<TextureUse> _tiles;
    std::uint64_t _version = 0;  // counts the changes of the grid and its tiles
};

using TileLayerPtr = std::shared_ptr<TileLayer>;

}  // namespace eng
