/*
 * Runs the title screen and hands over to the load, settings and credits screens. The constructor
 * sets up what outlives a single menu, the analytics link and the interface camera, then calls
 * reInitMainMenu, which builds what is missing and runs again when the settings close or the load
 * window returns to the menu. Those two screens report back through callbacks that move their
 * pointer out of the menu and pass it to releaseLater, so a screen is not destroyed inside its own
 * handler. Once cleanUp has set _cleaned, the menu cannot be shown again.
 */
#include "inter/MainMenu.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "inter/CreditsPage.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/KitServices.h"
#include "inter/LoadGameWindow.h"
#include "inter/kit/LongButton.h"
#include "inter/kit/PlainButton.h"
#include "inter/SettingsScreen.h"
#include "maps/MapBase.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/base/LastMouseAction.h"
#include "utils/services/GoogleAnalytics.h"
#include "utils/media/MusicManager.h"
#include "utils/services/RatingPrompt.h"
#include "utils/media/TextureManager.h"
#include "utils/save/GameStateUtility.h"

// Static, so a later menu reuses the camera instead of adding another to the scene root.
eng::CameraPtr MainMenu::_interfaceCamera;

namespace {
int gAnalytics = 0;
constexpr const char* kFocusTag = "MainMenu.focus";
}  // namespace

int MainMenu::analyticsCreated() { return gAnalytics; }

void MainMenu::resetForTests() {
    if (_interfaceCamera && _interfaceCamera->parent()) _interfaceCamera->removeFromParent();
    _interfaceCamera = nullptr;
    gAnalytics = 0;
}

template <class T>
void MainMenu::releaseLater(std::shared_ptr<T> aScreen) {
    if (!aScreen) return;
    // The callback body is empty because the capture does the work: it holds the screen until the
    // call has run a frame later. Without an engine nothing is scheduled and this reference ends
    // on return.
    if (eng::Engine::current()) KitNodes::tweens().delayedCallFrames(1, [aScreen] {});
}

MainMenu::MainMenu() {
    // 1. The analytics link; only the first one counts.
    if (gAnalytics++ == 0)
        GoogleAnalytics::create();
    // 2. The shared interface camera.
    if (!_interfaceCamera) {
        _interfaceCamera = eng::Camera::create(2, InitGame::RESCALE);
        KitNodes::root()->addChild(_interfaceCamera);
        // Reads the static at each call, so it gives null after resetForTests rather than a stale
        // camera.
        CleaningUtils::interfaceCamera = [] { return MainMenu::_interfaceCamera; };
    }
    // 3. The store rating prompt exists only on iOS.
    // 4.
    reInitMainMenu();
}

MainMenu::~MainMenu() { cleanUp(); }

void MainMenu::reInitMainMenu() {
    if (_cleaned) return;
    // A failure in the music must not keep the title screen from being built, so both handlers
    // carry on.
    try {
        MusicManager::ALLOW_MUSIC = GameStateUtility::music();
        MusicManager::mapChanged("Menu");
    } catch (const std::exception& e) {
        eng::trace(std::string("MainMenu music: ") + e.what());
    } catch (...) {
    }
    auto root = KitNodes::root();
    if (!_background) _background = eng::Sprite::create();
    // _play stands for all four buttons: they are made together here and reset together in onPlay.
    if (!_play) {
        _play = std::make_unique<PlainButton>("PLAY");
        _settings = std::make_unique<PlainButton>("SETTINGS");
        _continue = std::make_unique<LongButton>("CONTINUE");
        // A new button has no handler yet, so the flag must fall with the old one or "CONTINUE"
        // would stay dead.
        _continueHooked = false;
        _credits = std::make_unique<PlainButton>("CREDITS");
        _credits->mouseClick([this](const eng::TouchEvent&) { onCredits(); });
    }
    _background->setTexture(TextureManager::getPictureTexture("mainTitleScreen1"));
    // Index 0 puts the picture behind the root's other children, the buttons included.
    if (!_background->parent()) root->addChildAt(_background, 0);
    // The engine has no default camera; the interface camera is the one that shows the screen.

    placeButtons();
    _play->mouseClick([this](const eng::TouchEvent&) { onPlay(); });
    _settings->mouseClick([this](const eng::TouchEvent&) { onSettings(); });

    // Slot numbers start at 0, so 0 is a real last game and -1 means none. Without one the button
    // is drawn half transparent and gets no handler here.
    if (GameStateUtility::lastGame() > -1) {
        _continue->alpha(1);
        if (!_continueHooked) {
            _continue->mouseClick([this](const eng::TouchEvent&) { onContinue(); });
            _continueHooked = true;
        }
    } else {
        _continue->alpha(0.5);
    }

    // The picture covers the visible screen with its proportions kept: a screen wider than the
    // picture crops its top and bottom a little rather than stretching it.
    const double pictureWidth = _background->textureWidth(), pictureHeight = _background->textureHeight();
    // A texture without a size would divide by zero below.
    if (pictureWidth > 0 && pictureHeight > 0) {
        const double visibleWidth = InitGame::STAGE_WIDTH * InitGame::RESCALE_REVERSE;
        const double visibleHeight = MapBase::STAGE_HEIGHT * InitGame::RESCALE_REVERSE;
        // The larger ratio wins, so no side is left bare. A 960 by 640 picture on a visible area
        // of 1200 by 640 gives 1.25 and 1; at 1.25 it is drawn 800 high and 160 of that falls
        // outside.
        _background->setScale(std::max({visibleWidth / pictureWidth, visibleHeight / pictureHeight, 0.0}));
    }
    _background->cameraGroup = 2;

    listenForFocus();
}

void MainMenu::placeButtons() {
    auto root = KitNodes::root();
    _play->parent(root);
    _play->x(PLAY_X);
    _play->y(PLAY_Y);
    _settings->parent(root);
    _settings->x(SETTINGS_X);
    _settings->y(SETTINGS_Y);
    _continue->parent(root);
    _continue->x(CONTINUE_X);
    _continue->y(CONTINUE_Y);
    if (!_credits->parent()) {
        _credits->parent(root);
        _credits->x(CREDITS_X);
        _credits->y(CREDITS_Y);
        _credits->backgroundAlpha(0);
    }
}

// The handlers capture nothing, so they do not reach into the menu; this and the tag serve as the
// key by which stopListeningForFocus finds them again.
void MainMenu::listenForFocus() {
    eng::Engine* e = eng::Engine::current();
    if (!e) return;
    e->onDeactivate().add(this, kFocusTag, [] { MusicManager::stopMusic(); });
    e->onActivate().add(this, kFocusTag, [] {
        // Kept apart from the music's try block, so a failing rating prompt does not stop the
        // music from coming back.
        try {
            if (RatingPrompt::isSupported()) RatingPrompt::appLaunched();
        } catch (...) {
        }
        try {
            MusicManager::mapChanged(MusicManager::lastMapUsed);
        } catch (...) {
        }
    });
}

void MainMenu::stopListeningForFocus() {
    if (eng::Engine* e = eng::Engine::current()) {
        e->onDeactivate().remove(this, kFocusTag);
        e->onActivate().remove(this, kFocusTag);
    }
}

void MainMenu::onPlay() {
    LastMouseAction::update();
    // A load window already open makes a second tap do nothing.
    if (_loadGameWindow) return;
    if (_play) _play->cleanUp();
    if (_settings) _settings->cleanUp();
    if (_continue) _continue->cleanUp();
    if (_credits) _credits->cleanUp();
    _play.reset();
    _settings.reset();
    _continue.reset();
    _credits.reset();
    _loadGameWindow = std::make_shared<LoadGameWindow>([this](int aValue) {
        // The member is emptied before anything else, so the cleanUp below does not meet the
        // window again and a later onPlay can open a new one. The window's cleanUp drops its
        // stored callback, but passCode runs a copy, so this lambda lives to its end.
        auto window = std::move(_loadGameWindow);
        _loadGameWindow = nullptr;
        if (window) window->cleanUp();
        releaseLater(window);
        if (aValue == 0)
            cleanUp();
        else
            reInitMainMenu();
    });
    _loadGameWindow->parent(KitNodes::root());
}

void MainMenu::onSettings() {
    LastMouseAction::update();
    if (SettingsScreen::OPEN) return;
    // Hidden while the settings are open; the close callback brings it back.
    if (_credits) _credits->alpha(0);
    _settingsScreen = std::make_shared<SettingsScreen>(nullptr, [this](const eng::TouchEvent&) {
        releaseLater(std::move(_settingsScreen));
        _settingsScreen = nullptr;
        if (_credits) {
            _credits->alpha(1);
            _credits->backgroundAlpha(0);
        }
        reInitMainMenu();
    });
}

void MainMenu::onCredits() {
    LastMouseAction::update();
    if (CreditsPage::OPEN) return;
    // A closed page stays held until the next one is opened, and is let go here.
    releaseLater(std::move(_creditsPage));
    _creditsPage = std::make_shared<CreditsPage>();
}

void MainMenu::onContinue() {
    LastMouseAction::update();
    int slot = GameStateUtility::lastGame();
    // The answer is only logged. Whether the menu goes is decided right after the call: with no
    // player by then it stays up, and the button can be tapped again.
    if (auto& load = KitServices::hooks().loadGameState)
        load(slot, [](const eng::Value&) { eng::trace("MainMenu: continue answer received"); });
    if (KitServices::playerExists()) cleanUp();
}

void MainMenu::cleanUp() {
    if (_cleaned) return;
    // Set before the teardown, so a second call, such as the destructor's, returns at once and
    // reInitMainMenu builds nothing more.
    _cleaned = true;
    if (_credits) _credits->cleanUp();
    stopListeningForFocus();
    _background = CleaningUtils::removeNodeAndDispose(_background, true);
    if (_play) _play->cleanUp();
    if (_settings) _settings->cleanUp();
    if (_continue) _continue->cleanUp();
    if (_loadGameWindow) {
        // Drops the window's callback, so it can no longer call back into this menu during the
        // extra frame it may live.
        _loadGameWindow->cleanUp();
        releaseLater(std::move(_loadGameWindow));
    }
    // The interface camera stays.
}
