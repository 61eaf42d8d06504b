// soak: map-battle round trips on the real game, headless on the software renderer at 960x640.
//
// The whole start-up runs to the title screen; then a player with one creature enters the world
// on Greenway, inside its first long-grass area. Each round trip walks the avatar back and forth
// in the grass through the real map loop until the encounter roll (fixed to always hit) starts a
// wild battle through the exploring controller, flees from it once the battle screen is up, and
// waits until the reloaded map runs again. Everything is stepped in fixed frames of 16 ms, so a
// run is the same every time.
//
// It prints the resident memory after the first round trip and after the last, and what is left
// once the world is shut down: live textures in the registry, listeners on the engine's signals
// and nodes under the scene root, each against the title screen before the world was entered.
// Exit status 1 when memory grew by more than 1 MB or anything was left behind; 2 when the game
// could not be driven (no title, no battle, no return).
//
//   soak [--trips N] [--max-growth-kb K] [--every N]   (figures printed every N round trips)
#include <cxxabi.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <typeinfo>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battles/BattleEngine.h"
#include "battles/BattleEngineBase.h"
#include "battles/inter/BattleInterface.h"
#include "controllers/WorldExplorer.h"
#include "creatureinfo/CreatureData.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "events/BattleEvent.h"
#include "inter/MainMenu.h"
#include "inter/kit/PlainButton.h"
#include "maps/MapWithSpawnAreas.h"
#include "maps/MapWithUnits.h"
#include "maps/assets/Doorway.h"
#include "maps/units/Player.h"
#include "player/PlayerData.h"
#include "quests/QuestDB.h"
#include "utils/startup/StartupWiring.h"
#include "utils/media/TextureManager.h"
#include "utils/base/TickTimer.h"
#include "utils/startup/ZorodevezuvedeMobile.h"

namespace {

constexpr const char* MAP = "Greenway";
// Two tiles of the map's first long-grass area (columns 17-24, rows 9-14), five steps apart.
constexpr TilePoint GRASS_A{18, 11}, GRASS_B{23, 11};

// Resident memory once the allocator has handed its free pages back: without the trim the figure
// swings by megabytes with the large picture buffers a map or a battle frees on its way out.
long residentKb() {
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A node's name, else its type's.
std::string nodeLabel(const eng::Node& aNode) {
    if (!aNode.name.empty()) return aNode.name;
    int status = 0;
    char* plain = abi::__cxa_demangle(typeid(aNode).name(), nullptr, nullptr, &status);
    std::string label = status == 0 && plain ? plain : typeid(aNode).name();
    std::free(plain);
    return label;
}

void collectNodeNames(const eng::NodePtr& aNode, const std::string& aPath, std::multiset<std::string>& aOut) {
    if (!aNode) return;
    for (const auto& c : aNode->children()) {
        const std::string path = aPath + "/" + nodeLabel(*c);
        aOut.insert(path);
        collectNodeNames(c, path, aOut);
    }
}

// Bytes handed out by the allocator and not yet freed: tells growth of live objects from growth
// of the allocator's own holdings.
long heapInUseKb() { return static_cast<long>(mallinfo2().uordblks / 1024); }

std::size_t nodesUnder(const eng::NodePtr& aNode) {
    if (!aNode) return 0;
    std::size_t n = 0;
    for (const auto& c : aNode->children()) n += 1 + nodesUnder(c);
    return n;
}

// What the engine holds that a screen can leave behind.
struct Holdings {
    std::size_t textures = 0, nodes = 0;
    std::map<std::string, std::size_t> signals;
    std::vector<std::string> textureIds;
    std::multiset<std::string> nodeNames;

    static Holdings of(eng::Engine& e) {
        Holdings h;
        h.textures = e.textures().size();
        h.textureIds = e.textures().ids();
        collectNodeNames(e.root(), "", h.nodeNames);
        h.nodes = nodesUnder(e.root());
        h.signals = {{"preUpdate", e.onPreUpdate().size()},   {"postUpdate", e.onPostUpdate().size()},
                     {"preRender", e.onPreRender().size()},   {"postRender", e.onPostRender().size()},
                     {"activate", e.onActivate().size()},     {"deactivate", e.onDeactivate().size()},
                     {"quit", e.onQuit().size()},             {"stageTouch", e.onStageTouch().size()},
                     {"textInput", e.onTextInput().size()},   {"keyDown", e.onKeyDown().size()},
                     {"keyUp", e.onKeyUp().size()}};
        return h;
    }
    std::size_t listeners() const {
        std::size_t n = 0;
        for (auto& [name, count] : signals) n += count;
        return n;
    }
};

class Soak {
public:
    explicit Soak(std::string aDataDir) : _dir(std::move(aDataDir)) {}

    bool startToTitle() {
        eng::AppOptions o;
        o.headless = true;
        o.width = 960;
        o.height = 640;
        o.fixedStepMs = 16;
        o.dataDir = _dir;
        _engine = std::make_unique<eng::Engine>(o);
        StartupWiring::install(*_engine);
        _entry = std::make_unique<ZorodevezuvedeMobile>(*_engine);
        if (!_engine->init()) return fail("the engine did not start");
        if (!runUntil([] { return StartupWiring::titleScreen() && StartupWiring::titleScreen()->playButton(); }, 600))
            return fail("no title screen");
        frames(5);
        return true;
    }

    // A player of one creature, past the first start, standing in the grass.
    bool enterWorld() {
        if (!QuestDB::REF) return fail("no quest table");
        auto player = PlayerData::ref ? PlayerData::ref : PlayerData::create();
        player->setName("Soak");
        auto hero = std::make_shared<CreatureData>();
        hero->setCreatureDebugData(1, 1, 40);
        player->addCreature(hero);
        for (int id : {999, 1000})
            if (auto q = QuestDB::REF->getQuestByID(id)) player->setQuestComplete(q, 0, true);
        player->setLastMap(MAP);
        WorldExplorer::_doorway = std::make_shared<Doorway>();
        WorldExplorer::_doorway->nextMapPoint = GRASS_A;
        // Every roll finds a creature; every draw of the battle takes its middle value; the rest
        // (the wild creature's make-up) comes from a seeded source.
        eng::Random::global().seed(1);
        MapWithSpawnAreas::randomSource = [] { return 0.0; };
        BattleEngineBase::randomSource = [](const std::string&) { return 0.5; };
        _world = WorldExplorer::start();
        if (!mapShown(600)) return fail("the map was not shown");
        return true;
    }

    // Walk in the grass until a battle starts, flee, and wait for the map again.
    bool roundTrip() {
        auto& w = *_world;
        bool toB = true;
        // Every trip starts on the same tile, so that every battle starts on the same tile too.
        if (auto map = w.map()) {
            Doorway start;
            start.nextMapPoint = GRASS_A;
            map->initFromDoorway(start);
        }
        if (!runUntil(
                [&] {
                    if (w.battleLoading() || w.battle()) return true;
                    auto map = w.map();
                    if (map && map->loopRunning() && map->playerUnit() && !map->playerUnit()->hasRoute()) {
                        const TilePoint goal = toB ? GRASS_B : GRASS_A;
                        toB = !toB;
                        map->playerUnit()->FindRouteTo(goal.x, goal.y);
                    }
                    return false;
                },
                3000))
            return fail("no wild battle started");
        if (!runUntil([&] { return w.battle() && w.battle()->battleInterface(); }, 600))
            return fail("the battle screen did not come up");
        frames(30);
        auto battle = w.battle();
        if (!battle || !battle->battleInterface()) return fail("the battle ended by itself");
        battle->battleInterface()->dispatchEvent(BattleEvent(BattleEvent::BATTLE_ESCAPE, true, false, {}));
        battle.reset();
        if (!mapShown(1200)) return fail("the map did not come back after the battle");
        // Until the map's delayed steps after a load have run (the quest marker).
        frames(40);
        return true;
    }

    void shutdownWorld() {
        WorldExplorer::shutdown();
        _world.reset();
        // Long enough for the last lines and fades to finish.
        frames(200);
        eng::MainQueue::instance().drain();
    }

    void close() {
        MapWithSpawnAreas::randomSource = nullptr;
        BattleEngineBase::randomSource = nullptr;
        StartupWiring::reset();
        TickTimer::resetForTests();
        _entry.reset();
        _engine.reset();
    }

    eng::Engine& engine() { return *_engine; }
    std::uint64_t framesRun() const { return _frames; }

private:
    bool mapShown(int aFrames) {
        return runUntil([&] { return _world->map() && !_world->splash() && _world->map()->loopRunning(); }, aFrames);
    }
    void frames(int aCount) {
        for (int i = 0; i < aCount; ++i) {
            _engine->runFrame();
            ++_frames;
        }
    }
    bool runUntil(const std::function<bool()>& aDone, int aFrames) {
        for (int i = 0; i < aFrames; ++i) {
            if (aDone()) return true;
            frames(1);
        }
        return aDone();
    }
    bool fail(const char* aWhat) {
        std::fprintf(stderr, "soak: %s\n", aWhat);
        return false;
    }

    std::string _dir;
    std::unique_ptr<eng::Engine> _engine;
    std::unique_ptr<ZorodevezuvedeMobile> _entry;
    std::shared_ptr<WorldExplorer> _world;
    std::uint64_t _frames = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int trips = 1000;
    long maxGrowthKb = 1024;
    int every = 100;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--trips") && i + 1 < argc) trips = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--max-growth-kb") && i + 1 < argc) maxGrowthKb = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--every") && i + 1 < argc) every = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: soak [--trips N] [--max-growth-kb K] [--every N]\n");
            return 2;
        }
    }
    if (trips < 1) trips = 1;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    eng::setTraceQuiet(true);
    std::string dir = (std::filesystem::temp_directory_path() / "zv_soak_XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        std::fprintf(stderr, "soak: no temporary directory\n");
        return 2;
    }
    int status = 0;
    {
        Soak soak(dir);
        if (!soak.startToTitle()) status = 2;
        const Holdings atTitle = status ? Holdings{} : Holdings::of(soak.engine());
        if (!status && !soak.enterWorld()) status = 2;
        long first = 0, last = 0;
        Holdings afterFirst;
        int done = 0;
        while (!status && done < trips) {
            if (!soak.roundTrip()) {
                std::fprintf(stderr, "soak: round trip %d failed\n", done + 1);
                status = 2;
                break;
            }
            ++done;
            if (done == 1) first = residentKb();
            // What the map holds is compared from the second return on: the first arrival comes
            // through a doorway, every later one back from a battle.
            if (done == std::min(2, trips)) afterFirst = Holdings::of(soak.engine());
            if (done % every == 0)
                std::printf("after %4d round trips: %ld kB resident, %ld kB heap in use\n", done, residentKb(),
                            heapInUseKb());
            std::fflush(stdout);
        }
        last = residentKb();
        if (!status) {
            const Holdings afterLast = Holdings::of(soak.engine());
            std::printf("on the map after the second and the last: textures %zu / %zu, nodes %zu / %zu, listeners %zu / %zu\n",
                        afterFirst.textures, afterLast.textures, afterFirst.nodes, afterLast.nodes,
                        afterFirst.listeners(), afterLast.listeners());
            std::multiset<std::string> grown;
            std::set_difference(afterLast.nodeNames.begin(), afterLast.nodeNames.end(), afterFirst.nodeNames.begin(),
                                afterFirst.nodeNames.end(), std::inserter(grown, grown.end()));
            for (auto& path : grown) std::printf("  node %s\n", path.c_str());
            if (afterLast.textures > afterFirst.textures || afterLast.nodes > afterFirst.nodes ||
                afterLast.listeners() > afterFirst.listeners())
                status = 1;
            soak.shutdownWorld();
            const Holdings left = Holdings::of(soak.engine());
            const long growth = last - first;
            std::printf("round trips: %d (%llu frames)\n", done, static_cast<unsigned long long>(soak.framesRun()));
            std::printf("resident after the first: %ld kB, after the last: %ld kB, growth %ld kB (limit %ld kB)\n",
                        first, last, growth, maxGrowthKb);
            std::printf("left behind, against the title screen: textures %zu (%zu), nodes %zu (%zu), listeners %zu (%zu)\n",
                        left.textures, atTitle.textures, left.nodes, atTitle.nodes, left.listeners(),
                        atTitle.listeners());
            // Textures made permanent (the sweep passes over them, as over the few it keeps by
            // name) are made once and kept for good: they are listed, not counted as left behind.
            const std::set<std::string> before(atTitle.textureIds.begin(), atTitle.textureIds.end());
            const auto& kept = TextureManager::SWEEP_KEPT_IDS;
            std::size_t leftTextures = 0;
            for (auto& id : left.textureIds) {
                if (before.count(id)) continue;
                auto t = soak.engine().textures().get(id);
                const bool keptForGood =
                    (t && t->permanent()) || std::find(kept.begin(), kept.end(), id) != kept.end();
                leftTextures += !keptForGood;
                std::printf("  texture %s%s\n", id.c_str(), keptForGood ? " (kept for good)" : "");
            }
            std::multiset<std::string> extra;
            std::set_difference(left.nodeNames.begin(), left.nodeNames.end(), atTitle.nodeNames.begin(),
                                atTitle.nodeNames.end(), std::inserter(extra, extra.end()));
            for (auto& path : extra) std::printf("  node %s\n", path.c_str());
            for (auto& [name, count] : left.signals)
                if (count != atTitle.signals.at(name))
                    std::printf("  signal %s: %zu listeners (%zu at the title)\n", name.c_str(), count,
                                atTitle.signals.at(name));
            if (status || growth > maxGrowthKb || leftTextures > 0 || left.nodes > atTitle.nodes ||
                left.listeners() > atTitle.listeners())
                status = 1;
            std::printf("%s\n", status ? "FAILED" : "ok");
        }
        soak.close();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return status;
}
