/*
 * Turns taps, typed text and key presses into edits of one string that a VectorText child shows. A
 * tap leads to assignFocus, which takes the one focus slot and connects the engine's notices.
 * Those reach typeText and pressKey, which change _text, put the caret at the edit, call refresh
 * to pass the result to the label and then dispatch "change". releaseFocus undoes the connection.
 * The selection indexes _anchor and _active count UTF-8 characters, not bytes, so edits first
 * split the text and join it again afterwards.
 */
#include "engine/text/TextField.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/gfx/RenderContext.h"
#include "engine/text/Fonts.h"
#include "engine/text/GlyphAtlas.h"

namespace eng {

namespace {
// The slot is shared by all fields and holds a plain pointer that owns nothing, so releaseFocus
// and the destructor must clear it before the field is gone.
TextField*& focusedField() {
    static TextField* f = nullptr;
    return f;
}

// The code point of one UTF-8 character (as GlyphAtlas::splitUtf8 cuts them); 0xFFFD when malformed.
std::uint32_t codePoint(const std::string& c) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(c[i]); };
    if (c.empty()) return 0xFFFD;
    if (b(0) < 0x80) return b(0);
    // The lead byte gives the high bits and each following byte six more: C3 A9 gives (0x03 << 6)
    // | 0x29 = 0xE9.
    if (c.size() == 2 && b(0) >= 0xC0) return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    if (c.size() == 3 && b(0) >= 0xE0) return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    if (c.size() == 4 && b(0) >= 0xF0)
        return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
    return 0xFFFD;
}

// Joins the half-open range [from, to); a `to` past the end stops at the last character.
std::string joined(const std::vector<std::string>& chars, std::size_t from = 0, std::size_t to = std::string::npos) {
    std::string out;
    for (std::size_t i = from; i < chars.size() && i < to; ++i) out += chars[i];
    return out;
}
}  // namespace

bool TextField::drawable(const std::string& c) const {
    const std::uint32_t cp = codePoint(c);
    // Control codes and malformed characters are refused even when there is no font to ask.
    if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD) return false;
    TTF_Font* font = Fonts::pathOf(_format.font).empty() ? nullptr : Fonts::get(_format.font, 12);
    // Without the field's font (a bare engine) nothing can be checked.
    if (!font) return true;
    // A blank has nothing to draw, so it passes without asking the font.
    return cp == ' ' || TTF_GlyphIsProvided32(font, cp) != 0;
}

void TextField::draw(RenderContext& rc) {
    if (!_focused || _multiline || !_editable) return;
    // The caret: a bar of the text's colour after the character at the active index.
    const double size = _format.size > 0 ? _format.size : 12;
    TTF_Font* font = Fonts::pathOf(_format.font).empty() ? nullptr : Fonts::get(_format.font, static_cast<int>(std::lround(size)));
    const auto chars = GlyphAtlas::splitUtf8(shownText());
    // shownText gives one star per character of a password, so _active fits the shown text as well
    // as _text.
    const std::string before = joined(chars, 0, static_cast<std::size_t>(std::max(0, _active)));
    int prefix = 0, whole = 0;
    if (font) {
        TTF_SizeUTF8(font, before.c_str(), &prefix, nullptr);
        TTF_SizeUTF8(font, joined(chars).c_str(), &whole, nullptr);
    } else {
        // Without a font each byte counts as half the size: 3 bytes at size 12 put the caret 18
        // pixels in.
        prefix = static_cast<int>(before.size() * size / 2);
        whole = static_cast<int>(shownText().size() * size / 2);
    }
    const double inner = _viewPort.w - 2 * VectorText::GUTTER;
    double x = VectorText::GUTTER;
    // These shifts have to match how the label aligns its line: with 96 pixels inside and 40 of
    // text, a centred line starts 28 past the gutter.
    if (_format.align == TextAlign::Center) x += (inner - whole) / 2;
    if (_format.align == TextAlign::Right) x += inner - whole;
    // Text longer than the field would carry the caret outside, so it stops at the edge. The inner
    // max keeps the upper bound from falling below 0, which std::clamp requires.
    x = std::clamp(x + prefix, 0.0, std::max(0.0, _viewPort.w - CARET_WIDTH));
    // At size 20 in a view port 40 high the bar is 23 high and starts at 8.5, centred.
    const double h = std::min(_viewPort.h, size * 1.15);
    const double y = std::max(0.0, (_viewPort.h - h) / 2);
    rc.fillRect(Rect{x, y, CARET_WIDTH, h}, 0xFF000000u | (_format.colour & 0xFFFFFFu));
}

TextField::TextField(bool multiline) : _multiline(multiline) {
    _label = VectorText::create();
    _label->setWordWrap(multiline);
    addChild(_label);
    touchable = true;
    onTap().add(this, "textfield.focus", [this](const TouchEvent&) {
        if (_editable && !disposed()) assignFocus();
    });
    refresh();
}

TextField::~TextField() {
    // Clears the slot without dispatching "focusOut"; disconnect then removes the engine handlers,
    // which hold `this`.
    if (focusedField() == this) focusedField() = nullptr;
    disconnect();
}

std::string TextField::shownText() const {
    if (!_password) return _text;
    // Stars are counted by character, not byte, so a two-byte letter shows as one.
    return std::string(GlyphAtlas::splitUtf8(_text).size(), '*');
}

void TextField::refresh() {
    _label->setFormat(_format);
    _label->setText(shownText());
    // The size goes in before textHeight is asked, because the width decides where a multiline
    // text wraps and so how high it is.
    _label->setFieldSize(static_cast<int>(_viewPort.w), static_cast<int>(_viewPort.h));
    // The view port may be shorter than a line of the font: the letters' tails then reach below
    // it rather than being cut off.
    const int lines = static_cast<int>(std::ceil(_label->textHeight())) + 2 * VectorText::GUTTER;
    if (lines > static_cast<int>(_viewPort.h)) _label->setFieldSize(static_cast<int>(_viewPort.w), lines);
}

// Cuts the text to _maxChars characters and puts the caret at the end. Neither the restrict set
// nor the font is consulted here, and no "change" goes out; those belong to typed input.
void TextField::setText(const std::string& text) {
    auto chars = GlyphAtlas::splitUtf8(text);
    if (_maxChars > 0 && static_cast<int>(chars.size()) > _maxChars) chars.resize(static_cast<std::size_t>(_maxChars));
    std::string t;
    for (auto& c : chars) t += c;
    _text = t;
    _anchor = _active = static_cast<int>(chars.size());
    refresh();
}

void TextField::setMaxChars(int n) {
    _maxChars = n < 0 ? 0 : n;
    // Setting the text again cuts it to the new limit, and also moves the caret to the end.
    setText(_text);
}

void TextField::setDisplayAsPassword(bool on) {
    _password = on;
    refresh();
}

void TextField::setFormat(const TextFormat& f) {
    _format = f;
    refresh();
}

void TextField::setViewPort(int x, int y, int w, int h) {
    _viewPort = Rect{static_cast<double>(x), static_cast<double>(y), static_cast<double>(w), static_cast<double>(h)};
    setPosition(x, y);
    refresh();
}

// The anchor may lie after the active index; the edits sort the two with min and max.
void TextField::selectRange(int anchor, int active) {
    int n = static_cast<int>(GlyphAtlas::splitUtf8(_text).size());
    _anchor = std::clamp(anchor, 0, n);
    _active = std::clamp(active, 0, n);
}

void TextField::connect() {
    if (_connected) return;
    Engine* e = Engine::current();
    // Without an engine _connected stays false, so disconnect has nothing to undo.
    if (!e) return;
    _connected = true;
    e->onTextInput().add(this, "textfield", [this](const std::string& s) { typeText(s); });
    e->onKeyDown().add(this, "textfield", [this](SDL_Keycode k) { pressKey(k); });
    e->onKeyUp().add(this, "textfield", [this](SDL_Keycode) { dispatchEvent(Event("keyUp")); });
    // A touch that begins off the field ends the entry.
    e->onStageTouch().add(this, "textfield", [this](const TouchEvent& t) {
        if (t.phase != TouchPhase::Began) return;
        // Walks up from the touched node, so a touch on the label or another descendant counts as
        // on the field.
        for (const Node* n = t.target.get(); n; n = n->parent())
            if (n == this) return;
        releaseFocus();
    });
}

void TextField::disconnect() {
    // The flag makes repeated calls harmless: releaseFocus, onDispose and the destructor all come
    // here.
    if (!_connected) return;
    _connected = false;
    if (Engine* e = Engine::current()) {
        e->onTextInput().remove(this, "textfield");
        e->onKeyDown().remove(this, "textfield");
        e->onKeyUp().remove(this, "textfield");
        e->onStageTouch().remove(this, "textfield");
    }
}

void TextField::assignFocus() {
    if (_focused) return;
    // The other field must let go first: its releaseFocus stops SDL's text input, which would
    // otherwise undo the start below.
    if (TextField* other = focusedField(); other && other != this) other->releaseFocus();
    focusedField() = this;
    _focused = true;
    connect();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
    dispatchEvent(Event("focusIn"));
}

void TextField::releaseFocus() {
    if (!_focused) return;
    // Cleared before anything else, so a nested call returns at once. "focusOut" goes out last,
    // when the slot is free and a listener already sees the field unfocused.
    _focused = false;
    if (focusedField() == this) focusedField() = nullptr;
    disconnect();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    dispatchEvent(Event("focusOut"));
}

void TextField::typeText(const std::string& utf8) {
    if (!_editable) return;
    auto chars = GlyphAtlas::splitUtf8(_text);
    std::vector<std::string> typed;
    for (const std::string& c : GlyphAtlas::splitUtf8(utf8)) {
        // Line breaks are dropped from typed text in multiline fields too.
        if (c == "\n" || c == "\r") continue;
        // The whole UTF-8 character is looked up as a byte sequence, not byte by byte.
        if (!_restrict.empty() && _restrict.find(c) == std::string::npos) continue;
        // A character the font cannot draw would show as an empty box: it is not taken.
        if (!drawable(c)) continue;
        typed.push_back(c);
    }
    if (typed.empty()) return;
    // What is typed takes the place of the selection (the caret's place when nothing is selected).
    const auto n = static_cast<int>(chars.size());
    const auto from = static_cast<std::size_t>(std::clamp(std::min(_anchor, _active), 0, n));
    const auto to = static_cast<std::size_t>(std::clamp(std::max(_anchor, _active), 0, n));
    std::vector<std::string> next(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(from));
    std::size_t caret = next.size();
    bool changed = to > from;
    for (const std::string& c : typed) {
        // The tail after the selection counts towards the limit. With a limit of 5, "abcd" with
        // "b" selected and "xyz" typed, 1 + 2 and 2 + 2 leave room but 3 + 2 does not: the result
        // is "axycd" with the caret at 3.
        if (_maxChars > 0 && static_cast<int>(next.size() + (chars.size() - to)) >= _maxChars) break;
        next.push_back(c);
        ++caret;
        changed = true;
    }
    // With no selection and no room left, text and caret stay as they are and no event is sent.
    if (!changed) return;
    next.insert(next.end(), chars.begin() + static_cast<std::ptrdiff_t>(to), chars.end());
    _text = joined(next);
    _anchor = _active = static_cast<int>(caret);
    refresh();
    dispatchEvent(Event("change"));
}

void TextField::pressKey(std::int32_t key) {
    // A listener may drop the last reference to the field (a screen that closes on the return
    // key); keep it alive until this press is handled.
    auto keepAlive = weak_from_this().lock();
    // Listeners hear of the key before it acts, so the text and selection are read only
    // afterwards, with their changes included.
    dispatchEvent(Event("keyDown", {{"keyCode", Value(static_cast<double>(key))}}));
    if (key == SDLK_BACKSPACE && _editable) {
        // Deletes the selection, or the character before the caret.
        auto chars = GlyphAtlas::splitUtf8(_text);
        const auto n = static_cast<int>(chars.size());
        int from = std::clamp(std::min(_anchor, _active), 0, n), to = std::clamp(std::max(_anchor, _active), 0, n);
        // With "abc" and the caret at 2 this gives the range 1 to 2 and deletes "b". At the start
        // of the text `from` becomes -1 and the press ends without a "change".
        if (from == to) from = to - 1;
        if (from < 0) return;
        chars.erase(chars.begin() + from, chars.begin() + to);
        _text = joined(chars);
        _anchor = _active = from;
        refresh();
        dispatchEvent(Event("change"));
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        releaseFocus();
    }
}

// The picture has no caret, and is as tall as the label, which refresh may have made taller than
// the view port.
SDL_Surface* TextField::snapshot() { return _label->renderSurface(); }

void TextField::onDispose() {
    // A focused field still dispatches "focusOut" while it is being disposed.
    releaseFocus();
    disconnect();
}

}  // namespace eng
