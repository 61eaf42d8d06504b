/*
 * Turns the command-line words into an AppOptions, in one pass from left to right. Each word is
 * split into an option and an optional inline value, the option picks its branch, and the branch
 * checks the value before storing it. The first bad word ends the pass with a message. Options
 * accepted before it are already stored, so the caller should use the result only when ok is set;
 * an option given twice keeps its later value.
 */
#include "engine/app/AppOptions.h"

#include <charconv>
#include <cmath>

namespace eng {
namespace {

// The whole string must be the number: "12a" stops at the 'a' and fails the end test, and a number
// too large for T sets an error code. Leading spaces and a plus sign are refused, as is a minus
// when T is unsigned.
template <class T>
bool parseInt(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// std::from_chars also reads "inf" and "nan". The finite test matters because a NaN compares false
// with everything and would pass a range test such as ms <= 0 || ms > 60000.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

std::string commandLineHelp(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "  --headless          no window: dummy video driver, software renderer\n"
           "  --size WxH          screen size in pixels (default 960x640)\n"
           "  --data-dir DIR      where saves and settings are kept\n"
           "  --gateway URL       the server gateway (http or https)\n"
           "  --seed N            seed of the random source\n"
           "  --fixed-step MS     every frame advances the clocks by MS (deterministic runs)\n"
           "  --clock-offset S    the wall clock runs S seconds ahead (negative: behind)\n"
           "  --frames N          stop after N frames\n"
           "  --script FILE       play an automation script\n"
           "  --shot-dir DIR      where the script's shots go (default: the current directory)\n"
           "  --renderer R        the window's renderer: auto (default), gl or software\n"
           "  --layout-check FILE check the layout at every script shot, FILE its allow list\n"
           "  --layout-report FILE add the layout check's findings to FILE\n"
           "  --help              this text\n"
           "Script lines: wait MS | tap X Y | drag X1 Y1 X2 Y2 MS | text STRING | key NAME | shot NAME | quit | close\n"
           "  | away S (to the background for S seconds of wall time, then back)\n"
           "(design units, origin at the screen centre; blank lines and lines starting with # are skipped)\n";
}

ParseResult parseCommandLine(const std::vector<std::string>& args, AppOptions& out) {
    auto fail = [](std::string msg) { return ParseResult{false, std::move(msg)}; };
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string opt = args[i], value;
        bool inlineValue = false;
        if (auto eq = opt.find('='); opt.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = opt.substr(eq + 1);
            opt = opt.substr(0, eq);
            inlineValue = true;
        }
        auto flag = [&]() -> bool { return !inlineValue; };
        // The separate form moves i on, so the loop doesn't read the value as an option. The next
        // word is taken whatever it looks like, which lets "--clock-offset -60" work.
        auto takeValue = [&](std::string& v) -> bool {
            if (inlineValue) {
                v = value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (opt == "--headless") {
            if (!flag()) return fail("--headless takes no value");
            out.headless = true;
        } else if (opt == "--help" || opt == "-h") {
            out.help = true;
        } else if (opt == "--size") {
            if (!takeValue(v)) return fail("--size needs a value WxH");
            auto x = v.find('x');
            int w = 0, h = 0;
            // The test for a missing 'x' must come first, as the substr calls rely on x. "960x640"
            // gives 960 and 640; "960x" fails on the empty height and "960x640x2" on the unread
            // "x2".
            if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) || w < 1 ||
                h < 1 || w > 16384 || h > 16384)
                return fail("--size: bad size '" + v + "' (expected WxH, e.g. 960x640)");
            out.width = w;
            out.height = h;
        } else if (opt == "--data-dir") {
            // An empty directory is refused because an empty dataDir stands for the default one.
            if (!takeValue(v) || v.empty()) return fail("--data-dir needs a directory");
            out.dataDir = v;
        } else if (opt == "--gateway") {
            if (!takeValue(v) || v.empty()) return fail("--gateway needs a URL");
            // rfind from position 0 is a prefix test, and it is case-sensitive.
            if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
                return fail("--gateway: only http and https URLs are allowed: '" + v + "'");
            out.gatewayUrl = v;
        } else if (opt == "--seed") {
            std::uint64_t s = 0;
            if (!takeValue(v) || !parseInt(v, s)) return fail("--seed: bad number '" + v + "' (a whole number from 0)");
            out.seed = s;
        } else if (opt == "--fixed-step") {
            double ms = 0;
            if (!takeValue(v) || !parseNumber(v, ms) || ms <= 0 || ms > 60000)
                return fail("--fixed-step: bad step '" + v + "' (milliseconds above 0)");
            out.fixedStepMs = ms;
        } else if (opt == "--clock-offset") {
            std::int64_t sec = 0;
            // Up to about a hundred years either way.
            if (!takeValue(v) || !parseInt(v, sec) || sec > 3200000000LL || sec < -3200000000LL)
                return fail("--clock-offset: bad number of seconds '" + v + "'");
            // The limit also keeps the engine's conversion to milliseconds far inside 64 bits:
            // 3,200,000,000 s becomes 3.2e12 ms.
            out.clockOffsetSeconds = sec;
        } else if (opt == "--frames") {
            std::int64_t n = 0;
            // Zero is accepted and means no frames at all. The "no limit" value of -1 can't be
            // typed; it is had by leaving the option out.
            if (!takeValue(v) || !parseInt(v, n) || n < 0) return fail("--frames: bad count '" + v + "' (a whole number from 0)");
            out.frames = n;
        } else if (opt == "--script") {
            if (!takeValue(v) || v.empty()) return fail("--script needs a file");
            out.scriptPath = v;
        } else if (opt == "--renderer") {
            if (!takeValue(v) || (v != "auto" && v != "gl" && v != "software"))
                return fail("--renderer: bad renderer '" + v + "' (auto, gl or software)");
            out.renderer = v;
        } else if (opt == "--layout-check") {
            if (!takeValue(v) || v.empty()) return fail("--layout-check needs an allow list file");
            out.layoutCheck = v;
        } else if (opt == "--layout-report") {
            if (!takeValue(v) || v.empty()) return fail("--layout-report needs a file");
            out.layoutReport = v;
        } else if (opt == "--shot-dir") {
            if (!takeValue(v) || v.empty()) return fail("--shot-dir needs a directory");
            out.shotDir = v;
        } else {
            // No value has been taken on this path, so args[i] is still the word as typed, with
            // its "=value" if it had one. Plain words without dashes end here too.
            return fail("unknown option '" + args[i] + "'");
        }
    }
    return {};
}

}  // namespace eng
