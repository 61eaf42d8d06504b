/*
 * Runs a text entry whose border and frozen picture live under a wrapper node, while the live
 * input hangs from a separate layer on the engine's root. Setters store a value, pass it to the
 * input, or both; those that affect geometry also call render, which returns without effect until
 * the wrapper is on the stage. addTo therefore builds the layer and then renders, applying what
 * was set before. render measures the font first, because the height and the view port derive from
 * it. Once removeFromStage or cleanUp has disposed the input, calls meant for it do nothing and
 * its text is gone.
 */
#include "utils/media/NativeText.h"

#include <SDL_ttf.h>

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/gfx/RenderContext.h"
#include "engine/text/Fonts.h"
#include "utils/media/Assets.h"
#include "utils/base/Constants.h"
#include "utils/base/InitGame.h"

namespace {

// The border: a rectangle outline of one colour.
class BorderNode : public eng::Node {
public:
    double w = 0, h = 0, thickness = 0;
    std::uint32_t colour = 0;
    void draw(eng::RenderContext& rc) override {
        if (thickness <= 0 || w <= 0 || h <= 0) return;
        // Forces full opacity and drops anything above 24 bits, so 0x336699 is drawn as
        // 0xFF336699.
        std::uint32_t argb = 0xFF000000u | (colour & 0xFFFFFF);
        // The strips are centred on the rectangle's edge, and the side strips fit between the top
        // and bottom ones so no pixel is filled twice. With w 100, h 30 and t 4 the top strip runs
        // from -2 to 102 across, and the sides run from y 2 to 28, where the bottom strip starts.
        double t = thickness;
        rc.fillRect({-t / 2, -t / 2, w + t, t}, argb);
        rc.fillRect({-t / 2, h - t / 2, w + t, t}, argb);
        rc.fillRect({-t / 2, t / 2, t, h - t}, argb);
        rc.fillRect({w - t / 2, t / 2, t, h - t}, argb);
    }
    // Holds every value draw reads; a new field that changes the drawing has to be added here too,
    // or the hash stays the same when it changes.
    void hashLook(eng::LookHash& hash) const override {
        hash.add(w), hash.add(h), hash.add(thickness), hash.add(static_cast<std::uint64_t>(colour));
    }
};

// A picture of the input taken by freeze.
class SnapshotNode : public eng::Node {
public:
    eng::TexturePtr texture;
    // The node owns its texture and disposes it on destruction. The engine may already be gone by
    // then, hence the check.
    ~SnapshotNode() override {
        if (texture && !texture->disposed())
            if (auto* e = eng::Engine::current()) e->textures().dispose(texture);
    }
    void draw(eng::RenderContext& rc) override {
        if (texture && !texture->disposed()) rc.drawTexture(*texture, 0, 0);
    }
    // The disposed flag is hashed beside the pointer because draw stops showing a disposed texture
    // although the pointer stays the same.
    void hashLook(eng::LookHash& h) const override {
        h.add(texture.get());
        h.add(static_cast<std::uint64_t>(texture && texture->disposed()));
    }
};

// Numbers the snapshots so that each gets its own texture id, beginning with "nativetext:1".
std::uint64_t gSnapshots = 0;

}  // namespace

std::function<double(const std::string&, double, bool, bool)> NativeText::measureFontHeight =
    [](const std::string& family, double size, bool bold, bool italic) -> double {
    Assets::registerFonts();
    // Rounds to whole points and keeps at least 1, so a size of 0.3 opens the font at 1.
    TTF_Font* f = eng::Fonts::get(family, std::max(1, static_cast<int>(std::lround(size))));
    // Without a font the size itself stands in for the height, so the layout still gets a usable
    // number.
    if (!f) return size;
    // The style belongs to the font object, so it is set back to normal after measuring; otherwise
    // the next user of the same object would inherit bold or italic.
    TTF_SetFontStyle(f, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    // SDL_ttf gives the descent as a negative number, so subtracting adds it: ascent 15 and
    // descent -4 make 19.
    double h = TTF_FontAscent(f) - TTF_FontDescent(f);
    TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
    return h;
};

// The fraction is cut off, not rounded. F 19 with one line and border 2 gives 19 + 4 + 4 = 27.
std::uint32_t NativeText::heightFor(double aF, std::uint32_t aLines, std::uint32_t aBorder) {
    return static_cast<std::uint32_t>(aF * aLines + 2.0 * aBorder + 4);
}

// Worked example: x 10, y 20, width 200, F 19, font size 14, one line and border 2 give x 12, y
// 22, width 195 and height 24.
NativeText::ViewPort NativeText::viewPortFor(double aX, double aY, double aWidth, double aF, double aFontSize,
                                             std::uint32_t aLines, std::uint32_t aBorder) {
    // Halves go up, also below zero: -2.5 becomes -2, where std::lround would give -3.
    auto round = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
    ViewPort v;
    v.x = round(aX + aBorder);
    v.y = round(aY + aBorder);
    v.width = round(aWidth - 2.5 * aBorder);
    v.height = round((2 * aF - aFontSize) * aLines);
    return v;
}

// Only the border goes under the wrapper here; the input has no parent until addTo finds the
// wrapper on the stage. The input starts with auto-correction off and a limit of 12 characters,
// which maxChars replaces.
NativeText::NativeText(std::uint32_t aNumberOfLines) : _numberOfLines(aNumberOfLines) {
    _wrapper = eng::Node::create();
    _border = std::make_shared<BorderNode>();
    _wrapper->addChild(_border);
    _input = eng::TextField::create(aNumberOfLines > 1);
    _input->setAutoCorrect(false);
    _input->setMaxChars(12);
}

NativeText::~NativeText() { cleanUp(); }

bool NativeText::onStage() const { return _wrapper && _wrapper->onStage(); }

// The parent should already be on the stage: otherwise only the wrapper is attached, and neither
// the layer nor the geometry is set up by this call.
void NativeText::addTo(const eng::NodePtr& aParent) {
    if (!aParent || !_wrapper) return;
    aParent->addChild(_wrapper);
    if (!onStage()) return;
    // Added to the stage: the input joins the stage over the scene, in stage pixels.
    if (_input && !_input->parent()) {
        // The parent test above keeps a second addTo from building another layer for the same
        // input.
        if (auto* e = eng::Engine::current()) {
            const double back = InitGame::RESCALE_REVERSE;
            _layer = eng::Node::create();
            _layer->cameraGroup = Constants::CAMERA_INTERFACE;
            // Moves the origin from the centre to the top left corner. With a device width of 1280
            // and a factor of 0.5 the layer stands at x -320, so pixel 640 lands on -320 + 320 =
            // 0, the centre.
            _layer->setPosition(-e->deviceWidth() / 2.0 * back, -e->deviceHeight() / 2.0 * back);
            _layer->scaleX = _layer->scaleY = back;
            _layer->addChild(_input);
            e->root()->addChild(_layer);
        }
    }
    render();
}

// Read text() before calling this, since the text is held by the input alone.
void NativeText::removeFromStage() {
    if (_wrapper) _wrapper->removeFromParent();
    if (_input) {
        _input->dispose();
        _input = nullptr;
    }
    if (_layer) {
        _layer->removeFromParent();
        _layer = nullptr;
    }
}

// Can run repeatedly, as each member is tested first and then cleared; the destructor relies on
// that after an earlier removeFromStage.
void NativeText::cleanUp() {
    if (_input) {
        _input->dispose();
        _input = nullptr;
    }
    if (_layer) {
        _layer->removeFromParent();
        _layer = nullptr;
    }
    if (_wrapper && _wrapper->parent()) _wrapper->removeFromParent();
}

// Off the stage the previous font height, height and view port stay as they were, so the getters
// for them report the last render.
void NativeText::render() {
    if (!onStage()) return;
    _metricsCached = false;
    bool bold = _fontWeight == "bold", italic = _fontPosture == "italic";
    _fontHeight = measureFontHeight(_fontFamily, _fontSize, bold, italic);
    _metricsCached = true;
    _height = heightFor(_fontHeight, _numberOfLines, _borderThickness);
    _viewPort = viewPortFor(_x, _y, _width, _fontHeight, _fontSize, _numberOfLines, _borderThickness);
    _wrapper->setPosition(_x, _y);
    if (_input) _input->setViewPort(_viewPort.x, _viewPort.y, _viewPort.width, _viewPort.height);
    // The cast holds because the constructor puts a BorderNode in _border and nothing replaces it.
    auto* b = static_cast<BorderNode*>(_border.get());
    b->thickness = _borderThickness;
    b->colour = _borderColor;
    // Taking off one thickness keeps the centred strips within the width: 200 with border 2 gives
    // w 198, drawn from -1 to 199. The cast to double comes first so that a border wider than the
    // field gives a negative w, which draw skips, and not a huge unsigned number.
    b->w = static_cast<double>(_width) - _borderThickness;
    b->h = _height;
}

void NativeText::width(double aWidth) {
    // Negative widths become 0 before the conversion, since converting them to unsigned is
    // undefined; 150.9 becomes 150.
    _width = aWidth > 0 ? static_cast<std::uint32_t>(aWidth) : 0;
    render();
}
void NativeText::x(double aX) {
    _x = aX;
    render();
}
void NativeText::y(double aY) {
    _y = aY;
    render();
}
// Wrapper and input have different parents, so hiding one does not hide the other and both are
// set. _visible keeps the wish for unfreeze.
void NativeText::visible(bool aVisible) {
    _visible = aVisible;
    if (_wrapper) _wrapper->visible = aVisible;
    if (_input) _input->visible = aVisible;
}
bool NativeText::visible() const { return _visible; }

void NativeText::borderThickness(std::uint32_t v) {
    _borderThickness = v;
    render();
}
void NativeText::borderColor(std::uint32_t v) {
    _borderColor = v;
    render();
}
void NativeText::borderCornerSize(std::uint32_t v) {
    _borderCornerSize = v;
    render();
}

namespace {
// Only the exact words "center", "right" and "bold" have an effect; any other alignment means left
// and any other weight means not bold.
eng::TextFormat formatOf(const std::string& family, double size, std::uint32_t colour, const std::string& align,
                         const std::string& weight) {
    eng::TextFormat f;
    f.font = family;
    f.size = size;
    f.colour = colour;
    f.align = align == "center" ? eng::TextAlign::Center : align == "right" ? eng::TextAlign::Right : eng::TextAlign::Left;
    f.bold = weight == "bold";
    return f;
}
}  // namespace

// setFormat takes a complete format, so each setter stores its own value and then sends all of
// them again.
#define NT_FORMAT() \
    if (_input) _input->setFormat(formatOf(_fontFamily, _fontSize, _colour, _align, _fontWeight))

void NativeText::autoCapitalize(const std::string& v) {
    if (_input) _input->setAutoCapitalize(v);
}
void NativeText::autoCorrect(bool v) {
    if (_input) _input->setAutoCorrect(v);
}
void NativeText::color(std::uint32_t v) {
    _colour = v;
    NT_FORMAT();
}
void NativeText::displayAsPassword(bool v) {
    if (_input) _input->setDisplayAsPassword(v);
}
void NativeText::editable(bool v) {
    if (_input) _input->setEditable(v);
}
void NativeText::fontFamily(const std::string& v) {
    _fontFamily = v;
    NT_FORMAT();
}
void NativeText::fontPosture(const std::string& v) { _fontPosture = v; }
// The size enters both the format and the view port height, so the input is restyled and the
// geometry is worked out anew.
void NativeText::fontSize(double v) {
    _fontSize = v;
    NT_FORMAT();
    render();
}
void NativeText::fontWeight(const std::string& v) {
    _fontWeight = v;
    NT_FORMAT();
}
void NativeText::locale(const std::string& v) {
    if (_input) _input->setLocale(v);
}
void NativeText::maxChars(int v) {
    if (_input) _input->setMaxChars(v);
}
void NativeText::restrict(const std::string& v) {
    if (_input) _input->setRestrict(v);
}
void NativeText::returnKeyLabel(const std::string& v) {
    if (_input) _input->setReturnKeyLabel(v);
}
void NativeText::softKeyboardType(const std::string& v) {
    if (_input) _input->setSoftKeyboardType(v);
}
void NativeText::textAlign(const std::string& v) {
    _align = v;
    NT_FORMAT();
}
void NativeText::text(const std::string& v) {
    if (_input) _input->setText(v);
}
std::string NativeText::text() const { return _input ? _input->text() : std::string(); }
int NativeText::selectionActiveIndex() const { return _input ? _input->selectionActiveIndex() : 0; }
int NativeText::selectionAnchorIndex() const { return _input ? _input->selectionAnchorIndex() : 0; }
void NativeText::assignFocus() {
    if (_input) _input->assignFocus();
}
void NativeText::selectRange(int aAnchor, int aActive) {
    if (_input) _input->selectRange(aAnchor, aActive);
}

// Swaps the live input for a picture of it under the wrapper. The input is hidden, not disposed,
// so it keeps its text; a second call while frozen does nothing.
void NativeText::freeze() {
    if (!_input || _snapshot) return;
    auto* e = eng::Engine::current();
    SDL_Surface* s = _input->snapshot();
    // The surface is already taken when the engine is tested, so it has to be freed on this way
    // out.
    if (!e || !s) {
        if (s) SDL_FreeSurface(s);
        return;
    }
    auto snap = std::make_shared<SnapshotNode>();
    snap->texture = e->textures().createFromSurface("nativetext:" + std::to_string(++gSnapshots), s);
    // The view port is in screen coordinates but the picture is a child of the wrapper, which
    // stands at _x, _y. A view port x of 12 and a field x of 10 place it at 2.
    snap->setPosition(_viewPort.x - _x, _viewPort.y - _y);
    _wrapper->addChild(snap);
    _snapshot = snap;
    _input->visible = false;
}

void NativeText::unfreeze() {
    if (!_snapshot) return;
    _snapshot->removeFromParent();
    // Dropping this reference lets the snapshot node's destructor dispose its texture once the
    // parent has let go as well.
    _snapshot = nullptr;
    // Uses the stored wish, so a field hidden while frozen stays hidden.
    if (_input) _input->visible = _visible;
}

bool NativeText::routedToInput(const std::string& t) {
    return t == "change" || t == "focusIn" || t == "focusOut" || t == "keyDown" || t == "keyUp" ||
           t == "softKeyboardActivate" || t == "softKeyboardActivating" || t == "softKeyboardDeactivate";
}

// A listener for one of the input's types is dropped if the input is already disposed, so register
// those before the field leaves the stage.
void NativeText::addEventListener(const std::string& aType, const void* aOwner, const std::string& aTag,
                                  eng::EventDispatcher::Listener aFn) {
    if (routedToInput(aType)) {
        if (_input) _input->addEventListener(aType, aOwner, aTag, std::move(aFn));
    } else {
        _events.addEventListener(aType, aOwner, aTag, std::move(aFn));
    }
}

void NativeText::removeEventListener(const std::string& aType, const void* aOwner, const std::string& aTag) {
    if (routedToInput(aType)) {
        if (_input) _input->removeEventListener(aType, aOwner, aTag);
    } else {
        _events.removeEventListener(aType, aOwner, aTag);
    }
}
