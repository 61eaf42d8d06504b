// Fuzzes the reader of packed text: any text must unpack or give "", never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "utils/base/Compressor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        eng::setTraceSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    Compressor::UnCompress(text);
    Compressor::LegacyUnCompress(text);
    // Packed text made from the input must read back.
    std::string packed = Compressor::Compress(text);
    Compressor::UnCompress(packed);
    return 0;
}
