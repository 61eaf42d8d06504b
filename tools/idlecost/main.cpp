// idlecost: what the game costs while nothing happens, and what its start costs.
//
//   idlecost BIN_DIR [--seconds S] [--no-x11]
//
// Runs the real app (BIN_DIR/zorodevezuvede) in real time and reports, side by side:
//   - the share of one core the whole process takes on the still title and on a still map (a new
//     game's first map, nothing touched) and while walking there, sampled from /proc over S seconds
//     (default 3) once the screen has settled; headless, and in an X11 window under Xvfb (the
//     default renderer choice, and GL forced) when Xvfb is installed;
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
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (a == "--no-x11") x11 = false;
    }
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

    std::printf("share of one core, sampled over %.1f s:\n", seconds);
    std::printf("  %-34s %10s %10s %10s\n", "mode", "title", "still map", "walking");
    int round = 0;
    for (auto& m : modes) {
        double shares[3];
        const std::string* scripts[3] = {&still, &map, &walking};
        const double settle[3] = {1.5, 7.5, 8.5};
        for (int k = 0; k < 3; ++k) {
            std::string data = "data" + std::to_string(round++);
            shares[k] = sampleShare(appArgs(*scripts[k], data, m.renderer), m.env, settle[k], seconds);
        }
        std::printf("  %-34s %9.1f%% %9.1f%% %9.1f%%\n", m.name.c_str(), shares[0] * 100, shares[1] * 100,
                    shares[2] * 100);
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
