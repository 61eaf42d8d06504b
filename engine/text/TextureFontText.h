#pragma once
// A texture-font text: drawn glyph by glyph from a shared glyph atlas (no rendering after the
// atlas is built). The text's top left corner is at the node's origin; each glyph begins
// `tracking` pixels after the end of the one before it (negative: overlapping). Characters the
// atlas lacks take the width of a blank and draw nothing.
#include <memory>
#include <string>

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

    // Size in the text's own coordinates (before the node's scale).
    double textWidth() const;
    double textHeight() const;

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
};

using TextureFontTextPtr = std::shared_ptr<TextureFontText>;

}  // namespace eng
