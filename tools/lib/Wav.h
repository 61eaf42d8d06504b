#pragma once
// WAV writing for the content build: 16-bit PCM, mono, with a fixed header (deterministic bytes).
#include <cstdint>
#include <string>
#include <vector>

namespace zvtools {

// Samples in [-1, 1] (clipped) at `rate` Hz, mono, as a RIFF/WAVE file's bytes.
std::string encodeWav(const std::vector<float>& samples, int rate = 22050);

// The samples of a 16-bit PCM mono WAV file (as encodeWav writes them) and its rate; empty with
// rate 0 when the bytes are no such file.
std::vector<float> decodeWav(const std::string& bytes, int* rate);

}  // namespace zvtools
