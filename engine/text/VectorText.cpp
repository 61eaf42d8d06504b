/*
 * Lays out a text with SDL_ttf, renders it with an optional glow into an ARGB surface and keeps
 * that as a texture until something changes. The setters call invalidate, which marks layout,
 * texture and ink measurements as out of date; each is made again when next asked for. draw goes
 * through texture, renderSurface and layout in that order. Rendering also records where the
 * visible letters stand and which field edges cut them, which inkBounds and cutEdges report. The
 * texture is created in the current engine's registry and has to be given back there.
 */
#include "engine/text/VectorText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/text/Fonts.h"

namespace eng {

namespace {

// One count for all texts, so each texture made gets an id of its own.
std::uint64_t& counter() {
    static std::uint64_t n = 0;
    return n;
}

// A failed measurement counts as width 0, the same as an empty string.
int textWidthOf(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits at blanks into lines no wider than maxW (a word wider than the line stands alone).
void wrapParagraph(TTF_Font* font, const std::string& para, int maxW, std::vector<std::string>& out) {
    std::string line;
    std::size_t i = 0;
    // The `<=` lets a paragraph that is empty or ends in a blank yield one last empty word. So "a
    // " keeps its blank and an empty paragraph still gives one line, while blanks at the start of
    // a line are lost.
    while (i <= para.size()) {
        std::size_t j = para.find(' ', i);
        if (j == std::string::npos) j = para.size();
        std::string word = para.substr(i, j - i);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && textWidthOf(font, candidate) > maxW) {
            out.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        i = j + 1;
    }
    out.push_back(line);
}

// Box blur of the alpha channel, radius r, in x then y.
void blurAlpha(std::vector<float>& a, int w, int h, int rx, int ry) {
    std::vector<float> tmp(a.size());
    if (rx > 0) {
        for (int y = 0; y < h; ++y) {
            double sum = 0;
            int n = 2 * rx + 1;
            // The sum covers the window around the current pixel and slides along, gaining one
            // value and losing one per step, so the cost per pixel does not grow with the radius.
            // Outside the picture counts as 0. With radius 1, the row 0 0 1 0 0 becomes 0 1/3 1/3
            // 1/3 0.
            for (int x = -rx; x <= rx; ++x) sum += (x >= 0 && x < w) ? a[y * w + x] : 0;
            for (int x = 0; x < w; ++x) {
                tmp[y * w + x] = static_cast<float>(sum / n);
                int out = x - rx, in = x + rx + 1;
                if (out >= 0) sum -= a[y * w + out];
                if (in < w) sum += a[y * w + in];
            }
        }
        // The pass has written every cell of tmp, so swapping is enough, and the old values become
        // scratch space for the next pass.
        a.swap(tmp);
    }
    if (ry > 0) {
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            int n = 2 * ry + 1;
            for (int y = -ry; y <= ry; ++y) sum += (y >= 0 && y < h) ? a[y * w + x] : 0;
            for (int y = 0; y < h; ++y) {
                tmp[y * w + x] = static_cast<float>(sum / n);
                int out = y - ry, in = y + ry + 1;
                if (out >= 0) sum -= a[out * w + x];
                if (in < h) sum += a[in * w + x];
            }
        }
        a.swap(tmp);
    }
}

// The pitch is in bytes and may exceed four times the width, so rows are stepped in bytes before
// the cast.
std::uint32_t* row(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
}

// Draws src over dst at (dx, dy) with source-over blending (both ARGB8888, straight alpha).
void blendOver(SDL_Surface* dst, SDL_Surface* src, int dx, int dy) {
    for (int y = 0; y < src->h; ++y) {
        int ty = dy + y;
        if (ty < 0 || ty >= dst->h) continue;
        const std::uint32_t* s = row(src, y);
        std::uint32_t* d = row(dst, ty);
        for (int x = 0; x < src->w; ++x) {
            int tx = dx + x;
            if (tx < 0 || tx >= dst->w) continue;
            std::uint32_t sp = s[x];
            double sa = (sp >> 24) / 255.0;
            if (sa <= 0) continue;
            std::uint32_t dp = d[tx];
            double da = (dp >> 24) / 255.0;
            double oa = sa + da * (1 - sa);
            auto ch = [&](int shift) {
                double sc = ((sp >> shift) & 0xFF), dc = ((dp >> shift) & 0xFF);
                // Colours are weighted by alpha and divided by the resulting alpha. A
                // half-transparent pixel over an empty one thus keeps its colour: sc * 0.5 / 0.5 =
                // sc, rather than darkening towards black.
                double v = (sc * sa + dc * da * (1 - sa)) / (oa > 0 ? oa : 1);
                return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
            };
            d[tx] = (static_cast<std::uint32_t>(std::lround(oa * 255)) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
}

// Takes ownership: the surface passed in is freed even when the conversion fails and gives null.
SDL_Surface* toArgb(SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

}  // namespace

VectorText::VectorText() = default;

VectorText::~VectorText() { releaseTexture(); }

// The version tells hashLook and inkBounds of a change, _dirty tells texture and _laidOut tells
// layout. A setter that skips this leaves the old picture standing.
void VectorText::invalidate() {
    ++_version;
    _dirty = true;
    _laidOut = false;
}

void VectorText::setText(const std::string& text) {
    if (text == _text) return;
    _text = text;
    invalidate();
}

// Unlike setText, this does not compare: setting the same format again still causes a new
// rendering.
void VectorText::setFormat(const TextFormat& f) {
    _format = f;
    invalidate();
}

void VectorText::setGlow(std::optional<GlowFilter> glow) {
    _glow = std::move(glow);
    invalidate();
}

void VectorText::setWordWrap(bool on) {
    if (on == _wordWrap) return;
    _wordWrap = on;
    invalidate();
}

void VectorText::setFieldSize(int width, int height) {
    width = std::clamp(width, 0, MAX_SIZE);
    height = std::clamp(height, 0, MAX_SIZE);
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    invalidate();
}

void VectorText::layout() {
    if (_laidOut) return;
    // Set before the font is looked up, so a missing font leaves no lines and zero sizes until the
    // next invalidate.
    _laidOut = true;
    _lines.clear();
    _textW = _textH = 0;
    _lineSkip = 0;
    TTF_Font* font = Fonts::get(_format.font, std::max(1, static_cast<int>(std::lround(_format.size))));
    if (!font) return;
    // The style is a setting of the font object and changes the widths, so it has to be in place
    // before measuring; renderSurface sets it again before drawing.
    TTF_SetFontStyle(font, _format.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    _lineSkip = TTF_FontLineSkip(font);
    std::size_t start = 0;
    int maxW = std::max(1, _width - 2 * GUTTER);
    // For "a\nb" the paragraphs start at 0 and 2, and the loop ends at 4. The `<=` makes a break
    // at the very end yield a last empty line.
    while (start <= _text.size()) {
        std::size_t nl = _text.find_first_of("\n\r", start);
        if (nl == std::string::npos) nl = _text.size();
        std::string para = _text.substr(start, nl - start);
        if (_wordWrap) wrapParagraph(font, para, maxW, _lines);
        else _lines.push_back(para);
        start = nl + 1;
    }
    // The loop gives one empty line for an empty text, but such a text is meant to have no lines
    // and no height.
    if (_text.empty()) _lines.clear();
    for (const auto& l : _lines) _textW = std::max(_textW, static_cast<double>(textWidthOf(font, l)));
    _textH = static_cast<double>(_lines.size()) * _lineSkip;
}

double VectorText::textWidth() {
    layout();
    return _textW;
}

double VectorText::textHeight() {
    layout();
    return _textH;
}

int VectorText::numLines() {
    layout();
    return static_cast<int>(_lines.size());
}

// The caller owns the surface. It is null when the field has no area or no surface can be made,
// and fully transparent when there is no font or no line.
SDL_Surface* VectorText::renderSurface() {
    _ink = {};
    _cut = 0;
    // Marked as measured before the early returns, so that a field with nothing to draw keeps its
    // empty ink instead of being rendered again by inkBounds.
    _inkVersion = _version;
    if (_width <= 0 || _height <= 0) return nullptr;
    layout();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    std::memset(out->pixels, 0, static_cast<std::size_t>(out->pitch) * out->h);
    TTF_Font* font = Fonts::get(_format.font, std::max(1, static_cast<int>(std::lround(_format.size))));
    if (!font || _lines.empty()) return out;
    TTF_SetFontStyle(font, _format.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    const SDL_Color colour{static_cast<Uint8>(_format.colour >> 16), static_cast<Uint8>(_format.colour >> 8),
                           static_cast<Uint8>(_format.colour), 255};
    // Text layer first, on its own, so the glow can be built from it.
    SDL_Surface* textLayer = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!textLayer) {
        trace(std::string("VectorText: no memory for the text layer: ") + SDL_GetError());
        return out;
    }
    std::memset(textLayer->pixels, 0, static_cast<std::size_t>(textLayer->pitch) * textLayer->h);
    const int innerW = _width - 2 * GUTTER;
    // The box starts inside out, so the first letter pixel sets all four sides; if none comes,
    // inkR stays below inkL and the ink is empty.
    int inkL = _width, inkT = _height, inkR = 0, inkB = 0;
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        const std::string& line = _lines[i];
        if (line.empty()) continue;
        SDL_Surface* img = toArgb(TTF_RenderUTF8_Blended(font, line.c_str(), colour));
        if (!img) continue;
        int x = GUTTER;
        if (_format.align == TextAlign::Center) x = GUTTER + (innerW - img->w) / 2;
        else if (_format.align == TextAlign::Right) x = GUTTER + innerW - img->w;
        int y = GUTTER + static_cast<int>(i) * _lineSkip;
        // The letters' own pixels, to tell where they stand and whether the field cuts them.
        for (int py = 0; py < img->h; ++py) {
            const auto* r = static_cast<const std::uint32_t*>(static_cast<const void*>(
                static_cast<const std::uint8_t*>(img->pixels) + static_cast<std::size_t>(py) * img->pitch));
            for (int px = 0; px < img->w; ++px) {
                // Faint edge pixels, below 48 of 255 in alpha, count neither as ink nor as cut.
                if ((r[px] >> 24) < 48) continue;
                int fx = x + px, fy = y + py;
                if (fx < 0 || fy < 0 || fx >= _width || fy >= _height) {
                    // One bit per edge: 1 left, 2 right, 4 top, 8 bottom. A pixel beyond the lower
                    // right corner sets 2 and 8, which is 10. Cut pixels stay out of the ink box.
                    _cut |= (fx < 0 ? 1 : 0) | (fx >= _width ? 2 : 0) | (fy < 0 ? 4 : 0) | (fy >= _height ? 8 : 0);
                    continue;
                }
                inkL = std::min(inkL, fx), inkT = std::min(inkT, fy);
                inkR = std::max(inkR, fx + 1), inkB = std::max(inkB, fy + 1);
            }
        }
        blendOver(textLayer, img, x, y);
        SDL_FreeSurface(img);
    }
    if (_glow && _glow->alpha > 0 && !_glow->knockout) {
        const GlowFilter& g = *_glow;
        const int w = _width, h = _height;
        std::vector<float> a(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* r = row(textLayer, y);
            for (int x = 0; x < w; ++x) a[static_cast<std::size_t>(y) * w + x] = (r[x] >> 24) / 255.0f;
        }
        // The outline pass: grow the shape by about a third of the blur, then soften it.
        int grow = std::max(1, static_cast<int>(std::lround(std::max(g.blurX, g.blurY) / 3)));
        blurAlpha(a, w, h, grow, grow);
        // Whatever the blur has reached becomes solid, which is what widens the shape. The faint
        // rest rises in a ramp that meets 1 at the threshold: 0.01 gives 0.5 and 0.02 gives 1.
        for (float& v : a) v = v > 0.02f ? 1.0f : v * 50;
        blurAlpha(a, w, h, std::max(0, static_cast<int>(g.blurX / 2)), std::max(0, static_cast<int>(g.blurY / 2)));
        std::uint32_t rgb = g.colour & 0xFFFFFF;
        for (int y = 0; y < h; ++y) {
            std::uint32_t* r = row(out, y);
            for (int x = 0; x < w; ++x) {
                // Strength acts before the cap and alpha after it: coverage 0.5 at strength 4 is
                // capped to 1, then alpha 0.5 makes it 0.5.
                double v = std::min(1.0, a[static_cast<std::size_t>(y) * w + x] * g.strength) * g.alpha;
                r[x] = (static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)) << 24) | rgb;
            }
        }
    }
    // The letters go on last, so the glow shows only around and through them. Without a glow `out`
    // is still transparent and this amounts to a copy.
    blendOver(out, textLayer, 0, 0);
    SDL_FreeSurface(textLayer);
    _ink = inkR > inkL ? Rect{double(inkL), double(inkT), double(inkR - inkL), double(inkB - inkT)} : Rect{};
    _inkVersion = _version;
    return out;
}

void VectorText::releaseTexture() {
    if (!_texture) return;
    TexturePtr t = _texture.get();
    // Our own use ends before the registry disposes of the texture; `t` keeps the object reachable
    // until then.
    _texture.reset();
    if (_registry && !t->disposed()) {
        Engine* e = Engine::current();
        // The engine that made the texture may be gone, so the stored address is only compared
        // with the current engine's registry and used when they match.
        if (e && &e->textures() == _registry) _registry->dispose(t);
    }
    _registry = nullptr;
}

TexturePtr VectorText::texture() {
    // The sweep or an owner may have freed the texture: make it again.
    if (_texture && _texture->disposed()) {
        _texture.reset();
        _dirty = true;
    }
    // After a failed rendering _texture is empty, so the next call tries again although _dirty is
    // already false.
    if (!_dirty && _texture) return _texture.get();
    Engine* e = Engine::current();
    if (!e) return nullptr;
    releaseTexture();
    _dirty = false;
    SDL_Surface* s = renderSurface();
    if (!s) return nullptr;
    _registry = &e->textures();
    std::string id = "vtext:" + std::to_string(++counter());
    _texture = TextureUse(_registry->createFromSurface(id, s, false));
    return _texture.get();
}

Rect VectorText::inkBounds() {
    if (_inkVersion != _version) {
        _ink = {};
        _cut = 0;
        _inkVersion = _version;
        // Rendered only for the measurements, which renderSurface leaves in _ink and _cut. If the
        // current version was rendered before, for drawing or otherwise, this is skipped.
        if (SDL_Surface* s = renderSurface()) SDL_FreeSurface(s);
    }
    return _ink;
}

int VectorText::cutEdges() {
    // Called for its effect: it brings _cut up to date.
    inkBounds();
    return _cut;
}

Rect VectorText::localBounds() const { return Rect{0, 0, static_cast<double>(_width), static_cast<double>(_height)}; }

void VectorText::hashLook(LookHash& h) const {
    // The version stands for text, format, glow, wrapping and field size, since each of their
    // setters raises it through invalidate.
    h.add(_version);
    // A texture freed by the sweep or its owner is made again at the next draw.
    h.add(static_cast<std::uint64_t>(_texture && _texture->disposed()));
}

void VectorText::draw(RenderContext& rc) {
    TexturePtr t = texture();
    if (t) rc.drawTexture(*t, 0, 0);
}

void VectorText::onDispose() { releaseTexture(); }

}  // namespace eng
