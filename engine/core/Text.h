#pragma once
// Text helpers shared by every reader of the game's comma- and bar-separated records.
#include <string>
#include <vector>

namespace eng {

// Splits at every separator, keeping empty parts: "" gives one empty part, "a|" gives "a" and "".
std::vector<std::string> split(const std::string& aText, char aSep);

// The text without the blanks, tabs and line ends at either end.
std::string trim(const std::string& aText);

}  // namespace eng
