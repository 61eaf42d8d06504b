#pragma once
// The layout check: reads the live scene tree as its cameras draw it and finds what a player would
// see as broken on the device screen:
//   off-screen      a text or a picture reaching past the screen
//   outside-panel   a text or picture reaching over the edge of the picture it hangs on (its panel
//                   or button); one standing wholly apart from it is a part of its own
//   cut             a vector text whose letters run past its own field, so part of it is not shown
//   text-overlap    two texts drawn over each other
//   button-overlap  two buttons (touchable nodes that listen for touches) over each other
// The map's own nodes (the subtree named "map") are not checked. A node wholly covered by a picture
// drawn after it (a window over a screen) is not checked either. Texts are measured by their
// letters, pictures by their opaque pixels, buttons by what is seen of them.
// Pictures spanning most of the screen's width or height (backgrounds, bars) may run past it.
//
// A node is named by what it shows: `text "CLOSE"`, `picture icon_close`, `button picture
// npctexture "CLOSE"` (a button by its hit area and the first caption near it).
//
// An allow list holds the overlaps a screen has on purpose, one a line:
//     KIND | NODE | OTHER | SCREEN | REASON
// NODE, OTHER and SCREEN are shell patterns (*, ?, [..]) matched against the finding's two nodes
// (either way round) and the screen's name; REASON must not be empty. Blank lines and lines
// starting with # are skipped.
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {

struct LayoutFinding {
    std::string kind;
    std::string node;
    std::string other;  // the panel, the other node, "screen" or "its field"
    std::string how;    // how far past which edges, in device pixels ("bottom 3"); or the edges cut
    std::string text() const { return kind + ": " + node + " | " + other + (how.empty() ? "" : " (" + how + ")"); }
};

// Every finding on the tree under root for a device of w by h pixels, in drawing order.
std::vector<LayoutFinding> checkLayout(const NodePtr& root, int w, int h);

class LayoutAllowList {
public:
    struct Entry {
        std::string kind, node, other, screen, reason;
        int line = 0;
    };
    // False with a message naming the line when the text is not an allow list.
    bool parse(const std::string& text, std::string& error);
    // The entry allowing the finding on that screen, or null.
    const Entry* allowing(const LayoutFinding& f, const std::string& screen) const;
    const std::vector<Entry>& entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

}  // namespace eng
