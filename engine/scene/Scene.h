#pragma once
// Drawing and hit-testing a scene tree through its cameras, and routing touches to nodes. The
// engine uses these on its root node; tests use them on a tree of their own.
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"

namespace eng {

struct SceneHit {
    NodePtr node;             // the topmost touchable node hit, or null
    Camera* camera = nullptr;  // the camera it was hit through
    Point stage;               // the point in root coordinates (through that camera)
};

class Scene {
public:
    // The cameras hanging in the tree (visible ones), in tree order (drawing order).
    static std::vector<CameraPtr> cameras(const NodePtr& root);
    // Clears nothing; draws the tree once per camera.
    static void render(RenderContext& rc, const NodePtr& root, int deviceWidth, int deviceHeight);
    // A hash of everything render would draw: the tree's shape and every drawn node's fields and
    // content (hidden and fully transparent branches count only as hidden). Equal hashes, equal
    // pictures.
    static std::uint64_t lookHash(const NodePtr& root);
    // The topmost touchable, visible node under a device point: cameras from the last drawn to the
    // first, nodes from front to back.
    static SceneHit hitTest(const NodePtr& root, int deviceWidth, int deviceHeight, double deviceX, double deviceY);
    // Calls update(ms) of every node on the tree that asked for updates (collected first, so the
    // tree may change meanwhile; a node taken off the tree before its turn is skipped).
    // Exceptions from a node's update go to onError (when given) and the others still run.
    static void update(const NodePtr& root, double ms,
                       const std::function<void(std::exception_ptr)>& onError = {});
};

// One touch at a time: began, moved, ended. The target is fixed by a hit test at each phase; the
// touch signals of the target and then of each parent fire once. onTap fires at the end on the
// nodes hit both at the beginning and at the end; onTouchOver/onTouchOut as the touch point enters
// and leaves nodes (all left at the end). A second touch beginning while one is down is ignored.
class TouchRouter {
public:
    void setRoot(NodePtr root) { _root = std::move(root); }
    void setDeviceSize(int w, int h) { _w = w, _h = h; }
    // Every touch of the stage, before it goes to the nodes (target null when nothing is hit).
    Signal<const TouchEvent&>& onStageTouch() { return _stage; }

    void handle(TouchPhase phase, double deviceX, double deviceY);
    bool touchDown() const { return _down; }

private:
    std::vector<NodePtr> chainOf(const NodePtr& target) const;
    void dispatch(TouchSignal& (Node::*signal)(), const std::vector<NodePtr>& chain, TouchEvent ev);

    NodePtr _root;
    int _w = 0, _h = 0;
    bool _down = false;
    std::vector<std::weak_ptr<Node>> _beganChain;
    std::vector<std::weak_ptr<Node>> _overChain;
    Signal<const TouchEvent&> _stage;
};

}  // namespace eng
