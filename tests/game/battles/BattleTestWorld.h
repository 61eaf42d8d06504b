#pragma once
// A world for the battle tests: the player record world (saves, clock, quests, bag) with a
// species set that adds the story-battle species and a move of two to five hits, a catalogue of
// the drop items, crystals and bait, battle draws scripted by label, and helpers that run a
// battle headlessly by stepping the tweens frame by frame.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battles/BattleEngine.h"
#include "battles/BattleEngineBase.h"
#include "battles/BattleEngineWithEntities.h"
#include "battles/BattleEngineWithMoveQueue.h"
#include "battles/inter/BattleBottom.h"
#include "battles/inter/BattleInterface.h"
#include "battles/inter/CreatureCaughtScreen.h"
#include "battles/inter/EndBattleScreen.h"
#include "battles/teams/BattleEntity.h"
#include "battles/teams/BattleTeam.h"
#include "battles/teams/NPCBattleEntity.h"
#include "battles/teams/PlayerBattleEntity.h"
#include "controllers/WorldExplorer.h"
#include "controllers/WorldExplorerWithBattles.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "game/player/PlayerTestWorld.h"
#include "inter/kit/StoreScreenServices.h"
#include "maps/assets/BattleCreationData.h"
#include "moves/MoveData.h"
#include "utils/base/InitGame.h"
#include "worldstore/WorldStore.h"
#include "engine/app/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/text/Fonts.h"
#include "maps/MapBase.h"
#include <cstdlib>

namespace battletest {

constexpr int CRYSTAL = 34, BAIT = 58;
constexpr int HUNT_QUEST = 40, CATCH_LESSON = 1014;

// The id of a species name in the species list.
inline int speciesId(const std::string& aName) {
    const auto& names = CreatureLibrary::NAMES();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == aName) return static_cast<int>(i);
    return 0;
}

// A move record with its hits per turn.
inline std::string moveText(int aId, const std::string& aName, int aPower, int aPP, int aMinHits, int aMaxHits) {
    using creaturetest::num;
    std::vector<std::string> f = {num(aId), Compressor::Compress(aName), Compressor::Compress("A move."), "0",
                                  num(aPP), num(aPower), "0.9", "0", "hit", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                                  "1", "1", "1", "1", "1", "1", "1", "0", num(aMinHits), num(aMaxHits), "1", "0", "1",
                                  "0"};
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) out += (i ? "," : "") + f[i];
    return Compressor::Compress(out);
}

constexpr int MULTI_MOVE = 20, TRIPLE_MOVE = 21;

// The archive entry name of a move id (the move library indexes entries by the fixed table).
inline std::string moveName(int aId) {
    for (auto& [id, name] : MovesLibrary::NAMES())
        if (id == aId) return name;
    return "";
}

// Species of the creature tests plus "Ruvurori" (learns Tackle) and 30 "Vioness"-like
// species 6 learning the multi-hit moves.
struct BattleLibraries {
    BattleLibraries() {
        zvtools::ZipWriter species;
        auto table = creaturetest::speciesTable();
        creaturetest::Species story{speciesId("Ruvurori")};
        story.learn = {{1, 1}};
        table.push_back(story);
        creaturetest::Species multi{6};
        multi.learn = {{MULTI_MOVE, 1}, {TRIPLE_MOVE, 1}};
        table.push_back(multi);
        for (auto& s : table) species.add("../../creatures/" + CreatureLibrary::NAMES()[s.id] + ".xml", s.text());
        zvtools::ZipWriter moves;
        for (auto& m : creaturetest::moveTable()) moves.add(m.name + ".xml", m.text());
        moves.add(moveName(MULTI_MOVE) + ".xml", moveText(MULTI_MOVE, moveName(MULTI_MOVE), 1, 30, 2, 5));
        moves.add(moveName(TRIPLE_MOVE) + ".xml", moveText(TRIPLE_MOVE, moveName(TRIPLE_MOVE), 1, 30, 3, 3));
        creatures = std::make_unique<CreatureLibrary>(
            false, true, std::make_shared<ZipArchiveReader>(std::make_shared<const std::string>(species.finish())));
        movesLib = std::make_unique<MovesLibrary>(
            false, std::make_shared<ZipArchiveReader>(std::make_shared<const std::string>(moves.finish())));
    }
    std::unique_ptr<CreatureLibrary> creatures;
    std::unique_ptr<MovesLibrary> movesLib;
};

inline std::vector<std::shared_ptr<Item>> battleCatalogue() {
    using itemtest::makeItem;
    auto items = playertest::catalogue();
    for (int id : {2, 3, 11, 35, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 59, 60, 61, 62, 63, 64, 65, 66})
        items.push_back(makeItem(id, {}, 5));
    items.push_back(makeItem(CRYSTAL, {{ItemsManager::USAGE_CRYSTAL, 0, -1}}, 100));
    items.push_back(makeItem(BAIT, {{ItemsManager::USAGE_BAIT, 15, 3}}, 30));
    return items;
}

// Every event type the battle sends to the world and to itself.
struct EngineLog {
    std::vector<std::string> types;
    std::vector<eng::ValueMap> completes;
    int count(const std::string& aType) const {
        int n = 0;
        for (auto& t : types) n += t == aType;
        return n;
    }
};

class BattleTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        // A headless engine: the battle screens draw real pictures and take real taps.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        InitGame::STAGE_WIDTH = 960;
        MapBase::STAGE_HEIGHT = 640;
        eng::AppOptions o;
        o.headless = true;
        engine = std::make_unique<eng::Engine>(o);
        ASSERT_TRUE(engine->init());
        camera = eng::Camera::create(2, 1);
        engine->root()->addChild(camera);
        playertest::PlayerTest::SetUp();
        engine->root()->addChild(screen);
        libraries.reset();
        playerLibraries.reset();
        battleLibraries = std::make_unique<BattleLibraries>();
        ASSERT_EQ(CreatureLibrary::ref, battleLibraries->creatures.get());
        ASSERT_EQ(MovesLibrary::ref, battleLibraries->movesLib.get());
        items.reset();
        items = std::make_unique<itemtest::ScopedCatalogue>(battleCatalogue());
        // The quest table gains the hunt (kill two of species 3, items 80 from them) and the
        // catch lesson.
        questtest::RecordSpec hunt;
        hunt.id = HUNT_QUEST, hunt.name = "Hunt", hunt.objectives = "8,3,2|9,80,3,100,3";
        questtest::RecordSpec lesson;
        lesson.id = CATCH_LESSON, lesson.name = "Catch Lesson";
        auto table = storedQuestTable.asList();
        table.emplace_back(questtest::record(hunt));
        table.emplace_back(questtest::record(lesson));
        storedQuestTable = eng::Value(table);
        quests.reset();
        quests = std::make_unique<QuestDB>();
        eng::Random::global().seed(7);
        draws.clear();
        BattleEngineBase::randomSource = [this](const std::string& aLabel) {
            labels.push_back(aLabel);
            auto it = draws.find(aLabel);
            if (it != draws.end() && !it->second.empty()) {
                double v = it->second.front();
                it->second.pop_front();
                return v;
            }
            auto d = defaults.find(aLabel);
            return d != defaults.end() ? d->second : 0.5;
        };
        BattleEngineBase::sceneRoot = [this] { return screen; };
        player = PlayerData::create();
        player->setName("Ana");
        player->setLastMap("Dittisham");
    }
    void TearDown() override {
        if (battle) battle->cleanUp();
        battle.reset();
        creaturetest::runTweens(5);
        BattleEngineBase::sceneRoot = nullptr;
        WorldExplorerWithBattles::BATTLINGNPC = 0;
        WorldExplorerWithBattles::BATTLINGNPCNAME.clear();
        WorldExplorer::MAP_NAME.clear();
        StoreScreenServices::STORE_OPEN = false;
        player.reset();
        playertest::PlayerTest::TearDown();
        battleLibraries.reset();
        BattleBottom::closeTutorialDialog();
        BattleBottom::onCloseDialog();
        engine->root()->removeAllChildren();
        engine.reset();
        eng::Fonts::closeAll();
        InitGame::STAGE_WIDTH = 0;
        MapBase::STAGE_HEIGHT = 0;
    }
    // A tap (down, then up) at a point of the design screen, through the engine's touch input.
    void tap(double x, double y) {
        eng::Point p = engine->designToDevice(x, y);
        engine->injectTouch(eng::TouchPhase::Began, p.x, p.y);
        engine->injectTouch(eng::TouchPhase::Ended, p.x, p.y);
    }
    // Taps the centre of a node (its position in design units).
    void tapNode(const eng::NodePtr& aNode) {
        ASSERT_TRUE(aNode);
        auto w = aNode->localToWorld(0, 0);  // the stage root's units are design units
        tap(w.x, w.y);
    }
    std::unique_ptr<eng::Engine> engine;
    eng::CameraPtr camera;

    // Adds a creature of the player's to the roster (team slots first).
    std::shared_ptr<CreatureData> own(int aBreed, int aLevel) {
        auto c = creature(aBreed, aLevel);
        player->addCreature(c);
        return c;
    }

    // The builders' records, made without the default party (whose entry depends on the roster).
    static std::shared_ptr<BattleCreationData> wildSetup(int aBreed, int aLevel) {
        auto setup = std::make_shared<BattleCreationData>(true);
        setup->entities.push_back(std::make_shared<BattleEntityCreation>());
        setup->wild = 1;
        setup->entities.front()->addCreature(aBreed, aLevel);
        return setup;
    }

    static std::shared_ptr<BattleCreationData> npcSetup(const std::string& aName, std::vector<std::pair<int, int>> aEntries) {
        auto setup = std::make_shared<BattleCreationData>(true);
        setup->entities.push_back(std::make_shared<BattleEntityCreation>());
        setup->preText = "Let us battle!";
        setup->postText = "Well fought.";
        setup->entities.front()->name = aName;
        for (auto& [breed, level] : aEntries) setup->entities.front()->addCreature(breed, level);
        return setup;
    }

    // The opponent as the world hands it to a battle it starts.
    static BattleEngine::Opponent worldOpponent() {
        return {WorldExplorerWithBattles::BATTLINGNPC, WorldExplorerWithBattles::BATTLINGNPCNAME, WorldExplorer::MAP_NAME};
    }

    // Builds and starts a battle as the world does, recording what it sends.
    void start(const std::shared_ptr<BattleCreationData>& aSetup) {
        battle = std::make_shared<BattleEngine>(aSetup, player, worldOpponent());
        for (const auto* type : {&BattleEvent::BATTLE_COMPLETE, &BattleEvent::MOVE_QUEUE_COMPLETED,
                                 &BattleEvent::BATTLE_QUEUE_START, &BattleEvent::BATTLE_COMPLETE_INTERNAL})
            battle->addEventListener(*type, this, "test", [this](const eng::Event& e) {
                log.types.push_back(e.type);
                if (e.type == BattleEvent::BATTLE_COMPLETE) log.completes.push_back(e.params);
            });
        battle->filterIn(nullptr, 20);
        battle->doBattleStart();
    }

    std::shared_ptr<SideviewCreature> mine() const { return battle->team1ActiveCreatures().at(0); }
    std::shared_ptr<SideviewCreature> theirs() const { return battle->team2ActiveCreatures().at(0); }
    std::shared_ptr<PlayerBattleEntity> party() const { return battle->team1()->containsPlayer(); }
    std::vector<std::string> lines() const {
        if (!battle->battleInterface()) return lastLines;
        return battle->battleInterface()->bottom()->lines();
    }
    // Steps frames of 1/60 s until the condition holds (at most aSeconds); keeps the log lines.
    template <class F>
    bool runUntil(F aDone, double aSeconds = 60) {
        for (double t = 0; t < aSeconds; t += 1.0 / 60) {
            if (battle && battle->battleInterface()) lastLines = battle->battleInterface()->bottom()->lines();
            if (aDone()) return true;
            CreatureTweens::advance(1.0 / 60);
        }
        return aDone();
    }
    // Plays one turn with the player's move (power factor 1, accuracy 0.9) until it has ended.
    bool playTurn(int aMove = 0) {
        const int before = log.count(BattleEvent::MOVE_QUEUE_COMPLETED);
        mine()->creatureData()->setMove(aMove, false, 1, 0.9);
        return runUntil([&] { return log.count(BattleEvent::MOVE_QUEUE_COMPLETED) > before || battle->ended(); });
    }
    // Plays turns until the battle has ended (at most aTurns).
    bool playUntilEnd(int aTurns = 30) {
        for (int i = 0; i < aTurns && !battle->ended(); ++i)
            if (!playTurn()) return false;
        return battle->ended();
    }

    std::unique_ptr<BattleLibraries> battleLibraries;
    std::shared_ptr<PlayerData> player;
    std::shared_ptr<BattleEngine> battle;
    EngineLog log;
    std::vector<std::string> lastLines;
    std::map<std::string, std::deque<double>> draws;
    std::map<std::string, double> defaults = {{"shouldMove", 0},  {"calcdamage", 0.5}, {"timestohit", 0},
                                              {"speedtie", 0.9},  {"counter", 0.99},   {"wilddrop", 0.99},
                                              {"escape", 0.9},    {"catch", 0},        {"countermove", 0},
                                              {"knockout", 0},    {"doublehit", 0}};
    std::vector<std::string> labels;
};

}  // namespace battletest
