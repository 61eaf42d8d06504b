// Entry point: reads the command line and hands over to the game's entry class.
#include <memory>

#include "engine/app/AppMain.h"
#include "utils/startup/StartupWiring.h"
#include "utils/startup/ZorodevezuvedeMobile.h"

int main(int argc, char** argv) {
    std::unique_ptr<ZorodevezuvedeMobile> entry;
    return eng::appMain(argc, argv, [&entry](eng::Engine& aEngine) {
        StartupWiring::install(aEngine);
        entry = std::make_unique<ZorodevezuvedeMobile>(aEngine);
    });
}
