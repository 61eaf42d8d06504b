#pragma once
// What the frame loop and the app's life cycle call on the storage layer.
//
//   each frame, after the post-update signal:  eng::Storage::endFrame();
//   on deactivation, on quit, at a test's end: eng::Storage::flush();
//   on quit, after the last flush:             eng::Storage::shutdown();
//
// endFrame() turns the key-value stores changed in this frame into one durable write each and
// polls the HTTP client; flush() also waits until the storage thread has written everything
// queued so far (stores and SQL statements). Answers (SQL results, HTTP answers) are posted to
// eng::MainQueue and run when the loop drains it at the start of the next frame.
#include <string>

namespace eng {

class Engine;

struct Storage {
    // Hooks the storage layer on a running engine: the data directory from its --data-dir,
    // endFrame() after every drawn frame, flush() on deactivation, shutdown() at exit.
    static void attach(Engine& engine);
    static void endFrame();
    static void flush();
    static void shutdown();
    // Points the storage layer at another data directory: flushes, closes every store and the
    // saves database's users are expected to reopen (tests use a fresh directory each).
    static void useDataDir(const std::string& dir);
};

}  // namespace eng
