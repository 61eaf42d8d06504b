/*
 * Builds a new map piece by piece behind a full-screen picture, so the game keeps drawing while
 * the text is turned into a map. loadMap splits the text and starts a fade, the end of the fade
 * calls startBuild, and later frames run onPostUpdate, where _step picks the field to feed. When
 * the fields are used up the map goes to the caller's callback, and the caller then has to call
 * cleanUp, which gives the map its camera and takes the pictures away. Without an engine the same
 * steps run in one go inside loadMap.
 */
#include "controllers/SplashScreen.h"

#include "controllers/WorldExplorerBase.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/NodeTweens.h"
#include "inter/GeneralInterface.h"
#include "inter/MainMenu.h"
#include "maps/MapWithUnits.h"
#include "maps/units/Player.h"
#include "utils/media/Assets.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/Constants.h"
#include "utils/save/GameStateUtility.h"
#include "utils/base/InitGame.h"
#include "utils/media/TextureManager.h"

SplashScreen* SplashScreen::REF = nullptr;
std::function<std::shared_ptr<MapWithUnits>()> SplashScreen::makeMap;

namespace {
const char* const TAG = "splash";

// Returns the texture already registered under aId if there is one, else makes it from the
// picture; null without an engine or when the picture is not found.
eng::TexturePtr picture(const std::string& aId, const std::string& aPicture) {
    if (!eng::Engine::current()) return nullptr;
    if (auto t = TextureManager::registry().get(aId)) return t;
    AssetClass source = Assets::getPicture(aPicture);
    if (!source) {
        eng::trace("SplashScreen: no picture " + aPicture);
        return nullptr;
    }
    return TextureManager::getTextureFromBitmapData(aId, source);
}
}  // namespace

SplashScreen::SplashScreen() {
    REF = this;
    // The HUD is cleaned off the screen for the load; WorldExplorer::reInitInterface adds it again
    // afterwards.
    if (GeneralInterface::REF) GeneralInterface::REF->cleanUp();
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return;
    _background = eng::Sprite::create(picture("battlebg", "battleBG2"));
    _background->cameraGroup = Constants::CAMERA_INTERFACE;
    if (_background->textureWidth() > 0)
        _background->scaleX = InitGame::RESCALE_REVERSE * InitGame::STAGE_WIDTH / _background->textureWidth();
    engine->root()->addChild(_background);
    _logo = eng::Sprite::create(picture("interface_logo", "interface_logomain"));
    _logo->cameraGroup = Constants::CAMERA_INTERFACE;
    _logo->y = LOGO_Y;
    engine->root()->addChild(_logo);

    // A world camera that still hangs in the scene is kept; otherwise the title menu's camera is
    // taken over and stored for the world to use.
    eng::CameraPtr camera = WorldExplorerBase::_interfaceCamera;
    if (!camera || !camera->parent()) {
        camera = MainMenu::_interfaceCamera;
        WorldExplorerBase::_interfaceCamera = camera;
    }
    if (camera) {
        camera->mask = 2;
        camera->zoom = InitGame::RESCALE;
        if (!camera->parent()) engine->root()->addChild(camera);
    }
    _createdMs = engine->clock().frameTimeMs();
}

SplashScreen::~SplashScreen() { cleanUp(); }

void SplashScreen::loadMap(const std::string& aMapText, const std::string& aMapName, OnComplete aOnComplete) {
    if (_cleaned) return;
    eng::Engine* engine = eng::Engine::current();
    if (_building) {
        // A second text while the first is still being built (the server's answer for a map shown
        // with the fallback): the half-built map goes and the new text is built from the start.
        if (engine) engine->onPostUpdate().remove(this, TAG);
        if (_map) _map->cleanUp();
        _map = nullptr;
        _building = false;
        _step = 0;
    }
    _onComplete = std::move(aOnComplete);
    _fields = MapBase::splitMapText(aMapText);
    // onPostUpdate reads entries 0 to 4 unchecked, so a short text is filled up with empty fields
    // and surplus ones are dropped.
    _fields.resize(5);
    _mapName = aMapName;
    if (!engine || !_background) {
        startBuild();
        return;
    }
    const bool quick = engine->clock().frameTimeMs() - _createdMs < QUICK_LOAD_MS;
    if (quick) _background->alpha = 0;
    // A fade left from an earlier loadMap is dropped, so the newest one alone leads to startBuild.
    engine->tweens().killTweensOf(this);
    // The screen has to be owned by a shared_ptr: otherwise the lock below fails and the build
    // never starts.
    std::weak_ptr<SplashScreen> self = weak_from_this();
    engine->tweens()
        .to(this, quick ? SLOW_FADE : QUICK_FADE, {eng::nodeProp(_background, eng::NodeProp::Alpha, 1)})
        ->onComplete([self] {
            if (auto me = self.lock()) me->startBuild();
        });
}

void SplashScreen::startBuild() {
    if (_cleaned || _building) return;
    _building = true;
    _map = makeMap ? makeMap() : std::make_shared<MapWithUnits>();
    _map->mapName = _mapName;
    GameStateUtility::lastMap(_mapName);
    _step = 0;
    if (eng::Engine* engine = eng::Engine::current()) {
        bringToFront();
        // The plain this is enough here because cleanUp, which the destructor also calls, removes
        // the handler.
        engine->onPostUpdate().add(this, TAG, [this](double) { onPostUpdate(); });
    } else {
        while (_map && _step <= 5) onPostUpdate();
    }
}

void SplashScreen::bringToFront() {
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return;
    // Adding a node again moves it in front of the map, and the logo goes last so that it stays
    // above the background.
    if (_background) engine->root()->addChild(_background);
    if (_logo) engine->root()->addChild(_logo);
}

void SplashScreen::onPostUpdate() {
    // The callback below may drop the last owner of the screen, which would destroy it in the
    // middle of this call.
    auto keep = weak_from_this().lock();
    if (!_map) return;
    switch (_step) {
        case 0: _map->decorations(_fields[0]); break;
        case 1: _map->npcs(_fields[1]); break;
        case 2: _map->doorways(_fields[2]); break;
        case 3: _map->spawnAreas(_fields[3]); break;
        case 4: _map->mapBase(_fields[4]); break;
        default: {
            if (eng::Engine* engine = eng::Engine::current()) engine->onPostUpdate().remove(this, TAG);
            _step = 6;
            // Callback and map are copied because the callback may run cleanUp, which empties both
            // members.
            OnComplete done = _onComplete;
            auto map = _map;
            if (done) done(map);
            return;
        }
    }
    if (_step >= 1) bringToFront();
    ++_step;
}

void SplashScreen::cleanUp() {
    if (_cleaned) return;
    _cleaned = true;
    eng::Engine* engine = eng::Engine::current();
    if (engine) {
        engine->onPostUpdate().remove(this, TAG);
        engine->tweens().killTweensOf(this);
    }
    // A map is finished here when it got its five fields; one dropped halfway, or already cleaned
    // up by its owner, is just let go.
    if (_map && !_map->cleanedUp() && _step >= 5) {
        _map->initCamera();
        if (auto avatar = _map->playerUnit()) _map->centerOnUnit(avatar.get(), true);
        _map->initDecorations();
    }
    _onComplete = nullptr;
    _map = nullptr;
    _logo = CleaningUtils::removeNodeAndDispose(_logo, true);
    _background = CleaningUtils::removeNodeAndDispose(_background, false);
    if (REF == this) REF = nullptr;
}
