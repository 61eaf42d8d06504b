#pragma once
// A single-line (or few-line) text input on SDL's text input: while focused it takes typed text
// (the engine's text-input notices), Backspace deletes, Return ends the entry. A tap on the field
// focuses it; a touch that begins anywhere else ends the entry. Typing takes the place of the
// selection; characters its font cannot draw are not taken. It draws its text with a vector text
// child inside its view port, and a caret while it has the focus. Events ("change", "focusIn", "focusOut",
// "keyDown", "keyUp") go to its dispatcher.
#include <cstdint>
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/text/VectorText.h"

namespace eng {

class TextField : public Node, public EventDispatcher {
public:
    explicit TextField(bool multiline = false);
    ~TextField() override;
    static std::shared_ptr<TextField> create(bool multiline = false) { return std::make_shared<TextField>(multiline); }

    // Text and limits.
    void setText(const std::string& text);
    const std::string& text() const { return _text; }
    void setMaxChars(int n);
    int maxChars() const { return _maxChars; }
    // Characters allowed ("" for any); a typed character outside the set is dropped.
    void setRestrict(const std::string& chars) { _restrict = chars; }
    void setEditable(bool on) { _editable = on; }
    bool editable() const { return _editable; }
    void setDisplayAsPassword(bool on);
    bool multiline() const { return _multiline; }
    void setAutoCorrect(bool on) { _autoCorrect = on; }
    bool autoCorrect() const { return _autoCorrect; }
    void setAutoCapitalize(const std::string& v) { _autoCapitalize = v; }
    void setReturnKeyLabel(const std::string& v) { _returnKeyLabel = v; }
    const std::string& returnKeyLabel() const { return _returnKeyLabel; }
    void setSoftKeyboardType(const std::string& v) { _softKeyboardType = v; }
    void setLocale(const std::string& v) { _locale = v; }

    // Look.
    void setFormat(const TextFormat& f);
    const TextFormat& format() const { return _format; }

    // The view port in the coordinates of the node's parent (x, y, w, h in pixels).
    void setViewPort(int x, int y, int w, int h);
    const Rect& viewPort() const { return _viewPort; }

    // Selection (character indexes).
    void selectRange(int anchor, int active);
    int selectionAnchorIndex() const { return _anchor; }
    int selectionActiveIndex() const { return _active; }

    // Focus: takes SDL text input; only one field has it at a time.
    void assignFocus();
    void releaseFocus();
    bool focused() const { return _focused; }

    // Feeds input as the engine's notices would (tests and scripts).
    void typeText(const std::string& utf8);
    void pressKey(std::int32_t sdlKeycode);

    // Draws the field's text into a new surface of the view port's size (the caller frees it).
    SDL_Surface* snapshot();

    Rect localBounds() const override { return Rect{0, 0, _viewPort.w, _viewPort.h}; }
    void draw(RenderContext& rc) override;

    static constexpr double CARET_WIDTH = 2;

protected:
    void onDispose() override;

private:
    void refresh();
    void connect();
    void disconnect();
    std::string shownText() const;
    // Whether the field's font can draw a typed character (any printable one without a font).
    bool drawable(const std::string& utf8Char) const;
    std::string _text;
    int _maxChars = 0;  // 0: no limit
    std::string _restrict;
    bool _editable = true;
    bool _password = false;
    bool _multiline;
    bool _autoCorrect = true;
    std::string _autoCapitalize = "none";
    std::string _returnKeyLabel = "default";
    std::string _softKeyboardType = "default";
    std::string _locale = "en";
    TextFormat _format;
    Rect _viewPort;
    int _anchor = 0, _active = 0;
    bool _focused = false;
    bool _connected = false;
    std::shared_ptr<VectorText> _label;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace eng
