#pragma once
// The root of the exploring controller's chain WorldExplorerBase > WorldExplorerWithBattles >
// WorldExplorer: the shared interface camera as the controller last put it on the scene, and the
// controller's part of getting ready for a battle (the live-quest panel and the HUD bar's display
// go, and the stored camera is dropped; the HUD rebuild takes the title menu's camera again).
#include "engine/scene/Camera.h"

class WorldExplorerBase {
public:
    // The shared interface camera as last put on the scene; none after a battle preparation.
    static eng::CameraPtr _interfaceCamera;

    WorldExplorerBase() = default;
    virtual ~WorldExplorerBase() = default;
    WorldExplorerBase(const WorldExplorerBase&) = delete;
    WorldExplorerBase& operator=(const WorldExplorerBase&) = delete;

protected:
    void prepareControllerForBattle();
};
