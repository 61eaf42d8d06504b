#pragma once
// What a node's draw hook gets: the renderer, the transform from the node's own coordinates to
// device pixels, and the node's effective alpha and colour multipliers (its own times its
// ancestors'). Drawing through it applies all of them: alpha above 1 counts as 1, a colour
// multiplier above 1 adds a second, additive pass (c*m = c + c*(m-1)). Unrotated pictures land on
// whole device pixels under every renderer, so pictures that meet edge to edge show no seam.
#include <cstdint>

#include "engine/gfx/Texture.h"
#include "engine/scene/Transform.h"

struct SDL_Renderer;

namespace eng {

enum class BlendMode { Normal, None, Add };

class RenderContext {
public:
    explicit RenderContext(SDL_Renderer* renderer) : _renderer(renderer) {}

    SDL_Renderer* renderer() const { return _renderer; }
    const Affine& transform() const { return _transform; }
    double alpha() const { return _alpha; }
    double red() const { return _red; }
    double green() const { return _green; }
    double blue() const { return _blue; }
    BlendMode blend() const { return _blend; }

    // Draws a texture (its whole frame, trim offsets applied) with the frame's top-left corner at
    // (x, y) in the node's coordinates, w by h units (negative: frame size).
    void drawTexture(Texture& texture, double x, double y, double w = -1, double h = -1);
    // Draws a texture centred on the node's origin.
    void drawTextureCentred(Texture& texture) {
        drawTexture(texture, -texture.width() / 2.0, -texture.height() / 2.0);
    }
    // Draws only the left part of a texture's frame, aFraction (0 to 1) of its width, placed where
    // the whole frame would stand at (x, y): the rest is cut away, not squeezed.
    void drawTextureLeftPart(Texture& texture, double x, double y, double aFraction);
    // A rectangle of one colour (0xAARRGGBB) in the node's coordinates, under the same alpha and
    // multipliers.
    void fillRect(const Rect& local, std::uint32_t argb);

    // Set by the scene traversal before each node's draw hook.
    void setState(const Affine& t, double alpha, double r, double g, double b, BlendMode blend) {
        _transform = t;
        _alpha = alpha;
        _red = r;
        _green = g;
        _blue = b;
        _blend = blend;
    }
    // Drawing calls issued so far (for benchmarks and tests).
    std::uint64_t drawCalls() const { return _drawCalls; }

private:
    void copy(Texture& texture, const IntRect& src, double x, double y, double w, double h);
    SDL_Renderer* _renderer;
    Affine _transform;
    double _alpha = 1, _red = 1, _green = 1, _blue = 1;
    BlendMode _blend = BlendMode::Normal;
    std::uint64_t _drawCalls = 0;
    int _software = -1;  // whether the renderer is the software one; -1 until asked
};

}  // namespace eng
