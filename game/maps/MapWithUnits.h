#pragma once
// The shown map, the last class of the map chain and the only one the game makes. On top of the
// tiles, doorways, spawn areas, NPCs and decorations it holds the avatar and makes the map
// playable:
//
//   - the movement loop (on the engine's pre-update): the elapsed time of the clock, capped at
//     150 ms a frame, becomes fixed 20 ms steps of the avatar; a step that does not move drops
//     the rest (time is never banked while the avatar stands or is frozen); the camera follows
//     once a frame, after the steps;
//   - touch to tile: a press below the top 100 design pixels routes the avatar to the touched
//     tile, and a held finger routes again every frame, which is how a drag steers;
//   - each new tile the avatar enters: the doorway first (handed to onMapChange, which usually
//     tears the whole map down inside the call), then, unless an NPC is pending, the encounter
//     roll (battleCallback), then NPC sight (a forced walk to the NPC's talk spot, ending in the
//     NPC's challenge or talk through onDialogOpen);
//   - the tutorial battle after the starter choice and the fade into a battle.
//
// The map is held by a shared pointer. Its owner may clean it up and drop it from inside any of
// the three callbacks: the loop and the tile-change handler keep the object alive to the end of
// their own call and then find no avatar and no layers, and do nothing more.
#include <functional>
#include <memory>
#include <optional>

#include "maps/MapWithDecorations.h"

class BattleCreationData;
class Doorway;
class NPC;
class Player;
class PlayerData;
class SpawnAreaCreature;
namespace eng {
class Event;
struct TouchEvent;
}  // namespace eng

class MapWithUnits : public MapWithDecorations, public std::enable_shared_from_this<MapWithUnits> {
public:
    // The map now shown, or null.
    static MapWithUnits* REF;
    // While true, taps on the map are ignored. Dialogs and the bag screen set it while they are open.
    static bool FREEZE_MOUSE;

    static constexpr double DELTA = 20;           // ms of one movement step
    static constexpr double MAX_FRAME_MS = 150;   // the most elapsed time one frame counts
    static constexpr int TOUCH_BAND = 100;        // design pixels at the top that start no walk
    static constexpr int TUTORIAL_NPC = 4;

    // The millisecond clock the movement loop reads; the engine's clock unless a test sets another.
    static std::function<double()> clockSource;

    MapWithUnits();
    ~MapWithUnits() override;

    // The avatar, or none (no engine at construction, or cleaned up).
    std::shared_ptr<Player> playerUnit() const { return _usersAvatar; }

    // Puts the avatar on the map's start tile and centres the view on it.
    void initUnit();
    // Puts the avatar on the doorway's arrival tile, centres the view on it and runs one forced
    // decoration pass.
    void initFromDoorway(const Doorway& aDoorway);
    // Starts the decorations, then the movement loop and the stage touches.
    void initDecorations() override;

    void freezePlayer() { _freezeMovement = true; }
    void unFreezePlayer() { _freezeMovement = false; }
    // A forced walk to the tile.
    void forceWalkToPoint(const TilePoint& aTile);
    // A free walk to the NPC's talk spot; the talk opens on arrival.
    void walkToNPC(const std::shared_ptr<NPC>& aNPC);
    // The first trainer battle after the starter choice, against NPC 4.
    void doTutorialBattle();
    // The setup given to the tutorial's NPC (none before doTutorialBattle).
    std::shared_ptr<BattleCreationData> tutorialSetup() const { return _tutorialSetup; }

    // Stops the loop and the touches and fades the map to black over 1 s, releasing the doorways,
    // the spawn areas and the rest one kind per update of the fade.
    void prepareForBattle() override;
    void cleanUp() override;

    // The controller's hand-offs.
    std::function<void(const std::shared_ptr<SpawnAreaCreature>&)> battleCallback;
    std::function<void(const std::shared_ptr<Doorway>&)> onMapChange;
    std::function<void(const std::shared_ptr<NPC>&, const std::shared_ptr<BattleCreationData>&)> onDialogOpen;

    // ---- the loop and the touches (the engine's signals call them; tests may call them) ----
    void updateSprites();
    void onStageTouch(const eng::TouchEvent& aTouch);
    // Routes the avatar to the tile under a touch point in device pixels.
    void routeFromMousePoint(double aDeviceX, double aDeviceY);
    // The tile under a touch point in device pixels; none in the top band.
    std::optional<TilePoint> tileUnderPoint(double aDeviceX, double aDeviceY) const;
    void onNPCTapped(const std::shared_ptr<NPC>& aNPC);

    // ---- state, for the controller and the tests ----
    double accumulator() const { return _accumulator; }
    bool forcedMovement() const { return _forcedMovement; }
    bool movementFrozen() const { return _freezeMovement; }
    bool fingerHeld() const { return _fingerHeld; }
    bool loopRunning() const { return _loopRunning; }
    std::shared_ptr<NPC> npcToBattle() const { return _npcToBattle; }
    std::shared_ptr<NPC> npcToTalkTo() const { return _npcToTalkTo; }
    bool cleanedUp() const { return _cleaned; }

private:
    void onTileChange(const eng::Event& aEvent);
    void onTalkToNPC(const std::shared_ptr<NPC>& aNPC);
    void onUnfreezeMovement();
    void onQuestFailed();
    void approachNPC(const std::shared_ptr<NPC>& aNPC);
    void cleanSomething();
    void stopInput();

    std::shared_ptr<Player> _usersAvatar;
    std::shared_ptr<PlayerData> _playerData;
    std::shared_ptr<BattleCreationData> _tutorialSetup;
    bool _forcedMovement = false;
    bool _freezeMovement = false;
    std::shared_ptr<NPC> _npcToBattle;
    std::shared_ptr<NPC> _npcToTalkTo;
    double _accumulator = 0;
    std::optional<double> _lastTime;
    bool _firstFrame = true;
    bool _fingerHeld = false;
    double _fingerX = 0, _fingerY = 0;
    bool _loopRunning = false;
    bool _fading = false;
    bool _cleaned = false;
};
