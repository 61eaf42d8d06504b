#include "engine/text/TextField.h"

#include <SDL.h>

#include "engine/app/Engine.h"
#include "engine/text/GlyphAtlas.h"

namespace eng {

namespace {
TextField*& focusedField() {
    static TextField* f = nullptr;
    return f;
}
}  // namespace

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
    if (focusedField() == this) focusedField() = nullptr;
    disconnect();
}

std::string TextField::shownText() const {
    if (!_password) return _text;
    return std::string(GlyphAtlas::splitUtf8(_text).size(), '*');
}

void TextField::refresh() {
    _label->setFormat(_format);
    _label->setText(shownText());
    _label->setFieldSize(static_cast<int>(_viewPort.w), static_cast<int>(_viewPort.h));
}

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

void TextField::selectRange(int anchor, int active) {
    int n = static_cast<int>(GlyphAtlas::splitUtf8(_text).size());
    _anchor = std::clamp(anchor, 0, n);
    _active = std::clamp(active, 0, n);
}

void TextField::connect() {
    if (_connected) return;
    Engine* e = Engine::current();
    if (!e) return;
    _connected = true;
    e->onTextInput().add(this, "textfield", [this](const std::string& s) { typeText(s); });
    e->onKeyDown().add(this, "textfield", [this](SDL_Keycode k) { pressKey(k); });
    e->onKeyUp().add(this, "textfield", [this](SDL_Keycode) { dispatchEvent(Event("keyUp")); });
    // A touch that begins off the field ends the entry.
    e->onStageTouch().add(this, "textfield", [this](const TouchEvent& t) {
        if (t.phase != TouchPhase::Began) return;
        for (const Node* n = t.target.get(); n; n = n->parent())
            if (n == this) return;
        releaseFocus();
    });
}

void TextField::disconnect() {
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
    if (TextField* other = focusedField(); other && other != this) other->releaseFocus();
    focusedField() = this;
    _focused = true;
    connect();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
    dispatchEvent(Event("focusIn"));
}

void TextField::releaseFocus() {
    if (!_focused) return;
    _focused = false;
    if (focusedField() == this) focusedField() = nullptr;
    disconnect();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    dispatchEvent(Event("focusOut"));
}

void TextField::typeText(const std::string& utf8) {
    if (!_editable) return;
    auto chars = GlyphAtlas::splitUtf8(_text);
    bool changed = false;
    for (const std::string& c : GlyphAtlas::splitUtf8(utf8)) {
        if (c == "\n" || c == "\r") continue;
        if (!_restrict.empty() && _restrict.find(c) == std::string::npos) continue;
        if (_maxChars > 0 && static_cast<int>(chars.size()) >= _maxChars) break;
        chars.push_back(c);
        changed = true;
    }
    if (!changed) return;
    _text.clear();
    for (auto& c : chars) _text += c;
    _anchor = _active = static_cast<int>(chars.size());
    refresh();
    dispatchEvent(Event("change"));
}

void TextField::pressKey(std::int32_t key) {
    // A listener may drop the last reference to the field (a screen that closes on the return
    // key); keep it alive until this press is handled.
    auto keepAlive = weak_from_this().lock();
    dispatchEvent(Event("keyDown", {{"keyCode", Value(static_cast<double>(key))}}));
    if (key == SDLK_BACKSPACE && _editable) {
        auto chars = GlyphAtlas::splitUtf8(_text);
        if (chars.empty()) return;
        chars.pop_back();
        _text.clear();
        for (auto& c : chars) _text += c;
        _anchor = _active = static_cast<int>(chars.size());
        refresh();
        dispatchEvent(Event("change"));
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        releaseFocus();
    }
}

SDL_Surface* TextField::snapshot() { return _label->renderSurface(); }

void TextField::onDispose() {
    releaseFocus();
    disconnect();
}

}  // namespace eng
