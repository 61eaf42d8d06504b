#include "engine/scene/Camera.h"

namespace eng {

Affine Camera::viewTransform(int deviceWidth, int deviceHeight) const {
    // device = (p - position) * zoom + centre
    return Affine{zoom, 0, 0, zoom, deviceWidth / 2.0 - x * zoom, deviceHeight / 2.0 - y * zoom};
}

}  // namespace eng
