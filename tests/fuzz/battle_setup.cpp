// Fuzzes the reader of the battle setup string: any text must give a setup or be refused, never
// crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/storage/DataDir.h"
#include "library/CreatureLibrary.h"
#include "library/MovesLibrary.h"
#include "maps/assets/BattleCreationData.h"
#include "utils/base/Compressor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = [] {
        eng::setTraceSink([](const std::string&) {});
        static char dir[] = "/tmp/zvfuzz-XXXXXX";
        if (mkdtemp(dir)) {
            eng::DataDir::set(dir);
            std::atexit([] { std::filesystem::remove_all(dir); });
        }
        new CreatureLibrary(true, false, nullptr);
        new MovesLibrary(true, nullptr);
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    BattleCreationData setup(true);
    setup.fromString(Compressor::Compress(text));
    BattleCreationData raw(true);
    raw.fromString(text);
    eng::MainQueue::instance().drainAll();  // the delayed saves and notices the readers posted
    return 0;
}
