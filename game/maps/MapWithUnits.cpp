/*
 * Drives a live map: it walks the avatar, turns touches into routes, and answers tile changes with
 * doorways, encounters and NPC sight. Touches and NPCs set a route and flags; the per-frame step
 * then spends the elapsed time in fixed walking steps and opens a dialog when a forced walk to an
 * NPC ends. The owner takes part through callbacks that may tear the map down in mid-step, so they
 * are called through local copies. Input starts with initDecorations and ends with stopInput, and
 * the battle fade releases data bit by bit ahead of cleanUp.
 */
#include "maps/MapWithUnits.h"

#include <cmath>
#include <stdexcept>

#include "creatureinfo/CreatureData.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Camera.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/Touch.h"
#include "events/PlayerEvent.h"
#include "inter/kit/DialogBase.h"
#include "maps/assets/BattleCreationData.h"
#include "maps/assets/BattleCreatureInfo.h"
#include "maps/assets/Doorway.h"
#include "maps/assets/SpawnAreaCreature.h"
#include "maps/npcs/NPC.h"
#include "maps/units/Player.h"
#include "player/PlayerData.h"
#include "utils/base/Constants.h"
#include "utils/base/InitGame.h"
#include "utils/base/MapGate.h"

// The most recently built map. A map clears it only while it still points to that map, so an old
// one going away cannot wipe out a newer one.
MapWithUnits* MapWithUnits::REF = nullptr;
bool MapWithUnits::FREEZE_MOUSE = false;

std::function<double()> MapWithUnits::clockSource;

namespace {
const char* const LOOP_TAG = "map.units";
const char* const TOUCH_TAG = "map.touch";
const char* const OWNER_TAG = "map.units";

eng::Engine* liveEngine() {
    eng::Engine* e = eng::Engine::current();
    return e && e->initialised() ? e : nullptr;
}

double clockMs() {
    if (MapWithUnits::clockSource) return MapWithUnits::clockSource();
    eng::Engine* e = eng::Engine::current();
    return e ? e->clock().frameTimeMs() : 0;
}
}  // namespace

MapWithUnits::MapWithUnits() {
    REF = this;
    _playerData = PlayerData::ref;
    if (!_playerData) {
        // A map built outside a game walks with the test roster.
        _playerData = PlayerData::create();
        _playerData->setDebugData();
    }
    _playerData->addEventListener(PlayerEvent::QUEST_FAILED, this, OWNER_TAG, [this](const eng::Event&) { onQuestFailed(); });
    // Without an initialised engine there is no avatar, which is one reason why the methods below
    // test it before use.
    if (liveEngine()) {
        _usersAvatar = std::make_shared<Player>();
        _usersAvatar->addEventListener(PlayerEvent::TILE_CHANGE, this, OWNER_TAG,
                                       [this](const eng::Event& e) { onTileChange(e); });
        if (_usersAvatar->node()) middleLayer()->addChild(_usersAvatar->node());
    }
    onNPCClicked = [this](const std::shared_ptr<NPC>& aNPC) { onNPCTapped(aNPC); };
}

MapWithUnits::~MapWithUnits() {
    // This covers a map dropped without cleanUp: the handlers and listeners capture this, so they
    // must not outlive it.
    if (!_cleaned) {
        if (_playerData) _playerData->removeListenersOf(this);
        if (eng::Engine* e = eng::Engine::current()) {
            e->onPreUpdate().remove(this, LOOP_TAG);
            e->onStageTouch().remove(this, TOUCH_TAG);
        }
        if (_usersAvatar) {
            _usersAvatar->removeListenersOf(this);
            _usersAvatar->cleanUp();
        }
    }
    if (REF == this) REF = nullptr;
}

void MapWithUnits::initUnit() {
    if (!_usersAvatar) return;
    _usersAvatar->resetToNewMap();
    _usersAvatar->setCurrentTile(startTile().value_or(TilePoint{}));
    if (auto n = _usersAvatar->node()) n->setPosition(_usersAvatar->exactX(), _usersAvatar->exactY());
    centerOnUnit(_usersAvatar.get());
}

void MapWithUnits::initFromDoorway(const Doorway& aDoorway) {
    if (!_usersAvatar) return;
    _usersAvatar->setCurrentTile(aDoorway.nextMapPoint);
    if (auto n = _usersAvatar->node()) n->setPosition(_usersAvatar->exactX(), _usersAvatar->exactY());
    centerOnUnit(_usersAvatar.get());
    // The view has just jumped, so a forced step builds the nodes around the new place at once. It
    // has to follow the centring, because distances are measured from the view centre.
    onUpdateDecorations(true);
}

void MapWithUnits::initDecorations() {
    MapWithDecorations::initDecorations();
    eng::Engine* e = liveEngine();
    if (!e || _cleaned) return;
    e->onPreUpdate().add(this, LOOP_TAG, [this](double) { updateSprites(); });
    e->onStageTouch().add(this, TOUCH_TAG, [this](const eng::TouchEvent& t) { onStageTouch(t); });
    _loopRunning = true;
}

void MapWithUnits::updateSprites() {
    // The owner may drop the map from inside a step (a doorway); keep it to the end of the frame.
    auto keep = weak_from_this().lock();
    // Unforced decoration steps count frames only while this is true; a value left from an earlier
    // step would let them count on a still view.
    moved = false;
    const double now = clockMs();
    // The first call has no earlier time to subtract and only records one. It returns before
    // _firstFrame is cleared, so the flag still holds for the next call.
    if (!_lastTime) {
        _lastTime = now;
        return;
    }
    _accumulator += std::trunc(now - *_lastTime);
    _lastTime = now;
    if (_accumulator > MAX_FRAME_MS) _accumulator = MAX_FRAME_MS;

    // The route is renewed on every frame of a held touch, since the view moves under a finger
    // that rests.
    if (_fingerHeld && !_forcedMovement && !DialogBase::DIALOG_OPEN && MapGate::ALLOW_INPUT)
        routeFromMousePoint(_fingerX, _fingerY);

    bool counted = false;
    // Each pass takes one DELTA and the remainder waits for the next frame: 2.5 DELTA gives two
    // steps and leaves 0.5.
    while (_accumulator > DELTA) {
        bool step = false;
        if (!_freezeMovement && _usersAvatar) {
            // A step can raise a tile change whose owner cleans the map and clears _usersAvatar,
            // so the local copy keeps the avatar alive until followRoute returns. While
            // _firstFrame is set, a step counts even without a route, so that the view gets
            // centred.
            auto avatar = _usersAvatar;
            step = avatar->followRoute() || _firstFrame;
        }
        if (step) {
            counted = true;
            _accumulator -= DELTA;
        } else {
            // Time spent standing or frozen is thrown away; if kept, it would be walked off in a
            // burst when the next route starts.
            _accumulator = 0;
            break;
        }
    }
    if (counted && _usersAvatar) centerOnUnit(_usersAvatar.get());

    // A forced walk is over when its route is used up. The callbacks are copied because they may
    // lead to cleanUp, which clears the members while they run. The talk NPC is cleared before its
    // dialog opens; the battle NPC stays set, which holds onTileChange at its check for a pending
    // NPC.
    if (_forcedMovement && _usersAvatar && !_usersAvatar->hasRoute()) {
        if (onDialogOpen && _npcToBattle) {
            auto npc = _npcToBattle;
            auto open = onDialogOpen;
            open(npc, npc->battleData());
        }
        if (onDialogOpen && _npcToTalkTo) {
            auto npc = std::move(_npcToTalkTo);
            _npcToTalkTo = nullptr;
            auto open = onDialogOpen;
            open(npc, nullptr);
        }
        _forcedMovement = false;
    }
    _firstFrame = false;
}

void MapWithUnits::onStageTouch(const eng::TouchEvent& aTouch) {
    switch (aTouch.phase) {
        case eng::TouchPhase::Began:
            if (!MapGate::ALLOW_INPUT || DialogBase::DIALOG_OPEN) return;
            // A touch that the interface took (a HUD button, a panel, a window) is not a walk.
            if (aTouch.target && aTouch.camera && !aTouch.camera->sees(Constants::CAMERA_MAP)) return;
            _fingerX = aTouch.deviceX;
            _fingerY = aTouch.deviceY;
            // A touch on an NPC's tile that missed its picture still means that NPC; a touch on
            // the picture is the picture's own.
            if (auto tile = tileUnderPoint(aTouch.deviceX, aTouch.deviceY))
                if (auto npc = npcOnTile(tile->x, tile->y)) {
                    // A hit on the sprite is left to the sprite's own handlers, or the NPC would
                    // be reported from here as well. In both cases the press leaves _fingerHeld
                    // alone, so dragging away from an NPC starts no walk.
                    if (!(aTouch.target && aTouch.target == npc->sprite()) && !_forcedMovement && !FREEZE_MOUSE &&
                        LISTEN_TO_CLICKS)
                        onNPCTapped(npc);
                    return;
                }
            routeFromMousePoint(aTouch.deviceX, aTouch.deviceY);
            _fingerHeld = true;
            break;
        case eng::TouchPhase::Moved:
            _fingerX = aTouch.deviceX;
            _fingerY = aTouch.deviceY;
            break;
        case eng::TouchPhase::Ended:
            _fingerHeld = false;
            break;
    }
}

std::optional<TilePoint> MapWithUnits::tileUnderPoint(double aDeviceX, double aDeviceY) const {
    const int x = static_cast<int>(aDeviceX * InitGame::RESCALE_REVERSE);
    const int y = static_cast<int>(aDeviceY * InitGame::RESCALE_REVERSE);
    const int screenW = static_cast<int>(InitGame::STAGE_WIDTH * InitGame::RESCALE_REVERSE);
    const int screenH = static_cast<int>(STAGE_HEIGHT * InitGame::RESCALE_REVERSE);
    if (y < TOUCH_BAND) return std::nullopt;
    const eng::Point view = viewCoOrds();
    // The view point lies at the centre of the screen, so half the screen is taken off to get map
    // pixels: a touch at the centre gives view.x / TILE_SIZE. A quotient of 3.7 means column 3.
    const int column = static_cast<int>((x + view.x - screenW / 2.0) / TILE_SIZE);
    const int row = static_cast<int>((y + view.y - screenH / 2.0) / TILE_SIZE);
    return TilePoint{column, row};
}

void MapWithUnits::routeFromMousePoint(double aDeviceX, double aDeviceY) {
    if (_forcedMovement || !MapGate::ALLOW_INPUT || FREEZE_MOUSE || !_usersAvatar) return;
    std::optional<TilePoint> tile = tileUnderPoint(aDeviceX, aDeviceY);
    if (!tile) return;
    // No walk of the finger ends on a tile an NPC stands on: over one, a held finger keeps the
    // route it has (a press there means the NPC, see onStageTouch).
    if (npcOnTile(tile->x, tile->y)) return;
    _usersAvatar->FindRouteTo(tile->x, tile->y);
}

void MapWithUnits::onTileChange(const eng::Event& aEvent) {
    auto keep = weak_from_this().lock();
    const TilePoint tile{static_cast<int>(aEvent.param("tileX").asNumber()), static_cast<int>(aEvent.param("tileY").asNumber())};

    // 1. A doorway: the owner usually tears the map down inside this call.
    if (onMapChange) {
        if (std::shared_ptr<Doorway> door = doorwayAtTile(tile.x, tile.y)) {
            // The call goes through a copy because cleanUp sets onMapChange to null while it runs.
            // After such a clean-up the steps below find no spawn areas and no avatar, and do
            // nothing.
            auto change = onMapChange;
            change(door);
        }
    }
    // 2. Nothing more while an NPC is pending.
    if (_npcToBattle || _npcToTalkTo) return;
    // 3. The encounter roll; handling goes on after it.
    if (std::shared_ptr<SpawnAreaCreature> encounter = spawnDataForTile(tile)) {
        if (battleCallback) {
            auto battle = battleCallback;
            battle(encounter);
        }
    }
    // 4. NPC sight, read from the tile the avatar is leaving.
    if (_forcedMovement || !_usersAvatar) return;
    const TilePoint here = _usersAvatar->currentTile();
    std::shared_ptr<NPC> npc = getNPCInView(here.x, here.y);
    if (!npc || !_usersAvatar) return;
    std::shared_ptr<BattleCreationData> setup = npc->battleData();
    if (setup && !(_playerData && _playerData->hasDefeated(npc->npcID, mapName))) {
        _npcToBattle = npc;
        _usersAvatar->stopAnimation();
        // The popup may finish after the map is gone, so its callback holds only a weak reference.
        std::weak_ptr<MapWithUnits> self = weak_from_this();
        _freezeMovement = true;
        npc->showNPCBattlePopup(1, [self] {
            if (auto me = self.lock()) me->onUnfreezeMovement();
        });
    } else {
        _npcToTalkTo = npc;
    }
    if (!_usersAvatar) return;
    const TilePoint spot = npc->talkSpot();
    auto avatar = _usersAvatar;
    // The pending NPC is already set at this point, so a tile change raised by this walk stops at
    // the check in step 2.
    avatar->FindRouteTo(spot.x, spot.y);
    avatar->followRoute();
    _forcedMovement = true;
    MapGate::ALLOW_INPUT = false;
}

void MapWithUnits::onNPCTapped(const std::shared_ptr<NPC>& aNPC) {
    if (!_usersAvatar || !aNPC) return;
    std::shared_ptr<BattleCreationData> setup = aNPC->battleData();
    // A repeatable battle is offered again after a win, and a quest number of 0 sets no condition.
    // Without player data nobody counts as defeated, but a quest condition that is set fails.
    bool approach = setup && (setup->repeatable() || !(_playerData && _playerData->hasDefeated(aNPC->npcID, mapName)));
    if (approach && setup->questMustBeStarted > 0 && !(_playerData && _playerData->questIsActive(setup->questMustBeStarted)))
        approach = false;
    if (approach && setup->questMustBeFinished > 0 && !(_playerData && _playerData->questIsComplete(setup->questMustBeFinished)))
        approach = false;
    if (!approach) {
        std::weak_ptr<MapWithUnits> self = weak_from_this();
        // This walk does not set _forcedMovement, so a new touch can still send the avatar
        // elsewhere.
        _usersAvatar->FindRouteToNPC(aNPC, [self](const std::shared_ptr<NPC>& aArrived) {
            if (auto me = self.lock()) me->onTalkToNPC(aArrived);
        });
        return;
    }
    _npcToBattle = aNPC;
    const TilePoint spot = aNPC->talkSpot();
    auto avatar = _usersAvatar;
    avatar->FindRouteTo(spot.x, spot.y);
    _freezeMovement = true;
    std::weak_ptr<MapWithUnits> self = weak_from_this();
    aNPC->showNPCBattlePopup(1, [self] {
        if (auto me = self.lock()) me->onUnfreezeMovement();
    });
    if (!_usersAvatar) return;
    avatar->followRoute();
    avatar->stopAnimation();
    _forcedMovement = true;
}

void MapWithUnits::onTalkToNPC(const std::shared_ptr<NPC>& aNPC) {
    // Arriving to talk needs the callback, so its absence is an error here, while updateSprites
    // just skips the dialog.
    if (!onDialogOpen) throw std::runtime_error("no onDialogOpen callback");
    auto open = onDialogOpen;
    open(aNPC, nullptr);
}

void MapWithUnits::onUnfreezeMovement() {
    _freezeMovement = false;
    if (_usersAvatar) _usersAvatar->startAnimation();
}

void MapWithUnits::onQuestFailed() { loadQuests(); }

void MapWithUnits::forceWalkToPoint(const TilePoint& aTile) {
    if (!_usersAvatar) return;
    _usersAvatar->FindRouteTo(aTile.x, aTile.y);
    // No NPC is set here, so with none pending the end of the walk only lifts this flag.
    _forcedMovement = true;
}

void MapWithUnits::walkToNPC(const std::shared_ptr<NPC>& aNPC) {
    if (!_usersAvatar || !aNPC) return;
    std::weak_ptr<MapWithUnits> self = weak_from_this();
    _usersAvatar->FindRouteToNPC(aNPC, [self](const std::shared_ptr<NPC>& aArrived) {
        if (auto me = self.lock()) me->onTalkToNPC(aArrived);
    });
}

void MapWithUnits::doTutorialBattle() {
    std::shared_ptr<NPC> npc = npcById(TUTORIAL_NPC);
    if (!npc || !_usersAvatar || !_playerData) return;
    auto creatures = _playerData->creatures();
    if (creatures.empty()) {
        eng::trace("MapWithUnits: the tutorial battle needs a starter");
        return;
    }
    auto setup = std::make_shared<BattleCreationData>();
    setup->setForced(true);
    const auto& starter = creatures.front();
    const std::string starterName = starter->name();
    setup->preText = "Thanks so much <PlayerName>. Lets have a battle so I know " + starterName + " is in good hands.";
    // The opponent depends on the starter's breed: 1 meets 7, 10 meets 4, and every other breed
    // meets 10.
    const int species = starter->breed() == 1 ? 7 : starter->breed() == 10 ? 4 : 10;
    if (setup->entities.empty()) setup->entities.push_back(std::make_shared<BattleEntityCreation>());
    auto& party = setup->entities.front();
    party->name = "Jaclyn";
    party->addCreature(species, 3);
    setup->wild = 0;
    setup->tutorial = 5;
    // onNPCTapped reads this as a condition, so with this setup a later tap leads to a battle only
    // once quest 1000 is complete. The battle started here does not go through that test.
    setup->questMustBeFinished = 1000;
    setup->postText = "Great battle! I Can see that " + starterName +
                      " will be just fine with you. Now that you've battle with your Zenthi Monster you should learn how "
                      "to take care of it. Click the Ranch Icon to go to your Ranch";
    _tutorialSetup = setup;
    // The NPC must have the setup before the walk ends, because updateSprites then passes
    // npc->battleData() to the dialog.
    npc->setBattleData(setup);
    _usersAvatar->stopAnimation();
    std::weak_ptr<MapWithUnits> self = weak_from_this();
    npc->showNPCBattlePopup(1, [self] {
        if (auto me = self.lock()) me->onUnfreezeMovement();
    });
    const TilePoint spot = npc->talkSpot();
    _usersAvatar->FindRouteTo(spot.x, spot.y);
    _freezeMovement = true;
    _forcedMovement = true;
    _npcToBattle = npc;
}

void MapWithUnits::stopInput() {
    if (eng::Engine* e = eng::Engine::current()) {
        // Only the two handlers of this class go; the decoration streaming is filed under its own
        // tag and stays.
        e->onPreUpdate().remove(this, LOOP_TAG);
        e->onStageTouch().remove(this, TOUCH_TAG);
    }
    _loopRunning = false;
    _fingerHeld = false;
}

void MapWithUnits::prepareForBattle() {
    stopInput();
    if (_usersAvatar) _usersAvatar->stopAnimation();
    eng::Engine* e = eng::Engine::current();
    eng::NodePtr box = container();
    // The flag lets the fade start only once, though input is stopped on every call.
    if (!box || !e || _fading) return;
    _fading = true;
    std::weak_ptr<MapWithUnits> self = weak_from_this();
    e->tweens()
        .to(this, 1.0,
            {eng::nodeProp(box, eng::NodeProp::Red, 0), eng::nodeProp(box, eng::NodeProp::Green, 0),
             eng::nodeProp(box, eng::NodeProp::Blue, 0)})
        ->onUpdate([self] {
            // Each update of the fade releases a little more of the map; the weak reference covers
            // a map that is gone before the fade ends.
            if (auto me = self.lock()) me->cleanSomething();
        });
}

void MapWithUnits::cleanSomething() {
    if (_cleaned) return;
    if (hasViewCoOrds() && tileMap()) {
        auto& rng = eng::Random::global();
        const int widthTiles = widthInTiles();
        const std::size_t cells = static_cast<std::size_t>(widthTiles) * static_cast<std::size_t>(heightInTiles());
        // The stage is taken as STAGE_WIDTH / 80 columns, half of them left of the view centre.
        // With a width of 960 and the view at column 20, the first column is 20 - 6 = 14 and the
        // draws cover columns 14 to 26.
        const int firstColumn = static_cast<int>(viewCoOrds().x / TILE_SIZE - InitGame::STAGE_WIDTH / 160);
        for (int i = 0; i < 200; ++i) {
            const int row = static_cast<int>(rng.next() * 80);
            const int column = firstColumn + static_cast<int>(rng.next() * (InitGame::STAGE_WIDTH / 80 + 1));
            const long index = static_cast<long>(row) * widthTiles + column;
            // "niltile_" ids name no texture: the tile shows nothing.
            if (index >= 0 && static_cast<std::size_t>(index) < cells) tileMap()->setTile(static_cast<std::size_t>(index), nullptr);
        }
    }
    // One part goes per call: the doorways, then the spawn areas, then the inactive decorations.
    // This relies on the list being dropped and not just emptied; otherwise hasDoorways would stay
    // true and the later parts would never be reached.
    if (hasDoorways()) {
        cleanDoorways();
        return;
    }
    if (hasSpawnAreas()) {
        cleanSpawnAreas();
        return;
    }
    // The rest: the decorations off screen, and every per-frame handler with them.
    cleanOffscreenDecs();
}

void MapWithUnits::cleanUp() {
    if (_cleaned) return;
    // Set first, so that a second call or a late fade update returns at once.
    _cleaned = true;
    auto keep = weak_from_this().lock();
    if (_usersAvatar && _usersAvatar->node()) _usersAvatar->node()->removeFromParent();
    if (_playerData) _playerData->removeListenersOf(this);
    if (_usersAvatar) {
        _usersAvatar->removeListenersOf(this);
        _usersAvatar->cleanUp();
    }
    stopInput();
    _usersAvatar = nullptr;
    _npcToBattle = nullptr;
    _npcToTalkTo = nullptr;
    if (eng::Engine* e = eng::Engine::current()) {
        e->tweens().killTweensOf(this);
        if (e->initialised()) e->onPreUpdate().removeAll();
    }
    onNPCClicked = nullptr;
    battleCallback = nullptr;
    onMapChange = nullptr;
    onDialogOpen = nullptr;
    if (REF == this) REF = nullptr;
    // This comes last and runs down the chain: decorations, NPCs, doorways, spawn areas, then
    // MapBase.
    MapWithDecorations::cleanUp();
}
