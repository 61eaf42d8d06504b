#include "engine/storage/Storage.h"

#include "engine/net/HttpClient.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StorageThread.h"

namespace eng {

void Storage::endFrame() {
    KeyValueStore::commitAll();
    if (HttpClient::active()) HttpClient::instance().poll();
}

void Storage::flush() {
    KeyValueStore::commitAll();
    StorageThread::instance().waitIdle();
}

void Storage::shutdown() {
    flush();
    StorageThread::instance().stop();
}

void Storage::useDataDir(const std::string& dir) {
    KeyValueStore::closeAll();
    DataDir::set(dir);
}

}  // namespace eng
