/*
 * Reads a map exit from its comma record and tells whether a tile lies inside its rectangle.
 */
#include "maps/assets/Doorway.h"

#include <cmath>
#include <vector>

#include "engine/core/Num.h"

namespace {
double number(const std::vector<std::string>& aFields, std::size_t aIndex) {
    // Short records and values that are not finite give 0, so the rectangle tests never compare
    // with NaN.
    if (aIndex >= aFields.size()) return 0;
    double v = eng::num::numberFromText(aFields[aIndex]);
    return std::isfinite(v) ? v : 0;
}
}  // namespace

// The far edges are excluded: x 3 with width 2 covers columns 3 and 4, and a width of 0 covers
// none.
bool Doorway::containsTile(int aColumn, int aRow) const {
    return x <= aColumn && aColumn < x + width && y <= aRow && aRow < y + height;
}

void Doorway::fromString(const std::string& aRecord) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t at = aRecord.find(',', start);
        fields.push_back(aRecord.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    x = number(fields, 0);
    y = number(fields, 1);
    width = number(fields, 2);
    height = number(fields, 3);
    futureMap = fields.size() > 4 ? fields[4] : "";
    nextMapPoint = TilePoint{eng::num::toInt32(number(fields, 5)), eng::num::toInt32(number(fields, 6))};
}
