// The exploring controller on the real maps: the first start and quest 999 on every load, the
// "THE FIRE" doorway while quest 17 is active and the story battle's return, the banishment to
// Bowden, a total defeat and a lost battle with a creature left, time away handed to the tickers,
// a quit that leaves no map, HUD bar or listener behind, and the opening taken up again when a game
// comes back in the middle of it.
#include <functional>
#include <string>
#include <vector>

#include "battles/BattleEngine.h"
#include "battles/inter/BattleInterface.h"
#include "events/BattleEvent.h"
#include "game/maps/WorldTestWorld.h"
#include "inter/kit/ForcedDialog.h"
#include "maps/assets/Doorway.h"
#include "maps/assets/SpawnAreaCreature.h"
#include "ranchview/Ranchview.h"
#include "utils/startup/PeopleWiring.h"
#include "player/PlayerDataWithQuests.h"
#include "utils/base/AppActivation.h"
#include "utils/base/Compressor.h"
#include "utils/base/TickTimer.h"

namespace worldtest {
namespace {

class WorldExplorerTest : public WorldTest {
protected:
    // Enters the world on the player's last map and waits until the map is shown.
    std::shared_ptr<WorldExplorer> enter(const std::string& aMap) {
        player->setLastMap(aMap);
        auto world = WorldExplorer::start();
        EXPECT_TRUE(shown(world)) << aMap;
        return world;
    }
    bool shown(const std::shared_ptr<WorldExplorer>& aWorld) {
        return runUntil([&] { return aWorld->map() && !aWorld->splash() && aWorld->map()->loopRunning(); }, 5);
    }
    TilePoint avatarTile(const std::shared_ptr<WorldExplorer>& aWorld) {
        return aWorld->map()->playerUnit()->reEvaluateCurrentTile();
    }
    void complete(int aQuest) { player->setQuestComplete(QuestDB::REF->getQuestByID(aQuest), 0, true); }
    // Ends the running battle as the player's flight does.
    void flee(const std::shared_ptr<WorldExplorer>& aWorld) {
        auto battle = aWorld->battle();
        ASSERT_TRUE(battle && battle->battleInterface());
        battle->battleInterface()->dispatchEvent(BattleEvent(BattleEvent::BATTLE_ESCAPE, true, false, {}));
    }
    std::shared_ptr<Doorway> door(const std::string& aTo, TilePoint aArrival) {
        auto d = std::make_shared<Doorway>();
        d->futureMap = aTo;
        d->nextMapPoint = aArrival;
        return d;
    }
};

TEST_F(WorldExplorerTest, TheFirstStartPutsTheAvatarOn7217OfTheHomeTownWhileQuest999IsOpen) {
    auto world = enter("Dittisham");
    EXPECT_EQ(WorldExplorer::MAP_NAME, "Dittisham");
    EXPECT_EQ(avatarTile(world), (TilePoint{72, 17}));
    EXPECT_TRUE(player->questIsActive(999));
    ASSERT_TRUE(world->hud());
    // Another map: the doorway places the avatar, also after a window, while 999 is open.
    world->map()->onMapChange(door("Greenway", {40, 2}));
    ASSERT_TRUE(shown(world));
    EXPECT_EQ(world->mapName(), "Greenway");
    EXPECT_EQ(player->lastMap(), "Greenway");
    EXPECT_EQ(avatarTile(world), (TilePoint{40, 2}));
    world->onMapOpen();
    EXPECT_FALSE(world->map());
    ASSERT_TRUE(world->worldMap());
    world->onMapOpen();
    ASSERT_TRUE(shown(world));
    EXPECT_EQ(avatarTile(world), (TilePoint{40, 2}));
    // Home again with 999 still open: (72, 17) again.
    world->map()->onMapChange(door("Dittisham", {61, 41}));
    ASSERT_TRUE(shown(world));
    EXPECT_EQ(avatarTile(world), (TilePoint{72, 17}));
    // Once 999 is handed in, a doorway's arrival tile holds.
    complete(999);
    world->map()->onMapChange(door("Dittisham", {61, 41}));
    ASSERT_TRUE(shown(world));
    EXPECT_EQ(avatarTile(world), (TilePoint{61, 41}));
}

TEST_F(WorldExplorerTest, TheFireDoorwayWhileQuest17IsActiveLeadsToTheStoryBattleAndItsReturn) {
    own(1, 5);
    complete(999);
    ASSERT_TRUE(player->addQuest(QuestDB::REF->getQuestByID(17), true, true));
    person(4, {60, 14});
    WorldExplorer::_doorway = std::make_shared<Doorway>();
    WorldExplorer::_doorway->nextMapPoint = {65, 18};
    auto world = enter("Greenway");
    auto map = world->map();
    ASSERT_EQ(avatarTile(world), (TilePoint{65, 18}));
    ASSERT_TRUE(map->playerUnit()->FindRouteTo(65, 22));
    ASSERT_TRUE(runUntil([&] { return world->storyDialog() != nullptr; }, 5));
    auto fire = world->storyDialog();
    EXPECT_EQ(fire->titleText()->text(), "THE FIRE");
    EXPECT_EQ(world->map(), map);  // the map does not change
    EXPECT_EQ(world->mapName(), "Greenway");
    // Stepping on the doorway again while the dialog is open opens no second one.
    map->onMapChange(map->doorwayAtTile(65, 20));
    EXPECT_EQ(world->storyDialog(), fire);

    fire->onCloseTapped();
    ASSERT_TRUE(runUntil([&] { return world->battle() != nullptr; }, 3));
    EXPECT_FALSE(world->map());
    EXPECT_TRUE(world->battle()->wasEndOfDemo);
    flee(world);
    ASSERT_TRUE(shown(world));
    EXPECT_FALSE(world->battle());
    EXPECT_EQ(world->mapName(), "Greenway");
    EXPECT_EQ(avatarTile(world), (TilePoint{66, 18}));
    EXPECT_EQ(player->ruvuroriDone, 1);
    EXPECT_EQ(GameStateUtility::ruvuroriDone(), 1);
    // NPC 4's post-battle talk opens.
    ASSERT_TRUE(world->npcDialog());
    EXPECT_EQ(world->npcDialog()->npc()->npcID, 4);
    EXPECT_EQ(WorldExplorerWithBattles::BATTLINGNPC, 0);
    EXPECT_EQ(WorldExplorerWithBattles::BATTLINGNPCNAME, "Village Elder");
}

TEST_F(WorldExplorerTest, HandingInQuest17BanishesThePlayerToBowdenAndWalksToTheSailor) {
    own(1, 5);
    complete(999);
    auto sailor = person(1, {17, 66});
    auto world = enter("Greenway");
    world->onDialogClose(11, nullptr);
    EXPECT_EQ(player->lastMap(), "Bowden");
    ASSERT_TRUE(shown(world));
    EXPECT_EQ(world->mapName(), "Bowden");
    EXPECT_EQ(WorldExplorer::MAP_NAME, "Bowden");
    EXPECT_EQ(avatarTile(world), (TilePoint{17, 70}));
    for (int id : {13, 14, 15, 20, 26, 1014, 1015}) EXPECT_TRUE(player->questIsComplete(id)) << id;
    // The sailor talk: a walk to NPC 1, whose dialog opens on arrival.
    EXPECT_TRUE(world->map()->playerUnit()->hasPendingArrival());
    ASSERT_TRUE(runUntil([&] { return world->npcDialog() != nullptr; }, 5));
    EXPECT_EQ(world->npcDialog()->npc(), sailor);
    EXPECT_FALSE(world->sailorTalkPending());
}

TEST_F(WorldExplorerTest, ALostBattleReturnsToItsTileUnlessNoCreatureCanFightThenTheRanchOpens) {
    struct Case {
        const char* what;
        bool fainted;
    };
    for (const Case c : {Case{"a creature left", false}, Case{"total defeat", true}}) {
        for (auto& old : player->creatures()) player->removeCreature(old);
        auto hero = own(1, 5);
        if (player->creatureCount() > 1) player->removeCreature(player->creatures().front());
        complete(999);
        complete(1000);
        WorldExplorer::_doorway = std::make_shared<Doorway>();
        WorldExplorer::_doorway->nextMapPoint = {50, 17};
        auto world = enter("Greenway");
        world->map()->battleCallback(std::make_shared<SpawnAreaCreature>(3, 1, 3, 0));
        EXPECT_TRUE(world->battleLoading()) << c.what;
        ASSERT_TRUE(runUntil([&] { return world->battle() != nullptr; }, 3)) << c.what;
        if (c.fainted) hero->setHp(0);
        flee(world);
        if (!c.fainted) {
            ASSERT_TRUE(shown(world)) << c.what;
            EXPECT_EQ(avatarTile(world), (TilePoint{50, 17})) << c.what;
            EXPECT_FALSE(world->ranch()) << c.what;
        } else {
            EXPECT_FALSE(world->map()) << c.what;
            ASSERT_TRUE(world->ranch()) << c.what;
            EXPECT_TRUE(Ranchview::OPEN);
            EXPECT_FALSE(WorldExplorer::_doorway);
            // Closing the ranch puts the avatar on the map's start tile.
            world->onOpenRanch();
            ASSERT_TRUE(shown(world)) << c.what;
            EXPECT_EQ(avatarTile(world), (TilePoint{40, 3})) << c.what;
        }
        WorldExplorer::shutdown();
        drain();
        player = PlayerData::create();
        player->setLastMap("Greenway");
    }
}

TEST_F(WorldExplorerTest, NoWildBattleStartsBeforeThePlayerOwnsACreature) {
    auto world = enter("Dittisham");
    world->map()->battleCallback(std::make_shared<SpawnAreaCreature>(27, 1, 3, 0));
    EXPECT_FALSE(world->battleLoading());
    frames(80);
    EXPECT_FALSE(world->battle());
    EXPECT_TRUE(world->map() && world->map()->loopRunning());
}

TEST_F(WorldExplorerTest, TimeAwayIsHandedToTheTickersOnceOnReturn) {
    std::int64_t now = 5'000'000;
    WorldExplorer::focusClock = [&] { return now; };
    AppActivation::clock = [&] { return now; };
    AppActivation::install(*engine);
    auto world = enter("Dittisham");
    std::vector<int> handed;
    int ownerTag = 0;
    TickTimer::add10SecondTicker(&ownerTag, "away", [&](std::optional<int> s) { handed.push_back(s.value_or(-1)); });
    engine->onDeactivate().dispatch();
    EXPECT_FALSE(engine->autoUpdate());
    now += 95'000;
    engine->onActivate().dispatch();
    EXPECT_TRUE(engine->autoUpdate());
    // The app's catch-up hands the time over; the world adds no second count of it.
    EXPECT_EQ(handed, std::vector<int>{95});
    TickTimer::remove10SecondTicker(&ownerTag, "away");
    AppActivation::uninstall();
}

TEST_F(WorldExplorerTest, TheWiredQuestArrowsAimFromTheShownMapsAvatar) {
    PeopleWiring::install();
    auto& hooks = PlayerDataWithQuests::arrowHooks();
    ASSERT_TRUE(hooks.makeArrow && hooks.shownMap && NPCDialog::hooks().openStarterChoice);
    EXPECT_EQ(hooks.shownMap(), (std::pair<MapUnit*, MapWithNPCs*>{nullptr, nullptr}));
    auto world = enter("Dittisham");
    ASSERT_TRUE(world->map());
    EXPECT_EQ(hooks.shownMap(), (std::pair<MapUnit*, MapWithNPCs*>{world->map()->playerUnit().get(), world->map().get()}));
    // A quest taken on in a talk leaves the panel to the end of the talk.
    EXPECT_TRUE(PlayerDataWithQuests::mapShown());
    NPCDialog::DIALOG_OPEN = true;
    EXPECT_FALSE(PlayerDataWithQuests::mapShown());
    NPCDialog::DIALOG_OPEN = false;
    PeopleWiring::reset();
}

TEST_F(WorldExplorerTest, ShuttingDownReleasesTheWorldAndItsBarAtOnceNotAtTheQueuesEnd) {
    auto world = enter("Dittisham");
    std::weak_ptr<GeneralInterface> hud = world->hud();
    std::weak_ptr<WorldExplorer> gone = world;
    ASSERT_FALSE(hud.expired());
    world.reset();
    WorldExplorer::shutdown();
    // Nothing of the world waits in the main queue, whose own end comes after the statics.
    EXPECT_TRUE(hud.expired());
    EXPECT_TRUE(gone.expired());
}

TEST_F(WorldExplorerTest, QuittingLeavesNoMapHudOrListenerWhateverWasOpen) {
    const std::vector<std::string> cases = {"exploring", "a window", "a dialog", "a battle", "loading"};
    const std::size_t activateBefore = engine->onActivate().size(), deactivateBefore = engine->onDeactivate().size();
    for (const std::string& c : cases) {
        if (!PlayerData::ref) {
            player = PlayerData::create();
        }
        if (player->creatureCount() == 0) own(1, 5);
        complete(999);
        auto world = enter("Dittisham");
        if (c == "a window") world->onOpenStore();
        if (c == "a dialog") world->onDialogOpen(person(3, {70, 10}), nullptr);
        if (c == "a battle") {
            world->map()->battleCallback(std::make_shared<SpawnAreaCreature>(3, 1, 3, 0));
            ASSERT_TRUE(runUntil([&] { return world->battle() != nullptr; }, 3));
        }
        if (c == "loading") world->map()->onMapChange(door("Greenway", {40, 2}));
        world->onCleanAll();
        frames(3);
        drain();
        EXPECT_EQ(WorldExplorer::REF, nullptr) << c;
        EXPECT_FALSE(WorldExplorer::current()) << c;
        EXPECT_EQ(MapWithUnits::REF, nullptr) << c;
        EXPECT_FALSE(MapBase::MAP_ACTIVE) << c;
        EXPECT_EQ(GeneralInterface::REF, nullptr) << c;
        EXPECT_EQ(SplashScreen::REF, nullptr) << c;
        EXPECT_FALSE(BattleEngine::INBATTLE) << c;
        EXPECT_FALSE(PlayerData::ref) << c;
        EXPECT_FALSE(AStarUnit::hasMap()) << c;
        EXPECT_TRUE(engine->onPreUpdate().empty()) << c;
        EXPECT_TRUE(engine->onStageTouch().empty()) << c;
        EXPECT_TRUE(WorldExplorer::titleMenu()) << c;
        for (auto& m : maps) EXPECT_TRUE(m.expired()) << c;
        // With the title menu gone too, the app's focus has no listener of the world left.
        WorldExplorer::shutdown();
        drain();
        EXPECT_EQ(engine->onActivate().size(), activateBefore) << c;
        EXPECT_EQ(engine->onDeactivate().size(), deactivateBefore) << c;
        player.reset();
    }
}

// A game back from its slot in the middle of the opening: the first map takes the half-done step
// up again, with the avatar before the one who speaks.
TEST_F(WorldExplorerTest, EnteringTheHomeTownTakesUpTheOpeningStepAQuitLeftHalfDone) {
    enum class Then { Nothing, RickysWords, JaclynsBattle, JaclynsTalk };
    struct Case {
        const char* what;
        bool starter, jaclynDone, beaten, pastOpening;
        Then then;
    };
    const Case cases[] = {
        {"Ricky's hand-in was open", false, false, false, false, Then::RickysWords},
        {"Jaclyn's battle was owed", true, true, false, false, Then::JaclynsBattle},
        {"Jaclyn was beaten", true, true, true, false, Then::JaclynsTalk},
        {"a later quest was taken", true, true, true, true, Then::Nothing},
    };
    for (const Case& c : cases) {
        people.clear();
        auto ricky = person(3, {66, 19});
        ricky->myName = "Ricky";
        auto jaclyn = person(4, {64, 14});
        if (c.starter) own(1, 5);
        // As a slot saved on the first map reads back: its empty done part lists id 0 as done.
        player->loadQuestsFromString(Compressor::Compress("999||"));
        ASSERT_TRUE(player->questIsComplete(0));
        complete(999);
        if (c.jaclynDone) complete(1000);
        if (c.beaten) player->defeatNPC(4, "Dittisham", "Jaclyn", 0);
        if (c.pastOpening) ASSERT_TRUE(player->addQuest(QuestDB::REF->getQuestByID(13), true, true));
        auto world = enter("Dittisham");
        switch (c.then) {
            case Then::Nothing:
                EXPECT_FALSE(world->npcDialog()) << c.what;
                EXPECT_FALSE(jaclyn->setup) << c.what;
                EXPECT_EQ(avatarTile(world), (TilePoint{72, 17})) << c.what;
                break;
            case Then::RickysWords:
                // His words after his battle give Jaclyn's quest, and the panel shows it at their end.
                ASSERT_TRUE(world->npcDialog()) << c.what;
                EXPECT_EQ(world->npcDialog()->npc(), ricky) << c.what;
                EXPECT_TRUE(player->questIsActive(1000)) << c.what;
                EXPECT_EQ(avatarTile(world), (TilePoint{66, 20})) << c.what;
                world->onDialogClose(1, nullptr);
                EXPECT_FALSE(world->npcDialog()) << c.what;
                EXPECT_TRUE(player->activeQuestText()) << c.what;
                break;
            case Then::JaclynsBattle:
                EXPECT_FALSE(world->npcDialog()) << c.what;
                ASSERT_TRUE(jaclyn->setup) << c.what;
                EXPECT_EQ(jaclyn->setup->tutorial, 5) << c.what;
                EXPECT_EQ(jaclyn->popups, 1) << c.what;
                EXPECT_EQ(avatarTile(world), (TilePoint{67, 16})) << c.what;
                break;
            case Then::JaclynsTalk:
                ASSERT_TRUE(world->npcDialog()) << c.what;
                EXPECT_EQ(world->npcDialog()->npc(), jaclyn) << c.what;
                EXPECT_EQ(avatarTile(world), (TilePoint{64, 15})) << c.what;
                break;
        }
        EXPECT_EQ(WorldExplorerWithBattles::BATTLINGNPC, 0) << c.what;
        WorldExplorer::shutdown();
        drain();
        player = PlayerData::create();
    }
}

TEST_F(WorldExplorerTest, JaclynsHandInLeftOpenBringsTheStarterChoiceBackAndItsBattleAfterIt) {
    std::function<void()> chosen;
    NPCDialog::hooks().openStarterChoice = [&](std::function<void()> aOnClose) { chosen = std::move(aOnClose); };
    auto jaclyn = person(4, {64, 14});
    complete(999);
    complete(1000);
    player->setLastMap("Dittisham");
    auto world = WorldExplorer::start();
    ASSERT_TRUE(runUntil([&] { return chosen != nullptr; }, 5));
    EXPECT_FALSE(world->map());
    EXPECT_FALSE(world->npcDialog());
    // The starter taken: the map comes back and Jaclyn's battle starts on it.
    own(4, 5);
    chosen();
    ASSERT_TRUE(shown(world));
    ASSERT_TRUE(jaclyn->setup);
    EXPECT_EQ(jaclyn->setup->tutorial, 5);
    EXPECT_FALSE(world->tutorialBattlePending());
    NPCDialog::hooks() = NPCDialogHooks{};
}

TEST_F(WorldExplorerTest, OnlyTheFirstMapAfterEnteringTheWorldTakesTheOpeningUp) {
    auto jaclyn = person(4, {64, 14});
    own(1, 5);
    complete(999);
    complete(1000);
    player->defeatNPC(4, "Dittisham", "Jaclyn", 0);
    auto world = enter("Dittisham");
    ASSERT_TRUE(world->npcDialog());
    world->onDialogClose(0, nullptr);
    EXPECT_FALSE(world->npcDialog());
    // Her offer declined: a window's close reloads the map, and no talk opens by itself.
    world->onOpenStore();
    world->onOpenStore();
    ASSERT_TRUE(shown(world));
    frames(40);
    EXPECT_FALSE(world->npcDialog());
    EXPECT_FALSE(world->map()->playerUnit()->hasPendingArrival());
}

}  // namespace
}  // namespace worldtest
