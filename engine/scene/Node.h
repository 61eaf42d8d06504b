#pragma once
// The scene graph. Nodes are held by std::shared_ptr; a parent holds its children, a child knows
// its parent by a plain pointer. A node draws its own content (the draw hook of its kind) and then
// its children in order, under its transform:
//   parent <- translate(x, y) * rotate(rotation) * scale(scaleX, scaleY) * translate(-pivotX, -pivotY)
// Alpha and the colour multipliers (red, green, blue) multiply down the tree.
//
// Camera groups: a camera draws and hit-tests a node when the node's group shares a bit with the
// camera's mask, or the group is 0 (every camera), and its parent is drawn by that camera too.
//
// Touch: a node can be the target of a touch only when touchable (off by default; alpha 0 does
// not switch it off). Its touch signals also hear the touches whose target is any descendant.
// During a dispatch every node on the way is held, so one removed meanwhile lives until the
// dispatch ends.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/Value.h"
#include "engine/gfx/RenderContext.h"
#include "engine/scene/LookHash.h"
#include "engine/scene/Touch.h"
#include "engine/scene/Transform.h"

namespace eng {

class Node;
using NodePtr = std::shared_ptr<Node>;
using TouchSignal = Signal<const TouchEvent&>;

class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    static NodePtr create() { return std::make_shared<Node>(); }

    // ---- properties (plain fields: read and write them directly, tween them by reference) ----
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;  // radians, clockwise on screen
    double pivotX = 0, pivotY = 0;
    double alpha = 1;  // above 1 counts as 1 when drawn
    double red = 1, green = 1, blue = 1;  // colour multipliers; above 1 brightens
    bool visible = true;
    bool touchable = false;
    std::uint32_t cameraGroup = 0;
    BlendMode blend = BlendMode::Normal;
    Value userData;
    std::string name;

    void setPosition(double ax, double ay) { x = ax, y = ay; }
    void setScale(double s) { scaleX = scaleY = s; }
    void setColour(double r, double g, double b) { red = r, green = g, blue = b; }

    // ---- tree ----
    Node* parent() const { return _parent; }
    NodePtr parentPtr() const { return _parent ? _parent->weak_from_this().lock() : nullptr; }
    const std::vector<NodePtr>& children() const { return _children; }
    std::size_t numChildren() const { return _children.size(); }
    NodePtr childAt(std::size_t index) const { return index < _children.size() ? _children[index] : nullptr; }
    // Index among the parent's children, -1 when not a child.
    int childIndex(const Node* child) const;
    // Adds at the end (front-most); a child of another parent moves here. Adding a node to itself
    // or to one of its descendants is refused (returns false).
    bool addChild(const NodePtr& child);
    bool addChildAt(const NodePtr& child, std::size_t index);
    bool removeChild(const Node* child);
    void removeFromParent();
    void removeAllChildren();
    bool setChildIndex(const Node* child, std::size_t index);
    // True when this node is `other` or one of its ancestors.
    bool isAncestorOf(const Node* other) const;
    // The root of the tree this node hangs in (itself when it has no parent).
    Node* root();
    // Whether the node hangs under a stage root (the engine's root node).
    bool onStage() const;
    void markAsStageRoot() { _stageRoot = true; }
    bool isStageRoot() const { return _stageRoot; }

    // ---- geometry ----
    Affine localTransform() const;
    // From this node's coordinates to its root's coordinates.
    Affine worldTransform() const;
    Point localToWorld(double lx, double ly) const { return worldTransform().apply(lx, ly); }
    Point worldToLocal(double wx, double wy) const { return worldTransform().inverse().apply(wx, wy); }
    // Bounds of the node's own content (not its children) in its own coordinates; empty for a
    // plain container.
    virtual Rect localBounds() const { return {}; }
    // Whether a point in own coordinates hits the node's own content.
    virtual bool hitTestLocal(double lx, double ly) const { return localBounds().contains(lx, ly); }

    // ---- kinds ----
    // Draws the node's own content; the context holds its transform and effective colour.
    virtual void draw(RenderContext&) {}
    // Adds to h everything the draw hook reads beyond the node's own fields (its texture, text,
    // tiles...), so that a change of any of it changes the scene's look (Scene::lookHash). A kind
    // with a draw hook of its own adds what that hook reads.
    virtual void hashLook(LookHash& /*h*/) const {}
    // Called once a frame (after the tweens) while the node hangs on the stage, if it asked for it.
    virtual void update(double /*ms*/) {}
    bool wantsUpdate() const { return _wantsUpdate; }
    // Cameras are found in the tree; they draw nothing themselves.
    virtual bool isCamera() const { return false; }

    // ---- touch signals (made on first use) ----
    TouchSignal& onTouchBegan() { return touch().began; }
    TouchSignal& onTouchMoved() { return touch().moved; }
    TouchSignal& onTouchEnded() { return touch().ended; }
    // A touch that began and ended on this node (or its descendants).
    TouchSignal& onTap() { return touch().tap; }
    // The touch point entered / left this node (or its descendants).
    TouchSignal& onTouchOver() { return touch().over; }
    TouchSignal& onTouchOut() { return touch().out; }
    bool hasTouchSignals() const { return static_cast<bool>(_touch); }
    // Drops every listener of every touch signal.
    void removeTouchListeners();

    // Detaches the node, disposes its children, drops its listeners and releases what it shows.
    // Idempotent. The object stays valid (it may be added again, showing nothing until reset).
    void dispose();
    bool disposed() const { return _disposed; }

    // Called with every node being destroyed (the engine kills the tweens keyed by it).
    static std::function<void(const Node*)>& destroyHook();

protected:
    void setWantsUpdate(bool on) { _wantsUpdate = on; }
    // Kinds release their textures here.
    virtual void onDispose() {}

private:
    struct TouchSignals {
        TouchSignal began, moved, ended, tap, over, out;
    };
    TouchSignals& touch() {
        if (!_touch) _touch = std::make_unique<TouchSignals>();
        return *_touch;
    }
    Node* _parent = nullptr;
    std::vector<NodePtr> _children;
    std::unique_ptr<TouchSignals> _touch;
    bool _wantsUpdate = false;
    bool _stageRoot = false;
    bool _disposed = false;
};

}  // namespace eng
