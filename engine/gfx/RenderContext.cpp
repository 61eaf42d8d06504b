/*
 * Turns drawing in a node's own coordinates into SDL render calls, under the transform, alpha,
 * colour multipliers and blend mode last given to setState. drawTexture and drawTextureLeftPart
 * work out which pixels of the picture go where and hand them to copy, which chooses by the shape
 * of the transform between a plain rectangle, a rotated one and two triangles. fillRect does the
 * like for a single colour, with a rectangle or two triangles. Nothing is drawn without a renderer
 * or when the alpha is 0 or less.
 */
#include "engine/gfx/RenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr double kRadToDeg = 57.29577951308232;

// Maps 0..1 to 0..255 with rounding, so 0.5 (127.5) gives 128. The negated test sends NaN to 0
// along with negative values.
Uint8 toByte(double v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<Uint8>(std::lround(v * 255));
}

SDL_BlendMode sdlBlend(BlendMode m) {
    switch (m) {
        case BlendMode::None: return SDL_BLENDMODE_NONE;
        case BlendMode::Add: return SDL_BLENDMODE_ADD;
        default: return SDL_BLENDMODE_BLEND;
    }
}

}  // namespace

void RenderContext::drawTexture(Texture& texture, double x, double y, double w, double h) {
    const IntRect& src = texture.region();
    if (src.w <= 0 || src.h <= 0) return;
    double fw = texture.width(), fh = texture.height();
    if (fw <= 0 || fh <= 0) return;
    // The scale comes from the untrimmed frame, so trimmed frames keep their place. With a frame
    // 100 wide drawn at w = 50, kx is 0.5: a region 80 wide at offset 10 lands 5 units in and 40
    // wide. A negative w or h means scale 1 on that axis.
    double kx = w < 0 ? 1 : w / fw, ky = h < 0 ? 1 : h / fh;
    copy(texture, src, x + texture.offsetX() * kx, y + texture.offsetY() * ky, src.w * kx, src.h * ky);
}

void RenderContext::drawTextureLeftPart(Texture& texture, double x, double y, double aFraction) {
    const IntRect& src = texture.region();
    if (src.w <= 0 || src.h <= 0 || !(aFraction > 0)) return;
    if (aFraction >= 1) return drawTexture(texture, x, y);
    // The region starts offsetX into the frame; keep the part of it left of the cut.
    double cut = texture.width() * aFraction - texture.offsetX();
    // With a frame 100 wide, an offset of 10 and a fraction of 0.5, the cut is 40, so 40 columns
    // of the region remain. A fraction of 0.05 gives -5: the cut falls in the trimmed margin and
    // nothing is drawn. Rounding down keeps the source rectangle on whole pixels.
    int w = static_cast<int>(std::floor(std::min<double>(cut, src.w)));
    if (w <= 0) return;
    IntRect part{src.x, src.y, w, src.h};
    copy(texture, part, x + texture.offsetX(), y + texture.offsetY(), w, src.h);
}

void RenderContext::copy(Texture& texture, const IntRect& src, double x, double y, double w, double h) {
    if (!_renderer) return;
    double a = std::min(1.0, _alpha);
    if (!(a > 0)) return;
    SDL_Texture* tex = texture.sdlTexture(_renderer);
    if (!tex) return;
    // Asked once and remembered for this context; a failed query counts as not software.
    if (_software < 0) {
        SDL_RendererInfo info;
        _software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) ? 1 : 0;
    }
    SDL_Rect s{src.x, src.y, src.w, src.h};
    Uint8 alphaByte = toByte(a);
    if (_software == 1 && alphaByte < 255 && _blend != BlendMode::None) {
        // Blending a picture under a global alpha is slow in software; a pre-faded copy is not.
        if (SDL_Texture* faded = texture.fadedCopy(_renderer, alphaByte)) {
            tex = faded;
            // The faded copy holds only the texture's region, so the source rectangle is moved to
            // start from the region's corner. The fade is already in its pixels, hence full alpha
            // below; without that it would be applied twice.
            s = {src.x - texture.region().x, src.y - texture.region().y, src.w, src.h};
            alphaByte = 255;
        }
    }

    const Affine& t = _transform;
    // Transform without skew: the columns are orthogonal.
    bool orthogonal = std::fabs(t.a * t.c + t.b * t.d) < 1e-9;
    bool axisAligned = t.b == 0 && t.c == 0;

    // One pass with the given colour and blend. The modulation and blend mode are stored on the
    // SDL texture, which frames of one atlas share, so they are set anew for each pass rather than
    // relied on from an earlier draw.
    auto draw = [&](Uint8 r, Uint8 g, Uint8 b, SDL_BlendMode mode) {
        SDL_SetTextureColorMod(tex, r, g, b);
        SDL_SetTextureAlphaMod(tex, alphaByte);
        SDL_SetTextureBlendMode(tex, mode);
        ++_drawCalls;
        if (axisAligned) {
            double dx0 = t.a * x + t.tx, dy0 = t.d * y + t.ty;
            double dw = t.a * w, dh = t.d * h;
            int flip = SDL_FLIP_NONE;
            // A mirrored side becomes a positive size plus a flip. With t.a = -1, t.tx = 100, x =
            // 0 and w = 20, the span starts at 100 with width -20, and turns into 80 with width
            // 20, flipped.
            if (dw < 0) {
                dx0 += dw;
                dw = -dw;
                flip |= SDL_FLIP_HORIZONTAL;
            }
            if (dh < 0) {
                dy0 += dh;
                dh = -dh;
                flip |= SDL_FLIP_VERTICAL;
            }
            SDL_FRect d{float(dx0), float(dy0), float(dw), float(dh)};
            // Whole device pixels, cut as the software renderer cuts them: pictures that meet edge to
            // edge (tiles) meet on a pixel border under every renderer, with no seam between them.
            if (_software == 0) d = {std::trunc(d.x), std::trunc(d.y), std::trunc(d.w), std::trunc(d.h)};
            if (flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(_renderer, tex, &s, &d);
            else
                SDL_RenderCopyExF(_renderer, tex, &s, &d, 0, nullptr, SDL_RendererFlip(flip));
            return;
        }
        if (orthogonal) {
            double sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
            int flip = SDL_FLIP_NONE;
            // The angle is taken from the first column alone, so a mirroring transform (negative
            // determinant) shows up as a flip of the vertical axis. A negative w or h toggles its
            // flip on top, so two mirrorings on one axis cancel out.
            if (t.determinant() < 0) flip |= SDL_FLIP_VERTICAL;
            double angle = std::atan2(t.b, t.a) * kRadToDeg;
            // With a null centre SDL rotates about the middle of the destination rectangle, so the
            // unrotated rectangle is laid around the transformed middle of the picture.
            Point centre = t.apply(x + w / 2, y + h / 2);
            double dw = std::fabs(w) * sx, dh = std::fabs(h) * sy;
            if (w < 0) flip ^= SDL_FLIP_HORIZONTAL;
            if (h < 0) flip ^= SDL_FLIP_VERTICAL;
            SDL_FRect d{float(centre.x - dw / 2), float(centre.y - dh / 2), float(dw), float(dh)};
            SDL_RenderCopyExF(_renderer, tex, &s, &d, angle, nullptr, SDL_RendererFlip(flip));
            return;
        }
        // Skewed: two triangles.
        int tw = 0, th = 0;
        // Texture coordinates are fractions of the whole SDL texture, and tex may be the faded
        // copy, whose size differs from the atlas's; so the size is asked from tex itself.
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        if (tw <= 0 || th <= 0) return;
        Point p[4] = {t.apply(x, y), t.apply(x + w, y), t.apply(x + w, y + h), t.apply(x, y + h)};
        float u0 = float(s.x) / tw, v0 = float(s.y) / th;
        float u1 = float(s.x + s.w) / tw, v1 = float(s.y + s.h) / th;
        SDL_Color col{255, 255, 255, 255};
        SDL_Vertex v[4] = {
            {{float(p[0].x), float(p[0].y)}, col, {u0, v0}},
            {{float(p[1].x), float(p[1].y)}, col, {u1, v0}},
            {{float(p[2].x), float(p[2].y)}, col, {u1, v1}},
            {{float(p[3].x), float(p[3].y)}, col, {u0, v1}},
        };
        int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(_renderer, tex, v, 4, idx, 6);
    };

    draw(toByte(_red), toByte(_green), toByte(_blue), sdlBlend(_blend));
    // Multipliers above 1: c*m = c + c*(m-1), one additive pass per whole unit above 1.
    double er = _red - 1, eg = _green - 1, eb = _blue - 1;
    // A red of 2.5 draws 255 in the first pass, then adds 255 (1.5, capped) and 128 (0.5).
    // Channels already used up go negative and add 0. Four extra passes at most, so a multiplier
    // above 5 counts as 5.
    for (int pass = 0; pass < 4 && (er > 0 || eg > 0 || eb > 0); ++pass) {
        draw(toByte(er), toByte(eg), toByte(eb), SDL_BLENDMODE_ADD);
        er -= 1;
        eg -= 1;
        eb -= 1;
    }
}

void RenderContext::fillRect(const Rect& r, std::uint32_t argb) {
    if (!_renderer || r.empty()) return;
    double a = std::min(1.0, _alpha) * ((argb >> 24) & 0xFF) / 255.0;
    if (!(a > 0)) return;
    // Unlike in copy, no additive pass follows: the product is capped per channel. 0x80 under a
    // multiplier of 1.5 gives 192, and under 3 it gives 255.
    auto chan = [](std::uint32_t v, int shift, double m) { return std::min(1.0, ((v >> shift) & 0xFF) / 255.0 * m); };
    SDL_Color c{toByte(chan(argb, 16, _red)), toByte(chan(argb, 8, _green)), toByte(chan(argb, 0, _blue)), toByte(a)};
    SDL_SetRenderDrawBlendMode(_renderer, sdlBlend(_blend));
    const Affine& t = _transform;
    ++_drawCalls;
    if (t.b == 0 && t.c == 0) {
        double x0 = t.a * r.x + t.tx, y0 = t.d * r.y + t.ty, w = t.a * r.w, h = t.d * r.h;
        // The corner moves by the negative size before the sign is turned; the order matters.
        if (w < 0) x0 += w, w = -w;
        if (h < 0) y0 += h, h = -h;
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        SDL_FRect d{float(x0), float(y0), float(w), float(h)};
        SDL_RenderFillRectF(_renderer, &d);
        return;
    }
    // A rotated or skewed rectangle is drawn as two triangles sharing the diagonal from corner 0
    // to corner 2, with the colour carried by the vertices.
    Point p[4] = {t.apply(r.x, r.y), t.apply(r.x + r.w, r.y), t.apply(r.x + r.w, r.y + r.h), t.apply(r.x, r.y + r.h)};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{float(p[i].x), float(p[i].y)}, c, {0, 0}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, nullptr, v, 4, idx, 6);
}

}  // namespace eng
