#pragma once
// Base64 with the standard alphabet (A-Z a-z 0-9 + /), "=" padding, no line breaks.
#include <string>
#include <string_view>

namespace eng::base64 {

std::string encode(std::string_view bytes);

// Decodes into `out`. Accepts padded text and text whose padding was left off; anything else
// (a character outside the alphabet, misplaced "=", a length that cannot come from an encoding)
// fails, and `out` is then unspecified.
bool decode(std::string_view text, std::string& out);

}  // namespace eng::base64
