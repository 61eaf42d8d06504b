/*
 * Turns key presses into steps on the colour multipliers of one node, which is held weakly so that
 * this tool never keeps it alive. Both pointAt() overloads set the target and its step and then
 * share listen(), so changing targets reuses the one keyboard listener until cleanUp() removes it.
 */
#include "inter/FontColourChooser.h"

#include <cmath>
#include <sstream>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

namespace {
constexpr const char* kTag = "FontColourChooser";

// Cuts toward zero after a nudge of 0.000001 away from it: 0.9999999999999999 becomes just over
// 100 and prints 1, while 0.456 becomes 45.6 and prints 0.45.
std::string cut(double aValue) {
    std::ostringstream out;
    // Steps of 0.2 added and taken away leave binary noise (0.9999999999999999): it is not cut away.
    out << std::trunc(aValue * 100 + (aValue < 0 ? -1e-6 : 1e-6)) / 100;
    return out.str();
}
}  // namespace

FontColourChooser::~FontColourChooser() { cleanUp(); }

std::string FontColourChooser::line(double aRed, double aGreen, double aBlue) {
    return "RGB Now: " + cut(aRed) + "," + cut(aGreen) + "," + cut(aBlue);
}

void FontColourChooser::pointAt(const eng::TextureFontTextPtr& aText) {
    _target = aText;
    _step = TEXT_STEP;
    listen();
}

void FontColourChooser::pointAt(const eng::NodePtr& aNode) {
    _target = aNode;
    _step = NODE_STEP;
    listen();
}

void FontColourChooser::listen() {
    if (_listening) return;
    eng::Engine* e = eng::Engine::current();
    // Without an engine _listening stays false, so the next pointAt() tries again.
    if (!e) return;
    _listening = true;
    e->onKeyDown().add(this, kTag, [this](SDL_Keycode k) { keyDown(k); });
}

void FontColourChooser::keyDown(SDL_Keycode aKey) {
    auto node = _target.lock();
    if (!node) return;
    double* channel = nullptr;
    double sign = 1;
    switch (aKey) {
        case SDLK_r: channel = &node->red; break;
        case SDLK_e: channel = &node->red, sign = -1; break;
        case SDLK_g: channel = &node->green; break;
        case SDLK_f: channel = &node->green, sign = -1; break;
        case SDLK_b: channel = &node->blue; break;
        case SDLK_v: channel = &node->blue, sign = -1; break;
        default: break;
    }
    if (channel) *channel += sign * _step;
    // A key with no channel still gets here, so the values can be read without changing them.
    eng::trace(line(node->red, node->green, node->blue));
}

void FontColourChooser::cleanUp() {
    if (_listening)
        if (eng::Engine* e = eng::Engine::current()) e->onKeyDown().remove(this, kTag);
    _listening = false;
    _target.reset();
}
