#pragma once
// A developer's tool for trying text colours, which nothing in the game switches on: pointed at a
// texture-font text or at a node, the keys R and E raise and lower its red multiplier, G and F its
// green, B and V its blue (by 0.2 for a text, 0.4 for a node), and each key press traces
// "RGB Now: " with the three multipliers, cut to two decimals.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/text/TextureFontText.h"

class FontColourChooser {
public:
    static constexpr double TEXT_STEP = 0.2, NODE_STEP = 0.4;

    FontColourChooser() = default;
    ~FontColourChooser();
    FontColourChooser(const FontColourChooser&) = delete;
    FontColourChooser& operator=(const FontColourChooser&) = delete;

    // Points the keys at a text or a node (replacing the one before) and listens to the keyboard.
    void pointAt(const eng::TextureFontTextPtr& aText);
    void pointAt(const eng::NodePtr& aNode);
    // One key press (what the keyboard listener calls).
    void keyDown(SDL_Keycode aKey);
    // Stops listening and lets the target go.
    void cleanUp();

    // The trace line for three multipliers.
    static std::string line(double aRed, double aGreen, double aBlue);

private:
    void listen();
    std::weak_ptr<eng::Node> _target;
    double _step = NODE_STEP;
    bool _listening = false;
};
