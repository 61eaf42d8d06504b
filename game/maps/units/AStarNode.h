#pragma once
// One cell of the path-finder's grid: a tile (column x, row y) with the search values that the
// last search that reached it left behind.
//
// g is the search's running value, not the cost of the path so far: it grows every time the cell
// is collected as a neighbour (see AStarUnit). h is the straight-line distance to the goal of the
// last search that reached the cell. The parent is the cell from which that search first reached
// this one; the grid owns every cell, so the parent is a plain pointer into the same grid.
class AStarNode {
public:
    AStarNode() = default;
    AStarNode(int aX, int aY, bool aWalkable) : x(aX), y(aY), walkable(aWalkable) {}

    int x = 0;
    int y = 0;
    double g = 0;
    double h = 0;
    AStarNode* parent = nullptr;
    bool walkable = false;

    double f() const { return g + h; }
};
