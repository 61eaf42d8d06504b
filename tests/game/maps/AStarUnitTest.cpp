// The path-finding unit: route requests (pull, quick exits, failures), the search's reach, the
// fixed steps and the tile changes they raise.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "maps/units/AStarUnit.h"

namespace {

// The outer index is the column and the inner one the row, so a tile is grid[x][y], also where the
// tests block single tiles.
std::vector<std::vector<bool>> openGrid(int aW, int aH) {
    return std::vector<std::vector<bool>>(static_cast<std::size_t>(aW), std::vector<bool>(static_cast<std::size_t>(aH), true));
}

// Collects the tile changes a unit raises, together with the tile the unit reports while the
// handler runs. The handler keeps a pointer to this object, so it has to stay in place for as long
// as the unit is stepped.
struct TileChanges {
    struct Seen {
        int x, y, lastX, lastY, duringX, duringY;
    };
    std::vector<Seen> seen;
    void listen(const std::shared_ptr<AStarUnit>& aUnit) {
        // The unit holds the handler, so a shared pointer captured in it would make the unit keep
        // itself alive.
        std::weak_ptr<AStarUnit> weak = aUnit;
        aUnit->addEventListener(AStarUnit::TILE_CHANGE, this, "t", [this, weak](const eng::Event& e) {
            auto u = weak.lock();
            // Read inside the handler on purpose: it shows whether the unit stores its new tile
            // before or after it notifies.
            TilePoint during = u->currentTile();
            const eng::Value& last = e.param("lastTile");
            seen.push_back({static_cast<int>(e.param("tileX").asNumber()), static_cast<int>(e.param("tileY").asNumber()),
                            static_cast<int>(last["x"].asNumber()), static_cast<int>(last["y"].asNumber()), during.x, during.y});
        });
    }
};

// Steps until the unit stands (bounded).
int walk(AStarUnit& aUnit, int aMaxSteps = 5000) {
    // Counts the steps that left the unit still walking. The bound ends the loop if a unit never
    // arrives, so a broken walk fails the checks that follow instead of hanging the run.
    int steps = 0;
    while (aUnit.followRoute() && steps < aMaxSteps) ++steps;
    return steps;
}

// The grid is static and shared by all units, so it is dropped after each test; otherwise the test
// that needs no grid would depend on the order of the run.
class AStarUnitTest : public ::testing::Test {
protected:
    void TearDown() override { AStarUnit::dropMap(); }
};

TEST_F(AStarUnitTest, AnUnwalkableTargetIsPulledTowardTheUnit) {
    auto grid = openGrid(12, 12);
    grid[9][7] = false;
    AStarUnit::SetMap(grid);
    auto unit = std::make_shared<AStarUnit>();
    unit->setCurrentTile({5, 5});
    ASSERT_TRUE(unit->FindRouteTo(9, 7));
    ASSERT_TRUE(unit->route());
    // The target moves one tile toward the unit on both axes: from (9, 7) with the unit at (5, 5)
    // it becomes (8, 6), which is open, and the route ends there.
    EXPECT_EQ(unit->route()->back(), (TilePoint{8, 6}));
}

TEST_F(AStarUnitTest, APullEndingOnAnUnwalkableOwnTileFails) {
    auto grid = openGrid(6, 6);
    grid[2][2] = false;
    grid[3][3] = false;
    AStarUnit::SetMap(grid);
    AStarUnit unit;
    unit.setCurrentTile({2, 2});
    // The pull takes (3, 3) to (2, 2), the unit's own tile. That is blocked as well, so no goal is
    // left and the request fails.
    EXPECT_FALSE(unit.FindRouteTo(3, 3));
}

TEST_F(AStarUnitTest, AFarGoalOnAnOpenGridIsReachedWithinTheLimit) {
    AStarUnit::SetMap(openGrid(45, 20));
    AStarUnit unit;
    unit.setCurrentTile({2, 3});
    ASSERT_TRUE(unit.FindRouteTo(32, 13));
    // A diagonal step covers both axes at once, so the length is the larger distance: 30 columns
    // against 10 rows gives 30 steps. The start tile is not part of the route.
    EXPECT_EQ(unit.route()->size(), 30u);
    EXPECT_EQ(unit.route()->back(), (TilePoint{32, 13}));
    EXPECT_LE(unit.lastSearchTakes(), 40);
    // Every tile of the route is a neighbour of the one before it.
    TilePoint prev{2, 3};
    // The check starts from the unit's own tile, as the route's first entry is already the next
    // tile.
    for (const TilePoint& t : *unit.route()) {
        EXPECT_LE(std::abs(t.x - prev.x), 1);
        EXPECT_LE(std::abs(t.y - prev.y), 1);
        prev = t;
    }
}

TEST_F(AStarUnitTest, AGoalBeyondTheLimitFailsAndTheUnitStops) {
    // A wall with its only gap far away: the search runs out of takes.
    auto grid = openGrid(60, 60);
    // Blocks column 10 from row 0 to 58, which leaves (10, 59) as the only way through. The goal
    // is only 10 columns away, but the way round goes 59 rows down and 59 back up.
    for (int y = 0; y < 59; ++y) grid[10][static_cast<std::size_t>(y)] = false;
    AStarUnit::SetMap(grid);
    AStarUnit unit;
    unit.setCurrentTile({5, 0});
    EXPECT_FALSE(unit.FindRouteTo(15, 0));
    ASSERT_TRUE(unit.route());
    // A search that gives up leaves an empty route, not a null one. The next followRoute finds
    // nothing to walk, returns false and drops it, so the unit stands.
    EXPECT_TRUE(unit.route()->empty());
    EXPECT_EQ(unit.lastSearchTakes(), AStarUnit::MAX_ITERATIONS);
    EXPECT_FALSE(unit.followRoute());
    EXPECT_FALSE(unit.route());
}

TEST_F(AStarUnitTest, RequestsWithoutAGridOrOffTheGridFail) {
    AStarUnit unit;
    {
        eng::TraceCapture trace;
        EXPECT_FALSE(unit.FindRouteTo(1, 1));
        EXPECT_TRUE(trace.contains("No map called"));
    }
    AStarUnit::SetMap(openGrid(5, 5));
    unit.setCurrentTile({1, 1});
    ASSERT_TRUE(unit.FindRouteTo(3, 3));
    const auto held = *unit.route();
    // One step past each edge of a 5 by 5 grid, whose valid indexes run from 0 to 4. Such a
    // request is turned down without touching the route in hand, unlike a search that fails, so a
    // unit already walking can go on.
    for (auto [c, r] : {std::pair{-1, 2}, std::pair{2, -1}, std::pair{5, 0}, std::pair{0, 5}}) {
        EXPECT_FALSE(unit.FindRouteTo(c, r)) << c << "," << r;
        ASSERT_TRUE(unit.route());
        EXPECT_EQ(unit.route()->size(), held.size());
    }
}

TEST_F(AStarUnitTest, TheSameGoalFromTheSameTileDoesNotSearchAgain) {
    AStarUnit::SetMap(openGrid(20, 20));
    AStarUnit unit;
    unit.setCurrentTile({1, 1});
    ASSERT_TRUE(unit.FindRouteTo(10, 10));
    const int takes = unit.lastSearchTakes();
    const auto route = *unit.route();
    ASSERT_TRUE(unit.FindRouteTo(10, 10));
    EXPECT_EQ(unit.lastSearchTakes(), takes);
    EXPECT_EQ(unit.route()->size(), route.size());
    // Standing on the goal: true at once, nothing planned.
    unit.clearRoute();
    unit.setCurrentTile({10, 10});
    EXPECT_TRUE(unit.FindRouteTo(10, 10));
    // The earlier route was cleared first, so a null route here shows that this request planned
    // nothing.
    EXPECT_FALSE(unit.route());
}

TEST_F(AStarUnitTest, AStepIntoANewTileRaisesOneTileChangeBeforeStoringIt) {
    AStarUnit::SetMap(openGrid(10, 10));
    auto unit = std::make_shared<AStarUnit>();
    TileChanges changes;
    changes.listen(unit);
    unit->setCurrentTile({3, 4});
    ASSERT_TRUE(unit->FindRouteTo(4, 4));
    walk(*unit);
    ASSERT_EQ(changes.seen.size(), 1u);
    const auto& c = changes.seen[0];
    EXPECT_EQ(c.x, 4);
    EXPECT_EQ(c.y, 4);
    EXPECT_EQ(c.lastX, 3);
    EXPECT_EQ(c.lastY, 4);
    EXPECT_EQ(c.duringX, 3);  // the tile being left, while the notification runs
    EXPECT_EQ(c.duringY, 4);
    EXPECT_EQ(unit->currentTile(), (TilePoint{4, 4}));
    // It stands within 10 pixels of the goal's centre.
    EXPECT_LT(std::hypot(unit->exactX() - 360, unit->exactY() - 360), AStarUnit::STOPPING_DISTANCE_THRESHOLD);
}

TEST_F(AStarUnitTest, AWalkRaisesOneTileChangePerNewTile) {
    AStarUnit::SetMap(openGrid(20, 12));
    auto unit = std::make_shared<AStarUnit>();
    TileChanges changes;
    changes.listen(unit);
    unit->setCurrentTile({1, 1});
    ASSERT_TRUE(unit->FindRouteTo(15, 6));
    walk(*unit);
    ASSERT_FALSE(changes.seen.empty());
    TilePoint prev{1, 1};
    for (const auto& c : changes.seen) {
        // Each change has to leave the tile that the change before it entered, so a skipped or
        // repeated notification breaks the chain.
        EXPECT_EQ(c.lastX, prev.x);
        EXPECT_EQ(c.lastY, prev.y);
        EXPECT_NE(TilePoint({c.x, c.y}), prev);
        prev = {c.x, c.y};
    }
    EXPECT_EQ(prev, (TilePoint{15, 6}));
}

TEST_F(AStarUnitTest, TheFirstStepAfterANewMapAdoptsItsTileSilently) {
    AStarUnit::SetMap(openGrid(10, 10));
    auto unit = std::make_shared<AStarUnit>();
    TileChanges changes;
    changes.listen(unit);
    unit->setCurrentTile({3, 4});
    ASSERT_TRUE(unit->FindRouteTo(4, 4));
    // Forgets the stored tile but keeps the route, so the unit can still step while it has no
    // earlier tile to compare with.
    unit->resetToNewMap();
    // The unit stands on the corner of (3, 4); its first step goes up-left into (2, 3).
    ASSERT_TRUE(unit->followRoute());
    EXPECT_TRUE(changes.seen.empty());
    // The step stored its tile even though no change was raised, so later steps have a tile to
    // compare with.
    EXPECT_TRUE(unit->hasStoredTile());
}

// A unit that can be put on any map point.
struct Probe : AStarUnit {
    // The position is written first because the tile is worked out from it: (360, 360) falls in
    // tile (4, 4).
    void at(double aX, double aY) {
        _x = aX;
        _y = aY;
        reEvaluateCurrentTile();
    }
};

TEST_F(AStarUnitTest, FacingsFollowTheDirectionOfTheStep) {
    AStarUnit::SetMap(openGrid(10, 10));
    struct Case {
        TilePoint to;
        int facing;
        const char* what;
    };
    // From the centre of (4, 4): 0 down, 1 right, 2 up, 3 left; diagonals show up or down.
    for (const Case& c : {Case{{4, 5}, 0, "down"}, Case{{5, 5}, 0, "45 degrees, down-right"}, Case{{5, 4}, 1, "right"},
                          Case{{5, 3}, 2, "135 degrees, up-right"}, Case{{4, 3}, 2, "up"}, Case{{3, 3}, 2, "up-left"},
                          Case{{3, 4}, 3, "left"}, Case{{3, 5}, 0, "down-left"}}) {
        // A new unit for each case, so that no route or facing is carried over from the one
        // before.
        Probe unit;
        // Starts from the tile's centre. setCurrentTile would leave the unit on the tile's corner,
        // where the direction to the next centre is a different one.
        unit.at(360, 360);
        ASSERT_TRUE(unit.FindRouteTo(c.to.x, c.to.y)) << c.what;
        ASSERT_TRUE(unit.followRoute()) << c.what;
        EXPECT_EQ(unit.facing(), c.facing) << c.what;
    }
}

}  // namespace
