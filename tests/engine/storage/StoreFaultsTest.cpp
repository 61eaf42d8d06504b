// The stores under file faults: a store whose file exists but cannot be read is never replaced,
// a write that fails is tried again, damaged files are kept beside older damaged copies.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/storage/FileOps.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Storage.h"
#include "engine/storage/StorageThread.h"
#include "support/TempDataDir.h"

using eng::FileOps;
using eng::KeyValueStore;
using eng::Value;

namespace {

// The size is compared first because the subtraction is unsigned and would wrap for a string
// shorter than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// File operations that fail with `err` for paths holding `tail` (the target, for a rename),
// `times` times (-1: always).
struct FailingOps {
    // Names the call to break: "open", "write", "fsync" or "rename". The other operations keep
    // their system behaviour.
    std::string op;
    std::string tail;
    int err = EIO;
    int times = -1;

    // Starts from the system table, replaces the chosen entries and makes the result current until
    // FileOps::reset. The lambdas hold copies or shared pointers, so a temporary FailingOps may be
    // gone by the time they run.
    void install() {
        FileOps ops = FileOps::system();
        // Shared, so that copies of the lambda count down together.
        auto left = std::make_shared<int>(times);
        // The text may stand anywhere in the path, so "save2.json" also matches "save2.json.tmp".
        // A call is counted only when it matches, and errno is set just before the caller returns
        // its failure.
        auto hit = [left, tail = tail, err = err](const char* path) {
            if (*left == 0 || std::string(path).find(tail) == std::string::npos) return false;
            if (*left > 0) --*left;
            errno = err;
            return true;
        };
        auto sys = FileOps::system();
        if (op == "open")
            ops.open = [hit, sys](const char* p, int f, mode_t m) { return hit(p) ? -1 : sys.open(p, f, m); };
        if (op == "rename")
            ops.rename = [hit, sys](const char* a, const char* b) { return hit(b) ? -1 : sys.rename(a, b); };
        if (op == "write" || op == "fsync") {
            // Descriptors are not paths: fail the calls on any descriptor of a file opened for writing.
            auto armed = std::make_shared<int>(-1);
            ops.open = [hit, sys, armed](const char* p, int f, mode_t m) {
                int fd = sys.open(p, f, m);
                bool forWriting = (f & O_WRONLY) != 0;
                // The file is really opened, so the failure comes at the later write or fsync.
                // Cutting four characters turns "musicon.json.tmp" into "musicon.json", and
                // endsWith has already ensured that there are four to cut.
                if (fd >= 0 && forWriting && endsWith(p, ".tmp") && hit(std::string(p).substr(0, std::strlen(p) - 4).c_str()))
                    *armed = fd;
                return fd;
            };
            if (op == "write")
                ops.write = [sys, armed, e = err](int fd, const void* b, std::size_t n) -> ssize_t {
                    if (fd == *armed) {
                        errno = e;
                        return -1;
                    }
                    return sys.write(fd, b, n);
                };
            else
                ops.fsync = [sys, armed, e = err](int fd) {
                    if (fd == *armed) {
                        errno = e;
                        return -1;
                    }
                    return sys.fsync(fd);
                };
            ops.close = [sys, armed](int fd) {
                // Disarmed before the close because the system may give the same number to the
                // next file opened, which would then fail by mistake.
                if (fd == *armed) *armed = -1;
                return sys.close(fd);
            };
        }
        FileOps::use(ops);
    }
};

// Gives each test its own data directory and puts the system file operations back afterwards. The
// replaced operations are global, so a fault left installed would reach the tests that follow.
class StoreFaults : public ::testing::Test {
protected:
    support::TempDataDir dir;
    void TearDown() override {
        // Pending writes are finished while the directory still exists; dir is destroyed only
        // after TearDown.
        eng::Storage::flush();
        FileOps::reset();
    }
    // Carries a change all the way: endFrame queues the write, flush waits for it, and drain runs
    // what was posted back to the main thread.
    void settle() {
        eng::Storage::endFrame();
        eng::Storage::flush();
        eng::MainQueue::instance().drain();
    }
    // Leaves the data on disk and the store closed, so the next open has to read the file.
    void writeStore(const std::string& name, const eng::ValueMap& data) {
        auto* s = KeyValueStore::open(name);
        for (auto& [k, v] : data) s->set(k, v);
        settle();
        KeyValueStore::closeAll();
    }
};

}  // namespace

TEST_F(StoreFaults, AStoreThatCannotBeReadIsNeverWrittenOver) {
    for (int err : {EMFILE, EIO, EACCES}) {
        writeStore("save2", {{"playerName", Value("Ana")}, {"creatures", Value("ROSTER")}});
        const std::string before = support::readFile(dir.file("save2.json"));
        eng::TraceCapture trace;
        // Installed after writeStore, so the fault hits the reading of a good file and not the
        // making of it.
        FailingOps{"open", "save2.json", err}.install();
        auto* s = KeyValueStore::open("save2");
        EXPECT_FALSE(s->writable());
        EXPECT_TRUE(trace.contains("cannot be read"));
        s->set("lastMap", Value("Greenway"));
        settle();
        FileOps::reset();
        // The second settle runs with the disk working again. The store still must not write: it
        // holds only lastMap, and replacing the file would lose the name and the creatures it
        // never read.
        settle();
        EXPECT_EQ(support::readFile(dir.file("save2.json")), before) << "error " << err;
        KeyValueStore::closeAll();
    }
}

TEST_F(StoreFaults, AMissingFileIsAnEmptyStoreThatIsWritten) {
    auto* s = KeyValueStore::open("save3");
    // A file that does not exist means a new store, unlike one that exists but fails to open.
    EXPECT_TRUE(s->writable());
    s->set("playerName", Value("Ana"));
    settle();
    EXPECT_EQ(support::readFile(dir.file("save3.json")), "{\"playerName\":\"Ana\"}");
}

TEST_F(StoreFaults, AFailedWriteIsTriedAgainUntilItLands) {
    // These are the steps of one save: open the temporary file, write it, sync it, and rename it
    // over the real one.
    for (const char* op : {"open", "write", "fsync", "rename"}) {
        writeStore("musicon", {{"music", Value(true)}});
        // Opened before the fault is installed, because the "open" case would otherwise break the
        // loading too.
        auto* s = KeyValueStore::open("musicon");
        eng::TraceCapture trace;
        FailingOps{op, "musicon.json", ENOSPC}.install();
        s->set("music", Value(false));
        settle();
        EXPECT_TRUE(trace.contains("writing store \"musicon\" failed")) << op;
        EXPECT_TRUE(s->dirty()) << op;
        // The old content survives a failure at any of the four steps because the real name is
        // touched only by the final rename.
        EXPECT_EQ(support::readFile(dir.file("musicon.json")), "{\"music\":true}") << op;
        // The disk recovers; nothing changes in the store, yet the next frame's write carries the change.
        FileOps::reset();
        settle();
        EXPECT_FALSE(s->dirty()) << op;
        EXPECT_EQ(support::readFile(dir.file("musicon.json")), "{\"music\":false}") << op;
        EXPECT_FALSE(std::filesystem::exists(dir.file("musicon.json.tmp"))) << op;
        KeyValueStore::closeAll();
    }
}

TEST_F(StoreFaults, TheQuitFlushWritesWhatAFailedFrameWriteLeft) {
    auto* s = KeyValueStore::open("save0");
    // With times at 1, one rename onto save0.json fails and the later ones go through.
    FailingOps{"rename", "save0.json", EIO, 1}.install();
    s->set("playerName", Value("Ana"));
    eng::Storage::endFrame();
    eng::Storage::flush();  // the frame's write fails
    eng::Storage::flush();  // the quit flush
    EXPECT_EQ(support::readFile(dir.file("save0.json")), "{\"playerName\":\"Ana\"}");
}

TEST_F(StoreFaults, DamagedFilesAreKeptBesideOlderDamagedCopies) {
    support::writeFile(dir.file("save0.json"), "{\"older");
    KeyValueStore::open("save0");
    // Closing makes the second open read the file again instead of returning the store already in
    // memory.
    KeyValueStore::closeAll();
    support::writeFile(dir.file("save0.json"), "{\"newer");
    eng::TraceCapture trace;
    KeyValueStore::open("save0");
    EXPECT_EQ(support::readFile(dir.file("save0.json.damaged")), "{\"older");
    EXPECT_EQ(support::readFile(dir.file("save0.json.damaged.1")), "{\"newer");
    EXPECT_TRUE(trace.contains("save0.json.damaged.1"));
}

TEST_F(StoreFaults, ADamagedFileThatCannotBeSetAsideStaysAndIsNotWrittenOver) {
    support::writeFile(dir.file("save1.json"), "{\"half");
    FailingOps{"rename", "save1.json.damaged", EACCES}.install();
    eng::TraceCapture trace;
    auto* s = KeyValueStore::open("save1");
    // Renames work again from here, so what protects the file below is the store's own refusal to
    // write.
    FileOps::reset();
    EXPECT_TRUE(trace.contains("cannot be set aside"));
    s->set("playerName", Value("Ana"));
    settle();
    EXPECT_EQ(support::readFile(dir.file("save1.json")), "{\"half");
}

TEST_F(StoreFaults, AStaleTemporaryFileIsRemovedWhenTheStoreOpens) {
    support::writeFile(dir.file("save0.json"), "{\"playerName\":\"Ana\"}");
    // Half a record, as a crash in the middle of a save would leave it. The real file is complete
    // and is the one that gets loaded.
    support::writeFile(dir.file("save0.json.tmp"), "{\"playerNa");
    auto* s = KeyValueStore::open("save0");
    EXPECT_EQ(s->getString("playerName"), "Ana");
    EXPECT_FALSE(std::filesystem::exists(dir.file("save0.json.tmp")));
}

// A directory in the place of the temporary file made every later write fail, in every run.
TEST_F(StoreFaults, ATemporaryNameTakenByADirectoryIsSetAsideWhenTheStoreOpens) {
    support::writeFile(dir.file("save0.json"), "{\"playerName\":\"Ana\"}");
    std::filesystem::create_directory(dir.file("save0.json.tmp"));
    // A file inside keeps the directory from being removed as an empty one and shows that its
    // contents move along with it.
    support::writeFile(dir.file("save0.json.tmp") + "/inside", "kept");
    eng::TraceCapture trace;
    auto* s = KeyValueStore::open("save0");
    EXPECT_EQ(s->getString("playerName"), "Ana");
    EXPECT_TRUE(trace.contains("it is kept as"));
    EXPECT_EQ(support::readFile(dir.file("save0.json.tmp.damaged") + "/inside"), "kept");
    s->set("playerName", Value("Bo"));
    settle();
    EXPECT_FALSE(s->dirty());
    EXPECT_EQ(support::readFile(dir.file("save0.json")), "{\"playerName\":\"Bo\"}");
}

// While the disk keeps failing, the frames do not serialise and write the store every time.
TEST_F(StoreFaults, ALastingWriteFailureIsRetriedAtASlowerPace) {
    auto* s = KeyValueStore::open("musicon");
    auto attempts = std::make_shared<int>(0);
    FileOps ops = FileOps::system();
    ops.open = [attempts, sys = FileOps::system()](const char* p, int f, mode_t m) {
        if (endsWith(p, "musicon.json.tmp")) {
            // Counts the tries to open the temporary file, one for each attempt to save.
            ++*attempts;
            errno = ENOSPC;
            return -1;
        }
        return sys.open(p, f, m);
    };
    FileOps::use(ops);
    s->set("music", Value(false));
    for (int frame = 0; frame < 100; ++frame) {
        eng::Storage::endFrame();
        // Waits for the worker without calling flush, which would try the write at once and spoil
        // the count.
        eng::StorageThread::instance().waitIdle();
        eng::MainQueue::instance().drain();
    }
    EXPECT_GE(*attempts, 1);
    // 100 frames with an unsaved change may give two attempts at most.
    EXPECT_LE(*attempts, 2);
    EXPECT_TRUE(s->dirty());
    // A flush (the quit's) tries at once, and lands once the disk recovers.
    FileOps::reset();
    eng::Storage::flush();
    EXPECT_FALSE(s->dirty());
    EXPECT_EQ(support::readFile(dir.file("musicon.json")), "{\"music\":false}");
}

TEST_F(StoreFaults, ValuesThatCannotBeWrittenAreTraced) {
    auto* s = KeyValueStore::open("save0");
    Value deep(eng::ValueList{Value(1)});
    // Wraps the first list 70 times, giving 71 levels, more than the 64 that can be written.
    for (int i = 0; i < 70; ++i) deep = Value(eng::ValueList{deep});
    eng::TraceCapture trace;
    s->set("deep", deep);
    // JSON has no form for NaN, so it has to be reported too.
    s->set("nan", Value(std::nan("")));
    settle();
    EXPECT_TRUE(trace.contains("nested deeper than 64"));
    EXPECT_TRUE(trace.contains("not finite"));
}

TEST_F(StoreFaults, StoresAreReadableByTheirOwnerOnly) {
    auto* s = KeyValueStore::open("save0");
    s->set("playerName", Value("Ana"));
    settle();
    auto perms = std::filesystem::status(dir.file("save0.json")).permissions();
    // The mask keeps the group and others bits; a mode of 0600 gives none, while 0644 would leave
    // the two read bits.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}
