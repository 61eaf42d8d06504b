#pragma once
// Sound synthesis from text descriptions (JSON): sound effects from layered oscillators, noise,
// envelopes and pitch sweeps; music from a chip-style band (lead, bass, pad, drums) playing a
// chord progression and bar patterns. Output is 22,050 Hz mono. Noise is seeded from the sound's
// name, so the same description always gives the same samples.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace contentc {

constexpr int SAMPLE_RATE = 22050;

// One sound effect. `file` and `name` name the record in errors.
std::vector<float> synthSound(const nlohmann::json& desc, const std::string& file, const std::string& name);

// One music track.
std::vector<float> synthTrack(const nlohmann::json& desc, const std::string& file, const std::string& name);

// A note name ("A4", "C#5", "Bb3") as a frequency; throws ContentError on a bad name.
double noteFrequency(const std::string& note, const std::string& file, const std::string& record);

}  // namespace contentc
