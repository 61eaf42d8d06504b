/*
 * Keeps the scene tree and derives transforms from it. A parent owns its children through shared
 * pointers while a child points back with a raw _parent, so each method that changes membership
 * updates both sides. Adding a node first takes it from its old parent, and dispose() takes down a
 * whole subtree.
 */
#include "engine/scene/Node.h"

#include <algorithm>

namespace eng {

Node::Node() = default;

Node::~Node() {
    // Children held elsewhere outlive this node and must not keep a pointer to it.
    for (auto& c : _children) c->_parent = nullptr;
    auto& hook = destroyHook();
    // The derived part is already destroyed, so the hook can use the pointer as an identity but
    // not reach the kind's own overrides.
    if (hook) hook(this);
}

std::function<void(const Node*)>& Node::destroyHook() {
    static std::function<void(const Node*)> hook;
    return hook;
}

int Node::childIndex(const Node* child) const {
    for (std::size_t i = 0; i < _children.size(); ++i)
        if (_children[i].get() == child) return static_cast<int>(i);
    return -1;
}

bool Node::addChild(const NodePtr& child) { return addChildAt(child, _children.size()); }

bool Node::addChildAt(const NodePtr& child, std::size_t index) {
    // isAncestorOf() counts the node itself, so this refuses both a cycle and adding a node to
    // itself.
    if (!child || child->isAncestorOf(this)) return false;
    NodePtr keep = child;  // may be held only by its old parent
    if (child->_parent) child->_parent->removeChild(child.get());
    // Clamped after the removal, which may have shortened this very list: moving A to 3 in A, B, C
    // finds two children left, so the index becomes 2 and the order B, C, A.
    if (index > _children.size()) index = _children.size();
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->_parent = this;
    // A disposed node that is added again can be disposed again.
    child->_disposed = false;
    return true;
}

bool Node::removeChild(const Node* child) {
    auto it = std::find_if(_children.begin(), _children.end(), [&](const NodePtr& c) { return c.get() == child; });
    if (it == _children.end()) return false;
    NodePtr keep = *it;  // the caller's dispatch may still be using it
    (*it)->_parent = nullptr;
    _children.erase(it);
    return true;
}

void Node::removeFromParent() {
    if (_parent) _parent->removeChild(this);
}

void Node::removeAllChildren() {
    // The list is emptied before any child is released, so code run by a child's destruction finds
    // no half-cleared list.
    auto old = std::move(_children);
    _children.clear();
    for (auto& c : old) c->_parent = nullptr;
}

bool Node::setChildIndex(const Node* child, std::size_t index) {
    int at = childIndex(child);
    if (at < 0) return false;
    // Holds the child while it is out of the list, which may have been its only owner.
    NodePtr keep = _children[static_cast<std::size_t>(at)];
    _children.erase(_children.begin() + at);
    if (index > _children.size()) index = _children.size();
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(index), keep);
    return true;
}

bool Node::isAncestorOf(const Node* other) const {
    for (const Node* n = other; n; n = n->_parent)
        if (n == this) return true;
    return false;
}

Node* Node::root() {
    Node* n = this;
    while (n->_parent) n = n->_parent;
    return n;
}

bool Node::onStage() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    return n->_stageRoot;
}

Affine Node::localTransform() const {
    double cs = 1, sn = 0;
    if (rotation != 0) {
        cs = std::cos(rotation);
        sn = std::sin(rotation);
    }
    Affine m{cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
    if (pivotX != 0 || pivotY != 0) {
        // Shifts the node so that its pivot lands on (x, y): with scale 2, pivotX 10 and x 100, tx
        // becomes 80, and local 10 maps to 2 * 10 + 80 = 100.
        m.tx -= m.a * pivotX + m.c * pivotY;
        m.ty -= m.b * pivotX + m.d * pivotY;
    }
    return m;
}

Affine Node::worldTransform() const {
    Affine m = localTransform();
    // Each parent multiplies from the left, so a point passes through the node's own transform
    // first and the root's last.
    for (const Node* p = _parent; p; p = p->_parent) m = p->localTransform() * m;
    return m;
}

void Node::removeTouchListeners() {
    if (!_touch) return;
    _touch->began.removeAll();
    _touch->moved.removeAll();
    _touch->ended.removeAll();
    _touch->tap.removeAll();
    _touch->over.removeAll();
    _touch->out.removeAll();
}

void Node::dispose() {
    if (_disposed) return;
    auto self = weak_from_this().lock();  // stay alive while taking down
    removeFromParent();
    auto kids = std::move(_children);
    _children.clear();
    for (auto& c : kids) {
        // Detached first, so the child's own removeFromParent() has nothing to do. Children are
        // taken down before this node's onDispose() runs.
        c->_parent = nullptr;
        c->dispose();
    }
    removeTouchListeners();
    onDispose();
    _disposed = true;
}

}  // namespace eng
