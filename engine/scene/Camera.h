#pragma once
// A camera: hangs in the scene tree (under the engine's root) and, while it does, draws the scene
// once per frame, in tree order of the cameras. It shows the root's point (x, y) at the centre of
// the device screen, zoomed by `zoom`, and sees the nodes whose camera group shares a bit with
// its mask, and every node of group 0. There is no default camera: without one nothing is drawn.
// Its own transform fields other than x and y, and its children, are ignored.
#include <cstdint>

#include "engine/scene/Node.h"

namespace eng {

class Camera : public Node {
public:
    Camera() = default;
    static std::shared_ptr<Camera> create(std::uint32_t mask = 0xFFFFFFFFu, double zoom = 1) {
        auto c = std::make_shared<Camera>();
        c->mask = mask;
        c->zoom = zoom;
        return c;
    }

    std::uint32_t mask = 0xFFFFFFFFu;
    double zoom = 1;

    bool isCamera() const override { return true; }
    void hashLook(LookHash& h) const override {
        h.add(static_cast<std::uint64_t>(mask));
        h.add(zoom);
    }
    // Whether this camera sees a node of that group (the node alone, not its parents).
    bool sees(std::uint32_t group) const { return group == 0 || (group & mask) != 0; }
    // From root coordinates to device pixels, for a device of the given size.
    Affine viewTransform(int deviceWidth, int deviceHeight) const;
};

using CameraPtr = std::shared_ptr<Camera>;

}  // namespace eng
