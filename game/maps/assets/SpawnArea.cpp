/*
 * Unpacks a text record into a tile rectangle and its creature entries, then rolls those entries
 * for an encounter. The order of entries in the record decides the outcome, since the roll stops
 * at the first entry that passes. The player's repellent level is read afresh at each roll.
 */
#include "maps/assets/SpawnArea.h"

#include <cmath>

#include "engine/core/Num.h"
#include "maps/MapWithSpawnAreas.h"
#include "player/PlayerData.h"
#include "utils/base/Compressor.h"

namespace {
// Empty pieces are kept: "a|" gives "a" and "", and an empty text gives one empty piece.
std::vector<std::string> split(const std::string& aText, char aSep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t at = aText.find(aSep, start);
        out.push_back(aText.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}
double number(const std::string& aText) {
    double v = eng::num::numberFromText(aText);
    return std::isfinite(v) ? v : 0;
}
int whole(const std::string& aText) { return eng::num::toInt32(number(aText)); }
}  // namespace

// The right and bottom edges are outside: x 3 with width 2 covers columns 3 and 4.
bool SpawnArea::containsTile(int aColumn, int aRow) const {
    return x <= aColumn && aColumn < x + width && y <= aRow && aRow < y + height;
}

void SpawnArea::fromString(const std::string& aRecord) {
    std::vector<std::string> fields = split(aRecord, ',');
    if (fields.size() <= 3) return;
    x = number(fields[0]);
    y = number(fields[1]);
    width = number(fields[2]);
    height = number(fields[3]);
    if (fields.size() < 5) return;
    for (const std::string& piece : split(Compressor::UnCompress(fields[4]), '|')) {
        std::vector<std::string> f = split(piece, ',');
        // The "|" after the last entry leaves an empty piece, which is dropped here.
        if (f.size() != 4) continue;
        creatures.push_back(std::make_shared<SpawnAreaCreature>(whole(f[0]), number(f[1]), whole(f[2]), whole(f[3])));
    }
}

std::shared_ptr<SpawnAreaCreature> SpawnArea::getCreatureAt(int aIndex) const {
    if (aIndex < 0 || aIndex >= static_cast<int>(creatures.size())) return nullptr;
    return creatures[static_cast<std::size_t>(aIndex)];
}

std::shared_ptr<SpawnAreaCreature> SpawnArea::getCreatureForSpawnArea() const {
    const int repellent = PlayerData::ref ? PlayerData::ref->repellant() : 0;
    for (const auto& entry : creatures) {
        const double draw = MapWithSpawnAreas::random();
        if (draw >= entry->encounterChance / 2) continue;
        // A repellent of 10 blocks minimum level 10 and passes 11. A blocked hit does not end the
        // roll; the next entry still draws.
        if (repellent == 0 || repellent < entry->minLevel) return entry;
    }
    return nullptr;
}
