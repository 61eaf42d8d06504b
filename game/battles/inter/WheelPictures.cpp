#include "battles/inter/WheelPictures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/gfx/TextureRegistry.h"
#include "utils/media/TextureManager.h"

namespace {
constexpr double kStart = -1.1, kEnd = 4.3;

std::uint32_t argb(double a, double r, double g, double b) {
    auto c = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// Draws aW x aH pixels from a shader of (x, y) in pixel centres.
eng::TexturePtr draw(const std::string& aId, int aW, int aH, const std::function<std::uint32_t(double, double)>& aFn) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, aW, aH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        eng::trace("wheels: cannot draw " + aId + ": " + SDL_GetError());
        return nullptr;
    }
    for (int y = 0; y < aH; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < aW; ++x) row[x] = aFn(x + 0.5, y + 0.5);
    }
    return TextureManager::registry().createFromSurface(aId, s, false);  // takes the surface
}

// Coverage of a soft edge: 1 inside (d < 0), 0 outside, over one pixel.
double cover(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

eng::TexturePtr drawFace(const std::string& aId) {
    const int n = 300;
    const double c = n / 2.0;
    return draw(aId, n, n, [c](double x, double y) {
        double dx = x - c, dy = y - c, r = std::hypot(dx, dy);
        double disc = cover(r - 146);
        if (disc <= 0) return 0u;
        // Clockwise angle from straight up, in (-pi, pi].
        double a = std::atan2(dx, -dy);
        double sweep = a < kStart ? a + 2 * M_PI : a;
        double ring = cover(std::abs(r - 118) - 16);
        double rim = cover(std::abs(r - 142) - 3);
        double cr = 0.06, cg = 0.14, cb = 0.24;  // the deep navy of the interface
        if (ring > 0 && sweep <= kEnd) {
            double p = (sweep - kStart) / (kEnd - kStart);  // 0 at the start, 1 at the end
            double gr = std::clamp(2 * p, 0.0, 1.0), gg = std::clamp(2 - 2 * p, 0.0, 1.0);
            cr += (0.15 + 0.8 * gr - cr) * ring;
            cg += (0.15 + 0.7 * gg - cg) * ring;
            cb += (0.1 - cb) * ring;
        } else if (ring > 0) {
            cr += (0.2 - cr) * ring, cg += (0.24 - cg) * ring, cb += (0.3 - cb) * ring;
        }
        // Tick marks every tenth of the sweep.
        if (sweep <= kEnd && r > 92 && r < 104) {
            double p = (sweep - kStart) / (kEnd - kStart) * 10;
            if (std::abs(p - std::round(p)) * (kEnd - kStart) / 10 * r < 1.5) cr = cg = cb = 0.85;
        }
        double hub = cover(r - 14);
        cr += (0.85 - cr) * hub, cg += (0.88 - cg) * hub, cb += (0.9 - cb) * hub;
        cr += (0.9 - cr) * rim, cg += (0.92 - cg) * rim, cb += (0.95 - cb) * rim;
        return argb(disc, cr, cg, cb);
    });
}

eng::TexturePtr drawNeedle(const std::string& aId) {
    const int w = 16, h = 136;
    return draw(aId, w, h, [w, h](double x, double y) {
        // A bar tapering to a point at the top, rounded at the bottom (the end that sits on the hub).
        double half = 6.0 * std::min(1.0, (y + 2) / 30.0);
        double d = std::abs(x - w / 2.0) - half;
        double a = cover(d) * cover(y > h - 8 ? std::hypot(x - w / 2.0, y - (h - 8)) - 7 : -1);
        double core = cover(d + 2);
        // Mid grey, so that the colour multipliers of the tinted needles and flashes show.
        double v = 0.7 - 0.25 * core;
        return argb(a, v, v, v);
    });
}

eng::TexturePtr drawPrecision(const std::string& aId) {
    const int n = 64;
    const double c = n / 2.0;
    return draw(aId, n, n, [c](double x, double y) {
        double dx = x - c, dy = y - c, r = std::hypot(dx, dy);
        double disc = cover(r - 30);
        double ring = cover(std::abs(r - 18) - 2.5);
        double cross = cover(std::min(std::abs(dx), std::abs(dy)) - 1.5) * cover(r - 26);
        double mark = std::max(ring, cross);
        return argb(disc, 0.1 + 0.9 * mark, 0.35 + 0.6 * mark, 0.55 + 0.4 * mark);
    });
}
}  // namespace

eng::TexturePtr WheelPictures::texture(const std::string& aName) {
    if (auto t = TextureManager::getPictureTexture(aName)) return t;
    auto& reg = TextureManager::registry();
    if (auto t = reg.get(aName); t && !t->disposed()) return t;
    if (aName == FACE) return drawFace(aName);
    if (aName == NEEDLE) return drawNeedle(aName);
    if (aName == PRECISION) return drawPrecision(aName);
    eng::trace("wheels: no picture " + aName);
    return nullptr;
}
