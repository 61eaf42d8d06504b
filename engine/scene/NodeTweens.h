#pragma once
// Tween properties of nodes. They hold the node weakly: a tween whose node is gone does nothing.
#include <memory>

#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"

namespace eng {

enum class NodeProp { X, Y, ScaleX, ScaleY, Rotation, Alpha, Red, Green, Blue, PivotX, PivotY };

TweenProp nodeProp(const NodePtr& node, NodeProp which, double to);

}  // namespace eng
