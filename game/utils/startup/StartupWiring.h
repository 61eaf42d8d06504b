#pragma once
// Fills the start-up hooks (InitGame::hooks(), ZorodevezuvedeMobile::hooks()) and the interface
// kit's services (KitServices::hooks()) with the game's real calls, on the app's engine. The app
// calls install() before it makes the entry class.
#include <memory>

namespace eng {
class Engine;
}
class MainMenu;

class StartupWiring {
public:
    static void install(eng::Engine& aEngine);
    // The title screen start-up opened (null before).
    static std::shared_ptr<MainMenu> titleScreen();
    // Takes the screens down (the engine's quit notice; the engine must still be there).
    static void shutdown();
    // shutdown(), drops the data libraries and empties the hooks (tests, benchmarks).
    static void reset();
};
