/*
 * Tests the command line, the script parser and runner, the exit codes of appMain and the engine's
 * going to the background and back. The parser tests turn text into options or actions and check
 * the result or the error. The runner tests attach a ScriptRunner to a headless Engine and call
 * run(), which goes on until the script ends it; listeners on the engine's signals record what
 * arrived. A fixed step of 16 ms makes frame counts and drag moves come out the same on each run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/AppMain.h"
#include "engine/app/Script.h"
#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Sprite.h"
#include "tests/support/HeadlessOptions.h"

using namespace eng;

namespace {

// A fresh directory for one test, deleted with its contents when the test's scope ends, also when
// an ASSERT returns early.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zv_app_XXXXXX").string();
        // mkdtemp fills in the six X in place, so it needs the writable buffer of tmpl. The
        // pointer it returns leads into tmpl; path takes a copy before tmpl goes.
        path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string write(const std::string& name, const std::string& text) {
        auto p = path / name;
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before its path is returned.
        std::ofstream(p) << text;
        return p.string();
    }
};

// Puts a program name in front, as in a real argv, so that the tests list just the options.
ParseResult parse(std::vector<std::string> args, AppOptions& o) {
    args.insert(args.begin(), "app");
    return parseCommandLine(args, o);
}

// The char pointers lead into the strings of args, so args must not change once they are
// collected.
int runApp(std::vector<std::string> args) {
    args.insert(args.begin(), "app");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return appMain(static_cast<int>(argv.size()), argv.data(), nullptr);
}

}  // namespace

// Mixes both spellings, the value as the next argument and after an equals sign. The -7200 must be
// read as a value although it starts with a dash.
TEST(CommandLine, ReadsEveryOption) {
    AppOptions o;
    auto r = parse({"--headless", "--size", "1024x768", "--data-dir", "/tmp/d", "--gateway", "https://example.test/gw",
                    "--seed", "42", "--fixed-step=16", "--frames", "10", "--script", "s.txt", "--shot-dir", "out",
                    "--clock-offset", "-7200", "--renderer", "gl", "--layout-check", "allowed.txt",
                    "--layout-report=found.txt"},
                   o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.gatewayUrl, "https://example.test/gw");
    // An unset seed turns into 0 here and fails the comparison instead of throwing.
    EXPECT_EQ(o.seed.value_or(0), 42u);
    EXPECT_EQ(o.fixedStepMs, 16);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.shotDir, "out");
    EXPECT_EQ(o.clockOffsetSeconds, -7200);
    EXPECT_EQ(o.renderer, "gl");
    EXPECT_EQ(o.layoutCheck, "allowed.txt");
    EXPECT_EQ(o.layoutReport, "found.txt");
    // A second, fresh object shows the defaults, untouched by the options above.
    AppOptions d;
    EXPECT_TRUE(parse({}, d).ok);
    EXPECT_EQ(d.renderer, "auto");
    EXPECT_EQ(d.width, 960);
    EXPECT_EQ(d.height, 640);
}

// Each case has one fault: a missing or empty value, a number out of range or with trailing
// characters, an unknown name, a value given to a flag, or a stray word. A negative number is
// refused for the seed and the frame count, though the clock offset takes one.
TEST(CommandLine, RefusesBadOptions) {
    std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--size"}, {"--size", "960"}, {"--size", "0x640"}, {"--size", "axb"}, {"--size", "960x640x2"},
        {"--seed", "-1"}, {"--seed", "12abc"}, {"--fixed-step", "0"}, {"--fixed-step", "nan"}, {"--frames", "-3"},
        {"--frames"}, {"--gateway", "ftp://x"}, {"--gateway", "file:///etc/passwd"}, {"--headless=1"}, {"extra"},
        {"--clock-offset"}, {"--clock-offset", "1h"}, {"--renderer"}, {"--renderer", "vulkan"},
        {"--layout-check"}, {"--layout-report="},
    };
    for (auto& args : bad) {
        AppOptions o;
        auto r = parse(args, o);
        EXPECT_FALSE(r.ok) << args[0];
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(Script, ParsesActionsSkippingBlanksAndComments) {
    auto p = parseScript("# start\n\nwait 100\ntap -10.5 20\ndrag 0 0 100 50 300\ntext hello  world\nkey Return\n"
                         "shot title_1\nquit\n");
    ASSERT_TRUE(p.ok) << p.error;
    ASSERT_EQ(p.actions.size(), 7u);
    EXPECT_EQ(p.actions[0].ms, 100);
    EXPECT_EQ(p.actions[1].x1, -10.5);
    EXPECT_EQ(p.actions[2].y2, 50);
    EXPECT_EQ(p.actions[3].text, "hello  world");
    EXPECT_EQ(p.actions[4].key, SDLK_RETURN);
    EXPECT_EQ(p.actions[5].text, "title_1");
    EXPECT_EQ(p.actions[6].kind, ScriptAction::Kind::Quit);
    EXPECT_EQ(p.actions[1].line, 4);
}

// Besides wrong counts and values, shot names with a slash or a leading dot are refused, so a name
// cannot lead out of the shot directory.
TEST(Script, BadLinesNameTheirLine) {
    struct Case { std::string text; std::string where; } cases[] = {
        {"wait\n", "line 1"}, {"wait -5\n", "line 1"}, {"tap 1\n", "line 1"}, {"tap 1 2 3\n", "line 1"},
        {"# ok\ndrag 1 2 3 4\n", "line 2"}, {"text\n", "line 1"}, {"key NoSuchKey\n", "line 1"},
        {"shot ../etc/x\n", "line 1"}, {"shot a/b\n", "line 1"}, {"shot .hidden\n", "line 1"}, {"quit now\n", "line 1"},
        {"wait 1\nfly 2\n", "line 2"}, {"tap x 2\n", "line 1"},
    };
    for (auto& c : cases) {
        auto p = parseScript(c.text);
        EXPECT_FALSE(p.ok) << c.text;
        // rfind from position 0 matches only at the very start, so the message has to begin with
        // the line.
        EXPECT_EQ(p.error.rfind(c.where, 0), 0u) << p.error;
        // One bad line drops the whole script: "wait 1" before "fly 2" is not kept either.
        EXPECT_TRUE(p.actions.empty());
    }
}

// Runs one script through every kind of input and checks what the engine's listeners received and
// what the screenshot shows.
TEST(Script, RunnerDrivesTouchesTextKeysShotsAndQuit) {
    TempDir dir;
    AppOptions o;
    o.headless = true;
    o.width = 480;  // design scale 0.5
    o.height = 320;
    o.fixedStepMs = 16;
    Engine e(o);
    ASSERT_TRUE(e.init());
    // The button is in camera group 2, so a camera for that group is needed to show it and to
    // bring touches to it.
    e.root()->addChild(Camera::create(2, e.designScale()));
    auto tex = e.textures().createSolid("b", 40, 40, 0xFFFFFFFF);
    auto button = Sprite::create(tex);
    button->x = 100;
    button->y = -50;
    button->cameraGroup = 2;
    button->touchable = true;
    e.root()->addChild(button);
    int taps = 0, moves = 0;
    std::string typed;
    std::vector<SDL_Keycode> keys;
    button->onTap().add(nullptr, "", [&](const TouchEvent&) { ++taps; });
    button->onTouchMoved().add(nullptr, "", [&](const TouchEvent&) { ++moves; });
    e.onTextInput().add(nullptr, "", [&](const std::string& t) { typed += t; });
    e.onKeyDown().add(nullptr, "", [&](SDL_Keycode k) { keys.push_back(k); });
    // At 16 ms a frame the drag of 48 ms gives three moves. It runs from (90, -50) to (110, -40),
    // within the 40 by 40 button around (100, -50), so its release counts as a second tap. The
    // accented letter takes two bytes in UTF-8 and must arrive whole.
    auto p = parseScript("tap 100 -50\nwait 32\ndrag 90 -50 110 -40 48\ntext héllo\nkey Backspace\nshot s\nquit\n");
    ASSERT_TRUE(p.ok);
    ScriptRunner runner(e, p.actions, dir.path.string());
    runner.attach();
    e.run();
    EXPECT_TRUE(runner.finished());
    EXPECT_FALSE(runner.failed());
    EXPECT_EQ(taps, 2);  // the tap and the drag, which stays on the button
    EXPECT_EQ(moves, 3);
    EXPECT_EQ(typed, "héllo");
    EXPECT_EQ(keys, std::vector<SDL_Keycode>{SDLK_BACKSPACE});
    SDL_Surface* shot = loadImageFile((dir.path / "s.png").string());
    // Stops here without a picture, as the checks below read through the pointer.
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 480);
    EXPECT_EQ(shot->h, 320);
    // The button: design (100, -50) is device (240 + 50, 160 - 25).
    EXPECT_EQ(pixelAt(shot, 290, 135) & 0xFFFFFF, 0xFFFFFFu);
    SDL_FreeSurface(shot);
}

// Exit code 2 means the input was refused: an unknown option, a missing script or one that does
// not parse. Help and a run that reaches its end give 0.
TEST(AppMain, BadOptionsAndBadScriptsExitWithTwo) {
    TempDir dir;
    TraceCapture quiet;
    EXPECT_EQ(runApp({"--nope"}), 2);
    EXPECT_EQ(runApp({"--script", (dir.path / "missing.txt").string()}), 2);
    EXPECT_EQ(runApp({"--headless", "--script", dir.write("bad.txt", "wait 1\njump\n")}), 2);
    EXPECT_EQ(runApp({"--help"}), 0);
    // There is no script here; the limit of two frames is what ends the run.
    EXPECT_EQ(runApp({"--headless", "--frames", "2", "--fixed-step", "16"}), 0);
}

TEST(Script, CloseEndsTheRunThroughTheWindowsQuitEvent) {
    auto p = parseScript("close\n");
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.actions[0].kind, ScriptAction::Kind::Close);
    EXPECT_FALSE(parseScript("close now\n").ok);

    AppOptions o = headlessOptions();
    // Only a fallback. The script closes after 32 ms, about two frames of 16 ms, so a frame number
    // under 10 shows that the close ended the run and not this limit.
    o.frames = 100;
    Engine e(o);
    ASSERT_TRUE(e.init());
    int quits = 0;
    e.onQuit().add(nullptr, "close", [&] { ++quits; });
    ScriptRunner runner(e, parseScript("wait 32\nclose\n").actions, "");
    runner.attach();
    e.run();
    EXPECT_LT(e.frameNumber(), 10u) << "closed long before the frame limit";
    EXPECT_EQ(quits, 1);
}

// The argument of away is in seconds and may be neither left out nor negative.
TEST(Script, AwaySendsTheAppToTheBackgroundAndBackWithTheWallClockMovedOn) {
    EXPECT_FALSE(parseScript("away\n").ok);
    EXPECT_FALSE(parseScript("away -5\n").ok);
    AppOptions o = headlessOptions();
    o.frames = 100;
    Engine e(o);
    ASSERT_TRUE(e.init());
    std::vector<std::string> log;
    std::int64_t wentAt = 0, backAt = 0;
    // The wall time is read inside the listeners, at the moment of each change.
    e.onDeactivate().add(nullptr, "t", [&] { log.push_back("off"), wentAt = e.clock().wallMs(); });
    e.onActivate().add(nullptr, "t", [&] { log.push_back("on"), backAt = e.clock().wallMs(); });
    ScriptRunner runner(e, parseScript("wait 32\naway 3600\nquit\n").actions, "");
    runner.attach();
    e.run();
    EXPECT_EQ(log, (std::vector<std::string>{"off", "on"}));
    // The difference must be exactly 3,600,000 ms, so no frame or real time may slip in between
    // the two signals.
    EXPECT_EQ(backAt - wentAt, 3600 * 1000);
}

// Several events can report the same change: three here for leaving and two for coming back. The
// engine has to remember its state and raise a signal only when that changes, so the log holds one
// "off" and one "on".
TEST(EngineActivation, BackgroundAndFocusEventsRaiseEachChangeOnce) {
    AppOptions o;
    o.headless = true;
    o.fixedStepMs = 16;
    Engine e(o);
    ASSERT_TRUE(e.init());
    std::vector<std::string> log;
    e.onDeactivate().add(nullptr, "t", [&] { log.push_back("off"); });
    e.onActivate().add(nullptr, "t", [&] { log.push_back("on"); });
    // Pushed events wait in SDL's queue and take effect in the next runFrame.
    auto push = [](Uint32 type) {
        SDL_Event ev{};
        ev.type = type;
        SDL_PushEvent(&ev);
    };
    auto focus = [](Uint8 what) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = what;
        SDL_PushEvent(&ev);
    };
    push(SDL_APP_WILLENTERBACKGROUND);
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_APP_DIDENTERBACKGROUND);
    e.runFrame();
    EXPECT_FALSE(e.active());
    push(SDL_APP_DIDENTERFOREGROUND);
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    e.runFrame();
    EXPECT_TRUE(e.active());
    EXPECT_EQ(log, (std::vector<std::string>{"off", "on"}));
}
