#include "engine/app/LayoutCheck.h"

#include <SDL.h>
#include <fnmatch.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/Text.h"
#include "engine/scene/Camera.h"
#include "engine/scene/FrameClip.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/TextureFontText.h"
#include "engine/text/VectorText.h"

namespace eng {
namespace {

// Device pixels a rectangle may reach past another before it counts.
constexpr double SLACK = 2;

enum class Kind { Picture, Text, Button };

struct Item {
    Kind kind;
    Node* node;
    Rect rect;             // device pixels
    int panel = -1;        // the item of the nearest picture it hangs on
    double alpha = 1;      // as drawn
    int cut = 0;           // the edges of its field that cut a vector text
    bool hasPictures = false;  // a picture other pictures or texts hang on
    std::string label;
    int own = -1;          // for an unseen hit area, the picture it is the hit area of
};

bool isAncestor(const Node* a, const Node* b) {
    for (const Node* p = b ? b->parent() : nullptr; p; p = p->parent())
        if (p == a) return true;
    return false;
}

Rect deviceRect(const Affine& t, const Rect& r) {
    Point ps[4] = {t.apply(r.x, r.y), t.apply(r.x + r.w, r.y), t.apply(r.x, r.y + r.h), t.apply(r.x + r.w, r.y + r.h)};
    double l = ps[0].x, rr = ps[0].x, tp = ps[0].y, b = ps[0].y;
    for (const Point& p : ps) l = std::min(l, p.x), rr = std::max(rr, p.x), tp = std::min(tp, p.y), b = std::max(b, p.y);
    return {l, tp, rr - l, b - tp};
}

bool inside(const Rect& in, const Rect& out) {
    return in.x >= out.x - SLACK && in.y >= out.y - SLACK && in.x + in.w <= out.x + out.w + SLACK &&
           in.y + in.h <= out.y + out.h + SLACK;
}

// How far `in` reaches past `out`, edge by edge, in whole pixels ("left 3 bottom 12").
std::string past(const Rect& in, const Rect& out) {
    std::string s;
    auto add = [&](const char* edge, double d) {
        if (d > SLACK) s += std::string(s.empty() ? "" : " ") + edge + " " + std::to_string(int(std::lround(d)));
    };
    add("left", out.x - in.x);
    add("right", in.x + in.w - out.x - out.w);
    add("top", out.y - in.y);
    add("bottom", in.y + in.h - out.y - out.h);
    return s;
}

bool overlap(const Rect& a, const Rect& b) {
    double w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    double h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > SLACK && h > SLACK;
}

// The opaque part of a texture's frame, in the frame's coordinates (centred on the node's origin,
// as a sprite draws it); cached by texture for one check.
class InkCache {
public:
    Rect of(const Texture& t) {
        auto it = _cache.find(&t);
        if (it != _cache.end()) return it->second;
        Rect r = measure(t);
        _cache.emplace(&t, r);
        return r;
    }

private:
    static Rect measure(const Texture& t) {
        const IntRect r = t.opaqueRegion();
        if (r.w <= 0 || r.h <= 0) return {};
        return {-t.width() / 2.0 + r.x, -t.height() / 2.0 + r.y, double(r.w), double(r.h)};
    }
    std::map<const Texture*, Rect> _cache;
};

std::string quoted(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = '/';
    if (s.size() > 48) s = s.substr(0, 45) + "...";
    return "\"" + s + "\"";
}

const Texture* shownTexture(Node& n) {
    if (auto* s = dynamic_cast<Sprite*>(&n)) return s->texture().get();
    if (auto* c = dynamic_cast<FrameClip*>(&n)) return c->currentTexture().get();
    return nullptr;
}

std::string firstText(Node& n) {
    if (auto* t = dynamic_cast<TextureFontText*>(&n); t && !t->text().empty()) return quoted(t->text());
    if (auto* t = dynamic_cast<VectorText*>(&n); t && !t->text().empty()) return quoted(t->text());
    for (auto& c : n.children()) {
        if (!c->visible) continue;
        std::string s = firstText(*c);
        if (!s.empty()) return s;
    }
    return "";
}

std::string labelOf(Node& n) {
    std::string s;
    if (auto* t = dynamic_cast<TextureFontText*>(&n)) s = "text " + quoted(t->text());
    else if (auto* v = dynamic_cast<VectorText*>(&n)) s = "text " + quoted(v->text());
    else if (const Texture* tex = shownTexture(n)) s = "picture " + tex->id();
    else s = "node";
    if (!n.name.empty()) s += " [" + n.name + "]";
    return s;
}

class Walker {
public:
    Walker(int w, int h) : _screen{0, 0, double(w), double(h)} {}
    std::vector<Item> items;

    void walk(Node& n, const Affine& parentT, double pa, const Camera& cam, int panel) {
        if (!n.visible || n.isCamera() || !cam.sees(n.cameraGroup)) return;
        if (n.name == "map") return;
        Affine t = parentT * n.localTransform();
        if (n.touchable && n.hasTouchSignals() && pa > 0) addButton(n, t, pa * n.alpha > 0 ? -1 : panel, panel);
        double a = pa * n.alpha;
        if (!(a > 0)) return;
        int mine = panel;
        if (auto* tf = dynamic_cast<TextureFontText*>(&n)) {
            if (!tf->text().empty() && tf->glyphAtlas()) {
                Rect r = glyphInk(*tf);
                if (!r.empty()) add(Kind::Text, n, deviceRect(t, r), panel, a);
            }
        } else if (auto* vt = dynamic_cast<VectorText*>(&n)) {
            if (!vt->text().empty()) {
                Rect ink = vt->inkBounds();
                if (!ink.empty()) {
                    add(Kind::Text, n, deviceRect(t, ink), panel, a);
                    items.back().cut = vt->cutEdges();
                }
            }
        } else if (const Texture* tex = shownTexture(n)) {
            Rect r = _ink.of(*tex);
            if (auto* s = dynamic_cast<Sprite*>(&n); s && s->showLeft < 1) {
                double right = -tex->width() / 2.0 + tex->width() * std::max(0.0, s->showLeft);
                r.w = std::max(0.0, std::min(r.x + r.w, right) - r.x);
            }
            if (!r.empty()) {
                add(Kind::Picture, n, deviceRect(t, r), panel, a);
                mine = int(items.size()) - 1;
            }
        }
        if (mine != panel && !n.children().empty()) {
            // Only a picture something visible hangs on is a panel.
            std::size_t before = items.size();
            for (auto& c : n.children()) walk(*c, t, a, cam, mine);
            for (std::size_t i = before; i < items.size(); ++i)
                if (items[i].panel == mine && items[i].kind != Kind::Button) items[std::size_t(mine)].hasPictures = true;
            return;
        }
        for (auto& c : n.children()) walk(*c, t, a, cam, mine);
    }

private:
    // The opaque pixels of a texture-font text's glyphs, laid out as the text draws them.
    Rect glyphInk(TextureFontText& tf) {
        const auto& ga = tf.glyphAtlas();
        AtlasPtr atlas = ga->atlas();
        if (!atlas) return tf.localBounds();
        double l = 1e18, tp = 1e18, r = -1e18, b = -1e18, y = 0;
        const GlyphAtlas::Glyph* blank = ga->glyph(" ");
        std::string text = tf.text();
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t nl = text.find('\n', start);
            if (nl == std::string::npos) nl = text.size();
            double x = 0;
            bool first = true;
            for (const std::string& ch : GlyphAtlas::splitUtf8(text.substr(start, nl - start))) {
                int index = ga->indexOf(ch);
                const GlyphAtlas::Glyph* g = index >= 0 ? &ga->glyphs()[std::size_t(index)] : blank;
                if (!first) x += tf.tracking();
                first = false;
                if (index >= 0 && ch != " ") {
                    if (TexturePtr frame = atlas->frame(GlyphAtlas::frameName(std::size_t(index)))) {
                        Rect k = _ink.of(*frame);
                        if (!k.empty()) {
                            double ox = x + frame->width() / 2.0, oy = y + frame->height() / 2.0;
                            l = std::min(l, ox + k.x), tp = std::min(tp, oy + k.y);
                            r = std::max(r, ox + k.x + k.w), b = std::max(b, oy + k.y + k.h);
                        }
                    }
                }
                x += g ? g->width : ga->size() / 3.0;
            }
            y += tf.lineSpacing();
            start = nl + 1;
        }
        return r > l ? Rect{l, tp, r - l, b - tp} : Rect{};
    }

    void add(Kind k, Node& n, Rect r, int panel, double a) {
        Item it{k, &n, r, panel, a, 0, false, labelOf(n)};
        items.push_back(std::move(it));
    }
    // A button is measured by what is seen of it: its own picture, or for an unseen hit area the
    // part of it over the picture it hangs on (a hit area may be taller than its picture, as the
    // plain button's is).
    void addButton(Node& n, const Affine& t, int picture, int panel) {
        Rect b = n.localBounds();
        if (const Texture* tex = shownTexture(n)) b = _ink.of(*tex);
        if (b.empty()) return;
        Rect r = deviceRect(t, b);
        if (picture >= 0) {
            const Rect& p = items[std::size_t(picture)].rect;
            double l = std::max(r.x, p.x), tp = std::max(r.y, p.y);
            double rr = std::min(r.x + r.w, p.x + p.w), bt = std::min(r.y + r.h, p.y + p.h);
            if (rr > l && bt > tp) r = {l, tp, rr - l, bt - tp};
        }
        Item it{Kind::Button, &n, r, panel, 1, 0, false, "", picture};
        std::string caption = firstText(n);
        if (caption.empty() && n.parent()) caption = firstText(*n.parent());
        it.label = "button " + labelOf(n) + (caption.empty() ? "" : " " + caption);
        items.push_back(std::move(it));
    }
    Rect _screen;
    InkCache _ink;
};

// Whether item i, drawn before item j, is under a picture j hangs on where the two meet: j is on
// a window drawn over i's screen.
bool behindWindow(const std::vector<Item>& items, std::size_t i, std::size_t j) {
    const Rect& a = items[i].rect;
    const Rect& b = items[j].rect;
    double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    Rect meet{l, t, std::min(a.x + a.w, b.x + b.w) - l, std::min(a.y + a.h, b.y + b.h) - t};
    for (int p = items[j].panel; p >= 0; p = items[std::size_t(p)].panel) {
        const Item& w = items[std::size_t(p)];
        if (p == items[j].own) continue;
        if (std::size_t(p) > i && w.alpha >= 0.6 && !isAncestor(w.node, items[i].node) && inside(meet, w.rect)) return true;
    }
    return false;
}

}  // namespace

std::vector<LayoutFinding> checkLayout(const NodePtr& root, int w, int h) {
    std::vector<LayoutFinding> out;
    if (!root) return out;
    Walker walker(w, h);
    for (auto& cam : Scene::cameras(root)) walker.walk(*root, cam->viewTransform(w, h), 1, *cam, -1);
    auto& items = walker.items;
    const Rect screen{0, 0, double(w), double(h)};

    // Covered: wholly under a picture drawn later that is neither its panel chain nor its own part.
    std::vector<bool> covered(items.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (std::size_t j = i + 1; j < items.size() && !covered[i]; ++j) {
            const Item& c = items[j];
            if (c.kind != Kind::Picture || c.alpha < 0.6 || c.node == items[i].node) continue;
            if (isAncestor(c.node, items[i].node) || isAncestor(items[i].node, c.node)) continue;
            Rect r = items[i].rect;
            if (r.x >= c.rect.x - 0.5 && r.y >= c.rect.y - 0.5 && r.x + r.w <= c.rect.x + c.rect.w + 0.5 &&
                r.y + r.h <= c.rect.y + c.rect.h + 0.5)
                covered[i] = true;
        }
    }

    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (covered[i]) continue;
        // Wholly off the screen, a node is not seen at all (a panel parked aside, a closed list).
        if (!overlap(it.rect, screen)) continue;
        // A button is checked by its picture: its hit area is not seen.
        bool checkScreen = it.kind == Kind::Text ||
                           (it.kind == Kind::Picture && it.rect.w < 0.9 * w && it.rect.h < 0.9 * h);
        if (checkScreen && !inside(it.rect, screen))
            out.push_back({"off-screen", it.label, "screen", past(it.rect, screen)});
        // A part placed apart from the picture it hangs on (an icon row on a bar's node) is its own;
        // one that reaches over the picture's edge is not inside it.
        if (it.kind != Kind::Button && it.panel >= 0 && overlap(it.rect, items[std::size_t(it.panel)].rect) &&
            !inside(it.rect, items[std::size_t(it.panel)].rect))
            out.push_back({"outside-panel", it.label, items[std::size_t(it.panel)].label,
                           past(it.rect, items[std::size_t(it.panel)].rect)});
        if (it.cut) {
            std::string edges;
            const char* names[] = {"left", "right", "top", "bottom"};
            for (int e = 0; e < 4; ++e)
                if (it.cut & (1 << e)) edges += std::string(edges.empty() ? "" : " ") + names[e];
            out.push_back({"cut", it.label, "its field", edges});
        }
        if (it.kind == Kind::Picture) continue;
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const Item& o = items[j];
            if (covered[j] || o.kind != it.kind || o.node == it.node || !overlap(o.rect, screen)) continue;
            if (isAncestor(it.node, o.node) || isAncestor(o.node, it.node)) continue;
            if (!overlap(it.rect, o.rect)) continue;
            if (behindWindow(items, i, j)) continue;
            out.push_back({it.kind == Kind::Text ? "text-overlap" : "button-overlap", it.label, o.label, ""});
        }
    }
    // One line per finding: a node drawn by two cameras, or nodes of the same names, count once.
    std::vector<LayoutFinding> unique;
    for (auto& f : out) {
        bool seen = false;
        for (auto& u : unique) seen = seen || (u.kind == f.kind && u.node == f.node && u.other == f.other);
        if (!seen) unique.push_back(std::move(f));
    }
    return unique;
}

namespace {
bool matches(const std::string& pattern, const std::string& s) { return fnmatch(pattern.c_str(), s.c_str(), 0) == 0; }
}  // namespace

bool LayoutAllowList::parse(const std::string& text, std::string& error) {
    _entries.clear();
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (int k = 0; k < 4; ++k) {
            std::size_t bar = t.find(" | ", start);
            if (bar == std::string::npos) break;
            parts.push_back(trim(t.substr(start, bar - start)));
            start = bar + 3;
        }
        parts.push_back(trim(t.substr(start)));
        if (parts.size() != 5 || parts[4].empty() || parts[0].empty()) {
            error = "line " + std::to_string(n) + ": expected KIND | NODE | OTHER | SCREEN | REASON: '" + t + "'";
            return false;
        }
        _entries.push_back({parts[0], parts[1], parts[2], parts[3], parts[4], n});
    }
    return true;
}

const LayoutAllowList::Entry* LayoutAllowList::allowing(const LayoutFinding& f, const std::string& screen) const {
    for (const Entry& e : _entries) {
        if (!matches(e.kind, f.kind) || !matches(e.screen, screen)) continue;
        if ((matches(e.node, f.node) && matches(e.other, f.other)) || (matches(e.node, f.other) && matches(e.other, f.node)))
            return &e;
    }
    return nullptr;
}

}  // namespace eng
