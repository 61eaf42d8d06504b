#pragma once
// The parametric creature painter: one side-view SVG per species, drawn from the look fields of its
// record (body plan, features, stage) and the colours of its elements. Forms of one family share
// their proportions and colours; later stages are drawn bigger with more horns, spikes, fins and
// flames, and a fiercer face. Every picture faces right, feet on the ground line.
#include <string>

#include <nlohmann/json.hpp>

namespace speciesc {

constexpr int kPictureSize = 256;   // square canvas, in pixels
constexpr int kGroundY = 240;       // the common ground line

// `species` is one record of content/species/species.json. Throws ContentError for an unknown
// body plan or feature value, naming `file` and the record.
std::string creatureSvg(const nlohmann::json& species, const std::string& file);

}  // namespace speciesc
