// The exploring map loop: fixed 20 ms steps from a fake clock (capped at 150 ms a frame, nothing
// banked while the avatar stands), touches turned into tiles at both screen sizes (the top band
// ignored, a held finger steering), the doorway hand-off that tears the map down inside the tile
// change, an encounter and an NPC sight on one tile, and the tutorial battle's opponent.
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Touch.h"
#include "game/maps/WorldTestWorld.h"
#include "maps/assets/Doorway.h"
#include "maps/assets/SpawnAreaCreature.h"
#include "utils/base/InitGame.h"
#include "utils/base/MapGate.h"

namespace worldtest {
namespace {

using maptest::mapText;
using maptest::openBase;

// Tests here either call pass() to give the loop an exact amount of clock time, or let runUntil
// and frames run the engine. The map is a member so that callbacks can reach it and even let go of
// it.
class MapLoopTest : public WorldTest {
protected:
    // The position is in device pixels, as the screen reports it. Turning it into design pixels
    // with the current scale is left to the map, which is part of what is tested.
    eng::TouchEvent touch(eng::TouchPhase aPhase, double aX, double aY) {
        eng::TouchEvent t;
        t.phase = aPhase;
        t.deviceX = aX;
        t.deviceY = aY;
        return t;
    }
    // One loop pass after aMs of clock time.
    void pass(double aMs) {
        // The clock moves before the update, so that the map sees aMs as the time elapsed since
        // the last pass.
        clock += aMs;
        map->updateSprites();
    }
    std::shared_ptr<PeopleMap> map;
};

TEST_F(MapLoopTest, ElapsedTimeBecomesFixedStepsCappedAndNeverBanked) {
    // The map is 40 tiles wide so that the walk to column 35 outlasts the table below: its ten
    // steps of 6 pixels cover 60 pixels, less than one tile.
    map = buildMap(mapText(openBase(40, 10, 2, 5)));
    auto avatar = map->playerUnit();
    ASSERT_TRUE(avatar);
    pass(0);  // the first pass only starts the clock
    EXPECT_EQ(map->accumulator(), 0);
    // Walk to the centre of the own tile first, so that the walk east below is a straight line.
    ASSERT_TRUE(avatar->FindRouteTo(2, 5));
    for (int i = 0; i < 20 && avatar->hasRoute(); ++i) pass(100);
    // The first row of the table expects 15 left after 15 ms, so it also needs this walk to have
    // ended with nothing carried over.
    ASSERT_FALSE(avatar->hasRoute());
    ASSERT_TRUE(avatar->FindRouteTo(35, 5));

    struct Case {
        const char* what;
        double frameMs;
        int steps;
        double left;
    };
    // The rows share one accumulator and must stay in this order. A step runs only while more than
    // 20 ms are held: 15 + 30 = 45 gives two steps and leaves 5, and 5 + 15 = 20 waits. The cap
    // applies to the sum, not to the frame alone: 1 + 400 becomes 150, not 151, so seven steps
    // leave 10.
    const Case cases[] = {
        {"15 ms: no step", 15, 0, 15},
        {"15 + 30 ms: two steps, 5 carried", 30, 2, 5},
        {"5 + 15 ms: exactly 20 runs no step", 15, 0, 20},
        {"20 + 1 ms: one step", 1, 1, 1},
        {"400 ms counts as 150: seven steps, 10 carried", 400, 7, 10},
    };
    for (const Case& c : cases) {
        // The position is taken before each pass, so the distance covered divided by the step
        // length gives the number of steps of this row alone.
        const double x = avatar->exactX(), y = avatar->exactY();
        pass(c.frameMs);
        // Each step moves 6 pixels; the walk is all but straight.
        EXPECT_NEAR(std::hypot(avatar->exactX() - x, avatar->exactY() - y) / AStarUnit::SPEED, c.steps, 0.05) << c.what;
        EXPECT_EQ(map->accumulator(), c.left) << c.what;
    }
    // Frozen, or standing: the time is dropped, not banked.
    map->freezePlayer();
    const double x = avatar->exactX();
    // The route is still set here, so only the freeze can hold the avatar. 60 ms would otherwise
    // be worth two steps.
    pass(60);
    EXPECT_EQ(map->accumulator(), 0);
    EXPECT_EQ(avatar->exactX(), x);
    map->unFreezePlayer();
    // Without a route the avatar stands although it is no longer frozen, which is the second way
    // for time to be dropped.
    avatar->clearRoute();
    pass(90);
    EXPECT_EQ(map->accumulator(), 0);
    // Time is dropped once a step would be due: the 90 ms before left 0, while 15 ms, too short
    // for a step, stay in the accumulator even though the avatar stands.
    pass(15);
    EXPECT_EQ(map->accumulator(), 15);
}

TEST_F(MapLoopTest, TheFirstCountedFrameCentresTheCameraOnAStandingAvatar) {
    map = buildMap(mapText(openBase(40, 30, 20, 15)));
    // The camera is moved away first, so the check below cannot pass merely because the map was
    // built centred on the start tile.
    map->centerOn(0, 0);
    pass(0);
    // The pass before this one only started the clock; this is the first with elapsed time, and it
    // must centre the view although no route is set.
    pass(50);
    EXPECT_EQ(map->viewCoOrds().x, 20 * 80);
    EXPECT_EQ(map->viewCoOrds().y, 15 * 80);
}

TEST_F(MapLoopTest, TouchesBecomeTilesBelowTheTopBandAtBothScreenSizes) {
    struct Case {
        double stageW, stageH, rescale;
        double x, y;
        bool walks;
        TilePoint tile;
    };
    // The view is centred on (1600, 1200); 1280x800 shows 1024x640 design pixels.
    const Case cases[] = {
        {960, 640, 1, 0, 99, false, {}},      {960, 640, 1, 0, 100, true, {14, 12}},
        {960, 640, 1, 959, 639, true, {25, 18}}, {1280, 800, 1.25, 0, 124, false, {}},
        {1280, 800, 1.25, 0, 125, true, {13, 12}}, {1280, 800, 1.25, 1279, 799, true, {26, 18}},
    };
    // At 1280x800 the view's left edge is 1600 - 512 = 1088 and its top is 1200 - 320 = 880. A
    // touch at (0, 125) is (0, 100) in design pixels, so it lies at (1088, 980), which is tile
    // (13, 12). At y 124 it is 99.2, still inside the band of 100. At 960x640 the left edge is
    // 1120, which gives column 14.
    for (const Case& c : cases) {
        // The sizes are static and are set before the map is built, so each row gets a map of its
        // own.
        InitGame::STAGE_WIDTH = c.stageW;
        MapBase::STAGE_HEIGHT = c.stageH;
        InitGame::RESCALE = c.rescale;
        InitGame::RESCALE_REVERSE = 1 / c.rescale;
        map = buildMap(mapText(openBase(40, 30, 20, 15)));
        auto tile = map->tileUnderPoint(c.x, c.y);
        ASSERT_EQ(tile.has_value(), c.walks) << c.stageW << " at " << c.x << "," << c.y;
        if (tile) EXPECT_EQ(*tile, c.tile) << c.stageW << " at " << c.x << "," << c.y;
        // The press goes through the whole touch path and must agree with the direct lookup: a
        // route exists exactly where a tile was found.
        map->onStageTouch(touch(eng::TouchPhase::Began, c.x, c.y));
        EXPECT_EQ(map->playerUnit()->hasRoute(), c.walks);
        map->onStageTouch(touch(eng::TouchPhase::Ended, c.x, c.y));
        map->cleanUp();
    }
}

TEST_F(MapLoopTest, AFingerPressedInTheBandSteersOnceDraggedBelowIt) {
    map = buildMap(mapText(openBase(40, 30, 20, 15)));
    auto avatar = map->playerUnit();
    pass(0);
    // At y 50 the press lies in the top band. It gives no route, but the finger counts as held,
    // and that is what lets the later drag steer.
    map->onStageTouch(touch(eng::TouchPhase::Began, 480, 50));
    EXPECT_TRUE(map->fingerHeld());
    EXPECT_FALSE(avatar->hasRoute());
    map->onStageTouch(touch(eng::TouchPhase::Moved, 480, 500));
    EXPECT_FALSE(avatar->hasRoute());  // the held finger routes on the next frame
    pass(16);
    ASSERT_TRUE(avatar->route());
    // With the view centred on (1600, 1200), the point (480, 500) lies at (1600, 1380), which is
    // tile (20, 17).
    EXPECT_EQ(avatar->route()->back(), (TilePoint{20, 17}));
    map->onStageTouch(touch(eng::TouchPhase::Ended, 480, 500));
    EXPECT_FALSE(map->fingerHeld());

    // Gates: neither a press nor a held finger routes.
    struct Gate {
        const char* what;
        std::function<void(bool)> set;
    };
    // Calling set with true closes the gate in each row, so ALLOW_INPUT, which is true when
    // touches are let through, is set the other way round.
    const Gate gates[] = {
        {"FREEZE_MOUSE", [](bool on) { MapWithUnits::FREEZE_MOUSE = on; }},
        {"ALLOW_INPUT off", [](bool on) { MapGate::ALLOW_INPUT = !on; }},
        {"a modal dialog", [](bool on) { DialogBase::DIALOG_OPEN = on; }},
    };
    for (const Gate& g : gates) {
        // The route left from the drag, or from a row before, has to go first, or the check that
        // no route exists would fail for the wrong reason.
        avatar->clearRoute();
        g.set(true);
        map->onStageTouch(touch(eng::TouchPhase::Began, 800, 600));
        map->onStageTouch(touch(eng::TouchPhase::Moved, 800, 600));
        // The press and the move cover routing straight from a touch; this pass covers the held
        // finger, which routes in the frame update.
        pass(16);
        EXPECT_FALSE(avatar->route()) << g.what;
        // The gates are static, so each is opened again before the next row. One left closed would
        // block that row's touches too and hide a gate that does not work.
        g.set(false);
        map->onStageTouch(touch(eng::TouchPhase::Ended, 800, 600));
    }
}

TEST_F(MapLoopTest, AFingerDraggedOverAnNPCsTileKeepsTheRouteItHad) {
    // The view is centred on the start tile (20, 15): (480, 500) lies on (20, 17), each 80 pixels
    // to the right one tile further; a guard stands on (21, 17).
    map = buildMap(mapText(openBase(40, 30, 20, 15), "", "", Compressor::Compress("Guard,1,21,17,3") + "|"));
    auto avatar = map->playerUnit();
    pass(0);
    map->onStageTouch(touch(eng::TouchPhase::Began, 480, 500));
    // Passes of 16 ms keep the walk short: the three of them, 48 ms, make two steps of 6 pixels.
    // The view hardly shifts, so the screen points still lie on the tiles worked out above.
    pass(16);
    ASSERT_TRUE(avatar->route());
    EXPECT_EQ(avatar->route()->back(), (TilePoint{20, 17}));
    // The finger is now over the guard's tile (21, 17). The next pass must neither route there nor
    // clear the route to (20, 17).
    map->onStageTouch(touch(eng::TouchPhase::Moved, 560, 500));
    pass(16);
    ASSERT_TRUE(avatar->route());
    EXPECT_EQ(avatar->route()->back(), (TilePoint{20, 17}));
    // One tile past the guard, steering takes up again with the same finger still down.
    map->onStageTouch(touch(eng::TouchPhase::Moved, 640, 500));
    pass(16);
    ASSERT_TRUE(avatar->route());
    EXPECT_EQ(avatar->route()->back(), (TilePoint{22, 17}));
    map->onStageTouch(touch(eng::TouchPhase::Ended, 640, 500));
}

TEST_F(MapLoopTest, TwoWindowsOverTheMapKeepItsTapsUntilBothHaveClosed) {
    map = buildMap(mapText(openBase(40, 30, 20, 15)));
    auto avatar = map->playerUnit();
    pass(0);
    // A press and a release with no pass between them, so a route can come only from the press
    // itself.
    auto tapAt = [&](double aX, double aY) {
        map->onStageTouch(touch(eng::TouchPhase::Began, aX, aY));
        map->onStageTouch(touch(eng::TouchPhase::Ended, aX, aY));
    };
    int bag = 0, dialog = 0;  // two windows, told apart by their addresses
    MapGate::cover(&bag);
    MapGate::cover(&dialog);
    // The window that covered last goes first. The tap must still be refused, as the other window
    // holds the map on its own; a single on-off flag would have let it through.
    MapGate::uncover(&dialog);
    tapAt(800, 600);
    EXPECT_FALSE(avatar->hasRoute());
    MapGate::uncover(&bag);
    tapAt(800, 600);
    EXPECT_TRUE(avatar->hasRoute());
}

TEST_F(MapLoopTest, ADoorwayThatTearsTheMapDownInsideTheTileChangeEndsQuietly) {
    MapWithSpawnAreas::randomSource = [] { return 0.0; };
    person(1, {6, 0});  // sees (6, 1) to (6, 4): the avatar leaves (6, 2) on its next tile change
    map = buildMap(mapText(openBase(20, 5, 3, 2), "7,2,1,1,Elsewhere,4,4|", "0,0,20,5," + Compressor::Compress("3,1,3,0|") + "|"));
    // The weak pointer watches the map without keeping it alive, so the test can tell whether
    // anything else still holds it at the end.
    std::weak_ptr<PeopleMap> weak = map;
    std::string leadsTo;
    int encounters = 0, dialogs = 0;
    // This runs inside the avatar's tile change, while the map's own code is still on the call
    // stack. The map has to survive until that code returns and must do nothing more for the tile.
    map->onMapChange = [&](const std::shared_ptr<Doorway>& aDoor) {
        leadsTo = aDoor->futureMap;
        // As the controller does: clean the map up and let it go.
        map->cleanUp();
        map.reset();
    };
    map->battleCallback = [&](const std::shared_ptr<SpawnAreaCreature>&) { ++encounters; };
    map->onDialogOpen = [&](const std::shared_ptr<NPC>&, const std::shared_ptr<BattleCreationData>&) { ++dialogs; };
    ASSERT_TRUE(map->playerUnit()->FindRouteTo(10, 2));
    ASSERT_TRUE(runUntil([&] { return !leadsTo.empty(); }, 5));
    // A few more frames give anything left over from the map the chance to run and be counted.
    frames(3);
    EXPECT_EQ(leadsTo, "Elsewhere");
    EXPECT_EQ(encounters, 0);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(MapWithUnits::REF, nullptr);
    EXPECT_TRUE(engine->onPreUpdate().empty());
    // The test dropped its own reference in the callback, so a map still alive after drain() would
    // be owned by something else.
    drain();
    EXPECT_TRUE(weak.expired());
}

TEST_F(MapLoopTest, AnEncounterAndAnNPCSightFireOnOneTileTheEncounterFirst) {
    MapWithSpawnAreas::randomSource = [] { return 0.0; };
    auto watcher = person(7, {10, 2});  // sees (10, 3) to (10, 6)
    // A doorway on the same tile that does not take the player away.
    map = buildMap(mapText(openBase(20, 8, 0, 5), "11,5,1,1,Nowhere,1,1|", "0,5,20,1," + Compressor::Compress("3,1,3,0|") + "|"));
    std::vector<std::string> order;
    // Starts as true, so the check below also fails if the encounter callback never runs.
    bool watcherPendingAtEncounter = true;
    std::vector<std::shared_ptr<NPC>> talks;
    map->onMapChange = [&](const std::shared_ptr<Doorway>&) { order.push_back("door"); };
    map->battleCallback = [&](const std::shared_ptr<SpawnAreaCreature>& aEntry) {
        order.push_back("encounter " + std::to_string(aEntry->creatureID));
        watcherPendingAtEncounter = map->npcToTalkTo() != nullptr;
    };
    map->onDialogOpen = [&](const std::shared_ptr<NPC>& aNPC, const std::shared_ptr<BattleCreationData>& aSetup) {
        talks.push_back(aNPC);
        EXPECT_FALSE(aSetup);
    };
    // Sight is judged by the tile being left. The eleventh change goes from (10, 5), which the
    // watcher sees, onto (11, 5), which holds the doorway and rolls the encounter, so all three
    // fall on one change.
    ASSERT_TRUE(map->playerUnit()->FindRouteTo(15, 5));
    // Ten tile changes of grace, then the eleventh, onto (11, 5), rolls.
    ASSERT_TRUE(runUntil([&] { return !order.empty(); }, 5));
    EXPECT_EQ(order, (std::vector<std::string>{"door", "encounter 3"}));
    EXPECT_FALSE(watcherPendingAtEncounter);
    // The watcher was not pending during the encounter callback but is now: the sight was handled
    // after it, within the same change, and took over the player's input.
    EXPECT_EQ(map->npcToTalkTo(), watcher);
    EXPECT_TRUE(map->forcedMovement());
    EXPECT_FALSE(MapGate::ALLOW_INPUT);
    // The forced walk ends on the talk spot, below the NPC, and asks for the talk.
    ASSERT_TRUE(runUntil([&] { return !talks.empty(); }, 5));
    EXPECT_EQ(talks.front(), watcher);
    EXPECT_EQ(map->playerUnit()->reEvaluateCurrentTile(), (TilePoint{10, 3}));
    EXPECT_FALSE(map->npcToTalkTo());
    EXPECT_FALSE(map->forcedMovement());
}

TEST_F(MapLoopTest, TheTutorialOpponentFollowsTheStarter) {
    const std::pair<int, int> cases[] = {{1, 7}, {10, 4}, {4, 10}, {7, 10}};
    for (auto [starterSpecies, opponent] : cases) {
        for (auto& c : player->creatures()) player->removeCreature(c);
        people.clear();
        auto jaclyn = person(MapWithUnits::TUTORIAL_NPC, {5, 2});
        auto starter = own(starterSpecies, 5);
        if (player->creatureCount() > 1) player->removeCreature(player->creatures().front());
        ASSERT_EQ(player->creatures().front()->breed(), starterSpecies);
        map = buildMap(mapText(openBase(12, 8, 5, 6)));
        pass(0);
        // This only prepares the battle: the map and the NPC share one setup object, and the icon
        // pops up. The dialog opens later, at the end of the forced walk.
        map->doTutorialBattle();
        auto setup = map->tutorialSetup();
        ASSERT_TRUE(setup);
        EXPECT_EQ(jaclyn->battleData(), setup);
        ASSERT_FALSE(setup->entities.empty());
        auto& party = setup->entities.front();
        EXPECT_EQ(party->name, "Jaclyn");
        ASSERT_EQ(party->battleCreatures.size(), 1u) << starterSpecies;
        EXPECT_EQ(party->battleCreatures[0]->creatureID, opponent) << starterSpecies;
        EXPECT_EQ(party->battleCreatures[0]->level, 3);
        EXPECT_EQ(setup->tutorial, 5);
        EXPECT_EQ(setup->wild, 0);
        EXPECT_EQ(setup->questMustBeFinished, 1000);
        EXPECT_TRUE(setup->forced());
        EXPECT_NE(setup->preText.find("I know " + starter->name() + " is in good hands."), std::string::npos);
        EXPECT_EQ(jaclyn->popups, 1);
        // Both hold at once: the forced walk is already set, but the freeze keeps it waiting until
        // the icon has popped.
        EXPECT_TRUE(map->movementFrozen());
        EXPECT_TRUE(map->forcedMovement());
        EXPECT_EQ(map->npcToBattle(), jaclyn);

        std::vector<std::shared_ptr<BattleCreationData>> opened;
        map->onDialogOpen = [&](const std::shared_ptr<NPC>& aNPC, const std::shared_ptr<BattleCreationData>& aSetup) {
            EXPECT_EQ(aNPC, jaclyn);
            opened.push_back(aSetup);
        };
        pass(200);
        EXPECT_TRUE(opened.empty());  // frozen until the icon has popped
        jaclyn->endPopup();
        EXPECT_FALSE(map->movementFrozen());
        // The walk from (5, 6) ends on (5, 3), the tile below the NPC. At most 100 passes are
        // made, so a walk that never arrives fails the size check instead of hanging.
        for (int i = 0; i < 100 && opened.empty(); ++i) pass(50);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], setup);
        EXPECT_EQ(map->playerUnit()->reEvaluateCurrentTile(), (TilePoint{5, 3}));
        map->cleanUp();
    }
}

// An arrow that notes each time it is re-aimed.
class AimCounter : public LiveQuestArrow {
public:
    eng::NodePtr node = std::make_shared<eng::Node>();
    // The pointers are kept only to be compared with the avatar and own nothing.
    std::vector<MapUnit*> aims;
    eng::NodePtr arrowNode() const override { return node; }
    void updateArrow(MapUnit* aAvatar, MapWithNPCs*) override { aims.push_back(aAvatar); }
    void cleanUp() override {}
};

TEST_F(MapLoopTest, EveryStepOfTheAvatarReAimsTheQuestArrowsFromIt) {
    map = buildMap(mapText(openBase(20, 8, 0, 5)));
    std::shared_ptr<AimCounter> arrow;
    // The hooks are static and shared. This one keeps a second reference to the arrow it hands
    // out, so that the test can read the aims while the player's data uses the arrow.
    PlayerDataWithQuests::arrowHooks().makeArrow = [&](const QuestObjective*, const std::shared_ptr<Quest>&) {
        arrow = std::make_shared<AimCounter>();
        return arrow;
    };
    PlayerDataWithQuests::arrowHooks().shownMap = [this]() -> std::pair<MapUnit*, MapWithNPCs*> {
        return {map->playerUnit().get(), map.get()};
    };
    PlayerDataWithQuests::mapShown = [] { return true; };
    player->addQuest(quests->getQuestByID(999), true, true);
    player->createActiveQuestSprite();
    ASSERT_TRUE(arrow);
    // Aims noted while the quest sprite was being made do not count; from here on they can come
    // only from the walk.
    arrow->aims.clear();
    ASSERT_TRUE(map->playerUnit()->FindRouteTo(4, 5));
    ASSERT_TRUE(runUntil([&] { return map->playerUnit()->reEvaluateCurrentTile() == TilePoint{4, 5}; }, 5));
    ASSERT_FALSE(arrow->aims.empty());
    for (MapUnit* aim : arrow->aims) EXPECT_EQ(aim, map->playerUnit().get());
    player->cleanActiveQuestSprite();
    // The hooks capture this test's locals and the fixture, which end with the test, so they are
    // put back before it returns.
    PlayerDataWithQuests::arrowHooks() = PlayerDataWithQuests::ArrowHooks{};
    PlayerDataWithQuests::mapShown = nullptr;
}

}  // namespace
}  // namespace worldtest
