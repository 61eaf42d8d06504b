#pragma once
// The exploring controller: the game's main loop while the player is in the world. One exists at a
// time (REF), from entering the world until the player quits to the title menu.
//
// It loads the current map through a map-loading screen, and builds it anew after every doorway,
// battle and full-screen window, carrying the avatar's tile across in the arrival doorway
// (_doorway; none means the map's start tile). It opens NPC dialogs and acts on their result
// codes, hands encounters and NPC challenges to the battle engine and brings the player back
// afterwards, keeps at most one full-screen window (ranch, store, encyclopedia, world map) open
// through the HUD bar's callbacks, runs the story steps tied to maps, tiles and quests, and stops
// the engine while the app is in the background.
//
// Every callback it hangs holds it weakly, and every delayed call it starts is stopped by its
// quit, so a late call finds nothing to do.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controllers/WorldExplorerWithBattles.h"
#include "engine/core/Value.h"
#include "maps/TilePoint.h"

class BattleCreationData;
class BattleEngine;
class Doorway;
class ForcedDialog;
class GeneralInterface;
class MainMenu;
class MapWithUnits;
class NPC;
class NPCDialog;
class Ranchview;
class SpawnAreaCreature;
class SplashScreen;
class Varadidaver;
class WorldMap;
class WorldStore;
namespace eng {
class Event;
}

class WorldExplorer : public WorldExplorerWithBattles, public std::enable_shared_from_this<WorldExplorer> {
public:
    // The name of the current map.
    static std::string MAP_NAME;
    // The controller, or null.
    static WorldExplorer* REF;
    // Where the avatar arrives when the next map has loaded; none: the map's start tile.
    static std::shared_ptr<Doorway> _doorway;
    // The millisecond clock that measures time away from the app (the system clock unless a test
    // sets another).
    static std::function<std::int64_t()> focusClock;

    static constexpr TilePoint FIRST_START_TILE{72, 17};
    static constexpr TilePoint TUTORIAL_TILE{67, 16};
    static constexpr TilePoint STORY_RETURN_TILE{66, 18};
    static constexpr TilePoint BANISHMENT_TILE{17, 70};
    static constexpr const char* BANISHMENT_MAP = "Bowden";
    static constexpr const char* STORY_DOORWAY_MAP = "Greenway Docks";

    // Enters the world for the current player record (the controller made before is quit first).
    static std::shared_ptr<WorldExplorer> start();
    // The controller made last, held until it quits.
    static std::shared_ptr<WorldExplorer> current();
    // Takes the world down, the player record with it, without opening the title menu (the app's
    // quit, tests).
    static void shutdown();
    // The title menu the last quit opened.
    static std::shared_ptr<MainMenu> titleMenu();

    WorldExplorer() = default;
    ~WorldExplorer() override;

    void reloadMap(bool aStandard = true);
    void clearMap(bool aPrepareForBattle = false);
    // The starter choice's completion: reloads the map and starts the tutorial battle on it.
    void reInitGame();
    void reInitInterface();

    // ---- the map's hand-offs
    void onChangeMap(const std::shared_ptr<Doorway>& aDoorway);
    void onDialogOpen(const std::shared_ptr<NPC>& aNPC, const std::shared_ptr<BattleCreationData>& aSetup);
    void onPlayerEnterBattle(const std::shared_ptr<SpawnAreaCreature>& aEntry);
    // ---- the NPC dialog's close
    void onDialogClose(int aCode, const std::shared_ptr<BattleCreationData>& aSetup);
    // ---- the HUD bar's callbacks
    void onOpenRanch();
    void onOpenStore();
    void onOpenVaradidaver(bool aCloseOnly = false);
    bool onLineupChange();
    void onMapOpen();
    void onCleanAll();
    // ---- the app's focus
    void onDeactivate();
    void onActivate();

    // ---- state
    std::shared_ptr<MapWithUnits> map() const { return _map; }
    const std::string& mapName() const { return _mapName; }
    std::shared_ptr<SplashScreen> splash() const { return _splash; }
    std::shared_ptr<BattleEngine> battle() const { return _battle; }
    std::shared_ptr<NPCDialog> npcDialog() const { return _npcDialog; }
    std::shared_ptr<ForcedDialog> storyDialog() const { return _storyDialog; }
    std::shared_ptr<GeneralInterface> hud() const { return _hud; }
    std::shared_ptr<Ranchview> ranch() const { return _ranch; }
    std::shared_ptr<WorldStore> store() const { return _store; }
    std::shared_ptr<Varadidaver> varadidaver() const { return _varadidaver; }
    std::shared_ptr<WorldMap> worldMap() const { return _worldMap; }
    bool tutorialBattlePending() const { return _tutorialPending; }
    bool sailorTalkPending() const { return _sailorPending; }
    bool battleLoading() const { return _battleLoading; }

private:
    void begin();
    void onGotMap(const eng::Value& aAnswer);
    void onGotFastTravelMap(const eng::Value& aAnswer);
    void onLoadedMapComplete(const std::shared_ptr<MapWithUnits>& aMap);
    void onLoadComplete();
    // Takes up the opening step a quit left half done (StoryResume); true when the map went.
    bool resumeStory(MapWithUnits& aMap);
    void onTalkToSailor();
    void onPlayerEnterBattleFromDialog(const std::shared_ptr<NPC>& aNPC, const std::shared_ptr<BattleCreationData>& aSetup);
    void onStartLegendaryBattle(const std::shared_ptr<BattleCreationData>& aSetup);
    void doBattleBegin(const std::shared_ptr<BattleCreationData>& aSetup);
    void onBattleComplete(const eng::Event& aEvent);
    void banish();
    void closeNPCDialog();
    void closeOtherWindows();
    void hangMapCallbacks();
    void hangHudCallbacks();
    void arriveAt(const TilePoint& aTile);
    void keepAvatarTile();
    void later(double aSeconds, std::function<void(WorldExplorer&)> aFn);
    void requestMap(const std::string& aName, bool aTravel);
    // Takes the world down; the title menu opens only on a quit to it. A new world keeps the
    // record it was started for.
    void teardown(bool aOpenTitle, bool aCleanRecord);
    static bool readAnswer(const eng::Value& aAnswer, std::string& aName, std::string& aText);

    std::shared_ptr<MapWithUnits> _map;
    std::string _mapText, _mapName;
    std::shared_ptr<SplashScreen> _splash;
    std::shared_ptr<BattleEngine> _battle;
    std::shared_ptr<NPCDialog> _npcDialog;
    std::shared_ptr<ForcedDialog> _storyDialog;
    std::shared_ptr<GeneralInterface> _hud;
    std::shared_ptr<Ranchview> _ranch;
    std::shared_ptr<WorldStore> _store;
    std::shared_ptr<Varadidaver> _varadidaver;
    std::shared_ptr<WorldMap> _worldMap;
    bool _tutorialPending = false;
    bool _sailorPending = false;
    bool _battleLoading = false;
    // Until the first map after entering the world has loaded.
    bool _resumeStory = true;
    bool _quit = false;
    std::int64_t _lostFocusAt = 0;
};
