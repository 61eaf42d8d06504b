/*
 * Walks a node tree to draw it, hash its look, find the node under a point, run updates and route
 * touches. Drawing and hit testing collect the cameras first, then descend from the root for one
 * camera at a time, carrying the view transform down so a node's matrix maps to device pixels.
 * hitNode goes through the tree in the reverse of drawNode's order. TouchRouter::handle compares
 * the chain of nodes hit now with those kept from earlier phases to decide who was entered, left
 * or tapped.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace eng {
namespace {

// An invisible node hides the cameras below it, and the walk stops at a camera, so one nested
// under another camera is not found.
void collectCameras(const NodePtr& n, std::vector<CameraPtr>& out) {
    if (!n->visible) return;
    if (n->isCamera()) {
        out.push_back(std::static_pointer_cast<Camera>(n));
        return;
    }
    for (auto& c : n->children()) collectCameras(c, out);
}

void drawNode(RenderContext& rc, Node& n, const Affine& parentT, double pa, double pr, double pg, double pb,
              const Camera& cam) {
    if (!n.visible || n.isCamera() || !cam.sees(n.cameraGroup)) return;
    double a = pa * n.alpha;
    // Written as a negation so that a NaN alpha is skipped too; returning here drops the whole
    // branch, since children multiply into this alpha.
    if (!(a > 0)) return;
    Affine t = parentT * n.localTransform();
    double r = pr * n.red, g = pg * n.green, b = pb * n.blue;
    rc.setState(t, a, r, g, b, n.blend);
    n.draw(rc);
    const auto& kids = n.children();
    for (std::size_t i = 0; i < kids.size(); ++i) drawNode(rc, *kids[i], t, a, r, g, b, cam);
}

void hashNode(LookHash& h, const Node& n) {
    h.add(&n);
    // A hidden branch adds only its node's address and a 0, so changes inside it leave the hash
    // alone until it shows again.
    if (!n.visible || !(n.alpha > 0)) {
        h.add(std::uint64_t{0});
        return;
    }
    h.add(n.x), h.add(n.y), h.add(n.scaleX), h.add(n.scaleY), h.add(n.rotation);
    h.add(n.pivotX), h.add(n.pivotY), h.add(n.alpha), h.add(n.red), h.add(n.green), h.add(n.blue);
    // Widened to 64 bits before the shift so the top bits of the 32-bit group survive; the low
    // eight bits are left for the blend mode.
    h.add(static_cast<std::uint64_t>(n.cameraGroup) << 8 | static_cast<std::uint64_t>(n.blend));
    n.hashLook(h);
    const auto& kids = n.children();
    h.add(static_cast<std::uint64_t>(kids.size()));
    for (const auto& c : kids) hashNode(h, *c);
}

NodePtr hitNode(Node& n, const Affine& parentT, const Camera& cam, double dx, double dy) {
    if (!n.visible || n.isCamera() || !cam.sees(n.cameraGroup)) return nullptr;
    Affine t = parentT * n.localTransform();
    const auto& kids = n.children();
    // Children are drawn after their parent and in order, so the last child is tried first and the
    // node itself last. Alpha plays no part here.
    for (std::size_t i = kids.size(); i-- > 0;) {
        if (auto h = hitNode(*kids[i], t, cam, dx, dy)) return h;
    }
    if (n.touchable && t.invertible()) {
        Point p = t.inverse().apply(dx, dy);
        if (n.hitTestLocal(p.x, p.y)) return n.weak_from_this().lock();
    }
    return nullptr;
}

void collectUpdating(const NodePtr& n, std::vector<NodePtr>& out) {
    if (n->wantsUpdate()) out.push_back(n);
    for (auto& c : n->children()) collectUpdating(c, out);
}

}  // namespace

std::vector<CameraPtr> Scene::cameras(const NodePtr& root) {
    std::vector<CameraPtr> out;
    if (root) collectCameras(root, out);
    return out;
}

void Scene::render(RenderContext& rc, const NodePtr& root, int w, int h) {
    if (!root) return;
    for (auto& cam : cameras(root)) drawNode(rc, *root, cam->viewTransform(w, h), 1, 1, 1, 1, *cam);
}

std::uint64_t Scene::lookHash(const NodePtr& root) {
    LookHash h;
    if (root) hashNode(h, *root);
    return h.value();
}

SceneHit Scene::hitTest(const NodePtr& root, int w, int h, double dx, double dy) {
    SceneHit out;
    if (!root) return out;
    auto cams = cameras(root);
    for (std::size_t i = cams.size(); i-- > 0;) {
        Affine view = cams[i]->viewTransform(w, h);
        if (auto n = hitNode(*root, view, *cams[i], dx, dy)) {
            out.node = n;
            out.camera = cams[i].get();
            out.stage = view.inverse().apply(dx, dy);
            return out;
        }
    }
    // A miss still reports a stage point, taken through the last camera, for the stage signal;
    // without cameras it stays 0, 0.
    if (!cams.empty()) out.stage = cams.back()->viewTransform(w, h).inverse().apply(dx, dy);
    return out;
}

void Scene::update(const NodePtr& root, double ms, const std::function<void(std::exception_ptr)>& onError) {
    if (!root) return;
    std::vector<NodePtr> nodes;
    collectUpdating(root, nodes);
    for (auto& n : nodes) {
        if (!n->onStage()) continue;
        if (onError) {
            try {
                n->update(ms);
            } catch (...) {
                onError(std::current_exception());
            }
        } else {
            n->update(ms);
        }
    }
}

// ---- TouchRouter -----------------------------------------------------------------------------

std::vector<NodePtr> TouchRouter::chainOf(const NodePtr& target) const {
    std::vector<NodePtr> chain;
    for (NodePtr n = target; n; n = n->parentPtr()) chain.push_back(n);
    return chain;
}

void TouchRouter::dispatch(TouchSignal& (Node::*signal)(), const std::vector<NodePtr>& chain, TouchEvent ev) {
    for (auto& n : chain) {
        if (!n->hasTouchSignals()) continue;
        ev.dispatcher = n.get();
        Point local = n->worldToLocal(ev.stageX, ev.stageY);
        ev.localX = local.x;
        ev.localY = local.y;
        ((*n).*signal)().dispatch(ev);
    }
}

void TouchRouter::handle(TouchPhase phase, double dx, double dy) {
    if (phase == TouchPhase::Began) {
        if (_down) return;  // one touch at a time
        _down = true;
    } else if (!_down) {
        return;
    }
    SceneHit hit = Scene::hitTest(_root, _w, _h, dx, dy);
    TouchEvent ev;
    ev.phase = phase;
    ev.target = hit.node;
    ev.camera = hit.camera;
    ev.deviceX = dx;
    ev.deviceY = dy;
    ev.stageX = hit.stage.x;
    ev.stageY = hit.stage.y;
    ev.localX = hit.stage.x;
    ev.localY = hit.stage.y;

    // Everything this touch reaches stays alive until the dispatch is over.
    std::vector<NodePtr> chain = chainOf(hit.node);
    // The stored chains are weak, so nodes destroyed since the last phase drop out here; the rest
    // are held until the dispatch ends.
    std::vector<NodePtr> oldOver;
    for (auto& w : _overChain)
        if (auto n = w.lock()) oldOver.push_back(n);
    std::vector<NodePtr> began;
    for (auto& w : _beganChain)
        if (auto n = w.lock()) began.push_back(n);
    auto in = [](const std::vector<NodePtr>& v, const NodePtr& n) { return std::find(v.begin(), v.end(), n) != v.end(); };

    _stage.dispatch(ev);

    // Moving from child A to its sibling B under P, the chains are A, P, root and B, P, root: A
    // gets out, B gets over, and P and the root hear neither.
    if (phase != TouchPhase::Ended) {
        std::vector<NodePtr> leaving, entering;
        for (auto& n : oldOver)
            if (!in(chain, n)) leaving.push_back(n);
        for (auto& n : chain)
            if (!in(oldOver, n)) entering.push_back(n);
        dispatch(&Node::onTouchOut, leaving, ev);
        dispatch(&Node::onTouchOver, entering, ev);
        _overChain.assign(chain.begin(), chain.end());
    }
    if (phase == TouchPhase::Began) {
        _beganChain.assign(chain.begin(), chain.end());
        dispatch(&Node::onTouchBegan, chain, ev);
    } else if (phase == TouchPhase::Moved) {
        dispatch(&Node::onTouchMoved, chain, ev);
    } else {
        // State is reset before the node listeners run, so touchDown() already reads false in
        // them; began and oldOver still hold the earlier chains.
        _down = false;
        _beganChain.clear();
        _overChain.clear();
        dispatch(&Node::onTouchEnded, chain, ev);
        // Pressed on A and released on its sibling B: only their shared ancestors are in both
        // chains, so those get the tap and A and B do not.
        std::vector<NodePtr> tapped;
        for (auto& n : chain)
            if (in(began, n)) tapped.push_back(n);
        dispatch(&Node::onTap, tapped, ev);
        std::vector<NodePtr> leaving = oldOver;
        for (auto& n : chain)
            if (!in(leaving, n)) leaving.push_back(n);
        dispatch(&Node::onTouchOut, leaving, ev);
    }
}

}  // namespace eng
