/*
 * Packs a battle setup into one string and reads it back. Each text, the item list and the party
 * are packed on their own first, then the eleven fields are joined by commas and packed once more,
 * so the format relies on packed text holding no comma. toString and fromString agree only by
 * field position, so a change to one needs the same change in the other. The wild and tutorial
 * numbers are not part of the string.
 */
#include "maps/assets/BattleCreationData.h"

#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "utils/base/Compressor.h"

namespace {
int toInt(const std::string& aText) { return eng::num::toInt32(eng::num::numberFromText(aText)); }
}  // namespace

// The flag is passed on inverted: an ordinary record asks for the debug party. For a player
// without creatures it therefore starts with species 162 at level 5, and fromString adds behind
// that entry.
BattleCreationData::BattleCreationData(bool aDebugging) {
    if (!aDebugging) entities.push_back(std::make_shared<BattleEntityCreation>(true));
}

const std::string& BattleCreationData::EMPTY_SETUP() {
    static const std::string packed = Compressor::Compress(",,,,0,0,0,0,,,0");
    return packed;
}

std::string BattleCreationData::toString() const {
    std::string items;
    // Without a list the field stays empty; a list of 3 and 7 is packed as "3,7".
    if (itemsCanBeUsed) {
        std::string ids;
        for (std::size_t i = 0; i < itemsCanBeUsed->size(); ++i) ids += (i ? "," : "") + std::to_string((*itemsCanBeUsed)[i]);
        items = Compressor::Compress(ids);
    }
    const std::string party = entities.empty() ? "" : Compressor::Compress(entities.front()->toString());
    const std::vector<std::string> fields = {Compressor::Compress(preText),
                                             Compressor::Compress(midText),
                                             Compressor::Compress(postText),
                                             Compressor::Compress(loseText),
                                             std::to_string(honorPoints),
                                             std::to_string(itemDropped),
                                             std::to_string(questMustBeStarted),
                                             std::to_string(questMustBeFinished),
                                             items,
                                             party,
                                             std::to_string(flags)};
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + fields[i];
    return Compressor::Compress(out);
}

void BattleCreationData::fromString(const std::string& aText) {
    auto fields = BattleEntityCreation::split(Compressor::UnCompress(aText));
    // Splitting gives at least one piece, so the count is tested, not emptiness. Four to ten
    // fields are accepted too, and the absent ones read as empty text.
    if (fields.size() <= 3) return;
    auto field = [&fields](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
    preText = Compressor::UnCompress(field(0));
    midText = Compressor::UnCompress(field(1));
    postText = Compressor::UnCompress(field(2));
    loseText = Compressor::UnCompress(field(3));
    honorPoints = toInt(field(4));
    itemDropped = toInt(field(5));
    questMustBeStarted = toInt(field(6));
    questMustBeFinished = toInt(field(7));
    const std::string items = Compressor::UnCompress(field(8));
    if (!items.empty()) {
        for (auto& piece : BattleEntityCreation::split(items)) {
            const int id = toInt(piece);
            // Ids of 0 or less are dropped before the list is created, so "0,5" gives a list of
            // just 5, while "0" creates none.
            if (id <= 0) continue;
            if (!itemsCanBeUsed) itemsCanBeUsed.emplace();
            itemsCanBeUsed->push_back(id);
        }
    }
    // A record made for debugging has no party yet: the read entries get one of their own.
    if (entities.empty()) entities.push_back(std::make_shared<BattleEntityCreation>());
    entities.front()->fromString(Compressor::UnCompress(field(9)));
    flags = toInt(field(10));
    // In -1 every bit is set, which would turn on repeatable, forced and autolevel together; it
    // counts as no flags.
    if (flags == -1) flags = 0;
}
