// A child process writing save slots and settings in a loop through the game's storage code is
// killed at random moments, 150 times; after every kill each store and the database must open
// through the same code and hold the state before or after each write, never a mix or an older one.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SqlDatabase.h"
#include "engine/storage/Storage.h"
#include "support/TempDataDir.h"
#include "utils/save/GameStateUtility.h"

namespace {
constexpr const char* kChildEnv = "ZV_SAVE_CRASH_CHILD_DIR";

// "gen<N>" -> N, or -1 when the text has another form.
long generation(const std::string& text, const std::string& prefix) {
    if (text.rfind(prefix, 0) != 0 || text.size() == prefix.size()) return -1;
    for (std::size_t i = prefix.size(); i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return -1;
    return std::stol(text.substr(prefix.size()));
}
}  // namespace

// Runs only as the child of the test below.
TEST(SaveCrash, ChildWriter) {
    const char* dir = std::getenv(kChildEnv);
    if (!dir) GTEST_SKIP() << "runs only as the child of SaveCrash.KilledWritersLeaveWholeSaves";
    eng::DataDir::set(dir);
    GameStateUtility::CreateDB();
    eng::Storage::flush();
    eng::MainQueue::instance().drain();
    // Generations grow across writers: each starts from the clock in microseconds, past anything
    // an earlier (killed) writer can have left in a store or a row.
    const long start = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    for (long gen = start + 1;; ++gen) {
        for (int slot = 0; slot < 4; ++slot) {
            GameStateUtility::GAME_STATE_INDEX = slot;
            GameStateUtility::playerName("gen" + std::to_string(gen));
            GameStateUtility::inventory("inv" + std::to_string(gen) + std::string(2000, 'x'));
        }
        if (auto* s = eng::KeyValueStore::open("musicon")) s->set("music", eng::Value(gen % 2 == 0));
        if (auto* s = eng::KeyValueStore::open("lastsave")) s->set("lastGame", eng::Value(gen));
        eng::Storage::endFrame();
        eng::Storage::flush();
        eng::MainQueue::instance().drain();
    }
}

TEST(SaveCrash, KilledWritersLeaveWholeSaves) {
    if (std::getenv(kChildEnv)) GTEST_SKIP();
    support::TempDataDir dir;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string envEntry = std::string(kChildEnv) + "=" + dir.path();
    std::vector<std::string> env = {envEntry, "ASAN_OPTIONS=detect_leaks=0"};
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pause(5, 120);

    std::array<long, 4> storeSeen{}, rowSeen{}, bagSeen{};
    long settingSeen = 0;
    for (int round = 0; round < 150; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            execle(self.c_str(), self.c_str(), "--gtest_filter=SaveCrash.ChildWriter", static_cast<char*>(nullptr),
                   envp.data());
            _exit(127);
        }
        // The first round waits until the child has started writing.
        for (int i = 0; round == 0 && i < 2000 && !std::filesystem::exists(dir.file("save0.json")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";

        // Every store opens through the game's own reader, whole, and holds the state of the last
        // check or a later one: name and bag of one generation, never older than seen before.
        eng::TraceCapture trace;
        eng::KeyValueStore::closeAll();
        for (int slot = 0; slot < 4; ++slot) {
            const std::string name = "save" + std::to_string(slot);
            if (!std::filesystem::exists(dir.file(name + ".json"))) continue;  // killed before its first write
            auto* store = eng::KeyValueStore::open(name);
            ASSERT_TRUE(store && store->writable()) << name;
            long g = generation(store->getString("playerName"), "gen");
            ASSERT_GT(g, 0) << name << " round " << round;
            EXPECT_EQ(store->getString("inventory"), "inv" + std::to_string(g) + std::string(2000, 'x')) << name;
            EXPECT_GE(g, storeSeen[static_cast<std::size_t>(slot)]) << name << " went back in time";
            storeSeen[static_cast<std::size_t>(slot)] = g;
            EXPECT_FALSE(std::filesystem::exists(dir.file(name + ".json.tmp"))) << "left over after opening";
        }
        if (std::filesystem::exists(dir.file("lastsave.json"))) {
            long g = static_cast<long>(eng::KeyValueStore::open("lastsave")->getNumber("lastGame", -1));
            EXPECT_GE(g, settingSeen);
            settingSeen = g;
            EXPECT_TRUE(eng::KeyValueStore::open("musicon")->get("music").isBool());
        }
        EXPECT_FALSE(trace.contains("damaged")) << "round " << round;
        eng::KeyValueStore::closeAll();

        // The database opens through the game's own connection without being set aside, passes
        // its check, and every slot's row is the state after some whole statement: the bag is of
        // the name's generation or the one before, and no row goes back in time.
        if (!std::filesystem::exists(dir.file("zmdb5.db"))) continue;
        auto db = eng::SqlDatabase::create();
        eng::SqlResult opened, rows;
        db->open(dir.file("zmdb5.db"), [&](const eng::SqlResult& r) { opened = r; });
        // The slot scan counts every row, so a writer updates the row an earlier one left; the
        // slot's newest row is its state all the same.
        db->execute("SELECT savegameindex, playername, inventory FROM saves WHERE id IN "
                    "(SELECT MAX(id) FROM saves GROUP BY savegameindex)",
                    {},
                    [&](const eng::SqlResult& r) { rows = r; });
        db->close();
        eng::Storage::flush();
        eng::MainQueue::instance().drainAll();
        ASSERT_TRUE(opened.ok) << opened.error;
        EXPECT_TRUE(opened.setAside.empty()) << "round " << round;
        EXPECT_FALSE(std::filesystem::exists(dir.file("zmdb5.db.damaged")));
        if (!rows.ok) continue;  // killed before the table was made
        for (auto& row : rows.rows) {
            const auto slot = static_cast<std::size_t>(row["savegameindex"].asNumber());
            ASSERT_LT(slot, 4u);
            long g = generation(row["playername"].asString(), "gen");
            EXPECT_GT(g, 0) << "slot " << slot;
            const std::string bag = row["inventory"].asString();
            if (!bag.empty()) {
                // The bag is written after the name: of the name's generation or an earlier one
                // (the earlier writer's last, when this writer was killed between the two), and
                // never older than a bag seen before.
                long b = generation(bag.substr(0, bag.size() - 2000), "inv");
                EXPECT_GT(b, 0) << "slot " << slot;
                EXPECT_LE(b, g) << "slot " << slot << ": name " << g << ", bag " << b;
                EXPECT_GE(b, bagSeen[slot]) << "slot " << slot << ": the bag went back in time";
                bagSeen[slot] = b;
            }
            EXPECT_GE(g, rowSeen[slot]) << "slot " << slot << " went back in time";
            rowSeen[slot] = g;
        }
    }
    EXPECT_GT(storeSeen[0], 0) << "the writer never got to write";
}
