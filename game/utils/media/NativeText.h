#pragma once
// The game's own single-line text entry: a wrapper display object (drawn over the scene) owning
// one text input on SDL text input (eng::TextField). Geometry follows the font: the height is
// F x lines + 2 x border + 4 and the input's view port sits inside the border, F being the ascent
// plus descent of "QQQ" in the input's font. The input is made in the constructor and disposed
// when the wrapper leaves the stage, so a NativeText is shown once.
//
// Its geometry is in device pixels with the origin at the top left of the screen, as a phone's
// native field is placed. The input is drawn through the interface camera (camera group 2) on a
// layer that turns those pixels back into design units, so it shows at its place at every size.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/text/TextField.h"

class NativeText {
public:
    struct ViewPort {
        int x = 0, y = 0, width = 0, height = 0;
    };

    explicit NativeText(std::uint32_t aNumberOfLines = 1);
    ~NativeText();
    NativeText(const NativeText&) = delete;
    NativeText& operator=(const NativeText&) = delete;

    // The wrapper node (attach it to show the field) and the input (null once disposed).
    const eng::NodePtr& node() const { return _wrapper; }
    // The layer that holds the input on the stage (null until the field is on the stage).
    const eng::NodePtr& inputLayer() const { return _layer; }
    const eng::TextFieldPtr& input() const { return _input; }

    // Attaches the wrapper to a parent; on the stage it gives the input the stage and renders.
    void addTo(const eng::NodePtr& aParent);
    // Detaches the wrapper from the stage: disposes the input.
    void removeFromStage();
    void cleanUp();

    // ---- geometry ----
    std::uint32_t numberOfLines() const { return _numberOfLines; }
    void width(double aWidth);
    std::uint32_t width() const { return _width; }
    std::uint32_t height() const { return _height; }
    void height(double) {}  // the height follows the font and the number of lines
    void x(double aX);
    void y(double aY);
    double x() const { return _x; }
    double y() const { return _y; }
    void visible(bool aVisible);
    bool visible() const;

    // ---- border ----
    void borderThickness(std::uint32_t v);
    void borderColor(std::uint32_t v);
    void borderCornerSize(std::uint32_t v);
    std::uint32_t borderThickness() const { return _borderThickness; }
    std::uint32_t borderColor() const { return _borderColor; }
    std::uint32_t borderCornerSize() const { return _borderCornerSize; }

    // ---- handed to the input ----
    void autoCapitalize(const std::string& v);
    void autoCorrect(bool v);
    void color(std::uint32_t v);
    void displayAsPassword(bool v);
    void editable(bool v);
    void fontFamily(const std::string& v);
    void fontPosture(const std::string& v);
    void fontSize(double v);
    void fontWeight(const std::string& v);
    void locale(const std::string& v);
    void maxChars(int v);
    void restrict(const std::string& v);
    void returnKeyLabel(const std::string& v);
    void softKeyboardType(const std::string& v);
    void textAlign(const std::string& v);
    void text(const std::string& v);
    std::string text() const;
    int selectionActiveIndex() const;
    int selectionAnchorIndex() const;
    bool multiline() const { return _numberOfLines > 1; }
    void assignFocus();
    void selectRange(int aAnchor, int aActive);

    void freeze();
    void unfreeze();
    bool frozen() const { return static_cast<bool>(_snapshot); }

    // "change", "focusIn", "focusOut", "keyDown", "keyUp" and the soft-keyboard types go to the
    // input; every other type to the wrapper itself.
    void addEventListener(const std::string& aType, const void* aOwner, const std::string& aTag,
                          eng::EventDispatcher::Listener aFn);
    void removeEventListener(const std::string& aType, const void* aOwner, const std::string& aTag);
    eng::EventDispatcher& wrapperEvents() { return _events; }

    // The last render's results.
    double fontHeight() const { return _fontHeight; }
    const ViewPort& viewPort() const { return _viewPort; }

    // Measures F for a family, size, bold and italic: ascent plus descent of "QQQ". Replaceable
    // (tests).
    static std::function<double(const std::string&, double, bool, bool)> measureFontHeight;
    // The rules, for a font height F.
    static std::uint32_t heightFor(double aF, std::uint32_t aLines, std::uint32_t aBorder);
    static ViewPort viewPortFor(double aX, double aY, double aWidth, double aF, double aFontSize,
                                std::uint32_t aLines, std::uint32_t aBorder);

private:
    void render();
    bool onStage() const;
    static bool routedToInput(const std::string& aType);
    std::uint32_t _numberOfLines;
    std::uint32_t _width = 0, _height = 0;
    std::uint32_t _borderThickness = 0, _borderColor = 0x000000, _borderCornerSize = 0;
    double _x = 0, _y = 0;
    double _fontSize = 12;
    std::string _fontFamily = "delicious-heavy";
    std::string _fontWeight = "normal", _fontPosture = "normal";
    std::uint32_t _colour = 0x000000;
    std::string _align = "left";
    double _fontHeight = 0;
    bool _metricsCached = false;
    ViewPort _viewPort;
    eng::NodePtr _wrapper;
    eng::NodePtr _border;
    eng::NodePtr _snapshot;
    eng::TextFieldPtr _input;
    // Device pixels (top left) to design units (centre), for the interface camera.
    eng::NodePtr _layer;
    eng::EventDispatcher _events;
    bool _visible = true;
};
