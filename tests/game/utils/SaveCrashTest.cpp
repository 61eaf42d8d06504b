// A child process writing save slots in a loop is killed at random moments; afterwards every store
// and the database must open, and every slot must hold the values of one whole write.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <thread>

#include "engine/core/MainQueue.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Storage.h"
#include "support/TempDataDir.h"
#include "utils/GameStateUtility.h"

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
    long start = 0;
    if (auto* s = eng::KeyValueStore::open("save0")) start = std::max(0L, generation(s->getString("playerName"), "gen"));
    for (long gen = start + 1;; ++gen) {
        for (int slot = 0; slot < 4; ++slot) {
            GameStateUtility::GAME_STATE_INDEX = slot;
            GameStateUtility::playerName("gen" + std::to_string(gen));
            GameStateUtility::inventory("inv" + std::to_string(gen) + std::string(2000, 'x'));
        }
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

    long lastSeen = 0;
    for (int round = 0; round < 6; ++round) {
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

        // Every store parses and holds one whole write: name and bag of the same generation.
        for (int slot = 0; slot < 4; ++slot) {
            const std::string name = "save" + std::to_string(slot);
            std::string text;
            if (!eng::readWholeFile(dir.file(name + ".json"), text)) continue;  // killed before its first write
            eng::ValueMap data;
            std::string error;
            ASSERT_TRUE(eng::KeyValueStore::fromJson(text, data, error)) << name << ": " << error;
            long g = generation(data["playerName"].asString(), "gen");
            ASSERT_GT(g, 0) << name;
            EXPECT_EQ(data["inventory"].asString(), "inv" + std::to_string(g) + std::string(2000, 'x')) << name;
            if (slot == 0) {
                EXPECT_GE(g, lastSeen) << "a store went back in time";
                lastSeen = g;
            }
        }
        EXPECT_FALSE(std::filesystem::exists(dir.file("save0.json.damaged")));

        // The database opens, is sound, and every row holds whole values.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.file("zmdb5.db").c_str(), &db), SQLITE_OK);
        std::vector<std::pair<std::string, std::string>> rows;
        char* err = nullptr;
        int rc = sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** v, char**) {
                static_cast<std::vector<std::pair<std::string, std::string>>*>(out)->emplace_back("check", v[0] ? v[0] : "");
                return 0;
            },
            &rows, &err);
        ASSERT_EQ(rc, SQLITE_OK) << (err ? err : "");
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0].second, "ok");
        rows.clear();
        rc = sqlite3_exec(
            db, "SELECT playername, inventory FROM saves",
            [](void* out, int, char** v, char**) {
                static_cast<std::vector<std::pair<std::string, std::string>>*>(out)->emplace_back(v[0] ? v[0] : "",
                                                                                                  v[1] ? v[1] : "");
                return 0;
            },
            &rows, nullptr);
        sqlite3_close(db);
        if (rc != SQLITE_OK) continue;  // killed before the table was made
        for (auto& [name, bag] : rows) {
            EXPECT_GT(generation(name, "gen"), 0) << name;
            if (!bag.empty()) EXPECT_GT(generation(bag.substr(0, bag.size() - 2000), "inv"), 0);
        }
    }
    EXPECT_GT(lastSeen, 0) << "the writer never got to write";
}
