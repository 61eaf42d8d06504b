// Packing and unpacking of a 2 KiB save-string-like text (budget: Compress under 40 us).
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <string>

#include "utils/base/Compressor.h"

namespace {

std::string sampleText() {
    // Bar- and comma-separated fields with base-36 numbers, like the roster and bag strings.
    std::string s;
    unsigned seed = 12345;
    while (s.size() < 2048) {
        for (int f = 0; f < 30 && s.size() < 2048; ++f) {
            seed = seed * 1664525u + 1013904223u;
            unsigned v = (seed >> 8) % 46656;
            const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
            std::string field;
            do {
                field.insert(field.begin(), digits[v % 36]);
                v /= 36;
            } while (v != 0);
            s += field;
            s += f % 5 == 4 ? '|' : ',';
        }
    }
    s.resize(2048);
    return s;
}

void BM_Compress2KiB(benchmark::State& state) {
    std::string text = sampleText();
    for (auto _ : state) benchmark::DoNotOptimize(Compressor::Compress(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Compress2KiB)->Unit(benchmark::kMicrosecond);

// For comparison: zlib alone at the same level, setting up its state on every call.
void BM_Zlib9Only2KiB(benchmark::State& state) {
    std::string text = sampleText();
    std::string out(compressBound(text.size()), '\0');
    for (auto _ : state) {
        uLongf size = out.size();
        compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  text.size(), 9);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Zlib9Only2KiB)->Unit(benchmark::kMicrosecond);

void BM_UnCompress2KiB(benchmark::State& state) {
    std::string packed = Compressor::Compress(sampleText());
    for (auto _ : state) benchmark::DoNotOptimize(Compressor::UnCompress(packed));
}
BENCHMARK(BM_UnCompress2KiB)->Unit(benchmark::kMicrosecond);

}  // namespace
