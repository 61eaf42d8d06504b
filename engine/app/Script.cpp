/*
 * Turns script text into a list of actions and plays that list into an engine as input,
 * screenshots and changes of app state. Parsing is all or nothing: the first bad line discards the
 * actions gathered so far. Once attached, the runner is called through the engine's frame hook and
 * walks the list by index, while a busy flag and an elapsed time carry a wait, tap or drag over to
 * the next frame. Shots are taken in a callback after drawing, which also runs the layout check
 * when the options name an allow list. A failure there is traced and remembered, and the script
 * plays on.
 */
#include "engine/app/Script.h"

#include <SDL.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/Engine.h"
#include "engine/app/LayoutCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/gfx/Image.h"

namespace eng {
namespace {

// from_chars stops at the first character it cannot use, so its end pointer must reach the end of
// the string: "12ms" stops after 12 and is refused. It does accept "inf" and "nan", which isfinite
// turns away.
bool number(const std::string& s, double& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// The name becomes part of a file path. With no slash and no leading dot allowed, the shot lands
// directly in the shot directory. The cast is needed because isalnum is undefined for negative
// char values.
bool safeShotName(const std::string& n) {
    if (n.empty() || n.size() > 100 || n[0] == '.') return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

}  // namespace

ScriptParse parseScript(const std::string& text) {
    ScriptParse out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Returns a copy of the result with its actions emptied, so a caller never gets half a script.
    // lineNo counts blank and # lines too, so it matches the line in the script text.
    auto fail = [&](const std::string& msg) {
        out.ok = false;
        out.error = "line " + std::to_string(lineNo) + ": " + msg;
        out.actions.clear();
        return out;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        auto sp = line.find_first_of(" \t");
        std::string verb = line.substr(0, sp);
        std::string rest = sp == std::string::npos ? "" : trim(line.substr(sp + 1));
        std::vector<std::string> args;
        {
            std::istringstream ws(rest);
            std::string w;
            while (ws >> w) args.push_back(w);
        }
        ScriptAction a;
        a.line = lineNo;
        // The count is checked first, which keeps args[i++] in range as long as n equals the
        // length of dst. Some fields may already be set when a later one fails; the caller then
        // drops the whole action.
        auto numbers = [&](std::size_t n, std::initializer_list<double*> dst) -> bool {
            if (args.size() != n) return false;
            std::size_t i = 0;
            for (double* d : dst)
                if (!number(args[i++], *d)) return false;
            return true;
        };
        if (verb == "wait") {
            a.kind = ScriptAction::Kind::Wait;
            if (!numbers(1, {&a.ms}) || a.ms < 0) return fail("wait needs one time in ms (from 0): '" + line + "'");
        } else if (verb == "tap") {
            a.kind = ScriptAction::Kind::Tap;
            if (!numbers(2, {&a.x1, &a.y1})) return fail("tap needs X Y: '" + line + "'");
        } else if (verb == "drag") {
            a.kind = ScriptAction::Kind::Drag;
            if (!numbers(5, {&a.x1, &a.y1, &a.x2, &a.y2, &a.ms}) || a.ms < 0)
                return fail("drag needs X1 Y1 X2 Y2 MS: '" + line + "'");
        } else if (verb == "text") {
            a.kind = ScriptAction::Kind::Text;
            // Everything after "text " as written (inner blanks kept).
            std::string body = sp == std::string::npos ? "" : line.substr(sp + 1);
            // Only the one separator after the verb is dropped, so two blanks before "hi" leave "
            // hi" as the text.
            if (body.empty()) return fail("text needs a string");
            a.text = body;
        } else if (verb == "key") {
            a.kind = ScriptAction::Kind::Key;
            if (rest.empty()) return fail("key needs a key name");
            // The whole rest of the line is the name, because SDL key names such as "Left Shift"
            // contain blanks.
            SDL_Keycode k = SDL_GetKeyFromName(rest.c_str());
            if (k == SDLK_UNKNOWN) return fail("unknown key '" + rest + "'");
            a.key = k;
            a.text = rest;
        } else if (verb == "shot") {
            a.kind = ScriptAction::Kind::Shot;
            if (args.size() != 1 || !safeShotName(args[0]))
                return fail("shot needs one NAME of letters, digits, '_', '-' and '.': '" + line + "'");
            a.text = args[0];
        } else if (verb == "quit") {
            a.kind = ScriptAction::Kind::Quit;
            if (!args.empty()) return fail("quit takes nothing");
        } else if (verb == "close") {
            a.kind = ScriptAction::Kind::Close;
            if (!args.empty()) return fail("close takes nothing");
        } else if (verb == "away") {
            // The app goes to the background, that many seconds of wall time pass, and it comes back.
            a.kind = ScriptAction::Kind::Away;
            // For this action the ms field holds seconds; frame() scales it.
            if (!numbers(1, {&a.ms}) || a.ms < 0) return fail("away needs one time in seconds (from 0): '" + line + "'");
        } else {
            return fail("unknown action '" + verb + "'");
        }
        out.actions.push_back(std::move(a));
    }
    return out;
}

ScriptRunner::ScriptRunner(Engine& engine, std::vector<ScriptAction> actions, std::string shotDir)
    : _engine(engine), _actions(std::move(actions)), _shotDir(std::move(shotDir)) {}

// Defined here because destroying the unique_ptr needs the full LayoutAllowList type, which the
// header only declares.
ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::checkLayoutAt(const std::string& screen) {
    const AppOptions& o = _engine.options();
    // The list is read at the first check and kept. When it cannot be read or parsed, the object
    // still stays in place, so later shots neither retry nor trace the error again.
    if (!_allowed) {
        _allowed = std::make_unique<LayoutAllowList>();
        std::ifstream in(o.layoutCheck, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string error;
        if (!in || !_allowed->parse(ss.str(), error)) {
            _failed = true;
            trace("layout: allow list '" + o.layoutCheck + "' " + (in ? error : "cannot be read"));
        }
    }
    const std::string size = std::to_string(_engine.deviceWidth()) + "x" + std::to_string(_engine.deviceHeight());
    std::ofstream report;
    // Opened for appending, since each shot opens the report anew and must keep the lines of
    // earlier ones.
    if (!o.layoutReport.empty()) report.open(o.layoutReport, std::ios::app);
    for (const LayoutFinding& f : checkLayout(_engine.root(), _engine.deviceWidth(), _engine.deviceHeight())) {
        // Findings that are not allowed are only reported; they do not set _failed.
        if (_allowed->allowing(f, screen)) continue;
        std::string line = size + " " + screen + ": " + f.text();
        trace("layout: " + line);
        if (report) report << line << "\n";
    }
}

void ScriptRunner::attach() {
    // The hook holds a bare pointer to this runner, so the runner must outlive the engine's use of
    // the hook.
    _engine.setFrameHook([this](double ms) { frame(ms); });
}

// One call can play several actions: those that break go on to the next within the same frame,
// those that return leave the rest for a later one. _busy must be false again whenever _index
// moves, because the next action reads it as "not started yet".
void ScriptRunner::frame(double ms) {
    while (_index < _actions.size()) {
        const ScriptAction& a = _actions[_index];
        switch (a.kind) {
            case ScriptAction::Kind::Wait:
                // The frame that starts the wait adds nothing to its time. With 16 ms frames,
                // "wait 100" ends on the seventh frame after it (112 ms), and "wait 0" passes at
                // once.
                if (!_busy) {
                    _busy = true;
                    _elapsed = 0;
                } else {
                    _elapsed += ms;
                }
                if (_elapsed < a.ms) return;
                _busy = false;
                ++_index;
                break;
            case ScriptAction::Kind::Tap: {
                Point p = _engine.designToDevice(a.x1, a.y1);
                if (!_busy) {
                    _engine.injectTouch(TouchPhase::Began, p.x, p.y);
                    _busy = true;
                    return;  // up on the next frame
                }
                _engine.injectTouch(TouchPhase::Ended, p.x, p.y);
                _busy = false;
                ++_index;
                break;
            }
            case ScriptAction::Kind::Drag: {
                Point p1 = _engine.designToDevice(a.x1, a.y1), p2 = _engine.designToDevice(a.x2, a.y2);
                if (!_busy) {
                    _engine.injectTouch(TouchPhase::Began, p1.x, p1.y);
                    _busy = true;
                    _elapsed = 0;
                    return;
                }
                _elapsed += ms;
                // With a time of 200 and 50 ms frames, f runs 0.25, 0.5, 0.75, 1. A time of 0
                // gives 1 directly, which avoids the division and ends the drag on its second
                // frame. Either way the last move lands on the end point before the touch goes up.
                double f = a.ms > 0 ? std::min(1.0, _elapsed / a.ms) : 1.0;
                _engine.injectTouch(TouchPhase::Moved, p1.x + (p2.x - p1.x) * f, p1.y + (p2.y - p1.y) * f);
                if (f < 1) return;
                _engine.injectTouch(TouchPhase::Ended, p2.x, p2.y);
                _busy = false;
                ++_index;
                break;
            }
            case ScriptAction::Kind::Text:
                _engine.injectText(a.text);
                ++_index;
                break;
            case ScriptAction::Kind::Key:
                _engine.injectKey(a.key);
                ++_index;
                break;
            case ScriptAction::Kind::Shot: {
                std::string path = _shotDir + "/" + a.text + ".png";
                // The path is captured by value because this runs after frame() has returned and
                // its locals are gone.
                _engine.afterDraw([this, path] {
                    SDL_Surface* s = nullptr;
                    int w = _engine.deviceWidth(), h = _engine.deviceHeight();
                    if (SDL_Renderer* r = _engine.renderer()) {
                        SDL_RenderFlush(r);
                        s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
                        if (s && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
                            // Setting s to null lets the one test below cover a missing renderer,
                            // a missing surface and a failed read, and prevents a second free.
                            SDL_FreeSurface(s);
                            s = nullptr;
                        }
                    }
                    bool ok = s && savePng(s, path);
                    if (s) SDL_FreeSurface(s);
                    if (!ok) {
                        _failed = true;
                        trace("script: shot " + path + " could not be written");
                    }
                    // Runs even when the picture could not be saved. The screen name is the shot's
                    // name, as stem() strips only the final ".png": "menu.v2.png" gives "menu.v2".
                    if (!_engine.options().layoutCheck.empty()) checkLayoutAt(std::filesystem::path(path).stem().string());
                });
                ++_index;
                return;  // the shot shows this frame as drawn
            }
            case ScriptAction::Kind::Quit:
                _engine.quit();
                ++_index;
                return;
            case ScriptAction::Kind::Away:
                _engine.setActive(false);
                // The skip must fall between the two setActive calls, so that the time passes
                // while the app is inactive. "away 90" skips 90000.
                _engine.clock().skipWall(static_cast<std::int64_t>(a.ms * 1000));
                _engine.setActive(true);
                ++_index;
                return;
            case ScriptAction::Kind::Close: {
                // Handled by the engine's event loop like a click on the window's close box.
                SDL_Event e{};
                e.type = SDL_QUIT;
                // Without SDL's event subsystem, or when the push fails, no quit event would
                // arrive, so the engine is told to quit directly.
                if (SDL_WasInit(SDL_INIT_EVENTS) == 0 || SDL_PushEvent(&e) < 0) _engine.quit();
                ++_index;
                return;
            }
        }
    }
}

}  // namespace eng
