#include "utils/StartupWiring.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "inter/KitServices.h"
#include "inter/MainMenu.h"
#include "utils/Assets.h"
#include "utils/InitGame.h"
#include "utils/ZorodevezuvedeMobile.h"

namespace {
std::shared_ptr<MainMenu>& title() {
    static std::shared_ptr<MainMenu> t;
    return t;
}
}  // namespace

std::shared_ptr<MainMenu> StartupWiring::titleScreen() { return title(); }

void StartupWiring::install(eng::Engine&) {
    auto& init = InitGame::hooks();
    // The species and move libraries are not built here yet: nothing to wait for.
    init.creatureLibraryPercentLoaded = [] { return 100.0; };
    init.movesLibraryPercentLoaded = [] { return 100.0; };
    init.initAssets = [] { Assets::init(); };
    init.openMainMenu = [] { title() = std::make_shared<MainMenu>(); };
}

void StartupWiring::reset() {
    if (title()) title()->cleanUp();
    title().reset();
    InitGame::resetForTests();
    ZorodevezuvedeMobile::hooks() = ZorodevezuvedeMobile::Hooks{};
    KitServices::resetForTests();
    MainMenu::resetForTests();
}
