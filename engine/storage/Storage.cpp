/*
 * Ties the storage layer to the engine's signals and to process exit. Each drawn frame commits the
 * changed stores and polls HTTP, while deactivation and exit also wait for the storage thread.
 */
#include "engine/storage/Storage.h"

#include <cstdlib>

#include "engine/app/Engine.h"
#include "engine/core/MainQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StorageThread.h"

namespace eng {

void Storage::attach(Engine& engine) {
    DataDir::set(engine.options().dataDir);
    engine.onPostRender().add(&StorageThread::instance(), "storage.endFrame", [] { endFrame(); });
    engine.onDeactivate().add(&StorageThread::instance(), "storage.flush", [] { flush(); });
    // Guards the exit registration alone: a second attach() sets the directory and adds its
    // signals again, but shutdown() is registered once per process.
    static bool exitHooked = false;
    if (!exitHooked) {
        exitHooked = true;
        // Made before the exit handler is registered, so they outlive it.
        StorageThread::instance();
        KeyValueStore::commitAll();
        MainQueue::instance();
        std::atexit([] { shutdown(); });
    }
}

void Storage::endFrame() {
    KeyValueStore::commitAll();
    if (HttpClient::active()) HttpClient::instance().poll();
}

void Storage::flush() {
    KeyValueStore::commitAll(true);
    StorageThread::instance().waitIdle();
}

void Storage::shutdown() {
    flush();
    StorageThread::instance().stop();
}

void Storage::useDataDir(const std::string& dir) {
    // Stores close before the directory changes, so their last writes belong to the old one.
    KeyValueStore::closeAll();
    DataDir::set(dir);
}

}  // namespace eng
