#pragma once
// A world for the map loop and the exploring controller: the battle test world (species, moves,
// quests, a player record in a save slot) on a headless engine at a fixed frame step, with a fake
// clock for the map loop, the story's quests in the quest table, a tiny NPC with a sight line
// straight down and a map whose people are set by the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "controllers/SplashScreen.h"
#include "controllers/WorldExplorer.h"
#include "engine/app/Engine.h"
#include "engine/core/MainQueue.h"
#include "engine/scene/Camera.h"
#include "engine/text/Fonts.h"
#include "game/battles/BattleTestWorld.h"
#include "game/maps/MapTestWorld.h"
#include "inter/GeneralInterface.h"
#include "inter/kit/KitServices.h"
#include "inter/MainMenu.h"
#include "inter/kit/DialogBase.h"
#include "inter/dialogs/NPCDialog.h"
#include "maps/MapWithUnits.h"
#include "maps/npcs/NPC.h"
#include "maps/units/Player.h"
#include "utils/base/InitGame.h"
#include "utils/base/MapGate.h"
#include "utils/media/MusicManager.h"

namespace worldtest {

// An NPC standing on `at` and looking down (up to four tiles); its battle icon ends when the test
// calls endPopup().
class TestNPC : public NPC {
public:
    TestNPC(std::int32_t aID, TilePoint aAt) : at(aAt) {
        npcID = aID;
        myName = "Tester " + std::to_string(aID);
        defaultText = "Hello";
    }
    TilePoint at;
    TilePoint dump;
    std::shared_ptr<BattleCreationData> setup;
    int popups = 0;
    std::function<void()> popupEnd;

    TilePoint talkSpot() const override { return {at.x, at.y + 1}; }
    TilePoint dumpOut() const override { return dump; }
    std::shared_ptr<BattleCreationData> battleData() const override { return setup; }
    void setBattleData(std::shared_ptr<BattleCreationData> aSetup) override { setup = std::move(aSetup); }
    void showNPCBattlePopup(double, std::function<void()> aOnEnd) override {
        ++popups;
        popupEnd = std::move(aOnEnd);
    }
    void endPopup() {
        auto end = std::move(popupEnd);
        popupEnd = nullptr;
        if (end) end();
    }
    bool sees(int aColumn, int aRow) const { return aColumn == at.x && aRow - at.y >= 1 && aRow - at.y <= 4; }
};

// The map with the test's people; every quest refresh is counted.
class PeopleMap : public MapWithUnits {
public:
    std::vector<std::shared_ptr<TestNPC>> people;
    int questLoads = 0;
    std::shared_ptr<NPC> getNPCInView(int aColumn, int aRow) override {
        for (auto& p : people)
            if (p->sees(aColumn, aRow)) return p;
        return nullptr;
    }
    std::shared_ptr<NPC> npcById(std::int32_t aID) const override {
        for (auto& p : people)
            if (p->npcID == aID) return p;
        return nullptr;
    }
    void loadQuests() override { ++questLoads; }
};

class WorldTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        InitGame::STAGE_WIDTH = 960;
        MapBase::STAGE_HEIGHT = 640;
        InitGame::RESCALE = 1;
        InitGame::RESCALE_REVERSE = 1;
        MapGate::ALLOW_INPUT = true;
        MapWithUnits::FREEZE_MOUSE = false;
        DialogBase::DIALOG_OPEN = false;
        // The battle fixture makes the one headless engine; the world runs on it in fixed steps.
        battletest::BattleTest::SetUp();
        engine->clock().setFixedStep(16);
        MainMenu::_interfaceCamera = eng::Camera::create(2, 1);
        engine->root()->addChild(MainMenu::_interfaceCamera);
        // As the start-up wiring does: dialogs freeze the map's taps.
        KitServices::hooks().setFreezeMouse = [](bool aFreeze) { MapWithUnits::FREEZE_MOUSE = aFreeze; };
        // The story's quests: 999 is open from the start; the rest follow it.
        auto table = storedQuestTable.asList();
        std::vector<int> ids = {999, 1000, 1015};
        for (int id = 13; id <= 26; ++id) ids.push_back(id);
        for (int id : ids) {
            questtest::RecordSpec r;
            r.id = id, r.name = "Story " + std::to_string(id);
            table.emplace_back(questtest::record(r));
        }
        storedQuestTable = eng::Value(table);
        quests.reset();
        quests = std::make_unique<QuestDB>();
        MapWithUnits::clockSource = [this] { return clock; };
        SplashScreen::makeMap = [this] {
            auto m = std::make_shared<PeopleMap>();
            m->people = people;
            maps.push_back(m);
            return std::static_pointer_cast<MapWithUnits>(m);
        };
    }
    void TearDown() override {
        WorldExplorer::shutdown();
        drain();
        SplashScreen::makeMap = nullptr;
        MapWithUnits::clockSource = nullptr;
        WorldExplorer::focusClock = nullptr;
        MapWithSpawnAreas::randomSource = nullptr;
        AStarUnit::dropMap();
        MapBase::resetForTests();
        maps.clear();
        people.clear();
        battletest::BattleTest::TearDown();
        KitServices::resetForTests();
        MainMenu::resetForTests();
        WorldExplorer::_interfaceCamera = nullptr;
        eng::Fonts::closeAll();
        InitGame::STAGE_WIDTH = 0;
        MapBase::STAGE_HEIGHT = 0;
        MapBase::MAP_ACTIVE = false;
        MapGate::ALLOW_INPUT = true;
        MapWithUnits::FREEZE_MOUSE = false;
    }
    void drain() { eng::MainQueue::instance().drain(); }
    // Runs engine frames (16 ms each); the map loop's clock follows them.
    void frames(int aCount) {
        for (int i = 0; i < aCount; ++i) {
            clock += 16;
            engine->runFrame();
        }
    }
    // Runs frames until the condition holds (at most aSeconds of frames).
    template <class F>
    bool runUntil(F aDone, double aSeconds = 10) {
        for (double t = 0; t < aSeconds * 1000; t += 16) {
            if (aDone()) return true;
            frames(1);
        }
        return aDone();
    }
    std::shared_ptr<TestNPC> person(std::int32_t aID, TilePoint aAt) {
        auto p = std::make_shared<TestNPC>(aID, aAt);
        people.push_back(p);
        return p;
    }
    // A map built in place, as the loading screen builds it, with the avatar on its start tile and
    // its loop running.
    std::shared_ptr<PeopleMap> buildMap(const std::string& aText, const std::string& aName = "Testmoor") {
        auto m = std::make_shared<PeopleMap>();
        m->people = people;
        m->mapName = aName;
        auto f = MapBase::splitMapText(aText);
        m->decorations(f[0]);
        m->npcs(f[1]);
        m->doorways(f[2]);
        m->spawnAreas(f[3]);
        m->mapBase(f[4]);
        m->initUnit();
        m->initCamera();
        m->initDecorations();
        return m;
    }

    double clock = 1000;
    std::vector<std::shared_ptr<TestNPC>> people;
    std::vector<std::weak_ptr<PeopleMap>> maps;
};

}  // namespace worldtest
