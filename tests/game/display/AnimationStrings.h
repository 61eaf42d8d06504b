#pragma once
// Builders of animation strings for the display tests.
#include <string>
#include <vector>

#include "engine/core/Num.h"
#include "utils/base/Compressor.h"

namespace displaytest {

struct StepSpec {
    std::vector<int> move{0, 0, 100, 100, 10};  // x value, y value, x time, y time, bone time
    std::string spawn;                          // "code$x$y" or ""
    int hit = 0;
    std::string scaling = "1,1,0,0,0";
    int colour = 0;
};

inline std::string stepText(const StepSpec& s) {
    std::string mv;
    for (std::size_t i = 0; i < s.move.size(); ++i) mv += (i ? "," : "") + eng::num::toBase36(s.move[i]);
    std::string t = ",0," + std::to_string(s.colour) + ",0," + s.spawn + "," + std::to_string(s.hit) + "," +
                    Compressor::LegacyCompress(mv) + ",0,-1,22," + Compressor::LegacyCompress(s.scaling);
    return Compressor::LegacyCompress(t);
}

// "unc" + the name and the steps; an empty entry in `raw` stands for an empty step item.
inline std::string animation(const std::vector<StepSpec>& aSteps, const std::string& aName = "Test") {
    std::string text = Compressor::LegacyCompress(aName);
    for (auto& s : aSteps) text += "," + stepText(s);
    return "unc" + text;
}

}  // namespace displaytest
