/*
 * Cuts record text into parts and strips whitespace from its ends, returning new strings in both
 * cases.
 */
#include "engine/core/Text.h"

namespace eng {

std::vector<std::string> split(const std::string& aText, char aSep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = aText.find(aSep, start);
        if (at == std::string::npos) {
            parts.push_back(aText.substr(start));
            return parts;
        }
        parts.push_back(aText.substr(start, at - start));
        // Continues just past the separator; when it was the last character, start equals the
        // length and substr yields the final empty part.
        start = at + 1;
    }
}

std::string trim(const std::string& aText) {
    const std::size_t first = aText.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return aText.substr(first, aText.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace eng
