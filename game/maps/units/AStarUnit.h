#pragma once
// The walking unit under the avatar: plans routes over the shared walkability grid and follows
// them in fixed steps of 6 map pixels, raising "pe_tile_change" (a PlayerEvent) whenever a step
// enters a new tile. The params are tileX and tileY (the tile entered) and lastTile (a record
// {x, y} of the tile left); the event is raised before the new tile is stored, so a listener that
// reads currentTile() still gets the tile being left.
//
// The search is a best-first search ordered by f = g + h, deliberately not a shortest-path search:
// a newly reached cell takes its parent's g unchanged, and every time a cell is collected as a
// neighbour its g grows by 1 (side) or 1.414 (corner). Cells keep the parent they were first
// reached from, and the grid's cells keep their values from search to search. At most 150 cells
// are taken from the open list per search, which bounds its cost.
//
// FindRouteTo and followRoute are virtual: the walking figure and the avatar add to them, and a
// request made inside the unit (the pull toward the unit's own tile) goes to the top class too.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "maps/TilePoint.h"
#include "maps/units/AStarNode.h"

class AStarUnit : public eng::EventDispatcher, public std::enable_shared_from_this<AStarUnit> {
public:
    static constexpr const char* TILE_CHANGE = "pe_tile_change";
    static constexpr int MAX_ITERATIONS = 150;
    static constexpr double COST_ORTHOGONAL = 1;
    static constexpr double COST_DIAGONAL = 1.414;
    static constexpr double NEXT_NODE_THRESHOLD = 20;
    static constexpr double STOPPING_DISTANCE_THRESHOLD = 10;
    static constexpr int TILE = 80;
    static constexpr double SPEED = 6;

    AStarUnit() = default;
    ~AStarUnit() override = default;

    // ---- the shared grid: walkable[column][row] ----
    // Drops the old grid and builds a new one, every cell with g and h 0 and no parent.
    static void SetMap(const std::vector<std::vector<bool>>& aWalkable);
    // Drops the grid (quitting to the title menu); route requests fail until the next SetMap.
    static void dropMap();
    static bool hasMap() { return _hasMap; }
    static int mapColumns() { return static_cast<int>(_map.size()); }
    static int mapRows() { return _map.empty() ? 0 : static_cast<int>(_map.front().size()); }
    // The cell of a tile, or null off the grid (or without a grid).
    static AStarNode* nodeAt(int aX, int aY);
    static bool isWalkable(int aX, int aY);

    // ---- position and tile ----
    // The stored tile; computed from the position (and stored) when none is.
    TilePoint currentTile();
    // Puts the unit on the tile's top-left corner and stores the tile.
    void setCurrentTile(const TilePoint& aTile);
    // Recomputes the tile from the position, stores it and returns it.
    TilePoint reEvaluateCurrentTile();
    // Forgets the stored tile: the next step adopts its tile without a tile change.
    void resetToNewMap() { _currentTile.reset(); }
    bool hasStoredTile() const { return _currentTile.has_value(); }
    int x() const;
    int y() const;
    double exactX() const { return _x; }
    double exactY() const { return _y; }
    int facing() const { return _facing; }

    // ---- routes ----
    // Plans a route to the tile. True when a route is held afterwards, or the unit is already there.
    virtual bool FindRouteTo(int aColumn, int aRow);
    // One movement step. True when the unit moved.
    virtual bool followRoute();
    void clearRoute() { _route.reset(); }
    // The tiles still to walk (first: the tile walked to; last: the goal); none while standing.
    const std::optional<std::vector<TilePoint>>& route() const { return _route; }
    // How many cells the last search took from its open list.
    int lastSearchTakes() const { return _lastTakes; }

    static double distEuclidian(int aX1, int aY1, int aX2, int aY2);

protected:
    double _x = 0;
    double _y = 0;
    double _mySpeed = SPEED;
    int _facing = -1;

private:
    bool doAStar(AStarNode* aStart, AStarNode* aGoal);
    void collectNeighbours(AStarNode* aNode, std::vector<AStarNode*>& aOut) const;

    std::optional<TilePoint> _currentTile;
    std::optional<std::vector<TilePoint>> _route;
    std::optional<TilePoint> _startTile;  // where the last search started
    std::optional<TilePoint> _goalTile;   // the goal of the last planning
    int _lastTakes = 0;

    static std::vector<std::vector<AStarNode>> _map;
    static bool _hasMap;
};
