#pragma once
// Camera group numbers. Nodes are put in group 1 (map) or 2 (interface); group 0 is drawn by every
// camera.
struct Constants {
    static constexpr int CAMERA_MAP = 1;
    static constexpr int CAMERA_INTERFACE = 2;
    static constexpr int CAMERA_BATTLE_INTERFACE = 2;
    static constexpr int CAMERA_BATTLE = 2;
};
