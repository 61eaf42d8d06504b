/*
 * Runs the game world between the title menu and quitting: it loads maps, and swaps the map for a
 * battle or a window and back. A map answer goes through onGotMap or onGotFastTravelMap to the
 * splash screen, then to onLoadedMapComplete and onLoadComplete, which start play and any pending
 * story step. Battles and windows call clearMap, which notes the avatar's tile in _doorway, and
 * end in reloadMap, which builds the map again from the text kept in _mapText. Callbacks hold weak
 * pointers, since answers and timers can arrive after the world is gone. Objects being dropped go
 * through releaseLater, as they may still be running.
 */
#include "controllers/WorldExplorer.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <vector>

#include "battles/BattleEngine.h"
#include "controllers/SplashScreen.h"
#include "controllers/StoryResume.h"
#include "engine/app/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "events/BattleEvent.h"
#include "inter/GeneralInterface.h"
#include "inter/MainMenu.h"
#include "inter/kit/ForcedDialog.h"
#include "inter/dialogs/NPCDialog.h"
#include "inter/startgame/CreatureSelectScreen.h"
#include "inter/varadidaver/Varadidaver.h"
#include "inter/worldmap/WorldMap.h"
#include "inventory/bag/DisplayableInventory.h"
#include "maps/MapWithUnits.h"
#include "maps/assets/BattleCreationData.h"
#include "maps/assets/Doorway.h"
#include "maps/assets/SpawnAreaCreature.h"
#include "maps/npcs/NPC.h"
#include "maps/units/Player.h"
#include "player/PlayerData.h"
#include "quests/QuestDB.h"
#include "ranchview/Ranchview.h"
#include "utils/base/MapGate.h"
#include "utils/save/GameStateUtility.h"
#include "utils/services/GoogleAnalytics.h"
#include "utils/base/InitGame.h"
#include "maps/MapManager.h"
#include "utils/media/MusicManager.h"
#include "utils/services/RatingPrompt.h"
#include "utils/base/TickTimer.h"
#include "worldstore/WorldStore.h"

std::string WorldExplorer::MAP_NAME;
WorldExplorer* WorldExplorer::REF = nullptr;
// Where the next loaded map puts the avatar. onLoadedMapComplete uses it once and clears it; null
// leaves the avatar at the map's own start.
std::shared_ptr<Doorway> WorldExplorer::_doorway;
// Replaces the clock that stamps the loss of focus; when empty the system's wall clock is read.
std::function<std::int64_t()> WorldExplorer::focusClock;

namespace {
const char* const TAG = "world";

// Close marks of the HUD icons.
constexpr int ICON_RANCH = 0;
constexpr int ICON_WORLDMAP = 3;
constexpr int ICON_STORE = 6;

// The story's quests.
constexpr int QUEST_FIRST_START = 999;
constexpr const char* FIRST_START_MAP = "Dittisham";
constexpr int QUEST_FIRST_CREATURE = 1000;
constexpr int QUEST_STORY_BATTLE = 17;

// Keeps the running world alive. The callbacks given to the engine, the map and the HUD hold weak
// pointers, so once teardown empties this they find nothing to call.
std::shared_ptr<WorldExplorer>& owner() {
    static std::shared_ptr<WorldExplorer> o;
    return o;
}
std::shared_ptr<MainMenu>& title() {
    static std::shared_ptr<MainMenu> t;
    return t;
}

std::int64_t focusNow() {
    return WorldExplorer::focusClock ? WorldExplorer::focusClock() : eng::Clock::systemWallMs();
}

// An event is dropped when no tracker exists, and a failing tracker is only logged, so analytics
// cannot stop a map load or a change of focus.
void track(const std::string& aCategory, const std::string& aAction, const std::string& aLabel = "") {
    try {
        if (GoogleAnalytics::ref) GoogleAnalytics::ref->trackEvent(aCategory, aAction, aLabel);
    } catch (const std::exception& e) {
        eng::trace(std::string("WorldExplorer: analytics failed: ") + e.what());
    }
}

// Wraps a bare tile in a doorway, so that coming back from a battle or a story jump places the
// avatar by the same path as walking through a real doorway.
std::shared_ptr<Doorway> arrivalAt(const TilePoint& aTile) {
    auto d = std::make_shared<Doorway>();
    d->nextMapPoint = aTile;
    return d;
}

// What the world let go of this frame; released at the start of the next one, or when the world
// shuts down, whichever comes first (never from the queue's own static end, when the statics
// these objects reach may be gone).
std::vector<std::shared_ptr<void>>& released() {
    static std::vector<std::shared_ptr<void>> s;
    return s;
}
void releaseNow() {
    // The list is emptied before the objects die: a destructor that calls releaseLater then adds
    // to a fresh list, not to the one being destroyed.
    auto dead = std::move(released());
    released().clear();
    dead.clear();
}

// Keeps an object alive until the start of the next frame (it may be in the middle of a call of
// its own when its owner lets it go).
template <class T>
void releaseLater(std::shared_ptr<T> aObject) {
    if (!aObject) return;
    // The first object of a batch posts the release and the later ones share it: a HUD and a
    // battle dropped in one teardown need one post. If shutdown has emptied the list before then,
    // the posted call finds nothing to do.
    if (released().empty()) eng::MainQueue::instance().post([] { releaseNow(); });
    released().push_back(std::move(aObject));
}
}  // namespace

// ---------------------------------------------------------------- life

std::shared_ptr<WorldExplorer> WorldExplorer::start() {
    // The old world goes without opening the title and without cleaning the player record, because
    // the new world reads its last map from that record.
    if (owner()) owner()->teardown(false, false);
    auto world = std::make_shared<WorldExplorer>();
    // begin is kept apart from the constructor because it calls weak_from_this, which yields an
    // empty pointer until a shared_ptr owns the object.
    owner() = world;
    world->begin();
    return world;
}

std::shared_ptr<WorldExplorer> WorldExplorer::current() { return owner(); }
std::shared_ptr<MainMenu> WorldExplorer::titleMenu() { return title(); }

void WorldExplorer::shutdown() {
    // The world goes first, then the title, and the last call frees what both left waiting, since
    // no further frame may come to do it.
    if (auto world = owner()) world->teardown(false, true);
    if (title()) title()->cleanUp();
    title().reset();
    releaseNow();
}

WorldExplorer::~WorldExplorer() {
    if (REF == this) REF = nullptr;
}

void WorldExplorer::begin() {
    eng::Engine* engine = eng::Engine::current();
    if (engine) {
        // The title menu's camera is taken over and put back into the scene if it was removed.
        eng::CameraPtr camera = MainMenu::_interfaceCamera;
        if (camera) {
            camera->mask = 2;
            camera->zoom = InitGame::RESCALE;
            if (!camera->parent()) engine->root()->addChild(camera);
            _interfaceCamera = camera;
        }
    }
    REF = this;
    // The splash is up before the map is asked for, so it covers the wait for the answer.
    _splash = std::make_shared<SplashScreen>();
    if (engine) {
        std::weak_ptr<WorldExplorer> self = weak_from_this();
        engine->onDeactivate().add(this, TAG, [self] {
            if (auto me = self.lock()) me->onDeactivate();
        });
        engine->onActivate().add(this, TAG, [self] {
            if (auto me = self.lock()) me->onActivate();
        });
    }
    // Without a player record the world opens on the fallback map. Passing false sends the answer
    // to onGotMap.
    requestMap(PlayerData::ref ? PlayerData::ref->lastMap() : std::string(MapManager::FALLBACK_MAP), false);
    track("Generic", "WorldExplorerLoad");
}

// Runs aFn after the delay unless the world has quit. The tween is tied to this, so teardown can
// cancel it; without an engine the call is posted to the main queue, the delay is ignored, and the
// _quit check does the cancelling.
void WorldExplorer::later(double aSeconds, std::function<void(WorldExplorer&)> aFn) {
    std::weak_ptr<WorldExplorer> self = weak_from_this();
    auto call = [self, aFn] {
        if (auto me = self.lock())
            if (!me->_quit) aFn(*me);
    };
    if (eng::Engine* engine = eng::Engine::current())
        engine->tweens().delayedCall(aSeconds, call, this);
    else
        eng::MainQueue::instance().post(call);
}

// Asks for a map's text and routes the answer: aTravel true goes to onGotFastTravelMap, which
// forgets the doorway, and false to onGotMap, which keeps it. An answer that arrives after
// quitting is dropped.
void WorldExplorer::requestMap(const std::string& aName, bool aTravel) {
    std::weak_ptr<WorldExplorer> self = weak_from_this();
    MapManager::getMapStringByName(aName, [self, aTravel](const eng::Value& aAnswer) {
        auto me = self.lock();
        if (!me || me->_quit) return;
        if (aTravel)
            me->onGotFastTravelMap(aAnswer);
        else
            me->onGotMap(aAnswer);
    });
}

// Accepts two shapes: a pair of name and text, or a row of at least 8 columns with the name in
// column 1 and the text in column 7. A list of 3 to 7 entries is refused, as is anything that is
// not a list, and the outputs then stay untouched.
bool WorldExplorer::readAnswer(const eng::Value& aAnswer, std::string& aName, std::string& aText) {
    if (!aAnswer.isList()) return false;
    const eng::ValueList& list = aAnswer.asList();
    if (list.size() == 2) {
        aName = list[0].asString();
        aText = list[1].asString();
        return true;
    }
    if (list.size() >= 8) {
        aName = list[1].asString();
        aText = list[7].asString();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- loading

void WorldExplorer::onGotMap(const eng::Value& aAnswer) {
    std::string name, text;
    if (!readAnswer(aAnswer, name, text)) {
        eng::trace("WorldExplorer: a map answer that is neither a pair nor a row is ignored");
        return;
    }
    // A late server row while a battle or a window replaces the map: kept for the next load.
    const bool mapAway = _battle || _battleLoading || _ranch || _store || _varadidaver || _worldMap;
    // With a map or a splash still present the load goes on below; here nothing is on show to
    // replace, so building a map would put it under the open window or battle.
    if (mapAway && !_map && !_splash) {
        _mapName = name;
        _mapText = text;
        MAP_NAME = name;
        return;
    }
    // clearMap also stores the avatar's tile, so when a late row replaces the map on show the
    // avatar reappears where it stood.
    if (_map) clearMap();
    if (PlayerData::ref) PlayerData::ref->cleanActiveQuestSprite();
    _mapName = name;
    _mapText = text;
    MAP_NAME = name;
    reloadMap(true);
}

// Builds the map from the text at hand, or, when aStandard is false and the record names another
// map, fetches that one first.
void WorldExplorer::reloadMap(bool aStandard) {
    if (!_splash) _splash = std::make_shared<SplashScreen>();
    auto& player = PlayerData::ref;
    // A fresh answer must skip this test. Going through a doorway from A to B, the record still
    // names A when B's text arrives; comparing would ask for A again, so onGotMap passes true and
    // the record is set to B below.
    if (!aStandard && player && player->lastMap() != _mapName) {
        _mapName = player->lastMap();
        requestMap(_mapName, true);
    } else {
        if (player) player->setLastMap(_mapName);
        std::weak_ptr<WorldExplorer> self = weak_from_this();
        _splash->loadMap(_mapText, _mapName, [self](const std::shared_ptr<MapWithUnits>& aMap) {
            if (auto me = self.lock())
                if (!me->_quit) me->onLoadedMapComplete(aMap);
        });
        MusicManager::mapChanged(_mapName);
    }
    track("Maps", "MapLoaded", _mapName);
}

void WorldExplorer::onGotFastTravelMap(const eng::Value& aAnswer) {
    std::string name, text;
    if (!readAnswer(aAnswer, name, text)) return;
    _mapName = name;
    _mapText = text;
    MAP_NAME = name;
    // A tile kept from the map left behind means nothing on the new one, so the avatar takes the
    // map's own start.
    _doorway = nullptr;
    if (!_splash) _splash = std::make_shared<SplashScreen>();
    std::weak_ptr<WorldExplorer> self = weak_from_this();
    _splash->loadMap(_mapText, _mapName, [self](const std::shared_ptr<MapWithUnits>& aMap) {
        if (auto me = self.lock())
            if (!me->_quit) me->onLoadedMapComplete(aMap);
    });
    MusicManager::mapChanged(_mapName);
}

void WorldExplorer::hangMapCallbacks() {
    if (!_map) return;
    // The map may live until the next frame after it is let go, so its callbacks must not assume
    // that the world still exists.
    std::weak_ptr<WorldExplorer> self = weak_from_this();
    _map->onMapChange = [self](const std::shared_ptr<Doorway>& aDoorway) {
        if (auto me = self.lock()) me->onChangeMap(aDoorway);
    };
    _map->onDialogOpen = [self](const std::shared_ptr<NPC>& aNPC, const std::shared_ptr<BattleCreationData>& aSetup) {
        if (auto me = self.lock()) me->onDialogOpen(aNPC, aSetup);
    };
    _map->battleCallback = [self](const std::shared_ptr<SpawnAreaCreature>& aEntry) {
        if (auto me = self.lock()) me->onPlayerEnterBattle(aEntry);
    };
}

// Takes over the map the splash has built. This runs inside the splash's own update, so removing
// the splash and starting play are put off to a later call.
void WorldExplorer::onLoadedMapComplete(const std::shared_ptr<MapWithUnits>& aMap) {
    _battleLoading = false;
    _map = aMap;
    if (!_map) return;
    _map->initUnit();
    hangMapCallbacks();
    if (_doorway) {
        _map->initFromDoorway(*_doorway);
        _doorway = nullptr;
    }
    std::weak_ptr<MapWithUnits> arrived = _map;
    // The weak pointer tells whether the map of this load is still the current one; it does not
    // keep a dropped map alive.
    later(0.01, [arrived](WorldExplorer& me) {
        // A newer load started meanwhile (a late server answer): that load finishes on its own.
        if (arrived.expired() || arrived.lock() != me._map) return;
        if (me._splash) {
            auto splash = std::move(me._splash);
            me._splash = nullptr;
            // The splash's cleanUp gives the map its camera and centres it, so it comes before
            // input is allowed and before onLoadComplete adds the HUD.
            splash->cleanUp();
        }
        MapGate::ALLOW_INPUT = true;
        me.onLoadComplete();
        // Set by banish, which leaves the map before its new one has arrived; the walk to the
        // sailor has to wait until that map is in play.
        if (me._sailorPending) {
            me._sailorPending = false;
            me.onTalkToSailor();
        }
    });
}

// Moves the avatar at once when a map is there, and leaves the tile in _doorway for a load that
// follows.
void WorldExplorer::arriveAt(const TilePoint& aTile) {
    _doorway = arrivalAt(aTile);
    if (_map) _map->initFromDoorway(*_doorway);
}

// Starts play on a map that is built and visible. The order matters: the story resume can set
// BATTLINGNPC or _tutorialPending, and the blocks after it act on them in this same call.
void WorldExplorer::onLoadComplete() {
    if (!_map) return;
    auto map = _map;
    map->loadQuests();
    reInitInterface();
    auto& player = PlayerData::ref;
    // The first start happens in the home town: elsewhere the doorway (or the map's start tile)
    // places the avatar even while the first quest is still open.
    if (player && _mapName == FIRST_START_MAP && !player->questIsComplete(QUEST_FIRST_START)) {
        _doorway = arrivalAt(FIRST_START_TILE);
        if (QuestDB::REF)
            if (auto quest = QuestDB::REF->getQuestByID(QUEST_FIRST_START)) player->addQuest(quest, true);
        // Loaded a second time because the quest added just above was not in the record at the
        // first call.
        map->loadQuests();
        map->initFromDoorway(*_doorway);
    }
    // The first map after entering the world takes up an opening step a quit left half done.
    if (_resumeStory) {
        // Cleared before the attempt, so the saved story is looked at once per world, even when
        // nothing is taken up.
        _resumeStory = false;
        // True means that the map was cleared for the starter choice, so the steps below have no
        // map to work on.
        if (resumeStory(*map)) return;
    }
    // An NPC id other than 0 asks for that NPC's talk after a battle. It is used up here even if
    // the NPC is not on this map or another talk is open, so it cannot open a talk on a later map.
    if (BATTLINGNPC != 0) {
        if (!_npcDialog && !NPCDialog::DIALOG_OPEN) {
            if (auto npc = map->npcById(BATTLINGNPC)) {
                std::weak_ptr<WorldExplorer> self = weak_from_this();
                _npcDialog = std::make_shared<NPCDialog>(
                    npc,
                    [self](int aCode, std::shared_ptr<BattleCreationData> aSetup) {
                        if (auto me = self.lock()) me->onDialogClose(aCode, aSetup);
                    },
                    false, true);
            }
        }
        BATTLINGNPC = 0;
    }
    later(0.5, [](WorldExplorer& me) {
        // By now the map may have been swapped for a battle or a window, so it is checked again,
        // and an open bag puts off the quest sprite.
        if (!me._map || DisplayableInventory::OPEN) return;
        if (PlayerData::ref) PlayerData::ref->createActiveQuestSprite();
        // Raised after the sprite is made, so the talk stays in front of it.
        if (me._npcDialog) me._npcDialog->bringToFront();
    });
    if (_tutorialPending) {
        // The avatar is placed first, so the tile kept for the return from the battle is this one.
        arriveAt(TUTORIAL_TILE);
        map->doTutorialBattle();
        _tutorialPending = false;
    }
}

// Maps the saved story to the step left open. Returns true only when the map has been given up for
// another screen; the other steps just set a flag or an NPC id and return false, and
// onLoadComplete then does the rest. It stays out of the way when a talk or battle is already
// pending.
bool WorldExplorer::resumeStory(MapWithUnits& aMap) {
    auto& player = PlayerData::ref;
    if (!player || BATTLINGNPC != 0 || _tutorialPending || _npcDialog || NPCDialog::DIALOG_OPEN) return false;
    const StoryResume::Step step = StoryResume::step(StoryResume::factsOf(*player, _mapName));
    if (step == StoryResume::Step::None) return false;
    eng::trace(std::string("WorldExplorer: the story takes up ") + StoryResume::name(step));
    switch (step) {
        case StoryResume::Step::RickysWords:
        case StoryResume::Step::JaclynsTalk: {
            // The talk that follows that NPC's battle, with the avatar before them.
            const std::int32_t id = step == StoryResume::Step::RickysWords ? StoryResume::RICKY : StoryResume::JACLYN;
            auto npc = aMap.npcById(id);
            // Nothing has been set yet, so the map simply starts as usual.
            if (!npc) {
                eng::trace("WorldExplorer: no NPC " + std::to_string(id) + " to take the story up");
                return false;
            }
            arriveAt(npc->talkSpot());
            BATTLINGNPC = id;
            BATTLINGNPCNAME = npc->myName;
            return false;
        }
        case StoryResume::Step::JaclynsBattle:
            // The battle starts at the end of onLoadComplete, after the avatar is moved to its
            // tile.
            _tutorialPending = true;
            return false;
        case StoryResume::Step::StarterChoice:
            // As Jaclyn's hand-in closes: the map goes and the starter choice opens.
            if (!NPCDialog::hooks().openStarterChoice) return false;
            clearMap();
            // Looks the world up by REF when the choice is made, since this world may have ended
            // while the window was open.
            NPCDialog::hooks().openStarterChoice([] {
                if (WorldExplorer::REF) WorldExplorer::REF->reInitGame();
            });
            return true;
        case StoryResume::Step::None: break;
    }
    return false;
}

// Builds the HUD at first use and afterwards adds the same one again, so its callbacks are set
// once. Called after each load and each time a window replaces the map.
void WorldExplorer::reInitInterface() {
    if (!_hud) {
        _hud = std::make_shared<GeneralInterface>();
        hangHudCallbacks();
    } else {
        _hud->reAdd();
    }
    if (!_interfaceCamera) _interfaceCamera = MainMenu::_interfaceCamera;
    if (_interfaceCamera) {
        _interfaceCamera->mask = 2;
        _interfaceCamera->zoom = InitGame::RESCALE;
        if (eng::Engine* engine = eng::Engine::current())
            if (!_interfaceCamera->parent()) engine->root()->addChild(_interfaceCamera);
    }
}

void WorldExplorer::hangHudCallbacks() {
    if (!_hud) return;
    std::weak_ptr<WorldExplorer> self = weak_from_this();
    _hud->onOpenRanch = [self] {
        if (auto me = self.lock()) me->onOpenRanch();
    };
    _hud->onOpenStore = [self] {
        if (auto me = self.lock()) me->onOpenStore();
    };
    _hud->onOpenVaradidaver = [self](bool aCloseOnly) {
        if (auto me = self.lock()) me->onOpenVaradidaver(aCloseOnly);
    };
    // The HUD needs an answer at once; with the world gone it is no.
    _hud->onLineupChange = [self] {
        auto me = self.lock();
        return me ? me->onLineupChange() : false;
    };
    _hud->onMapOpen = [self] {
        if (auto me = self.lock()) me->onMapOpen();
    };
    _hud->onCleanAll = [self] {
        if (auto me = self.lock()) me->onCleanAll();
    };
}

// Turns the avatar's pixel position into a tile and stores it for the next load. Without a map or
// an avatar a default tile is stored, replacing whatever _doorway held.
void WorldExplorer::keepAvatarTile() {
    TilePoint tile;
    if (_map && _map->playerUnit()) {
        auto avatar = _map->playerUnit();
        tile = TilePoint{avatar->x() / MapBase::TILE_SIZE, avatar->y() / MapBase::TILE_SIZE};
    }
    _doorway = arrivalAt(tile);
}

// Takes the map off the screen and remembers where the avatar stood. A caller that wants another
// arrival point has to set _doorway after this call, as banish and onOpenRanch do, or it is
// overwritten.
void WorldExplorer::clearMap(bool aPrepareForBattle) {
    if (!_map) return;
    if (PlayerData::ref) PlayerData::ref->cleanActiveQuestSprite();
    keepAvatarTile();
    // _map is emptied before cleanUp, so a callback raised by the cleaning already sees that there
    // is no map.
    auto map = std::move(_map);
    _map = nullptr;
    map->cleanUp();
    releaseLater(std::move(map));
    if (aPrepareForBattle) prepareControllerForBattle();
}

// ---------------------------------------------------------------- the map's hand-offs

void WorldExplorer::onChangeMap(const std::shared_ptr<Doorway>& aDoorway) {
    if (!aDoorway) return;
    auto& player = PlayerData::ref;
    // While the story quest is active this doorway does not lead on: it opens the warning and then
    // the battle. The function returns even when the dialog cannot be shown, so the player stays
    // on the map.
    if (aDoorway->futureMap == STORY_DOORWAY_MAP && player && player->questIsActive(QUEST_STORY_BATTLE)) {
        player->cleanActiveQuestSprite();
        auto setup = std::make_shared<BattleCreationData>();
        // front() on an empty list is undefined, so one opponent is made sure of first.
        if (setup->entities.empty()) setup->entities.push_back(std::make_shared<BattleEntityCreation>());
        setup->entities.front()->name = "Village Elder";
        setup->entities.front()->addCreature(171, 100);
        if (!MapWithUnits::FREEZE_MOUSE && !_storyDialog) {
            std::weak_ptr<WorldExplorer> self = weak_from_this();
            _storyDialog = std::make_shared<ForcedDialog>(
                "THE FIRE", "This is your last chance to go away and stay away, I can make your life very difficult", setup,
                [self, setup](const ForcedDialog::CloseValue&) {
                    if (auto me = self.lock()) {
                        releaseLater(std::move(me->_storyDialog));
                        me->_storyDialog = nullptr;
                        me->onStartLegendaryBattle(setup);
                    }
                });
        }
        return;
    }
    // clearMap is not used because the avatar's old tile is not wanted: the doorway itself says
    // where to arrive on the next map.
    if (_map) {
        auto map = std::move(_map);
        _map = nullptr;
        map->cleanUp();
        releaseLater(std::move(map));
    }
    _doorway = aDoorway;
    if (_splash) _splash->cleanUp();
    _splash = std::make_shared<SplashScreen>();
    requestMap(aDoorway->futureMap, false);
}

void WorldExplorer::onDialogOpen(const std::shared_ptr<NPC>& aNPC, const std::shared_ptr<BattleCreationData>& aSetup) {
    // One talk at a time: a second request is ignored while a dialog is held.
    if (!aNPC || _npcDialog) return;
    std::string text = aNPC->defaultText;
    // The cast to unsigned char matters, since tolower is undefined for negative values, which
    // bytes outside ASCII can give. The result lets both "d" and "D" mark an NPC that opens no
    // talk.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "d") return;
    std::weak_ptr<WorldExplorer> self = weak_from_this();
    _npcDialog = std::make_shared<NPCDialog>(
        aNPC,
        [self](int aCode, std::shared_ptr<BattleCreationData> aBattle) {
            if (auto me = self.lock()) me->onDialogClose(aCode, aBattle);
        },
        aSetup != nullptr);
}

void WorldExplorer::closeNPCDialog() {
    if (!_npcDialog) return;
    auto dialog = std::move(_npcDialog);
    _npcDialog = nullptr;
    dialog->cleanUp();
    releaseLater(std::move(dialog));
}

// Acts on how the talk ended. A battle setup comes first whatever the code; 1 thaws the player and
// reloads the quests, 9 walks back to the same NPC for the next talk, and 11 banishes. The dialog
// that is still held at the end is closed here.
void WorldExplorer::onDialogClose(int aCode, const std::shared_ptr<BattleCreationData>& aSetup) {
    auto keep = shared_from_this();
    // Taken before any branch closes the dialog, because the later steps still need the NPC.
    std::shared_ptr<NPC> npc = _npcDialog ? _npcDialog->npc() : nullptr;
    if (aSetup) {
        onPlayerEnterBattleFromDialog(npc, aSetup);
    } else if (aCode == 1) {
        if (_map) _map->unFreezePlayer();
        later(0.5, [](WorldExplorer& me) {
            if (me._map) me._map->loadQuests();
        });
        if (PlayerData::ref) PlayerData::ref->createActiveQuestSprite();
    } else if (aCode == 9) {
        if (_map) _map->loadQuests();
        // The old dialog has to go before the walk, since onDialogOpen refuses a new talk while
        // one is held.
        closeNPCDialog();
        if (_map && npc)
            if (auto again = _map->npcById(npc->npcID)) _map->walkToNPC(again);
    }
    if (aCode == 11) {
        banish();
    } else {
        if (_map) _map->unFreezePlayer();
        // A battle about to start has just removed the quest sprite, so it is not made again.
        if (!_battleLoading && PlayerData::ref) PlayerData::ref->createActiveQuestSprite();
    }
    if (_npcDialog) {
        // Both coordinates must be above 0 for the avatar to be sent out, so (5, 0) counts as no
        // point. After code 9 the dialog is already gone and this block is skipped, which leaves
        // the new walk undisturbed.
        const TilePoint out = npc ? npc->dumpOut() : TilePoint{};
        if (out.x > 0 && out.y > 0 && _map) _map->forceWalkToPoint(out);
        closeNPCDialog();
    }
}

void WorldExplorer::onPlayerEnterBattleFromDialog(const std::shared_ptr<NPC>& aNPC, const std::shared_ptr<BattleCreationData>& aSetup) {
    // Blocks wild battles during the second before doBattleBegin runs.
    _battleLoading = true;
    // The id outlives the battle: onLoadComplete uses it to open this NPC's talk again once the
    // map is back.
    BATTLINGNPC = aNPC ? aNPC->npcID : 0;
    BATTLINGNPCNAME = aNPC ? aNPC->myName : std::string();
    if (PlayerData::ref) PlayerData::ref->cleanActiveQuestSprite();
    later(1, [aSetup](WorldExplorer& me) { me.doBattleBegin(aSetup); });
    keepAvatarTile();
    if (_map) _map->prepareForBattle();
    prepareControllerForBattle();
    MusicManager::mapChanged("Battle");
}

void WorldExplorer::onPlayerEnterBattle(const std::shared_ptr<SpawnAreaCreature>& aEntry) {
    // Stepping on through the grass can raise this again during the one-second lead-in, and a
    // second battle must not be queued.
    if (!aEntry || _battleLoading || _battle) return;
    // A wild battle needs a creature of the player's: before the starter is chosen the long grass
    // starts nothing.
    if (!PlayerData::ref || PlayerData::ref->creatureCount() == 0) {
        eng::trace("WorldExplorer: no wild battle before the player owns a creature");
        return;
    }
    MusicManager::mapChanged("Battle");
    std::shared_ptr<BattleCreationData> setup = aEntry->battleCreationData();
    PlayerData::ref->cleanActiveQuestSprite();
    // The tile is taken before the map is readied for battle, so the avatar returns to the spot
    // where the fight began.
    keepAvatarTile();
    if (_map && _map->playerUnit()) {
        auto avatar = _map->playerUnit();
        eng::trace("Wild battle: species " + std::to_string(aEntry->creatureID) + " at tile " +
                   std::to_string(avatar->x() / MapBase::TILE_SIZE) + "," + std::to_string(avatar->y() / MapBase::TILE_SIZE));
    }
    _battleLoading = true;
    later(1, [setup](WorldExplorer& me) { me.doBattleBegin(setup); });
    if (_map) _map->prepareForBattle();
    prepareControllerForBattle();
}

void WorldExplorer::onStartLegendaryBattle(const std::shared_ptr<BattleCreationData>& aSetup) {
    MusicManager::mapChanged("Battle");
    _battleLoading = true;
    // The same one-second lead-in as the other battles, giving the map time to show its change
    // before doBattleBegin removes it.
    later(1, [aSetup](WorldExplorer& me) { me.doBattleBegin(aSetup); });
    if (_map) _map->prepareForBattle();
    prepareControllerForBattle();
}

// Swaps the map for the battle. It runs a second after the request, so it checks again that no
// battle is running and that the player record still exists.
void WorldExplorer::doBattleBegin(const std::shared_ptr<BattleCreationData>& aSetup) {
    clearMap(true);
    if (_battle || !PlayerData::ref || !aSetup) return;
    _battle = std::make_shared<BattleEngine>(aSetup, PlayerData::ref,
                                             BattleEngine::Opponent{BATTLINGNPC, BATTLINGNPCNAME, MAP_NAME});
    _battle->filterIn();
    _battle->doBattleStart();
    std::weak_ptr<WorldExplorer> self = weak_from_this();
    _battle->addEventListener(BattleEvent::BATTLE_COMPLETE, this, TAG, [self](const eng::Event& e) {
        if (auto me = self.lock()) me->onBattleComplete(e);
    });
}

void WorldExplorer::onBattleComplete(const eng::Event& aEvent) {
    // The local copy keeps the battle alive through this call, which the battle itself makes while
    // sending its event.
    auto battle = _battle;
    if (!battle) return;
    // Removed before cleanUp, so the cleaning cannot report the same battle a second time.
    battle->removeEventListener(BattleEvent::BATTLE_COMPLETE, this, TAG);
    battle->cleanUp();
    if (battle->wasEndOfDemo) {
        // Replaces the tile kept at the start of the battle. With the NPC id set below, the
        // reloaded map puts the avatar here and opens that NPC's talk.
        _doorway = arrivalAt(STORY_RETURN_TILE);
        if (PlayerData::ref) PlayerData::ref->setRuvuroriDone(1);
        GameStateUtility::ruvuroriDone(1);
        BATTLINGNPC = 4;
        BATTLINGNPCNAME = "Village Elder";
    }
    _battle = nullptr;
    releaseLater(std::move(battle));
    _battleLoading = false;
    auto& player = PlayerData::ref;
    const bool won = aEvent.param("success").asBool();
    // After a defeat with no creature able to fight, the player goes to the ranch instead of the
    // map, and the pending talk is dropped. With one creature still able the count is 1 and the
    // map comes back. Before the first-creature quest is done a defeat also returns to the map.
    if (!won && player && player->getCreaturesCountForBattle(true) == 0 && player->questIsComplete(QUEST_FIRST_CREATURE)) {
        _doorway = nullptr;
        BATTLINGNPC = 0;
        BATTLINGNPCNAME = "";
        onOpenRanch();
        return;
    }
    reloadMap();
}

// ---------------------------------------------------------------- story steps

void WorldExplorer::reInitGame() {
    // Called when the starter has been chosen; the flag makes onLoadComplete start the tutorial
    // battle once the map is back.
    _tutorialPending = true;
    reloadMap();
}

void WorldExplorer::banish() {
    // Must come before the new arrival tile is set, because clearMap writes the old tile to
    // _doorway.
    clearMap();
    if (PlayerData::ref) PlayerData::ref->setLastMap(BANISHMENT_MAP);
    _mapName = BANISHMENT_MAP;
    _doorway = arrivalAt(BANISHMENT_TILE);
    requestMap(BANISHMENT_MAP, false);
    if (PlayerData::ref && QuestDB::REF) {
        std::vector<int> ids;
        // Closes 13 to 26 and two later ones, 16 ids in all; an id the quest database does not
        // know is skipped.
        for (int id = 13; id <= 26; ++id) ids.push_back(id);
        ids.push_back(1014);
        ids.push_back(1015);
        for (int id : ids)
            if (auto quest = QuestDB::REF->getQuestByID(id)) PlayerData::ref->setQuestComplete(quest, 0, true);
    }
    // onTalkToSailor runs when the new map is in play, after onLoadComplete.
    _sailorPending = true;
}

void WorldExplorer::onTalkToSailor() {
    if (!_map) return;
    // Quests are loaded first, so the talk at the end of the walk goes by the quests banish has
    // just completed.
    _map->loadQuests();
    if (auto sailor = _map->npcById(1)) _map->walkToNPC(sailor);
}

// ---------------------------------------------------------------- windows

void WorldExplorer::closeOtherWindows() {
    // Closes whichever window is open without bringing a map back; that is left to the caller.
    // Each pointer is emptied before its cleanUp, so a window that calls back while closing is
    // already seen as closed.
    if (_varadidaver) {
        auto w = std::move(_varadidaver);
        _varadidaver = nullptr;
        w->cleanUp();
        releaseLater(std::move(w));
    }
    if (_store) {
        auto w = std::move(_store);
        _store = nullptr;
        w->cleanUp();
        releaseLater(std::move(w));
    }
    if (_ranch) {
        auto w = std::move(_ranch);
        _ranch = nullptr;
        w->cleanUp();
        releaseLater(std::move(w));
    }
    if (_worldMap) {
        auto w = std::move(_worldMap);
        _worldMap = nullptr;
        w->cleanUp();
        releaseLater(std::move(w));
    }
}

void WorldExplorer::onOpenRanch() {
    // The same HUD button opens and closes the ranch, so a second call lands here and brings the
    // map back.
    if (_ranch) {
        auto w = std::move(_ranch);
        _ranch = nullptr;
        w->cleanUp();
        releaseLater(std::move(w));
        _doorway = nullptr;
        reloadMap();
        return;
    }
    closeOtherWindows();
    if (PlayerData::ref) PlayerData::ref->cleanActiveQuestSprite();
    clearMap();
    // Drops the tile clearMap has just stored: leaving the ranch puts the avatar at the map's
    // start, not where it stood.
    _doorway = nullptr;
    _ranch = std::make_shared<Ranchview>();
    reInitInterface();
    if (_hud) _hud->showCloseBtn(ICON_RANCH);
}

void WorldExplorer::onOpenStore() {
    // Closing the store keeps _doorway, so the avatar returns to the tile it left.
    if (_store) {
        auto w = std::move(_store);
        _store = nullptr;
        w->cleanUp();
        releaseLater(std::move(w));
        reloadMap();
        return;
    }
    closeOtherWindows();
    if (PlayerData::ref) PlayerData::ref->cleanActiveQuestSprite();
    clearMap();
    _store = WorldStore::create();
    reInitInterface();
    if (_hud) _hud->showCloseBtn(ICON_STORE);
}

// Toggles the window like the others, but with aCloseOnly it never opens one, and closing then
// leaves the map unloaded for the caller to deal with.
void WorldExplorer::onOpenVaradidaver(bool aCloseOnly) {
    if (_varadidaver) {
        auto w = std::move(_varadidaver);
        _varadidaver = nullptr;
        w->cleanUp();
        releaseLater(std::move(w));
        if (!aCloseOnly) reloadMap();
        return;
    }
    if (aCloseOnly) return;
    closeOtherWindows();
    if (PlayerData::ref) PlayerData::ref->cleanActiveQuestSprite();
    clearMap();
    _varadidaver = std::make_shared<Varadidaver>();
    reInitInterface();
}

void WorldExplorer::onMapOpen() {
    if (_worldMap) {
        auto w = std::move(_worldMap);
        _worldMap = nullptr;
        w->cleanUp();
        releaseLater(std::move(w));
        // Passing false lets the map change: if the record now names another map, reloadMap
        // fetches it; otherwise the same map returns.
        reloadMap(false);
        return;
    }
    closeOtherWindows();
    if (PlayerData::ref) PlayerData::ref->cleanActiveQuestSprite();
    clearMap();
    _worldMap = std::make_shared<WorldMap>();
    reInitInterface();
    if (_hud) _hud->showCloseBtn(ICON_WORLDMAP);
}

// Tells the HUD whether the line-up may be changed here. An open ranch handles the click itself,
// so the answer is false, as it is in the store and the varadidaver.
bool WorldExplorer::onLineupChange() {
    if (_ranch) {
        _ranch->onChangeLineupClick();
        return false;
    }
    if (_store || _varadidaver) return false;
    return true;
}

// ---------------------------------------------------------------- focus

void WorldExplorer::onDeactivate() {
    // The engine stops updating and the music stops while the app is in the background; onActivate
    // undoes both.
    _lostFocusAt = focusNow();
    if (eng::Engine* engine = eng::Engine::current()) engine->setAutoUpdate(false);
    MusicManager::stopMusic();
    track("WINDOW", "Unload", _mapName);
}

void WorldExplorer::onActivate() {
    // A failing prompt is only logged, because the engine below must be switched on again in any
    // case.
    try {
        if (RatingPrompt::isSupported()) RatingPrompt::appLaunched();
    } catch (const std::exception& e) {
        eng::trace(std::string("WorldExplorer: the rating prompt failed: ") + e.what());
    }
    if (eng::Engine* engine = eng::Engine::current()) engine->setAutoUpdate(true);
    // Switched on once more after half a second, so an update turned off in the meantime resumes.
    later(0.5, [](WorldExplorer&) {
        if (eng::Engine* engine = eng::Engine::current()) engine->setAutoUpdate(true);
    });
    // The tickers get the time away from the app's own catch-up (AppActivation), once.
    try {
        // Starts the music that onDeactivate stopped, going by the map name used last.
        MusicManager::mapChanged(MusicManager::lastMapUsed);
    } catch (const std::exception& e) {
        eng::trace(std::string("WorldExplorer: the music could not restart: ") + e.what());
    }
}

// ---------------------------------------------------------------- quitting

void WorldExplorer::onCleanAll() { teardown(true, true); }

// Takes the whole world down once; later calls return at once. aOpenTitle brings up the title menu
// afterwards, and aCleanRecord also cleans the player record.
void WorldExplorer::teardown(bool aOpenTitle, bool aCleanRecord) {
    if (_quit) return;
    // owner() is emptied further down, and that could otherwise destroy this object before the
    // function ends.
    auto keep = shared_from_this();
    if (CreatureSelectScreen::ref) CreatureSelectScreen::ref->cleanUp();
    // The map goes before the splash, because the splash's cleanUp would still give a camera to a
    // finished map that has not been cleaned up.
    clearMap();
    if (_splash) {
        auto splash = std::move(_splash);
        _splash = nullptr;
        splash->cleanUp();
        releaseLater(std::move(splash));
    }
    if (_hud) {
        auto hud = std::move(_hud);
        _hud = nullptr;
        hud->closeWindows();
        hud->cleanUp();
        // The HUD lives on until the next frame, so its callbacks are cut here.
        hud->onOpenRanch = nullptr;
        hud->onOpenStore = nullptr;
        hud->onOpenVaradidaver = nullptr;
        hud->onLineupChange = nullptr;
        hud->onMapOpen = nullptr;
        hud->onCleanAll = nullptr;
        releaseLater(std::move(hud));
    }
    AStarUnit::dropMap();
    closeOtherWindows();
    closeNPCDialog();
    if (_storyDialog) {
        auto dialog = std::move(_storyDialog);
        _storyDialog = nullptr;
        dialog->cleanUp();
        releaseLater(std::move(dialog));
    }
    if (_battle) {
        auto battle = std::move(_battle);
        _battle = nullptr;
        battle->removeEventListener(BattleEvent::BATTLE_COMPLETE, this, TAG);
        battle->cleanUp();
        releaseLater(std::move(battle));
    }
    // After the battle: its bag window still points into the player's record until it is cleaned.
    if (aCleanRecord && PlayerData::ref) PlayerData::ref->cleanUp();
    if (eng::Engine* engine = eng::Engine::current()) {
        engine->onDeactivate().remove(this, TAG);
        engine->onActivate().remove(this, TAG);
        // Cancels the calls still waiting in later, such as a battle about to begin.
        engine->tweens().killTweensOf(this);
    }
    // _doorway is static and clearMap has just filled it; left set, it would place the avatar of
    // the next world on this world's tile.
    _doorway = nullptr;
    BATTLINGNPC = 0;
    _quit = true;
    if (REF == this) REF = nullptr;
    // Another world may already be the owner, and it must not be released by this one's end.
    if (owner().get() == this) {
        releaseLater(std::move(owner()));
        owner() = nullptr;
    }
    // The title comes last, when this world has let go of its screens, and an older title is
    // cleaned up before it is replaced.
    if (aOpenTitle && eng::Engine::current()) {
        if (title()) title()->cleanUp();
        title() = std::make_shared<MainMenu>();
    }
}
