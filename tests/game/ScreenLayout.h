#pragma once
// Where a screen's laid-out nodes land on the stage (design units, origin at the screen's centre,
// y down), for checks that texts and pictures lie inside the screen and clear of their neighbours.
// A text counts by its glyphs (the lines' width, aligned in the field as drawn), not its field.
#include <algorithm>
#include <ostream>

#include "engine/scene/Node.h"
#include "engine/text/VectorText.h"
#include "maps/MapBase.h"
#include "utils/base/InitGame.h"
#include <utility>

namespace layout {

// The device size the screens lay themselves out for; the one before comes back at the end of the scope.
struct DeviceSize {
    double width = InitGame::STAGE_WIDTH, height = MapBase::STAGE_HEIGHT, rescale = InitGame::RESCALE;
    void set(int aWidth, int aHeight) const {
        InitGame::STAGE_WIDTH = aWidth;
        MapBase::STAGE_HEIGHT = aHeight;
        InitGame::RESCALE = InitGame::rescaleFor(aWidth, aHeight);
        InitGame::RESCALE_REVERSE = 1 / InitGame::RESCALE;
    }
    ~DeviceSize() {
        InitGame::STAGE_WIDTH = width, MapBase::STAGE_HEIGHT = height;
        InitGame::RESCALE = rescale, InitGame::RESCALE_REVERSE = 1 / rescale;
    }
};
inline constexpr std::pair<int, int> kDeviceSizes[] = {{960, 640}, {1280, 800}};
// Those two and the wide and the small screens.
inline constexpr std::pair<int, int> kAllDeviceSizes[] = {{960, 640}, {1280, 800}, {2400, 1080}, {800, 480}};

struct Box {
    double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
    bool empty() const { return l >= r || t >= b; }
    void add(const eng::Point& p) {
        l = std::min(l, p.x), r = std::max(r, p.x);
        t = std::min(t, p.y), b = std::max(b, p.y);
    }
    void add(const Box& o) {
        if (o.empty()) return;
        add(eng::Point{o.l, o.t});
        add(eng::Point{o.r, o.b});
    }
};

inline std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.l << ", " << b.t << " .. " << b.r << ", " << b.b << "]";
}

// A rectangle of the node's own coordinates, on the stage.
inline Box onStage(const eng::Node& aNode, const eng::Rect& aLocal) {
    Box box;
    if (aLocal.empty()) return box;
    const eng::Affine m = aNode.worldTransform();
    for (const eng::Point c : {m.apply(aLocal.x, aLocal.y), m.apply(aLocal.x + aLocal.w, aLocal.y),
                               m.apply(aLocal.x, aLocal.y + aLocal.h), m.apply(aLocal.x + aLocal.w, aLocal.y + aLocal.h)})
        box.add(c);
    return box;
}

// The node's own picture on the stage (not its children).
inline Box picture(const eng::NodePtr& aNode) { return aNode ? onStage(*aNode, aNode->localBounds()) : Box{}; }

// The node's pictures and those of its visible children, together.
inline Box whole(const eng::NodePtr& aNode) {
    Box box;
    if (!aNode || !aNode->visible) return box;
    box.add(picture(aNode));
    for (const auto& c : aNode->children()) box.add(whole(c));
    return box;
}

// The glyphs of a text on the stage.
inline Box ink(const eng::VectorTextPtr& aText) {
    if (!aText || aText->text().empty()) return {};
    const double g = eng::VectorText::GUTTER, inner = aText->fieldWidth() - 2 * g, w = aText->textWidth();
    double x = g;
    if (aText->format().align == eng::TextAlign::Center) x = g + (inner - w) / 2;
    if (aText->format().align == eng::TextAlign::Right) x = g + inner - w;
    return onStage(*aText, eng::Rect{x, g, w, aText->textHeight()});
}

// Whether every line of a text fits its field (the rest of a longer line is cut at the field's edge).
inline bool fitsField(const eng::VectorTextPtr& aText) {
    return aText && aText->textWidth() <= aText->fieldWidth() - 2 * eng::VectorText::GUTTER;
}

// The visible screen for the current device size.
inline Box screen() {
    return {InitGame::screenLeft(), InitGame::screenTop(), InitGame::screenRight(), InitGame::screenBottom()};
}

inline bool inside(const Box& aInner, const Box& aOuter) {
    return !aInner.empty() && aInner.l >= aOuter.l && aInner.r <= aOuter.r && aInner.t >= aOuter.t &&
           aInner.b <= aOuter.b;
}

inline bool overlap(const Box& a, const Box& b) {
    return !a.empty() && !b.empty() && a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b;
}

}  // namespace layout
