#pragma once
// The app's command line, parsed. The game reads the options through Engine::options().
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct AppOptions {
    bool headless = false;
    int width = 960;
    int height = 640;
    std::string dataDir;     // "" : the default data directory
    std::string gatewayUrl;  // "" : the stored setting
    std::optional<std::uint64_t> seed;
    double fixedStepMs = 0;  // 0: real frame times
    std::int64_t clockOffsetSeconds = 0;  // added to the wall clock (runs that need a later date)
    std::int64_t frames = -1;  // -1: no limit
    std::string scriptPath;
    std::string shotDir = ".";
    // The window's renderer: "auto" (the accelerated one, unless it is a software rasteriser:
    // then SDL's own software renderer, which is cheaper), "gl" (the accelerated one whatever it
    // is) or "software". Headless runs always use the software renderer.
    std::string renderer = "auto";
    // The layout check (LayoutCheck.h) after every script shot: its allow list ("" : no check;
    // the environment's ZV_LAYOUT_CHECK when not given), and the file its findings are added to
    // ("" : traced only; else ZV_LAYOUT_REPORT).
    std::string layoutCheck;
    std::string layoutReport;
    bool help = false;
    std::string title;  // window title ("" : the program name)
};

struct ParseResult {
    bool ok = true;
    std::string error;  // the message when !ok
};

// Parses argv (argv[0] is the program). Unknown options, missing or malformed values fail.
ParseResult parseCommandLine(const std::vector<std::string>& args, AppOptions& out);
// The --help text.
std::string commandLineHelp(const std::string& program);

}  // namespace eng
