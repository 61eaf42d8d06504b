#include "utils/startup/WorldWiring.h"

#include "controllers/WorldExplorer.h"
#include "engine/app/Engine.h"
#include "inter/dialogs/NPCDialog.h"
#include "maps/MapWithUnits.h"
#include "maps/units/Player.h"
#include "player/PlayerData.h"
#include "player/PlayerDataWithQuests.h"
#include "utils/save/GameStateHooks.h"

namespace {
int wiringOwner;
}

void WorldWiring::install(eng::Engine& aEngine) {
    GameStateHooks::enterWorld = [] { WorldExplorer::start(); };
    auto& talk = NPCDialog::hooks();
    talk.clearWorld = [] {
        if (WorldExplorer::REF) WorldExplorer::REF->clearMap();
    };
    talk.restartWorld = [] {
        if (WorldExplorer::REF) WorldExplorer::REF->reInitGame();
    };
    // Whether a map is shown for the live-quest panel is the people wiring's (PeopleWiring).
    PlayerDataWithCreatures::clearAvatarRoute = [] {
        if (MapWithUnits::REF)
            if (auto avatar = MapWithUnits::REF->playerUnit()) avatar->clearRoute();
    };
    // The world goes before the engine does, and the player record with it: a record left to the
    // end of the process would be torn down after the statics it reaches (also when the app quits
    // on the gender or name screen, before the world was entered).
    aEngine.onQuit().add(&wiringOwner, "WorldWiring.quit", [] {
        WorldExplorer::shutdown();
        if (PlayerData::ref) PlayerData::ref->cleanUp();
    });
}

void WorldWiring::reset() {
    WorldExplorer::shutdown();
    GameStateHooks::enterWorld = nullptr;
    NPCDialog::hooks().clearWorld = nullptr;
    NPCDialog::hooks().restartWorld = nullptr;
    PlayerDataWithCreatures::clearAvatarRoute = nullptr;
}
