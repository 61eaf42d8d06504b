/*
 * Ties a tween to one numeric field of a node: nodeProp takes the field's label from key and hands
 * prop a getter and a setter that both reach the value through field.
 */
#include "engine/scene/NodeTweens.h"

namespace eng {
namespace {

// Returns a pointer into the node, usable only while the node lives; the lambdas below fetch it
// anew on each call while they hold the node.
double* field(Node& n, NodeProp which) {
    switch (which) {
        case NodeProp::X: return &n.x;
        case NodeProp::Y: return &n.y;
        case NodeProp::ScaleX: return &n.scaleX;
        case NodeProp::ScaleY: return &n.scaleY;
        case NodeProp::Rotation: return &n.rotation;
        case NodeProp::Alpha: return &n.alpha;
        case NodeProp::Red: return &n.red;
        case NodeProp::Green: return &n.green;
        case NodeProp::Blue: return &n.blue;
        case NodeProp::PivotX: return &n.pivotX;
        case NodeProp::PivotY: return &n.pivotY;
    }
    return &n.x;
}

const char* key(NodeProp which) {
    switch (which) {
        case NodeProp::X: return "x";
        case NodeProp::Y: return "y";
        case NodeProp::ScaleX: return "scaleX";
        case NodeProp::ScaleY: return "scaleY";
        case NodeProp::Rotation: return "rotation";
        case NodeProp::Alpha: return "alpha";
        case NodeProp::Red: return "red";
        case NodeProp::Green: return "green";
        case NodeProp::Blue: return "blue";
        case NodeProp::PivotX: return "pivotX";
        case NodeProp::PivotY: return "pivotY";
    }
    return "";
}

}  // namespace

// Both lambdas capture a weak_ptr, so a running tween does not keep the node alive. Once it is
// gone the getter yields 0.0 and the setter writes nothing.
TweenProp nodeProp(const NodePtr& node, NodeProp which, double to) {
    std::weak_ptr<Node> weak = node;
    return prop(
        key(which),
        [weak, which] {
            auto n = weak.lock();
            return n ? *field(*n, which) : 0.0;
        },
        [weak, which](double v) {
            if (auto n = weak.lock()) *field(*n, which) = v;
        },
        to);
}

}  // namespace eng
