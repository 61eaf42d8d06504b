#pragma once
// A vector text: a text field drawn by SDL_ttf into a texture of its own whenever it changes (a
// new text, format or size). The field's top left corner is at the node's origin; the text sits
// in it with a 2-pixel gutter, aligned left, centre or right within the field's width, wrapped at
// the width when word wrap is on, and cut to the field. A glow is an outline pass in the glow
// colour, softened by the blur and strengthened by the strength, drawn under the text.
//
// The texture is a plain texture of the current engine's texture registry (id "vtext:<n>"),
// shown by this node (so the sweep keeps it while the node lives); disposing the node frees it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Node.h"

struct SDL_Surface;

namespace eng {

class TextureRegistry;

enum class TextAlign { Left, Center, Right };

struct TextFormat {
    std::string font = "delicious-heavy";  // family, looked up without regard to case
    double size = 12;                      // pixels (drawn at the nearest whole size)
    std::uint32_t colour = 0x000000;       // 0xRRGGBB
    TextAlign align = TextAlign::Left;
    bool bold = false;
};

struct GlowFilter {
    std::uint32_t colour = 0xFFFFFF;
    double alpha = 1;
    double blurX = 6, blurY = 6;
    double strength = 2;
    int quality = 1;
    bool knockout = false;
};

class VectorText : public Node {
public:
    static constexpr int GUTTER = 2;
    static constexpr int MAX_SIZE = 2048;

    VectorText();
    ~VectorText() override;
    static std::shared_ptr<VectorText> create() { return std::make_shared<VectorText>(); }

    void setText(const std::string& text);
    const std::string& text() const { return _text; }
    void setFormat(const TextFormat& format);
    const TextFormat& format() const { return _format; }
    void setGlow(std::optional<GlowFilter> glow);
    const std::optional<GlowFilter>& glow() const { return _glow; }
    void setWordWrap(bool on);
    bool wordWrap() const { return _wordWrap; }
    // Field size in pixels, whole numbers, each capped at 2048.
    void setFieldSize(int width, int height);
    int fieldWidth() const { return _width; }
    int fieldHeight() const { return _height; }
    void setEmbedFonts(bool on) { _embedFonts = on; }
    bool embedFonts() const { return _embedFonts; }

    // The laid-out text's size (widest line and all lines) in pixels, gutters excluded.
    double textWidth();
    double textHeight();
    int numLines();

    // Where the letters are drawn in the field (glow excluded), in pixels, from the last time the
    // field was drawn (drawn now when it changed since); empty for an empty field. `cutEdges()`:
    // the edges of the field past which letters fell and are not shown (1 left, 2 right, 4 top,
    // 8 bottom; 0 when none).
    Rect inkBounds();
    int cutEdges();

    // The texture now shown (made when needed); null for an empty field.
    TexturePtr texture();
    // Renders the field into a new surface (the caller frees it); null for an empty field.
    SDL_Surface* renderSurface();

    Rect localBounds() const override;
    void draw(RenderContext& rc) override;
    void hashLook(LookHash& h) const override;

protected:
    void onDispose() override;

private:
    void invalidate();
    void layout();
    void releaseTexture();
    std::string _text;
    TextFormat _format;
    std::optional<GlowFilter> _glow;
    bool _wordWrap = false;
    bool _embedFonts = true;
    int _width = 100, _height = 100;
    bool _dirty = true;
    std::uint64_t _version = 0;  // counts the changes of what the field shows
    bool _laidOut = false;
    std::vector<std::string> _lines;
    double _textW = 0, _textH = 0;
    Rect _ink;
    int _cut = 0;
    std::uint64_t _inkVersion = ~std::uint64_t{0};
    int _lineSkip = 0;
    TextureUse _texture;
    TextureRegistry* _registry = nullptr;
};

using VectorTextPtr = std::shared_ptr<VectorText>;

}  // namespace eng
