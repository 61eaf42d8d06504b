// idlecost: what the game costs while nothing happens, and what its start costs.
//
//   idlecost BIN_DIR [--seconds S] [--no-x11] [--source DIR]
//
// Runs the real app (BIN_DIR/zorodevezuvede) in real time and reports, side by side:
//   - the share of one core the whole process takes on the still title and on a still map (a new
//     game's first map, nothing touched) and while walking there, and while walking on the
//     content's largest map (by tile count, from the map sources under DIR/content/maps, reached by
//     loading a saved slot whose last map it is), sampled from /proc over S seconds (default 3)
//     once the screen has settled; headless, and in an X11 window under Xvfb (the default renderer
//     choice, and GL forced) when Xvfb is installed. DIR is the source tree (default: the one
//     this tool was built from);
//   - the whole process from start to the title and quit, headless, against a bare SDL program
//     (video and audio up, a window of the same size, the software renderer, one present, quit):
//     CPU and wall time, medians of five runs, and their ratios.
//
//   idlecost --bare   is that bare SDL program (the tool runs itself with it).
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int bare() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 640, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_AudioSpec want{}, got{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (r) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    }
    if (dev) SDL_CloseAudioDevice(dev);
    if (r) SDL_DestroyRenderer(r);
    if (w) SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

// CPU seconds (user + system) of a live process, all its threads.
double processCpu(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    double utime = 0, stime = 0;
    for (int i = 3; fields >> f; ++i) {
        if (i == 14) utime = std::stod(f);
        if (i == 15) {
            stime = std::stod(f);
            break;
        }
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Env {
    std::vector<std::pair<std::string, std::string>> set;
    std::vector<std::string> unset;
};

pid_t spawn(const std::vector<std::string>& argv, const Env& env) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    for (auto& u : env.unset) unsetenv(u.c_str());
    for (auto& [k, v] : env.set) setenv(k.c_str(), v.c_str(), 1);
    int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
        dup2(devnull, 1);
        dup2(devnull, 2);
    }
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

struct Finished {
    int status = -1;
    double cpu = 0, wall = 0;
};

Finished runToEnd(const std::vector<std::string>& argv, const Env& env) {
    Finished f;
    double t0 = nowSeconds();
    pid_t pid = spawn(argv, env);
    struct rusage ru {};
    int status = 0;
    if (pid > 0 && wait4(pid, &status, 0, &ru) == pid) {
        f.wall = nowSeconds() - t0;
        f.cpu = ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + ru.ru_stime.tv_sec + ru.ru_stime.tv_usec / 1e6;
        f.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return f;
}

// Starts the app, waits `settle` seconds, samples its CPU over `seconds`, and ends it. The share
// of one core, or -1 when the app ended early.
double sampleShare(const std::vector<std::string>& argv, const Env& env, double settle, double seconds) {
    pid_t pid = spawn(argv, env);
    if (pid <= 0) return -1;
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    double c0 = processCpu(pid), t0 = nowSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    double c1 = processCpu(pid), t1 = nowSeconds();
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (c0 < 0 || c1 < 0) return -1;
    return (c1 - c0) / (t1 - t0);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A new game from the title (PLAY, the first slot, a gender, a name, CONTINUE), then the map.
const char* kNewGame =
    "wait 300\ntap -170 90\nwait 300\ntap -20 -120\nwait 500\ntap -200 20\nwait 500\ntap 0 165\nwait 100\n"
    "text Ash\nwait 100\ntap 0 250\nwait 2500\n";

struct MapSize {
    std::string name;
    int width = 0, height = 0;
};

// The map with the most tiles among the sources (`map "Name"` and `size W H` lines).
MapSize largestMap(const fs::path& mapsDir) {
    MapSize best;
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(mapsDir, ec))
        if (e.path().extension() == ".map") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        std::ifstream in(f);
        MapSize m;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string word;
            words >> word;
            if (word == "map") {
                auto a = line.find('"'), b = line.rfind('"');
                if (a != std::string::npos && b > a) m.name = line.substr(a + 1, b - a - 1);
            } else if (word == "size") {
                words >> m.width >> m.height;
            }
        }
        if (!m.name.empty() && static_cast<long>(m.width) * m.height > static_cast<long>(best.width) * best.height)
            best = m;
    }
    return best;
}

struct Xvfb {
    pid_t pid = -1;
    std::string display;
    bool start() {
        for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
            std::string exe = std::string(dir) + "/Xvfb";
            if (!fs::exists(exe)) continue;
            for (int n = 90; n < 110; ++n) {
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                    continue;
                display = ":" + std::to_string(n);
                pid = spawn({exe, display, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"}, {});
                for (int i = 0; i < 100; ++i) {
                    if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                stop();
                return false;
            }
        }
        return false;
    }
    void stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    ~Xvfb() { stop(); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--bare") return bare();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s BIN_DIR [--seconds S] [--no-x11]\n", argv[0]);
        return 2;
    }
    const std::string app = (fs::path(argv[1]) / "zorodevezuvede").string();
    double seconds = 3;
    bool x11 = true;
#ifdef ZV_SOURCE_DIR
    fs::path source = ZV_SOURCE_DIR;
#else
    fs::path source = ".";
#endif
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (a == "--no-x11") x11 = false;
        else if (a == "--source" && i + 1 < argc) source = argv[++i];
    }
    const MapSize big = largestMap(source / "content" / "maps");
    const fs::path slotFixture = source / "tests" / "e2e" / "fixtures" / "slot_with_creatures.json";
    nlohmann::json slot;
    {
        std::ifstream in(slotFixture);
        slot = nlohmann::json::parse(in, nullptr, false);
    }
    if (big.name.empty() || !slot.is_object()) {
        std::fprintf(stderr, "idlecost: no map sources under %s or no slot %s (give --source)\n",
                     (source / "content" / "maps").c_str(), slotFixture.c_str());
        return 2;
    }
    slot["lastMap"] = big.name;
    if (!fs::exists(app)) {
        std::fprintf(stderr, "idlecost: no app at %s\n", app.c_str());
        return 2;
    }
    const fs::path work = fs::temp_directory_path() / ("idlecost-" + std::to_string(getpid()));
    fs::create_directories(work);
    auto script = [&](const std::string& name, const std::string& text) {
        std::ofstream(work / name) << text;
        return (work / name).string();
    };
    const std::string still = script("still.txt", "wait 600000\n");
    const std::string map = script("map.txt", std::string(kNewGame) + "wait 600000\n");
    std::string walk = kNewGame;
    for (int i = 0; i < 200; ++i) walk += i % 2 ? "tap -300 150\nwait 1500\n" : "tap 300 -50\nwait 1500\n";
    const std::string walking = script("walk.txt", walk);
    // The slot is loaded from the title (PLAY, the first slot); the avatar then walks two or three
    // tiles down the street and back (about 0.6 s a leg), which keeps clear of the HUD along the
    // top.
    std::string bigWalk = "wait 300\ntap -170 90\nwait 300\ntap -20 -120\nwait 2500\n";
    for (int i = 0; i < 200; ++i) bigWalk += i % 2 ? "tap 0 -200\nwait 700\n" : "tap 0 200\nwait 700\n";
    const std::string bigWalking = script("bigwalk.txt", bigWalk);
    const std::string quit = script("quit.txt", "quit\n");

    auto appArgs = [&](const std::string& aScript, const std::string& aData, const std::string& aRenderer) {
        std::vector<std::string> v{app, "--data-dir", (work / aData).string(), "--script", aScript};
        if (aRenderer.empty()) v.push_back("--headless");
        else v.insert(v.end(), {"--renderer", aRenderer});
        return v;
    };
    Env headless{{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "software"}}, {}};

    struct Mode {
        std::string name;
        std::string renderer;  // "" headless
        Env env;
    };
    std::vector<Mode> modes{{"headless", "", headless}};
    Xvfb xvfb;
    if (x11 && xvfb.start()) {
        Env x{{{"DISPLAY", xvfb.display}, {"SDL_AUDIODRIVER", "dummy"}}, {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"}};
        modes.push_back({"X11 (Xvfb), default renderer", "auto", x});
        modes.push_back({"X11 (Xvfb), GL forced", "gl", x});
    } else if (x11) {
        std::printf("(Xvfb is not installed: the X11 figures are left out)\n");
    }

    std::printf("share of one core, sampled over %.1f s (largest map: %s, %dx%d tiles):\n", seconds,
                big.name.c_str(), big.width, big.height);
    std::printf("  %-34s %10s %10s %10s %12s\n", "mode", "title", "still map", "walking", "largest map");
    int round = 0;
    for (auto& m : modes) {
        double shares[4];
        const std::string* scripts[4] = {&still, &map, &walking, &bigWalking};
        const double settle[4] = {1.5, 7.5, 8.5, 5.5};
        for (int k = 0; k < 4; ++k) {
            std::string data = "data" + std::to_string(round++);
            if (k == 3) {
                fs::create_directories(work / data);
                std::ofstream(work / data / "save0.json") << slot.dump();
            }
            shares[k] = sampleShare(appArgs(*scripts[k], data, m.renderer), m.env, settle[k], seconds);
        }
        std::printf("  %-34s %9.1f%% %9.1f%% %9.1f%% %11.1f%%\n", m.name.c_str(), shares[0] * 100, shares[1] * 100,
                    shares[2] * 100, shares[3] * 100);
    }

    std::vector<double> appCpu, appWall, bareCpu, bareWall;
    const std::string self = fs::canonical("/proc/self/exe").string();
    for (int i = 0; i < 5; ++i) {
        Finished a = runToEnd(appArgs(quit, "start" + std::to_string(i), ""), headless);
        Finished b = runToEnd({self, "--bare"}, headless);
        if (a.status != 0 || b.status != 0) {
            std::fprintf(stderr, "idlecost: a start ended with status %d (app) / %d (bare)\n", a.status, b.status);
            fs::remove_all(work);
            return 1;
        }
        appCpu.push_back(a.cpu), appWall.push_back(a.wall), bareCpu.push_back(b.cpu), bareWall.push_back(b.wall);
    }
    double ac = median(appCpu), aw = median(appWall), bc = median(bareCpu), bw = median(bareWall);
    std::printf("start to the title and quit, headless (medians of 5):\n");
    std::printf("  app   %.3f s CPU  %.3f s wall\n", ac, aw);
    std::printf("  bare  %.3f s CPU  %.3f s wall\n", bc, bw);
    std::printf("  ratio %.1fx CPU   %.1fx wall\n", bc > 0 ? ac / bc : 0, bw > 0 ? aw / bw : 0);
    fs::remove_all(work);
    return 0;
}
