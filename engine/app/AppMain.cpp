#include "engine/app/AppMain.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/Script.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace eng {

int appMain(int argc, char** argv, std::function<void(Engine&)> startGame) {
    // With TZ unset, the C library checks the zone file again on every local-time conversion (the
    // archive reader converts each entry's time: about a thousand checks at start). Naming the same
    // default file keeps the same zone and reads it once.
    if (!std::getenv("TZ")) setenv("TZ", ":/etc/localtime", 0);
    std::vector<std::string> args(argv, argv + argc);
    std::string program = args.empty() ? "app" : std::filesystem::path(args[0]).filename().string();
    AppOptions opts;
    ParseResult parsed = parseCommandLine(args, opts);
    if (!parsed.ok) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program.c_str(), parsed.error.c_str(), program.c_str());
        return 2;
    }
    if (opts.help) {
        std::fputs(commandLineHelp(program).c_str(), stdout);
        return 0;
    }
    if (opts.title.empty()) opts.title = program;
    if (const char* e = std::getenv("ZV_LAYOUT_CHECK"); e && *e && opts.layoutCheck.empty()) opts.layoutCheck = e;
    if (const char* e = std::getenv("ZV_LAYOUT_REPORT"); e && *e && opts.layoutReport.empty()) opts.layoutReport = e;

    std::vector<ScriptAction> actions;
    if (!opts.scriptPath.empty()) {
        std::ifstream in(opts.scriptPath, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read script '%s'\n", program.c_str(), opts.scriptPath.c_str());
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        ScriptParse sp = parseScript(ss.str());
        if (!sp.ok) {
            std::fprintf(stderr, "%s: script '%s': %s\n", program.c_str(), opts.scriptPath.c_str(), sp.error.c_str());
            return 2;
        }
        actions = std::move(sp.actions);
        bool shots = false;
        for (auto& a : actions) shots = shots || a.kind == ScriptAction::Kind::Shot;
        if (shots) {
            std::error_code ec;
            std::filesystem::create_directories(opts.shotDir, ec);
            if (!std::filesystem::is_directory(opts.shotDir)) {
                std::fprintf(stderr, "%s: shot directory '%s' cannot be made\n", program.c_str(), opts.shotDir.c_str());
                return 2;
            }
        }
    }

    Engine engine(opts);
    ScriptRunner runner(engine, std::move(actions), opts.shotDir);
    runner.attach();
    // The game starts here and hangs the rest of its start-up on the initialised notice.
    if (startGame) engine.guarded([&] { startGame(engine); });
    if (!engine.init()) {
        std::fprintf(stderr, "%s: the graphics could not be started\n", program.c_str());
        return 1;
    }
    engine.run();
    // The sound device is not closed: closing waits for the mixer's thread to wake up.
    AudioBackend::processEnding();
    return runner.failed() ? 1 : 0;
}

}  // namespace eng
