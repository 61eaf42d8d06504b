// Entry point: reads the command line and hands over to the game's entry class.
#include "engine/app/AppMain.h"

int main(int argc, char** argv) {
    return eng::appMain(argc, argv, [](eng::Engine& /*engine*/) {
        // The game's entry class ZorodevezuvedeMobile is created here once it exists; until then
        // the app shows an empty stage.
    });
}
