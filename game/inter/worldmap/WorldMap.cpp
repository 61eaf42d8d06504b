/*
 * Shows the map window, from its opening to its cleanup. The constructor hides the boosts, puts up
 * the background and hangs one icon per table row on it, then starts the pulsing face at the icon
 * that has the player. Icons call back into the window: deselectAll() closes open travel buttons,
 * and travelHere() swaps in a fresh set of icons once the player's last map has changed. cleanUp()
 * reverses the opening and runs once, by hand or from the destructor.
 */
#include "inter/worldmap/WorldMap.h"

#include "engine/app/Engine.h"
#include "inter/kit/KitNodes.h"
#include "player/PlayerData.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/media/TextureManager.h"

namespace {
constexpr double kPulseSeconds = 2;
}

WorldMapHooks& WorldMap::hooks() {
    static WorldMapHooks h;
    return h;
}

WorldMap::WorldMap() {
    if (PlayerData::ref) PlayerData::ref->hideBoosts();
    if (auto& show = hooks().showCloseBtn) show(HUD_ICON);
    auto root = KitNodes::root();
    _background = eng::Sprite::create(TextureManager::getPictureTexture("map_worldmap"));
    _background->cameraGroup = 2;
    _background->setPosition(0, 0);
    const double w = _background->textureWidth();
    // Only the width is stretched to the stage. The icons are children of the background, so their
    // horizontal spacing stretches with it; a width of 0 would divide by zero and is left alone.
    if (w > 0) _background->scaleX = InitGame::STAGE_WIDTH * InitGame::RESCALE_REVERSE / w;
    root->addChildAt(_background, 0);
    buildIcons();
    // An x of 0 means that no icon has the player, so no location in the table may lie at x 0.
    if (_playerX != 0) {
        _pulse = eng::Sprite::create(TextureManager::getPictureTexture("map_maleicon"));
        _pulse->cameraGroup = 2;
        _pulse->setPosition(_playerX, _playerY);
        _background->addChild(_pulse);
        startPulse();
    }
}

WorldMap::~WorldMap() {
    if (!_cleaned) cleanUp();
}

void WorldMap::buildIcons() {
    // Cleared first, so that a rebuild on a map without an icon does not keep the old point.
    _playerX = _playerY = 0;
    for (int row = 0; row < WorldMapIcon::ROWS; ++row) {
        auto icon = std::make_unique<WorldMapIcon>(row, _background, [this] { deselectAll(); }, [this] { travelHere(); });
        if (icon->hasPlayer) {
            _playerX = icon->x();
            _playerY = icon->y();
        }
        _icons.push_back(std::move(icon));
    }
}

// Runs one pulse, from scale 1 and opaque to scale 2 and invisible, then calls itself again from
// the tween's end. The old tween is killed first, so a restart halfway never leaves two running on
// the face.
void WorldMap::startPulse() {
    if (!_pulse) return;
    auto& tweens = KitNodes::tweens();
    tweens.killTweensOf(_pulse.get());
    _pulse->setScale(1);
    _pulse->alpha = 1;
    tweens.to(_pulse.get(), kPulseSeconds,
              {eng::prop("scaleX", _pulse->scaleX, 2), eng::prop("scaleY", _pulse->scaleY, 2),
               eng::prop("alpha", _pulse->alpha, 0)})
        ->onComplete([this] { startPulse(); });
}

void WorldMap::deselectAll() {
    for (auto& i : _icons)
        if (i) i->deselect();
}

void WorldMap::travelHere() {
    // The flight was paid from a button of one of these icons, whose tap is still running: the old
    // icons leave the screen now and are released on the next frame.
    auto old = std::make_shared<std::vector<std::unique_ptr<WorldMapIcon>>>(std::move(_icons));
    // A moved-from vector has no promised content, so it is emptied before buildIcons() appends to
    // it.
    _icons.clear();
    for (auto& i : *old)
        if (i && i->node()) i->node()->removeFromParent();
    if (auto* e = eng::Engine::current()) {
        e->tweens().delayedCallFrames(1, [old] {
            for (auto& i : *old)
                if (i) i->cleanUp();
        });
    } else {
        // Without an engine there is no next frame to wait for.
        for (auto& i : *old)
            if (i) i->cleanUp();
    }
    buildIcons();
    if (!_pulse && _playerX != 0) {
        _pulse = eng::Sprite::create(TextureManager::getPictureTexture("map_maleicon"));
        _pulse->cameraGroup = 2;
    }
    if (_pulse) {
        _pulse->setPosition(_playerX, _playerY);
        // Added again even when it is already a child, to bring the face in front of the icons
        // just built.
        _background->addChild(_pulse);
        startPulse();
    }
}

void WorldMap::cleanUp() {
    if (_cleaned) return;
    _cleaned = true;
    auto& h = hooks();
    if (h.hideCloseFrom) h.hideCloseFrom(HUD_ICON);
    if (h.hideCloseBtn) h.hideCloseBtn();
    if (PlayerData::ref) PlayerData::ref->unhideBoosts();
    if (_pulse) {
        // The tween holds a bare pointer to the face and its end calls startPulse() on this
        // window, so it must stop before either goes.
        if (auto* e = eng::Engine::current()) e->tweens().killTweensOf(_pulse.get());
        _pulse = CleaningUtils::removeNodeAndDispose(_pulse, false);
    }
    // The icons hang on the background and are cleaned before it.
    for (auto& i : _icons)
        if (i) i->cleanUp();
    _icons.clear();
    if (_background) _background = CleaningUtils::removeNodeAndDispose(_background, true);
}
