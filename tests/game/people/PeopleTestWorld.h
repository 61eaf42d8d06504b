#pragma once
// A world for the tests of the map's people and things: the player record world (a save slot, a
// frozen clock, a small catalogue) with a quest table of its own, a headless engine with the
// interface camera, a map of the chain up to the decoration layer fed as the loading screen does,
// and an avatar that can be put anywhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/text/Fonts.h"
#include "game/maps/MapTestWorld.h"
#include "game/player/PlayerTestWorld.h"
#include "inter/kit/DialogBase.h"
#include "inter/dialogs/NPCDialog.h"
#include "maps/MapWithDecorations.h"
#include "maps/MapWithUnits.h"
#include "maps/assets/BattleCreationData.h"
#include "maps/units/MapUnit.h"
#include "utils/base/MapGate.h"
#include "utils/media/Assets.h"
#include "utils/base/Compressor.h"
#include "utils/base/InitGame.h"

namespace peopletest {

// Quests of the table:
//   12  "Pick Flowers"  story, Dittisham NPC 6 -> Greenway NPC 2, defeat NPC 4 of Greenway
//   14  "Errand"        side, Dittisham NPC 6 -> Dittisham NPC 6, no objective; 50 coins, 2 potions, a parcel
//   15  "Second Errand" side, Dittisham NPC 6 -> Dittisham NPC 7, no objective
//   17  "Banish"        story, Greenway NPC 3 -> Greenway NPC 4
//   20  "Catch One"     catch 1 of species 3 at tile (5, 5) of "Dittisham" (banner allowed)
//   21  "Hurry"         10 minutes, defeat 2 wild of species 3 at tile (7, 7) of "Dittisham", no banner
//   22  "Three Foes"    defeat NPCs 4, 5 and 6 of "Greenway"
//   23  "Find and Catch" hold item 1, catch species 3 at (5, 5) of "Dittisham"
//   24  "Dues"          defeat NPCs 4 and 5 of "Greenway", then hold two of item 1
//   27, 37              open flights to Bowden and Salcombe
//   43, 51, 60, 66, 70  open flights to Ashburton, Kingsbridge, Alvington, Long Reach, Blackhawton
//   999, 1000, 1014     the story's opening, as the dialog knows them (1000 needs 999 handed in)
inline eng::Value questTable() {
    using questtest::RecordSpec;
    std::vector<RecordSpec> r;
    auto add = [&r](int id, const char* name, const char* sm, int sn, const char* fm, int fn, const char* obj,
                    const char* forced = "1", const char* rewards = "", int minutes = 0) {
        RecordSpec s;
        s.id = id, s.name = name, s.startMap = sm, s.startNPC = sn, s.finishMap = fm, s.finishNPC = fn;
        s.objectives = obj, s.forced = forced, s.rewards = rewards, s.minutes = minutes;
        s.pre = std::string("Offer of ") + name, s.mid = std::string("Still busy with ") + name;
        s.post = std::string("Thanks for ") + name + "|0", s.summary = std::string("Do ") + name;
        r.push_back(s);
    };
    add(12, "Pick Flowers", "Dittisham", 6, "Greenway", 2, "3,4,Greenway");
    add(14, "Errand", "Dittisham", 6, "Dittisham", 6, "", "0", "2,50|3,1,2|3,80");
    add(15, "Second Errand", "Dittisham", 6, "Dittisham", 7, "", "0");
    add(17, "Banish", "Greenway", 3, "Greenway", 4, "");
    add(20, "Catch One", "Dittisham", 8, "Dittisham", 8, "1,3,1,,,0,5,5,Dittisham");
    add(21, "Hurry", "Dittisham", 8, "Dittisham", 8, "8,3,2,,,1,7,7,Dittisham", "1", "", 10);
    add(22, "Three Foes", "Greenway", 1, "Greenway", 1, "3,4,Greenway|3,5,Greenway|3,6,Greenway");
    add(23, "Find and Catch", "Dittisham", 8, "Dittisham", 8, "4,1,1|1,3,1,,,0,5,5,Dittisham");
    add(24, "Dues", "Greenway", 1, "Greenway", 1, "3,4,Greenway|3,5,Greenway|4,1,2");
    add(27, "Bowden Gate", "Bowden", 1, "Bowden", 1, "");
    add(37, "Salcombe Gate", "Salcombe", 1, "Salcombe", 1, "");
    add(43, "Ashburton Gate", "Ashburton", 1, "Ashburton", 1, "");
    add(51, "Kingsbridge Gate", "Kingsbridge", 1, "Kingsbridge", 1, "");
    add(60, "Alvington Gate", "Alvington", 1, "Alvington", 1, "");
    add(66, "Long Reach Gate", "Long Reach", 1, "Long Reach", 1, "");
    add(70, "Blackhawton Gate", "Blackhawton", 1, "Blackhawton", 1, "");
    add(999, "Wake Up", "Dittisham", 1, "Dittisham", 3, "");
    r.back().post = "Thanks for Wake Up^Second page^Third page|0";
    add(1000, "Meet Jaclyn", "Dittisham", 3, "Dittisham", 4, "");
    r.back().requirements = "3,999,0,0,0";
    add(1014, "Catch Lesson", "Dittisham", 2, "Dittisham", 2, "");
    eng::ValueList rows;
    for (auto& s : r) rows.emplace_back(questtest::record(s));
    return eng::Value(rows);
}

// The chain as far as this branch builds it, fed in the loading screen's order.
class PeopleMap : public MapWithDecorations {
public:
    void load(const std::string& aName, const std::string& aText) {
        mapName = aName;
        auto f = MapBase::splitMapText(aText);
        decorations(f[0]);
        npcs(f[1]);
        doorways(f[2]);
        spawnAreas(f[3]);
        mapBase(f[4]);
    }
};

// An avatar that stands where it is put.
class TestAvatar : public MapUnit {
public:
    void place(double aX, double aY) {
        _x = aX, _y = aY;
        if (sprite()) sprite()->setPosition(aX, aY);
    }
};

// One NPC record in its full form (texts given plain; packed here).
struct NPCSpec {
    std::string name = "Tom";
    int look = 6, x = 10, y = 10, id = 0;
    std::string battle;  // a packed battle setup string, or ""
    std::string text = "Hello";
    std::vector<std::pair<int, std::string>> after;
    bool blocks = false;
    int facing = 2, dumpX = 0, dumpY = 0;
};

inline std::string npcRecord(const NPCSpec& s) {
    std::string after;
    for (auto& [q, t] : s.after) after += std::to_string(q) + "," + Compressor::Compress(t) + "|";
    return Compressor::Compress(s.name + "," + std::to_string(s.look) + "," + std::to_string(s.x) + "," + std::to_string(s.y) +
                                "," + std::to_string(s.id) + "," + s.battle + "," + Compressor::Compress(s.text) + "," +
                                Compressor::Compress(after) + "," + (s.blocks ? "1" : "0") + "," + std::to_string(s.facing) +
                                "," + std::to_string(s.dumpX) + "," + std::to_string(s.dumpY));
}

// The NPCs field: each record followed by "|".
inline std::string npcField(const std::vector<std::string>& aRecords) {
    std::string f;
    for (auto& r : aRecords) f += r + "|";
    return f;
}

// A packed battle setup with one creature (species 1, level 5) and the given flags and gates.
inline std::string battleString(int aFlags, int aStarted = 0, int aFinished = 0, const std::string& aPre = "Fight!",
                                const std::string& aPost = "Well fought") {
    BattleCreationData d(true);
    d.preText = aPre, d.postText = aPost;
    d.flags = aFlags, d.questMustBeStarted = aStarted, d.questMustBeFinished = aFinished;
    d.entities.push_back(std::make_shared<BattleEntityCreation>());
    d.entities.front()->addCreature(1, 5);
    return d.toString();
}

class PeopleTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        playertest::PlayerTest::SetUp();
        quests.reset();
        storedQuestTable = questTable();
        quests = std::make_unique<QuestDB>();
        InitGame::STAGE_WIDTH = 960;
        MapBase::STAGE_HEIGHT = 640;
        InitGame::RESCALE = 1;
        InitGame::RESCALE_REVERSE = 1;
        MapGate::ALLOW_INPUT = true;
        DialogBase::DIALOG_OPEN = false;
        NPCDialog::DIALOG_OPEN = false;
        eng::AppOptions o;
        o.headless = true;
        engine = std::make_unique<eng::Engine>(o);
        ASSERT_TRUE(engine->init());
        Assets::registerFonts();
        uiCamera = eng::Camera::create(2, 1);
        engine->root()->addChild(uiCamera);
        PlayerDataWithCreatures::screenRoot = [this] { return engine->root(); };
        savedTileset = MapBase::tilesetSource;
        MapBase::tilesetSource = [](int) { return maptest::positionTileset(); };
        player = PlayerData::create();
        player->loadCreaturesFromString("", true, false, 0);
        player->addCreature(creature(1, 5));
        player->setName("Robin");
    }
    void TearDown() override {
        if (map) map->cleanUp();
        map.reset();
        if (avatar) avatar->cleanUp();
        avatar.reset();
        MapWithUnits::REF = nullptr;
        PlayerDataWithQuests::arrowHooks() = PlayerDataWithQuests::ArrowHooks{};
        PlayerDataWithQuests::mapShown = nullptr;
        NPCDialog::hooks() = NPCDialogHooks{};
        if (player) player->cleanUp();
        player.reset();
        MapBase::tilesetSource = savedTileset;
        AStarUnit::dropMap();
        engine->root()->removeAllChildren();
        engine->tweens().killAll();
        playertest::PlayerTest::TearDown();
        engine.reset();
        eng::Fonts::closeAll();
        InitGame::STAGE_WIDTH = 0;
        MapBase::STAGE_HEIGHT = 0;
        MapBase::MAP_ACTIVE = false;
        MapGate::ALLOW_INPUT = true;
        InitGame::resetForTests();
    }

    // Builds the map of that name from plain fields and centres the view on a map point.
    PeopleMap& buildMap(const std::string& aName, const std::string& aNPCs, const std::string& aDoorways = "",
                        const std::string& aDecorations = "", int aW = 60, int aH = 60) {
        map = std::make_unique<PeopleMap>();
        map->load(aName, maptest::mapText(maptest::openBase(aW, aH), aDoorways, "", aNPCs, aDecorations));
        map->initCamera();
        return *map;
    }
    std::shared_ptr<Quest> q(int aID) { return quests->getQuestByID(aID); }
    void complete(int aID) {
        if (!player->questIsActive(aID)) player->addQuest(q(aID), true, true);
        player->setQuestComplete(q(aID), now(), true);
    }

    // A tap (down, then up) at a point of the design screen.
    void tap(double x, double y) {
        eng::Point p = engine->designToDevice(x, y);
        engine->injectTouch(eng::TouchPhase::Began, p.x, p.y);
        engine->injectTouch(eng::TouchPhase::Ended, p.x, p.y);
    }
    // A tap on a node's centre, through the camera that draws it.
    void tapNode(const eng::NodePtr& aNode, double aDX = 0, double aDY = 0, const eng::CameraPtr& aCamera = nullptr) {
        eng::Point w = aNode->localToWorld(aDX, aDY);
        if (aCamera) {
            const eng::Point view = map->viewCoOrds();
            w = {w.x - view.x, w.y - view.y};
        }
        tap(w.x, w.y);
    }
    void step(double aSeconds) { engine->tweens().step(aSeconds); }

    std::unique_ptr<eng::Engine> engine;
    eng::CameraPtr uiCamera;
    std::shared_ptr<PlayerData> player;
    std::unique_ptr<PeopleMap> map;
    std::shared_ptr<TestAvatar> avatar;
    std::function<std::shared_ptr<Bitmap>(int)> savedTileset;
};

}  // namespace peopletest
