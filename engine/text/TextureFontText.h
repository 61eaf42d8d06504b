#pragma once
// A texture-font text: drawn glyph by glyph from a shared glyph atlas (no rendering after the
// atlas is built). The text's top left corner is at the node's origin; each glyph begins
// `tracking` pixels after the end of the one before it (negative: overlapping). Characters the
// atlas lacks take the width of a blank and draw nothing. A "\n" starts a new line, `lineSpacing`
// below the one before (the atlas's line height unless set).
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/text/GlyphAtlas.h"

namespace eng {

class TextureFontText : public Node {
public:
    explicit TextureFontText(std::shared_ptr<GlyphAtlas> atlas = nullptr);
    static std::shared_ptr<TextureFontText> create(std::shared_ptr<GlyphAtlas> atlas) {
        return std::make_shared<TextureFontText>(std::move(atlas));
    }

    void setText(const std::string& text) { _text = text; }
    const std::string& text() const { return _text; }
    void setTracking(double t) { _tracking = t; }
    double tracking() const { return _tracking; }
    const std::shared_ptr<GlyphAtlas>& glyphAtlas() const { return _atlas; }

    // From the top of one line to the top of the next (0: the atlas's line height).
    void setLineSpacing(double aSpacing) { _lineSpacing = aSpacing; }
    double lineSpacing() const;
    int numLines() const;

    // Size in the text's own coordinates (before the node's scale): the widest line, all lines.
    double textWidth() const;
    double textHeight() const;
    double lineWidth(const std::string& aLine) const;

    // Sets aText to fit a box aWidth by aHeight in the parent's units, at scale aScale or less:
    // on one line when that stays at aMinScale or more, else broken at a blank into two balanced
    // lines set aSpacing apart (in the text's own units), each at the largest scale up to aScale
    // that fits. When nothing reaches aMinScale the larger of the two is taken. Gives the scale.
    double fit(const std::string& aText, double aWidth, double aHeight, double aScale, double aMinScale,
               double aSpacing);

    Rect localBounds() const override;
    void draw(RenderContext& rc) override;
    void hashLook(LookHash& h) const override {
        h.add(_atlas.get());
        h.add(_text);
        h.add(_tracking);
    }

protected:
    void onDispose() override { _text.clear(); }

private:
    std::shared_ptr<GlyphAtlas> _atlas;
    std::string _text;
    double _tracking = 0;
    double _lineSpacing = 0;
};

using TextureFontTextPtr = std::shared_ptr<TextureFontText>;

}  // namespace eng
