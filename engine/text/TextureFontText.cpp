#include "engine/text/TextureFontText.h"

#include <algorithm>

#include "engine/gfx/Texture.h"

namespace eng {

TextureFontText::TextureFontText(std::shared_ptr<GlyphAtlas> atlas) : _atlas(std::move(atlas)) {}

double TextureFontText::textWidth() const {
    if (!_atlas) return 0;
    const GlyphAtlas::Glyph* blank = _atlas->glyph(" ");
    double x = 0, right = 0;
    bool first = true;
    for (const std::string& ch : GlyphAtlas::splitUtf8(_text)) {
        const GlyphAtlas::Glyph* g = _atlas->glyph(ch);
        if (!g) g = blank;
        double w = g ? g->width : _atlas->size() / 3.0;
        if (!first) x += _tracking;
        first = false;
        right = std::max(right, x + w);
        x += w;
    }
    return right;
}

double TextureFontText::textHeight() const { return _atlas && !_text.empty() ? _atlas->lineHeight() : 0; }

Rect TextureFontText::localBounds() const { return Rect{0, 0, textWidth(), textHeight()}; }

void TextureFontText::draw(RenderContext& rc) {
    if (!_atlas) return;
    AtlasPtr atlas = _atlas->atlas();
    if (!atlas) return;
    const GlyphAtlas::Glyph* blank = _atlas->glyph(" ");
    double x = 0;
    bool first = true;
    for (const std::string& ch : GlyphAtlas::splitUtf8(_text)) {
        int index = _atlas->indexOf(ch);
        const GlyphAtlas::Glyph* g = index >= 0 ? &_atlas->glyphs()[static_cast<std::size_t>(index)] : blank;
        if (!first) x += _tracking;
        first = false;
        if (index >= 0 && ch != " ") {
            TexturePtr frame = atlas->frame(GlyphAtlas::frameName(static_cast<std::size_t>(index)));
            if (frame) rc.drawTexture(*frame, x, 0);
        }
        x += g ? g->width : _atlas->size() / 3.0;
    }
}

}  // namespace eng
