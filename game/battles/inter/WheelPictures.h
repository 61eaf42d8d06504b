#pragma once
// The pictures of the timing wheels: the wheel face, the needle and the precision icon. Each is
// the packed picture of its name when one is packed; otherwise it is drawn here once (a dark disc
// with a green-to-red gauge arc, a light needle pointing up, a cross-hair badge) and shared by id.
#include <string>

#include "engine/gfx/Texture.h"

class WheelPictures {
public:
    static constexpr const char* FACE = "interface_powerwheel";
    static constexpr const char* NEEDLE = "interface_powerguagebar";
    static constexpr const char* PRECISION = "talent_precision";

    // Null only when no engine is running.
    static eng::TexturePtr texture(const std::string& aName);
};
