#pragma once
// Automation scripts: one action a line, coordinates in design units (origin at the screen centre).
//   wait MS | tap X Y | drag X1 Y1 X2 Y2 MS | text STRING | key NAME | shot NAME | quit | close
// `close` closes the window as the user would (an SDL quit event), where `quit` ends the loop.
// Blank lines and lines starting with # are skipped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Engine;
class LayoutAllowList;

struct ScriptAction {
    enum class Kind { Wait, Tap, Drag, Text, Key, Shot, Quit, Close, Away };
    Kind kind = Kind::Wait;
    double ms = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;   // text STRING, shot NAME
    std::int32_t key = 0;  // key NAME as an SDL keycode
    int line = 0;
};

struct ScriptParse {
    bool ok = true;
    std::string error;  // "line N: ..." when !ok
    std::vector<ScriptAction> actions;
};

ScriptParse parseScript(const std::string& text);

// Plays a script on an engine, frame by frame: input actions are fed at the start of a frame; a
// tap is a touch down on one frame and up on the next; a drag moves on every frame over its
// time; a wait lets its ms of frame time pass; a shot is taken once the frame is drawn.
class ScriptRunner {
public:
    ScriptRunner(Engine& engine, std::vector<ScriptAction> actions, std::string shotDir);
    ~ScriptRunner();
    // Hooks the runner into the engine's frames.
    void attach();
    bool finished() const { return _index >= _actions.size() && !_busy; }
    // A shot could not be written.
    bool failed() const { return _failed; }

private:
    void frame(double ms);
    // The layout check on the frame just drawn, when the options ask for it.
    void checkLayoutAt(const std::string& screen);
    Engine& _engine;
    std::vector<ScriptAction> _actions;
    std::string _shotDir;
    std::size_t _index = 0;
    bool _busy = false;   // an action spans frames
    double _elapsed = 0;  // in the current action
    bool _failed = false;
    std::unique_ptr<LayoutAllowList> _allowed;
};

}  // namespace eng
