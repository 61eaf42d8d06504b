/*
 * Drives the game over an SDL window and renderer: init opens them, then run repeats runFrame
 * until a quit or the frame limit. A frame moves the clock, empties the main queue, handles
 * events, steps tweens and scene, and then draws if the draw policy asks for it. Input from SDL
 * and input injected by code meet in the same inject methods, which also mark the frame as worth
 * drawing. Errors thrown by listeners and callbacks in a frame are sent to reportError, so that
 * the loop goes on. Listeners can be attached after construction and before init, which announces
 * when the renderer is ready.
 */
#include "engine/app/Engine.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Random.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/ImageLibrary.h"

namespace eng {
namespace {

// Holds the engine constructed last. Each engine remembers the one before it and puts it back when
// destroyed, so nested engines must be destroyed in reverse order of construction.
Engine*& currentEngine() {
    static Engine* e = nullptr;
    return e;
}

// Rethrowing is the way to learn the type inside an exception_ptr. Null is handled first because
// rethrowing a null pointer is undefined.
std::string messageOf(std::exception_ptr error) {
    if (!error) return "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& s) {
        return s;
    } catch (const char* s) {
        return s ? s : "unknown error";
    } catch (...) {
        return "unknown error";
    }
}

// The GL_RENDERER string of the current GL context ("" without one).
std::string glRendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    // A renderer that doesn't use GL may leave no current context. The empty name then matches no
    // rasteriser, and the renderer is kept.
    if (!SDL_GL_GetCurrentContext()) return "";
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

// Matches part of the name, ignoring case, since drivers add details around it. The cast to
// unsigned char is needed because tolower is undefined for negative values.
bool isSoftwareRasteriser(const std::string& glRenderer) {
    std::string s;
    for (char c : glRenderer) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (s.find(name) != std::string::npos) return true;
    return false;
}

Engine::Engine(AppOptions options) : _options(std::move(options)) {
    if (_options.width <= 0) _options.width = 960;
    if (_options.height <= 0) _options.height = 640;
    _previous = currentEngine();
    currentEngine() = this;
    _root = std::make_shared<Node>();
    _root->markAsStageRoot();
    _clock.setFixedStep(_options.fixedStepMs);
    if (_options.clockOffsetSeconds != 0) {
        // The offset is copied into the lambda, in milliseconds: one day, 86400 s, becomes
        // 86,400,000.
        const std::int64_t offsetMs = _options.clockOffsetSeconds * 1000;
        _clock.setWallSource([offsetMs] { return Clock::systemWallMs() + offsetMs; });
    }
    if (_options.seed) Random::global().seed(*_options.seed);
    _drawPolicy = _options.headless ? DrawPolicy::WhenRead : DrawPolicy::OnChange;
    _tweens.setErrorHandler([this](std::exception_ptr e) { reportError(e); });
    _touch.setRoot(_root);
    _touch.setDeviceSize(_options.width, _options.height);
    // Stops the tweens of a node that is going away, so that none is left working on it. The
    // engine is looked up at the time of the call, not captured, because the hook is shared by all
    // engines and may run after this one is gone.
    Node::destroyHook() = [](const Node* n) {
        if (Engine* e = currentEngine()) e->_tweens.killTweensOf(n);
    };
}

// The order matters: quit listeners run while everything still exists, textures go before the
// renderer that made them, and the renderer before its window. SDL is closed only if this engine
// opened it. Members are destroyed after this body, and by then the destroy hook no longer leads
// to this engine.
Engine::~Engine() {
    raiseQuit();
    _tweens.killAll();
    _root->removeAllChildren();
    _textures.setRenderer(nullptr);
    _textures.clear();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_sdlUp) {
        imgQuit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    currentEngine() = _previous;
    if (!_previous) Node::destroyHook() = nullptr;
}

Engine* Engine::current() { return currentEngine(); }

// The smaller ratio makes the whole 960x640 design area fit. A 1920x1080 screen has ratios 2 and
// 1.6875, so the scale is 1.6875 and bars are left at the sides.
double Engine::designScale() const {
    double sx = _options.width / 960.0, sy = _options.height / 640.0;
    return sx > sy ? sy : sx;
}

// Design units start at the screen centre, device pixels at the top left corner. At 1920x1080,
// design (100, 0) becomes (1128.75, 540).
Point Engine::designToDevice(double x, double y) const {
    double s = designScale();
    return {x * s + _options.width / 2.0, y * s + _options.height / 2.0};
}

// The exact inverse of designToDevice: the centre is taken off before dividing. The scale can't be
// zero, since the constructor replaces sizes of 0 or less.
Point Engine::deviceToDesign(double x, double y) const {
    double s = designScale();
    return {(x - _options.width / 2.0) / s, (y - _options.height / 2.0) / s};
}

// Calling it again after a success returns true and doesn't raise the initialised signal twice.
// After a failure, whatever was already opened is released by the destructor.
bool Engine::init() {
    if (_initialised) return true;
    if (_options.headless) {
        // Pinned so that headless runs are deterministic and never wait for a display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The last argument 0 keeps an audio driver already set in the environment, while the
        // video and render drivers are forced.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // SDL would otherwise make mouse events out of touches and touches out of mouse events, and
    // one press could arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        trace(std::string("Engine: SDL video failed: ") + SDL_GetError());
        return false;
    }
    _sdlUp = true;
    std::string title = _options.title.empty() ? "game" : _options.title;
    Uint32 flags = _options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.width,
                               _options.height, flags);
    if (!_window) {
        trace(std::string("Engine: window failed: ") + SDL_GetError());
        return false;
    }
    if (_options.headless) {
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    } else if (_options.renderer != "software") {
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Second attempt without insisting on acceleration, still synchronised with the display.
        if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_PRESENTVSYNC);
        const std::string rasteriser = _renderer ? glRendererName() : "";
        if (_renderer && _options.renderer == "auto" && isSoftwareRasteriser(rasteriser)) {
            // GL drawn by the CPU: SDL's own software renderer draws these screens several times cheaper.
            trace("Engine: the GL renderer is " + rasteriser + ", a software rasteriser: using the software renderer");
            // A window can have only one renderer, so this one must go before the next is created.
            // The null pointer leads into the software branch below.
            SDL_DestroyRenderer(_renderer);
            _renderer = nullptr;
        }
    }
    // Reached when software was asked for, when no other renderer could be made, or when a
    // software rasteriser was just given up.
    if (!_renderer && !_options.headless) {
        // The software renderer's picture goes to the window as it is (X11: shared memory), not
        // through a GL texture, which a software rasteriser would draw once more per frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (_renderer) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(_renderer, &info) == 0) _rendererName = info.name ? info.name : "";
    }
    if (!_renderer) {
        trace(std::string("Engine: renderer failed: ") + SDL_GetError());
        return false;
    }
    if (!_options.headless) trace("Engine: renderer " + _rendererName);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(_window);
    // At 60 Hz the period becomes about 16.67 ms. Headless runs and displays that don't report a
    // rate keep the period's initial value.
    if (!_options.headless && display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        _framePeriodMs = 1000.0 / mode.refresh_rate;
    _textures.setRenderer(_renderer);
    // Set before the signal, so a listener that calls init again gets true at once. The signal
    // comes last because its listeners may need the renderer and the textures.
    _initialised = true;
    _clock.resetFrameTimer();
    dispatchGuarded(_initialisedSig);
    return true;
}

// Nothing thrown by the error handler gets out of here: its failure is traced along with the first
// error, so this can be called from any catch block in the loop.
void Engine::reportError(std::exception_ptr error) {
    std::string msg = messageOf(error);
    if (!_onError) {
        trace("Uncaught error: " + msg);
        return;
    }
    try {
        _onError(msg, error);
    } catch (...) {
        trace("Uncaught error: " + msg + " (and the error handler failed: " + messageOf(std::current_exception()) + ")");
    }
}

void Engine::guarded(const std::function<void()>& fn) {
    try {
        if (fn) fn();
    } catch (...) {
        reportError(std::current_exception());
    }
}

void Engine::dispatchGuarded(Signal<double>& sig, double ms) {
    sig.dispatchCatching([this](std::exception_ptr e) { reportError(e); }, ms);
}

void Engine::dispatchGuarded(Signal<>& sig) {
    sig.dispatchCatching([this](std::exception_ptr e) { reportError(e); });
}

// The limit is tested before the frame so that a limit of 0 runs none. The quit signal is raised
// here, after the last frame has finished, and not at the moment the flag is set.
void Engine::run() {
    while (!_quit) {
        if (_options.frames >= 0 && _frameNumber >= static_cast<std::uint64_t>(_options.frames)) break;
        const double start = Clock::systemMonotonicMs();
        // Read before the frame because a callback may switch updating off or on during it. A
        // stopped frame has its own wait for events and isn't paced.
        const bool ran = _autoUpdate;
        runFrame();
        if (ran && !_clock.isFixedStep() && !_quit) pace(start);
    }
    raiseQuit();
}

// Sleeps for what is left of the display period. With a period of 16.67 ms, a frame that took 5 ms
// sleeps about 11.67 ms; one that overran doesn't sleep, and the lost time isn't made up.
void Engine::pace(double frameStartMs) {
    // A present that waited for the display has paced the frame already.
    if (_presentWaited) return;
    const double left = frameStartMs + _framePeriodMs - Clock::systemMonotonicMs();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
}

// Both run and the destructor call this, and listeners hear it once. The flag is set before the
// dispatch, so a listener that leads back here doesn't start a second round.
void Engine::raiseQuit() {
    if (_quitRaised) return;
    _quitRaised = true;
    dispatchGuarded(_quitSig);
}

// Returns false once the loop should end. The order inside a frame is part of its contract: queued
// work and input come before the update, and the update before the draw.
bool Engine::runFrame() {
    if (_quit) return false;
    if (!_autoUpdate) {
        // Stopped: only events are handled until the update is switched on again.
        SDL_Event e;
        // Waiting for the first event keeps a stopped loop from spinning, for up to 50 ms in a
        // window and 1 ms headless; pollEvents then takes the rest. Stopped frames aren't
        // numbered, so they don't count towards the frame limit.
        if (_sdlUp && SDL_WaitEventTimeout(&e, _options.headless ? 1 : 50)) {
            handleEvent(e);
            pollEvents();
        }
        // Answers wait in the queue for the next frame.
        return !_quit;
    }
    ++_frameNumber;
    double ms = _clock.beginFrame();
    if (_clock.isFixedStep()) MainQueue::instance().settle();
    MainQueue::instance().drain([this](std::exception_ptr ex) { reportError(ex); });
    pollEvents();
    // Runs before the update and the draw decision, so input injected by the hook counts in this
    // same frame.
    if (_frameHook) guarded([&] { _frameHook(ms); });
    dispatchGuarded(_preUpdate, ms);
    // Tweens take seconds and the scene takes milliseconds: a 16 ms step is 0.016 here.
    _tweens.step(ms / 1000.0);
    Scene::update(_root, ms, [this](std::exception_ptr e) { reportError(e); });
    dispatchGuarded(_postUpdate, ms);
    _frameDrawn = false;
    if (_renderer) {
        // Raised before wantsDraw, so changes its listeners make to the scene can still cause a
        // draw. This signal and the one after rendering are raised on frames that aren't drawn
        // too.
        dispatchGuarded(_preRender);
        if (wantsDraw()) {
            _frameDrawn = true;
            ++_framesDrawn;
            guarded([&] { drawScene(); });
        }
        dispatchGuarded(_postRender);
        if (_frameDrawn) {
            // The list is moved out first because a callback may call afterDraw again; that
            // request waits for the next frame and doesn't disturb this loop. The callbacks run
            // before the present, after which SDL no longer guarantees the picture can be read.
            auto after = std::move(_afterDraw);
            _afterDraw.clear();
            for (auto& fn : after) guarded(fn);
            const double before = Clock::systemMonotonicMs();
            SDL_RenderPresent(_renderer);
            // A present that took more than half a period, about 8.3 ms at 60 Hz, is taken to have
            // waited for the display, and pace then adds no sleep.
            _presentWaited = Clock::systemMonotonicMs() - before > _framePeriodMs / 2;
        } else {
            _presentWaited = false;
        }
    }
    // With a limit of 3, the third call does its full work and returns false.
    if (_options.frames >= 0 && _frameNumber >= static_cast<std::uint64_t>(_options.frames)) _quit = true;
    return !_quit;
}

void Engine::pollEvents() {
    if (!_sdlUp) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
}

// Mouse and touch are reduced to one pointer: the left button or the first finger. Whichever is
// down first blocks the other until it is released, so the touch handler gets one began, its moves
// and one ended.
void Engine::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: _quit = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) setActive(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) setActive(false);
            // The window's picture may be gone: draw it again.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                _redraw = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: setActive(false); break;
        case SDL_APP_DIDENTERFOREGROUND: setActive(true); break;
        case SDL_MOUSEBUTTONDOWN:
            // Events marked SDL_TOUCH_MOUSEID are SDL's mouse copies of a touch, which the finger
            // cases already handle.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _fingerDown) break;
            _mouseDown = true;
            injectTouch(TouchPhase::Began, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            // Motion with no button held is no touch and is dropped.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
            injectTouch(TouchPhase::Moved, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_mouseDown) break;
            _mouseDown = false;
            injectTouch(TouchPhase::Ended, e.button.x, e.button.y);
            break;
        case SDL_FINGERDOWN:
            if (_fingerDown || _mouseDown) break;
            _fingerDown = true;
            // The id is kept so that moves and releases of other fingers can be told apart and
            // ignored.
            _finger = e.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window: 0.5 across a width of 960 is
            // pixel 480.
            injectTouch(TouchPhase::Began, e.tfinger.x * _options.width, e.tfinger.y * _options.height);
            break;
        case SDL_FINGERMOTION:
            if (!_fingerDown || e.tfinger.fingerId != _finger) break;
            injectTouch(TouchPhase::Moved, e.tfinger.x * _options.width, e.tfinger.y * _options.height);
            break;
        case SDL_FINGERUP:
            if (!_fingerDown || e.tfinger.fingerId != _finger) break;
            _fingerDown = false;
            injectTouch(TouchPhase::Ended, e.tfinger.x * _options.width, e.tfinger.y * _options.height);
            break;
        case SDL_TEXTINPUT: injectText(e.text.text); break;
        case SDL_KEYDOWN:
            _inputSeen = true;
            _keyDown.dispatchCatching([this](std::exception_ptr ex) { reportError(ex); }, e.key.keysym.sym);
            break;
        case SDL_KEYUP:
            _inputSeen = true;
            _keyUp.dispatchCatching([this](std::exception_ptr ex) { reportError(ex); }, e.key.keysym.sym);
            break;
        default: break;
    }
}

// Several SDL events can report one change, such as lost focus followed by the two background
// events. Comparing with the stored state lets listeners hear it once.
void Engine::setActive(bool aActive) {
    if (_active == aActive) return;
    _active = aActive;
    dispatchGuarded(aActive ? _activate : _deactivate);
}

// Takes device pixels, not design units.
void Engine::injectTouch(TouchPhase phase, double dx, double dy) {
    _inputSeen = true;
    guarded([&] { _touch.handle(phase, dx, dy); });
}

void Engine::injectText(const std::string& text) {
    _inputSeen = true;
    _textInput.dispatchCatching([this](std::exception_ptr ex) { reportError(ex); }, text);
}

// Sends the press and the release together. It doesn't produce text; injectText does that.
void Engine::injectKey(SDL_Keycode key) {
    _inputSeen = true;
    _keyDown.dispatchCatching([this](std::exception_ptr ex) { reportError(ex); }, key);
    _keyUp.dispatchCatching([this](std::exception_ptr ex) { reportError(ex); }, key);
}

// Has side effects, so it must be called once per frame: it uses up the input flag and remembers
// the tween count, whatever the policy. A second call in the same frame could miss the reason to
// draw.
bool Engine::wantsDraw() {
    const std::uint64_t steps = TweenManager::steps();
    const bool tweened = steps != _tweenSteps;
    _tweenSteps = steps;
    const bool input = _inputSeen;
    _inputSeen = false;
    if (_drawPolicy == DrawPolicy::Always) return true;
    const bool read = !_afterDraw.empty();
    // Returns before the scene is hashed, so runs that draw only for a reader don't pay for the
    // hash.
    if (_drawPolicy == DrawPolicy::WhenRead) return read;
    // Computed even when another reason to draw is already known. Otherwise the remembered look
    // would fall behind, and the next unchanged frame would be drawn again.
    const std::uint64_t look = Scene::lookHash(_root);
    const bool changed = look != _drawnLook;
    _drawnLook = look;
    const bool draw = read || _redraw || tweened || input || changed;
    _redraw = false;
    return draw;
}

void Engine::drawScene() {
    // A null target is the window itself, in case a texture was left as the target.
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    RenderContext rc(_renderer);
    Scene::render(rc, _root, _options.width, _options.height);
}

// Draws at once, without asking the policy, presenting or running the afterDraw callbacks. Unlike
// in runFrame, an error from drawScene reaches the caller.
void Engine::render() {
    if (!_renderer) return;
    dispatchGuarded(_preRender);
    drawScene();
    dispatchGuarded(_postRender);
}

namespace {
// The caller owns the surface. Pixels are written straight into it as ARGB8888, so createSurface
// must give a surface of that layout.
SDL_Surface* readBack(SDL_Renderer* r, int w, int h) {
    SDL_Surface* s = createSurface(w, h);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        trace(std::string("Engine: reading the screen failed: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}
}  // namespace

// Draws the scene afresh, so the result doesn't depend on whether the last frame was drawn. The
// caller must free the surface, which is null without a renderer or when reading fails.
SDL_Surface* Engine::capture() {
    if (!_renderer) return nullptr;
    render();
    // Batching is on, so drawing commands may still be queued; this sends them before the pixels
    // are read.
    SDL_RenderFlush(_renderer);
    return readBack(_renderer, _options.width, _options.height);
}

bool Engine::screenshot(const std::string& path) {
    SDL_Surface* s = capture();
    if (!s) return false;
    bool ok = savePng(s, path);
    SDL_FreeSurface(s);
    return ok;
}

// Each function runs once, in the order added, in the next drawn frame. A waiting function is
// itself a reason to draw under every policy, so it isn't left waiting for the scene to change.
void Engine::afterDraw(std::function<void()> fn) { _afterDraw.push_back(std::move(fn)); }

}  // namespace eng
