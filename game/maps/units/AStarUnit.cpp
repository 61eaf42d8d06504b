/*
 * Plans and walks routes for units that share one static grid of cells. FindRouteTo checks the
 * request, pulls a blocked goal back toward the unit and hands the start and goal cells to
 * doAStar, which writes the tiles to walk into _route. Each followRoute call then takes one step
 * toward the front tile, drops tiles as they are reached and raises the tile event. SetMap must
 * run before planning. A route holds tile coordinates rather than cells, so it does not point into
 * the grid.
 */
#include "maps/units/AStarUnit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "events/PlayerEvent.h"

std::vector<std::vector<AStarNode>> AStarUnit::_map;
bool AStarUnit::_hasMap = false;

namespace {
constexpr double PI = 3.14159265358979323846;
// Routes aim at tile centres: tile 3 gives 3 * 80 + 40 = 280.
double centreOf(int aTile) { return aTile * AStarUnit::TILE + AStarUnit::TILE / 2.0; }
}  // namespace

// Cells point at each other through parent, so the links are cut before the storage goes. Once
// built, the grid is not resized, which keeps cell pointers valid until the next SetMap or
// dropMap.
void AStarUnit::SetMap(const std::vector<std::vector<bool>>& aWalkable) {
    for (auto& column : _map)
        for (auto& node : column) node.parent = nullptr;
    _map.clear();
    _map.reserve(aWalkable.size());
    for (std::size_t c = 0; c < aWalkable.size(); ++c) {
        std::vector<AStarNode> column;
        column.reserve(aWalkable[c].size());
        for (std::size_t r = 0; r < aWalkable[c].size(); ++r)
            column.emplace_back(static_cast<int>(c), static_cast<int>(r), aWalkable[c][r]);
        _map.push_back(std::move(column));
    }
    _hasMap = true;
}

void AStarUnit::dropMap() {
    for (auto& column : _map)
        for (auto& node : column) node.parent = nullptr;
    _map.clear();
    _hasMap = false;
}

AStarNode* AStarUnit::nodeAt(int aX, int aY) {
    if (aX < 0 || aY < 0 || aX >= static_cast<int>(_map.size())) return nullptr;
    auto& column = _map[static_cast<std::size_t>(aX)];
    // The length of this very column is checked, while mapRows() reads only the first one, so
    // columns of unequal length stay within bounds here.
    if (aY >= static_cast<int>(column.size())) return nullptr;
    return &column[static_cast<std::size_t>(aY)];
}

bool AStarUnit::isWalkable(int aX, int aY) {
    const AStarNode* n = nodeAt(aX, aY);
    // A tile off the grid counts as blocked, so callers need no bounds check of their own.
    return n && n->walkable;
}

double AStarUnit::distEuclidian(int aX1, int aY1, int aX2, int aY2) {
    const double dx = aX1 - aX2, dy = aY1 - aY2;
    return std::sqrt(dx * dx + dy * dy);
}

TilePoint AStarUnit::currentTile() {
    // The cast cuts toward zero: x = 250 gives 250 / 80 = 3.125 and so column 3.
    if (!_currentTile) _currentTile = TilePoint{static_cast<int>(_x / TILE), static_cast<int>(_y / TILE)};
    return *_currentTile;
}

// Position and stored tile change together, so the next step compares against the new tile and the
// jump itself raises no event. Tile (2, 3) puts the unit at (160, 240), while a route to that tile
// would aim at its centre (200, 280).
void AStarUnit::setCurrentTile(const TilePoint& aTile) {
    _x = aTile.x * TILE;
    _y = aTile.y * TILE;
    _currentTile = aTile;
}

TilePoint AStarUnit::reEvaluateCurrentTile() {
    _currentTile.reset();
    return currentTile();
}

int AStarUnit::x() const { return static_cast<int>(_x); }
int AStarUnit::y() const { return static_cast<int>(_y); }

// A request refused before the search starts leaves the held route as it was. An exception from
// anywhere inside, the repeated virtual call included, becomes false.
bool AStarUnit::FindRouteTo(int aColumn, int aRow) {
    try {
        const TilePoint target{aColumn, aRow};
        const TilePoint here = currentTile();
        if (_goalTile && *_goalTile == target && here == target) return true;
        // The same request from the same start tile keeps the held route instead of searching
        // again. Once the unit has entered another tile, here differs from _startTile and the
        // route is planned afresh.
        if (_startTile && *_startTile == here && _goalTile && *_goalTile == target && _route) return true;
        if (!_hasMap) {
            eng::trace("MapUnit>>FindRouteTo() Error! No map called, call MapUnit.SetMap() to set what tiles are walkable first");
            return false;
        }
        if (aColumn < 0 || aRow < 0 || aColumn >= mapColumns() || aRow >= mapRows()) return false;

        if (!isWalkable(aColumn, aRow)) {
            // Pull the target toward the unit's own tile until it is walkable.
            int dx = aColumn - here.x, dy = aRow - here.y;
            // Both offsets shrink together, so the pull runs diagonally and then straight. From
            // (2, 2) toward a blocked (5, 4) the offset goes (3, 2), (2, 1), (1, 0), trying tiles
            // (4, 3) and (3, 2). With mixed signs this loop uses up the positive offset first and
            // the next loop the negative one: (2, -1), (1, -1), (0, -1), (0, 0).
            while (!isWalkable(here.x + dx, here.y + dy) && (dx > 0 || dy > 0)) {
                if (dx > 0) --dx;
                if (dy > 0) --dy;
            }
            while (!isWalkable(here.x + dx, here.y + dy) && (dx < 0 || dy < 0)) {
                if (dx < 0) ++dx;
                if (dy < 0) ++dy;
            }
            // The pull can end on the unit's own tile, which may be blocked as well.
            if (!isWalkable(here.x + dx, here.y + dy)) return false;
            // The new goal is walkable, so the repeated call does not enter this branch again.
            return FindRouteTo(here.x + dx, here.y + dy);
        }

        // The start comes from the exact position, clamped because a unit may stand outside the
        // grid. The bounds check above has already ruled out an empty grid, so the upper limits
        // are at least 0.
        int sx = static_cast<int>(_x / TILE), sy = static_cast<int>(_y / TILE);
        sx = std::clamp(sx, 0, mapColumns() - 1);
        sy = std::clamp(sy, 0, mapRows() - 1);
        _startTile = TilePoint{sx, sy};
        _goalTile = target;
        // A route of one tile lets the unit walk from where it stands in the tile to the tile's
        // centre.
        if (sx == aColumn && sy == aRow) {
            _route = std::vector<TilePoint>{target};
            return true;
        }
        return doAStar(nodeAt(sx, sy), nodeAt(aColumn, aRow));
    } catch (...) {
        return false;
    }
}

// Collecting is not a plain read: each accepted cell has its g raised, even when doAStar then
// skips it as already listed. Sides come before corners, which sets the order in which new cells
// join the open list.
void AStarUnit::collectNeighbours(AStarNode* aNode, std::vector<AStarNode*>& aOut) const {
    const int x = aNode->x, y = aNode->y;
    auto side = [&](int nx, int ny) {
        AStarNode* n = nodeAt(nx, ny);
        if (!n || !n->walkable) return;
        n->g += COST_ORTHOGONAL;
        aOut.push_back(n);
    };
    auto corner = [&](int nx, int ny) {
        AStarNode* n = nodeAt(nx, ny);
        if (!n || !n->walkable) return;
        // No corner is cut: both tiles beside the move must be walkable too.
        if (!isWalkable(nx, y) || !isWalkable(x, ny)) return;
        n->g += COST_DIAGONAL;
        aOut.push_back(n);
    };
    side(x - 1, y);
    side(x + 1, y);
    side(x, y - 1);
    side(x, y + 1);
    corner(x - 1, y - 1);
    corner(x + 1, y - 1);
    corner(x - 1, y + 1);
    corner(x + 1, y + 1);
}

bool AStarUnit::doAStar(AStarNode* aStart, AStarNode* aGoal) {
    std::vector<AStarNode*> open{aStart};
    std::vector<AStarNode*> closed;
    std::vector<AStarNode*> neighbours;
    // The old route goes before the search, so a failed search does not leave the unit walking to
    // its former goal.
    _route = std::vector<TilePoint>{};
    _lastTakes = 0;
    aStart->h = distEuclidian(aStart->x, aStart->y, aGoal->x, aGoal->y);
    auto contains = [](const std::vector<AStarNode*>& list, const AStarNode* n) {
        return std::find(list.begin(), list.end(), n) != list.end();
    };
    bool found = false;
    for (int i = 0; i < MAX_ITERATIONS; ++i) {
        // Sorting is repeated every round because collectNeighbours changes g, and so f, of cells
        // already in the list. The stable sort leaves cells of equal f in their present order.
        std::stable_sort(open.begin(), open.end(), [](const AStarNode* a, const AStarNode* b) { return a->f() < b->f(); });
        if (open.empty()) break;
        AStarNode* node = open.front();
        open.erase(open.begin());
        closed.push_back(node);
        ++_lastTakes;
        // The goal counts as found when it is taken from the open list, not when it is added, so
        // it must be among the 150 cells taken, the start included.
        if (node == aGoal) {
            found = true;
            break;
        }
        neighbours.clear();
        collectNeighbours(node, neighbours);
        for (AStarNode* m : neighbours) {
            if (contains(open, m) || contains(closed, m)) continue;
            m->parent = node;
            m->h = distEuclidian(m->x, m->y, aGoal->x, aGoal->y);
            // This overwrites the raise just made while collecting. From a start with g 0, a side
            // cell goes to 1 and back to 0 here; if a later cell collects it again, it rises by 1
            // or 1.414 and that raise stays.
            m->g = node->g;
            open.push_back(m);
        }
    }
    if (!found) return false;
    // The walk back stops at the cell whose parent is the start, which leaves the start out and
    // ignores any parent the start kept from an earlier search. From (1, 1) to (3, 1) over open
    // ground it collects (3, 1), (2, 1), turned round below into (2, 1), (3, 1).
    std::vector<TilePoint> reversed{TilePoint{aGoal->x, aGoal->y}};
    const AStarNode* n = aGoal;
    // The parents of this search lead back to the start; the bound only guards the loop.
    for (std::size_t guard = closed.size() + open.size(); n->parent && n->parent != aStart && guard > 0; --guard) {
        n = n->parent;
        reversed.push_back(TilePoint{n->x, n->y});
    }
    _route = std::vector<TilePoint>(reversed.rbegin(), reversed.rend());
    return true;
}

bool AStarUnit::followRoute() {
    if (!_route) return false;
    if (_route->empty()) {
        _route.reset();
        return false;
    }
    double aimX = centreOf(_route->front().x), aimY = centreOf(_route->front().y);
    const double d = std::hypot(aimX - _x, aimY - _y);
    // Within 20 pixels of a centre the unit already turns to the next tile. The last tile needs
    // less than 10: at 14 pixels it steps 6 more and the call after that, at 8, ends the route.
    if (d < NEXT_NODE_THRESHOLD) {
        if (_route->size() > 1) {
            _route->erase(_route->begin());
            aimX = centreOf(_route->front().x);
            aimY = centreOf(_route->front().y);
        } else if (d < STOPPING_DISTANCE_THRESHOLD) {
            _route.reset();
            return false;
        }
    }
    // The arguments are x first, then y, so 0 degrees points down the map and 90 points right.
    // That is why the step below uses sin for x and cos for y.
    const double a = std::atan2(aimX - _x, aimY - _y);
    double degrees = a * 180 / PI;
    if (degrees < 0) degrees += 360;
    if (degrees >= 360) degrees -= 360;
    // Rounds to the nearest of the 45-degree directions: 90 gives sector 2 (right), 180 gives 4
    // (up), 270 gives 6 (left). An angle of 350 gives 8, which falls to the default, down, like 0.
    // The upper diagonals count as up, the lower ones as down.
    const int sector = static_cast<int>(std::floor(degrees / 45 + 0.5));
    switch (sector) {
        case 2: _facing = 1; break;
        case 3: case 4: case 5: _facing = 2; break;
        case 6: _facing = 3; break;
        default: _facing = 0; break;
    }
    _x += _mySpeed * std::sin(a);
    _y += _mySpeed * std::cos(a);

    const TilePoint now{static_cast<int>(_x / TILE), static_cast<int>(_y / TILE)};
    if (!_currentTile) {
        currentTile();
    } else if (now != *_currentTile) {
        // A listener may drop the last owner of this unit; keep it alive to the end of the step.
        auto keep = weak_from_this().lock();
        const TilePoint last = *_currentTile;
        eng::ValueMap lastTile{{"x", eng::Value(last.x)}, {"y", eng::Value(last.y)}};
        PlayerEvent event(TILE_CHANGE, true, false,
                          eng::ValueMap{{"tileX", eng::Value(now.x)}, {"tileY", eng::Value(now.y)},
                                        {"lastTile", eng::Value(std::move(lastTile))}});
        // The route is not touched after this point in the step, so a listener can clear it or
        // plan another one.
        dispatchEvent(event);
        _currentTile = now;
    }
    return true;
}
