#pragma once
// A tile of a map: column x and row y, in tiles. Tile (c, r) covers the map pixels 80c to 80c + 79
// across and 80r to 80r + 79 down.
struct TilePoint {
    int x = 0;
    int y = 0;

    bool operator==(const TilePoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const TilePoint& o) const { return !(*this == o); }
};
