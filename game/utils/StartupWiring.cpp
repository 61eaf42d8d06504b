/*
 * Connects InitGame's start-up hooks to the real libraries, assets and title screen, and owns
 * those objects in function-local statics. Each data library reports completion to InitGame
 * through the notice handed to its hook, and the title screen is created only when InitGame opens
 * it. The hooks must therefore be installed before InitGame's start-up sequence runs; the engine's
 * quit notice triggers shutdown.
 */
#include "utils/StartupWiring.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/text/Fonts.h"
#include "inter/KitServices.h"
#include "inter/MainMenu.h"
#include "library/CreatureLibrary.h"
#include "library/MovesAnimLibrary.h"
#include "library/MovesLibrary.h"
#include "utils/MusicManager.h"
#include "utils/Assets.h"
#include "utils/InitGame.h"
#include "utils/ZorodevezuvedeMobile.h"

namespace {
std::shared_ptr<MainMenu>& title() {
    static std::shared_ptr<MainMenu> t;
    return t;
}

// The data libraries live for the whole run.
struct Libraries {
    std::unique_ptr<CreatureLibrary> creatures;
    std::unique_ptr<MovesLibrary> moves;
    std::unique_ptr<MovesAnimLibrary> anims;
};
// The address of this static is also the listener key below, so it must stay the same for the
// whole run.
Libraries& libraries() {
    static Libraries l;
    return l;
}
}  // namespace

std::shared_ptr<MainMenu> StartupWiring::titleScreen() { return title(); }

void StartupWiring::install(eng::Engine& aEngine) {
    auto& init = InitGame::hooks();
    init.buildCreatureLibrary = [](InitGame::Notice aOnComplete) {
        auto& l = libraries();
        // A library that already exists is kept and only gets the new listener.
        if (!CreatureLibrary::ref) l.creatures = std::make_unique<CreatureLibrary>(false, true);
        if (CreatureLibrary::ref)
            CreatureLibrary::ref->addEventListener("complete", &libraries(), "InitGame.onCompleted",
                                                   [aOnComplete](const eng::Event&) { aOnComplete(); });
    };
    init.buildMovesLibrary = [](InitGame::Notice aOnComplete) {
        auto& l = libraries();
        if (!MovesLibrary::ref) l.moves = std::make_unique<MovesLibrary>(false);
        if (MovesLibrary::ref)
            MovesLibrary::ref->addEventListener("complete", &libraries(), "InitGame.onCompleted",
                                                [aOnComplete](const eng::Event&) { aOnComplete(); });
    };
    // No completion notice is taken here, because InitGame's title-screen gate waits for the other
    // two libraries only.
    init.buildMovesAnimLibrary = [] {
        if (!MovesAnimLibrary::ref) libraries().anims = std::make_unique<MovesAnimLibrary>();
    };
    init.creatureLibraryPercentLoaded = [] { return CreatureLibrary::ref ? CreatureLibrary::ref->percentLoaded : 0.0; };
    init.movesLibraryPercentLoaded = [] { return MovesLibrary::ref ? MovesLibrary::ref->percentLoaded : 0.0; };
    init.initAssets = [] { Assets::init(); };
    init.openMainMenu = [] { title() = std::make_shared<MainMenu>(); };

    // The screens go before the engine does.
    aEngine.onQuit().add(&libraries(), "StartupWiring.quit", [] { shutdown(); });
}

void StartupWiring::shutdown() {
    // cleanUp runs while the menu is still held; a second shutdown finds none and skips it.
    if (title()) title()->cleanUp();
    title().reset();
    MainMenu::resetForTests();
    MusicManager::reset();
    eng::Fonts::closeAll();
}

void StartupWiring::reset() {
    // This comes first so that the menu is cleaned up while the libraries still exist.
    shutdown();
    libraries() = Libraries{};
    InitGame::resetForTests();
    ZorodevezuvedeMobile::hooks() = ZorodevezuvedeMobile::Hooks{};
    KitServices::resetForTests();
    MainMenu::resetForTests();
}
