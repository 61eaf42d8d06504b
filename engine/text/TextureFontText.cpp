/*
 * Measures and draws text by moving a pen over the glyph widths of a shared atlas. lineWidth and
 * draw walk a line by the same pen rule, so the bounds match what is drawn only while both stay
 * alike. fit builds on the measuring: it chooses between one line and two, then stores the text,
 * the line spacing and the node's scale together. Nothing is cached, so each question splits and
 * measures the text anew.
 */
#include "engine/text/TextureFontText.h"

#include <algorithm>

#include "engine/gfx/Texture.h"

namespace eng {

namespace {
// Gives at least one line, even for an empty text; "a\n" gives "a" and an empty line.
std::vector<std::string> linesOf(const std::string& aText) {
    std::vector<std::string> lines(1);
    for (const char c : aText) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}
}  // namespace

TextureFontText::TextureFontText(std::shared_ptr<GlyphAtlas> atlas) : _atlas(std::move(atlas)) {}

double TextureFontText::lineWidth(const std::string& aLine) const {
    if (!_atlas) return 0;
    const GlyphAtlas::Glyph* blank = _atlas->glyph(" ");
    double x = 0, right = 0;
    bool first = true;
    for (const std::string& ch : GlyphAtlas::splitUtf8(aLine)) {
        const GlyphAtlas::Glyph* g = _atlas->glyph(ch);
        if (!g) g = blank;
        // When the atlas lacks the blank too, a third of the font size stands in: 10 at size 30.
        double w = g ? g->width : _atlas->size() / 3.0;
        if (!first) x += _tracking;
        first = false;
        // With negative tracking a narrow glyph can end before the one it overlaps. Widths 20 and
        // 4 at tracking -6 end at 20 and 18, so the line is 20 wide.
        right = std::max(right, x + w);
        x += w;
    }
    return right;
}

double TextureFontText::textWidth() const {
    double widest = 0;
    for (const std::string& line : linesOf(_text)) widest = std::max(widest, lineWidth(line));
    return widest;
}

double TextureFontText::lineSpacing() const {
    if (_lineSpacing > 0) return _lineSpacing;
    return _atlas ? _atlas->lineHeight() : 0;
}

int TextureFontText::numLines() const { return _text.empty() ? 0 : static_cast<int>(linesOf(_text).size()); }

double TextureFontText::textHeight() const {
    if (!_atlas || _text.empty()) return 0;
    return (numLines() - 1) * lineSpacing() + _atlas->lineHeight();
}

double TextureFontText::fit(const std::string& aText, double aWidth, double aHeight, double aScale, double aMinScale,
                            double aSpacing) {
    _lineSpacing = 0;
    const double lineH = _atlas ? _atlas->lineHeight() : 0;
    const auto scaleFor = [&](double aTextW, double aTextH) {
        double s = aScale;
        if (aTextW > 0) s = std::min(s, aWidth / aTextW);
        if (aTextH > 0) s = std::min(s, aHeight / aTextH);
        return s;
    };
    // A text 200 wide and 20 high in a box of 100 by 40 gets min(aScale, 0.5, 2).
    const double one = scaleFor(lineWidth(aText), lineH);
    double best = one;
    std::string bestText = aText;
    if (one < aMinScale && aText.find('\n') == std::string::npos) {
        // The blank that leaves the longer of the two lines shortest.
        std::size_t at = std::string::npos;
        double longest = 0;
        for (std::size_t i = aText.find(' '); i != std::string::npos; i = aText.find(' ', i + 1)) {
            // The blank at the break belongs to neither line, as the "\n" takes its place below.
            const double w = std::max(lineWidth(aText.substr(0, i)), lineWidth(aText.substr(i + 1)));
            if (at == std::string::npos || w < longest) at = i, longest = w;
        }
        if (at != std::string::npos) {
            const double two = scaleFor(longest, aSpacing + lineH);
            // Two lines must be strictly larger to win; on a tie the text stays on one line. If
            // 200 breaks into 90 and 100, set 20 apart, the same box allows scale 1.
            if (two > one) {
                best = two;
                bestText = aText.substr(0, at) + "\n" + aText.substr(at + 1);
                _lineSpacing = aSpacing;
            }
        }
    }
    _text = bestText;
    setScale(best);
    return best;
}

Rect TextureFontText::localBounds() const { return Rect{0, 0, textWidth(), textHeight()}; }

void TextureFontText::draw(RenderContext& rc) {
    if (!_atlas) return;
    AtlasPtr atlas = _atlas->atlas();
    // Without a registered atlas there are no frames to draw from, though the text can still be
    // measured.
    if (!atlas) return;
    const GlyphAtlas::Glyph* blank = _atlas->glyph(" ");
    double y = 0;
    for (const std::string& line : linesOf(_text)) {
        double x = 0;
        bool first = true;
        for (const std::string& ch : GlyphAtlas::splitUtf8(line)) {
            int index = _atlas->indexOf(ch);
            const GlyphAtlas::Glyph* g = index >= 0 ? &_atlas->glyphs()[static_cast<std::size_t>(index)] : blank;
            if (!first) x += _tracking;
            first = false;
            // Blanks and characters outside the set only move the pen.
            if (index >= 0 && ch != " ") {
                TexturePtr frame = atlas->frame(GlyphAtlas::frameName(static_cast<std::size_t>(index)));
                if (frame) rc.drawTexture(*frame, x, y);
            }
            x += g ? g->width : _atlas->size() / 3.0;
        }
        y += lineSpacing();
    }
}

}  // namespace eng
