#pragma once
// The engine: window and renderer, the frame loop, the stage root, the clock, the tweens, the
// texture registry and input. One thread runs everything. Each frame:
//   drain the main queue -> SDL events (touches, keys, text, focus) -> pre-update signal (frame ms)
//   -> tweens and delayed calls -> node updates (frame clips) -> post-update signal (frame ms)
//   -> pre-render signal -> draw through the cameras -> post-render signal -> present.
// An exception escaping any of these is caught, handed to the error handler, and the loop goes on.
//
// Drawing follows the logic and never leads it: whether a frame is drawn changes nothing but the
// pixels. The pre- and post-render signals are raised every frame, drawn or not; only the drawing
// through the cameras and the present are skipped. Which frames are drawn is the draw policy's
// choice: a headless run draws only the frames whose picture is read (a script's shot, capture());
// a window draws a frame only when something seen may have changed since the last one drawn: a
// tween moved, the scene's look (Scene::lookHash: a node moved, added, removed or changed, a text
// set) differs, input came, the window was exposed, or requestRedraw() was called. A still
// screen is neither drawn nor presented.
//
// Pacing: in real time, run() keeps to the display's refresh rate (60 Hz where it is unknown): a
// frame whose present returned early (no vsync, or nothing drawn) sleeps until the next frame
// time. A fixed-step run runs as fast as it can.
//
// With a fixed step every frame first settles the main queue (MainQueue::settle): it takes every
// answer due to work asked before it, so a run does not depend on how fast the machine is.
#include <SDL.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/AppOptions.h"
#include "engine/core/Clock.h"
#include "engine/core/Signal.h"
#include "engine/gfx/TextureRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

namespace eng {

// Which frames are drawn and presented.
enum class DrawPolicy {
    Always,    // every frame
    OnChange,  // a frame in which something seen may have changed, and a frame that is read
    WhenRead,  // only a frame whose picture is read (afterDraw, capture, screenshot)
};

// Whether a GL_RENDERER string names a rasteriser that runs on the CPU (llvmpipe, softpipe, swrast).
bool isSoftwareRasteriser(const std::string& glRenderer);

class Engine {
public:
    explicit Engine(AppOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine (the last one made and not yet destroyed), or null.
    static Engine* current();

    // Opens the window and the renderer (headless: dummy video driver, software renderer) and
    // raises the initialised notice. False (and a trace line) when SDL fails.
    bool init();
    bool initialised() const { return _initialised; }

    // Runs frames until quit() (or the window is closed, or the --frames limit is reached), paced
    // in real time.
    void run();
    // The frame period run() keeps to in real time, in ms.
    double framePeriodMs() const { return _framePeriodMs; }
    // One frame. False once the engine is quitting.
    bool runFrame();
    void quit() { _quit = true; }
    bool quitting() const { return _quit; }

    const AppOptions& options() const { return _options; }
    int deviceWidth() const { return _options.width; }
    int deviceHeight() const { return _options.height; }
    // The design scale: min(width / 960, height / 640).
    double designScale() const;
    // Design units (origin at the screen centre) to device pixels.
    Point designToDevice(double x, double y) const;
    Point deviceToDesign(double x, double y) const;

    NodePtr root() const { return _root; }
    Node& stage() const { return *_root; }
    Clock& clock() { return _clock; }
    TweenManager& tweens() { return _tweens; }
    TextureRegistry& textures() { return _textures; }
    SDL_Window* window() const { return _window; }
    SDL_Renderer* renderer() const { return _renderer; }
    // SDL's name of the renderer in use ("software", "opengl", ...; "" before init).
    const std::string& rendererName() const { return _rendererName; }

    // ---- notices ----
    Signal<double>& onPreUpdate() { return _preUpdate; }
    Signal<double>& onPostUpdate() { return _postUpdate; }
    Signal<>& onPreRender() { return _preRender; }
    Signal<>& onPostRender() { return _postRender; }
    // Raised once, when the renderer is up (listeners added later are not called).
    Signal<>& onInitialised() { return _initialisedSig; }
    // The app goes to the background or loses the focus (deactivate) and comes back (activate):
    // SDL's window focus and app background/foreground events. Each change is raised once, however
    // many of those events bring it.
    Signal<>& onActivate() { return _activate; }
    Signal<>& onDeactivate() { return _deactivate; }
    bool active() const { return _active; }
    // Raises the change as the events would (tests).
    void setActive(bool aActive);
    // Raised once when the loop ends (quit, window closed, frame limit) or, failing that, when
    // the engine is destroyed: the last chance to flush what must be kept.
    Signal<>& onQuit() { return _quitSig; }

    // The automatic update: off, no frames run (the loop only waits for events). On resuming, the
    // first frame reports the whole pause as elapsed (a fixed step reports one step).
    void setAutoUpdate(bool on) { _autoUpdate = on; }
    bool autoUpdate() const { return _autoUpdate; }

    // Where uncaught exceptions go: the message (what() for std::exception) and the exception.
    using ErrorHandler = std::function<void(const std::string& message, std::exception_ptr error)>;
    void setErrorHandler(ErrorHandler handler) { _onError = std::move(handler); }
    // Hands an exception to the handler (or traces it when there is none).
    void reportError(std::exception_ptr error);
    // Runs fn, reporting whatever it throws.
    void guarded(const std::function<void()>& fn);

    // ---- input ----
    Signal<const TouchEvent&>& onStageTouch() { return _touch.onStageTouch(); }
    // Text typed (UTF-8), as SDL text input events bring it.
    Signal<const std::string&>& onTextInput() { return _textInput; }
    Signal<SDL_Keycode>& onKeyDown() { return _keyDown; }
    Signal<SDL_Keycode>& onKeyUp() { return _keyUp; }
    // Feeds input as if it came from SDL (scripts and tests).
    void injectTouch(TouchPhase phase, double deviceX, double deviceY);
    void injectText(const std::string& text);
    void injectKey(SDL_Keycode key);
    TouchRouter& touchRouter() { return _touch; }

    // ---- drawing ----
    // Clears the target and draws the scene through every camera (no present).
    void render();
    // Draws the scene now and writes the device-size picture as PNG. False on failure.
    bool screenshot(const std::string& path);
    // Draws the scene now and reads it back (ARGB8888 surface; the caller frees it).
    SDL_Surface* capture();
    // Runs fn after the next frame is drawn, before it is presented (scripts' shots).
    void afterDraw(std::function<void()> fn);
    // Called every frame before the pre-update signal (the script runner feeds input here).
    void setFrameHook(std::function<void(double ms)> hook) { _frameHook = std::move(hook); }
    std::uint64_t frameNumber() const { return _frameNumber; }
    // The policy (headless: WhenRead, a window: OnChange, until changed).
    void setDrawPolicy(DrawPolicy p) { _drawPolicy = p; }
    DrawPolicy drawPolicy() const { return _drawPolicy; }
    // Frames drawn by the loop so far (capture and screenshot not counted).
    std::uint64_t framesDrawn() const { return _framesDrawn; }
    // Whether the frame now ending was drawn by the loop.
    bool frameDrawn() const { return _frameDrawn; }
    // Draws the next frame whatever the policy says (a change the engine cannot see).
    void requestRedraw() { _redraw = true; }

private:
    void pollEvents();
    void handleEvent(const SDL_Event& e);
    void dispatchGuarded(Signal<double>& sig, double ms);
    void dispatchGuarded(Signal<>& sig);

    AppOptions _options;
    Engine* _previous = nullptr;
    bool _sdlUp = false;
    bool _initialised = false;
    bool _quit = false;
    bool _autoUpdate = true;
    bool _paused = false;
    bool _active = true;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::string _rendererName;
    NodePtr _root;
    Clock _clock;
    TweenManager _tweens;
    TextureRegistry _textures;
    TouchRouter _touch;
    Signal<double> _preUpdate, _postUpdate;
    Signal<> _preRender, _postRender, _initialisedSig, _activate, _deactivate, _quitSig;
    bool _quitRaised = false;
    void raiseQuit();
    Signal<const std::string&> _textInput;
    Signal<SDL_Keycode> _keyDown, _keyUp;
    ErrorHandler _onError;
    std::vector<std::function<void()>> _afterDraw;
    std::function<void(double)> _frameHook;
    std::uint64_t _frameNumber = 0;
    DrawPolicy _drawPolicy = DrawPolicy::Always;
    std::uint64_t _framesDrawn = 0;
    bool _frameDrawn = false;
    bool _redraw = true;         // draw the next frame: nothing drawn yet, window exposed, asked
    bool _inputSeen = false;     // input came during the frame
    std::uint64_t _drawnLook = 0;
    std::uint64_t _tweenSteps = 0;
    bool wantsDraw();
    void pace(double frameStartMs);
    double _framePeriodMs = 1000.0 / 60;
    bool _presentWaited = false;  // the last present blocked for most of a frame (vsync)
    void drawScene();
    bool _mouseDown = false;
    SDL_FingerID _finger = 0;
    bool _fingerDown = false;
};

}  // namespace eng
