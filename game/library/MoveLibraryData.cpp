/*
 * Turns one move's packed text into fields and back. The text is unpacked as a whole, cut at its
 * commas into numbered fields, and the name and description are then unpacked a second time on
 * their own. loadMove gets the text through MoveXMLLoader and passes it to loadFromString, which
 * overwrites the fields and marks the record as read. saveToString runs the same path backwards,
 * so the two must agree on field order.
 */
#include "library/MoveLibraryData.h"

#include <vector>

#include "engine/core/Num.h"
#include "library/MoveXMLLoader.h"
#include "utils/base/Compressor.h"
#include "engine/core/Text.h"

namespace {
using eng::split;
std::string num(int v) { return std::to_string(v); }
std::string num(double v) { return eng::num::toShortest(v); }
}  // namespace

// The id given here is provisional, because loadFromString replaces it with the text's first
// field. init is set even when the text yields no data, so such a record counts as read.
MoveLibraryData::MoveLibraryData(const std::optional<std::string>& aXML, const std::string& aEntryName, int aId)
    : entryName(aEntryName) {
    id = aId;
    if (aXML) {
        loadMove(*aXML);
        init = true;
    }
}

void MoveLibraryData::loadMove(const std::string& aXML) {
    MoveXMLLoader loader;
    // The callback runs before loadMoveXML returns, so the local loader and the captured this are
    // still alive. With empty data no field is touched and the values from construction stay.
    loader.loadMoveXML(aXML, [this](MoveXMLLoader& l) {
        if (!l.data.empty()) loadFromString(l.data);
    });
}

void MoveLibraryData::loadFromString(const std::string& aText) {
    bool legacy = false;
    std::string decoded = Compressor::UnCompress(aText);
    // An empty result counts as a failed unpack, and only then is the legacy packing tried. If
    // both fail, legacy stays false.
    if (decoded.empty()) {
        decoded = Compressor::LegacyUnCompress(aText);
        legacy = !decoded.empty();
    }
    // The inner texts are unpacked with the same scheme that opened the record, so one record
    // cannot mix the two.
    auto decode = [legacy](const std::string& s) {
        return legacy ? Compressor::LegacyUnCompress(s) : Compressor::UnCompress(s);
    };
    auto parts = split(decoded, ',');
    // Positions count from 1 to match the record's field numbers: at(32) is parts[31]. A position
    // past the end of a short record gives none instead of reading outside the list.
    auto at = [&parts](int n) -> std::optional<std::string> {
        if (n < 1 || n > static_cast<int>(parts.size())) return std::nullopt;
        return parts[n - 1];
    };
    auto integer = [&at](int n) { return eng::num::toInt32(eng::num::numberFromText(at(n))); };
    auto real = [&at](int n) { return eng::num::numberFromText(at(n)); };

    // MovesLibrary::getMove searches by this field, so the id in the text has to match the one its
    // entry table gives, or later look-ups by the table id miss the record.
    id = integer(1);
    name = decode(at(2).value_or(""));
    description = decode(at(3).value_or(""));
    type = integer(4);
    pp = integer(5);
    power = integer(6);
    accuracy = real(7);
    attackType = integer(8);
    animationType = at(9).value_or("");
    leechTurns = integer(10);
    leechValue = integer(11);
    moveTurns = integer(12);
    damageDistribution = integer(13);
    paralyzePercent = real(14);
    sleepPercent = real(15);
    poisonPercent = real(16);
    freezePercent = real(17);
    flinchPercent = real(18);
    speedMultiplier = real(19);
    rangeAttackMultiplier = real(20);
    meleeAttackMultiplier = real(21);
    rangeDefenseMultiplier = real(22);
    meleeDefenseMultiplier = real(23);
    specialAttackMultiplier = real(24);
    accuracyMultiplier = real(25);
    criticalHitChance = real(26);
    minHitsPerTurn = integer(27);
    maxHitsPerTurn = integer(28);
    speedChangeMultiplier = real(29);
    confusionPercent = real(30);
    specialDefenseMultiplier = real(31);
    burnPercent = real(32);

    // A stored 0 stands for the neutral value here. A record with hits 0 and 3 becomes 1 to 3, and
    // one with 0 and 0 becomes a single hit.
    if (accuracy == 0) accuracy = 1;
    if (minHitsPerTurn == 0) minHitsPerTurn = 1;
    if (maxHitsPerTurn == 0) maxHitsPerTurn = 1;
    init = true;
}

// Writes the packed form even for a record that was read from legacy text. The list order is the
// file format: a field moved or inserted here shifts the positions loadFromString uses.
// animationType goes in unpacked, so it must not contain a comma.
std::string MoveLibraryData::saveToString() const {
    const std::vector<std::string> fields = {
        num(id), Compressor::Compress(name), Compressor::Compress(description), num(type), num(pp), num(power),
        num(accuracy), num(attackType), animationType, num(leechTurns), num(leechValue), num(moveTurns),
        num(damageDistribution), num(paralyzePercent), num(sleepPercent), num(poisonPercent), num(freezePercent),
        num(flinchPercent), num(speedMultiplier), num(rangeAttackMultiplier), num(meleeAttackMultiplier),
        num(rangeDefenseMultiplier), num(meleeDefenseMultiplier), num(specialAttackMultiplier),
        num(accuracyMultiplier), num(criticalHitChance), num(minHitsPerTurn), num(maxHitsPerTurn),
        num(speedChangeMultiplier), num(confusionPercent), num(specialDefenseMultiplier), num(burnPercent)};
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ",";
        out += fields[i];
    }
    return Compressor::Compress(out);
}

// An attackType outside 0 to 2 gives the kind line Unknown.
std::string MoveLibraryData::descriptionLong() const {
    const char* kind = attackType == TYPE_MELEE ? "Melee Move"
                       : attackType == TYPE_RANGE ? "Range Move"
                       : attackType == TYPE_SPECIAL ? "Special Move"
                                                    : "Unknown";
    return description + "\n\n" + kind;
}
