/*
 * Turns changes in the battle and catch counters into achievement reports. The constructor of the
 * record that fills the shared table also hooks that record's own statistic events to handlers; a
 * further record made while the filler lives gets no listeners. Battle handlers go through
 * awardFirst, which looks for a row whose amount equals the counter, while catches of an element
 * go through checkCreatureCaughtAchievement, which marks reached rows in a bit mask. Both end in
 * report, which picks one game service. cleanUp empties the table, so the next record made fills
 * it and listens again.
 */
#include "player/PlayerDataWithAchievements.h"

#include "achievements/AchievementItem.h"
#include "engine/core/Log.h"
#include "events/PlayerEvent.h"
#include "utils/services/GameCenterHandler.h"
#include "utils/services/GoogleGamesHandler.h"

std::vector<std::shared_ptr<AchievementItem>> PlayerDataWithAchievements::_achievementsList;
std::weak_ptr<const void> PlayerDataWithAchievements::_tableFiller;
// Index i gets "achievement_" plus i + 1, so the first row starts with "achievement_1". The array
// is read while the table is filled, so other identifiers have to be set before the first record
// is made.
std::array<std::string, 46> PlayerDataWithAchievements::GOOGLE_IDS = [] {
    std::array<std::string, 46> ids;
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = "achievement_" + std::to_string(i + 1);
    return ids;
}();
std::string PlayerDataWithAchievements::IMG_WINS;
std::string PlayerDataWithAchievements::IMG_WILD_WINS;
std::string PlayerDataWithAchievements::IMG_NPC_WINS;
std::array<std::string, 7> PlayerDataWithAchievements::IMG_CATCH;

namespace {

const char* const kTag = "PlayerDataWithAchievements";

// 1000 -> "1,000".
std::string withThousands(std::int32_t aAmount) {
    std::string digits = std::to_string(aAmount);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the count of digits left is a multiple of three: for 1000 that is
        // at i = 1, with three left. The test on i keeps 100 from starting with a comma.
        if (i && (digits.size() - i) % 3 == 0) out += ",";
        out += digits[i];
    }
    return out;
}

// One table line before it becomes an AchievementItem. Values of bit repeat between types but not
// within one, so a mask of them has meaning for a single type.
struct Row {
    std::int32_t type, amount;
    const char* name;
    std::int32_t reward, bit;
};

// Element code of each catch type 11..17.
std::int32_t elementOfType(std::int32_t aType) {
    // Indexed by type minus 11: type 12 reads entry 1 and gives element 4. It must stay the
    // inverse of the table in typeOfElement, where element 4 gives 12.
    static const std::int32_t elements[] = {1, 4, 3, 2, 0, 5, 6};
    return aType >= 11 && aType <= 17 ? elements[aType - 11] : -1;
}

std::int32_t typeOfElement(std::int32_t aElement) {
    static const std::int32_t types[] = {15, 11, 14, 13, 12, 16, 17};
    // The answer 0 for an unknown element matches no row of the table.
    return aElement >= 0 && aElement <= 6 ? types[aElement] : 0;
}

std::string description(const Row& r, std::size_t aIndex) {
    static const char* const elementNames[] = {"Earth", "Water", "Ice", "Air", "Fire", "Arcane", "Electric"};
    const std::string n = withThousands(r.amount);
    switch (r.type) {
        // The singular wording hangs on the table position, not on the amount, so the one-win row
        // has to stay first.
        case 1: return aIndex == 0 ? "Win your first Zenthi Monster Battle" : "Win " + n + " Zenthi Monster Battles";
        case 2: return "Defeat " + n + " AI Characters";
        case 3: return "Win " + n + " Zenthi Monster Battles vs Wild Zorode Vezuvede";
        case 5: return "Win " + n + " Consecutive Zenthi Monster Battles";
        default: break;
    }
    const std::int32_t element = elementOfType(r.type);
    if (element >= 0) return "Catch " + n + " " + elementNames[element] + " Zorode Vezuvede";
    return "";
}

}  // namespace

void PlayerDataWithAchievements::initPlayerDataAchievements() {
    // Order matters in two ways: row i takes GOOGLE_IDS[i], so inserting a row shifts the
    // identifiers after it, and the array length must match the 46 rows. Within a type the amounts
    // rise, which checkCreatureCaughtAchievement relies on to award the smallest one first.
    static const Row rows[] = {
        {1, 1, "First Win", 2, 1},
        {1, 20, "Win 20 Battles", 10, 4},
        {1, 50, "Win 50 Battles", 10, 8},
        {1, 100, "Centurion", 10, 16},
        {1, 200, "Win 200 Battles", 20, 32},
        {1, 500, "Win 500 Battles", 50, 64},
        {1, 1000, "Win 1,000 Battles", 100, 128},
        {1, 2000, "Win 2,000 Battles", 100, 256},
        {3, 20, "Defeat 20 Wild Zorode Vezuvede", 5, 2},
        {3, 60, "Defeat 60 Wild Zorode Vezuvede", 10, 8},
        {3, 100, "Rancher Vs. Wild", 10, 16},
        {3, 500, "Defeat 500 Wild Zorode Vezuvede", 50, 64},
        {3, 1000, "Extinction", 100, 128},
        {2, 10, "AI Killer", 10, 4},
        {2, 30, "AI Obliterator", 20, 32},
        {2, 50, "The Oracles Challenge", 50, 64},
        {2, 70, "Trinity Challenge", 100, 128},
        {2, 100, "Morpheus Challenge", 100, 256},
        {2, 120, "Mr Anderson Challenge", 100, 512},
        {2, 150, "Neo Challenge", 100, 1024},
        {5, 5, "5 In a Row", 5, 2},
        {5, 10, "10 In a Row", 10, 4},
        {5, 40, "40 In a Row", 10, 16},
        {5, 80, "80 In a Row", 50, 64},
        {5, 100, "Centurion", 100, 128},
        {11, 5, "Cove Collector", 2, 2},
        {11, 10, "Amphibious Assembler", 10, 8},
        {11, 25, "Typhoon Treasurer", 10, 32},
        {12, 5, "Heatwave Hoarder", 2, 2},
        {12, 10, "Blaze Builder", 10, 8},
        {12, 25, "Wildfire Wrangler", 10, 32},
        {13, 5, "Airy Acquirer", 2, 2},
        {13, 10, "Cyclone Collector", 10, 8},
        {13, 25, "Hurricane Hunter", 10, 32},
        {14, 5, "Flurry Finder", 2, 2},
        {14, 10, "Hailstorm Hoarder", 10, 8},
        {14, 25, "Icy Incorporator", 10, 32},
        {15, 5, "Grass Gatherer", 2, 2},
        {15, 10, "Tendril Treasurer", 10, 8},
        {15, 25, "Seismic Summoner", 10, 32},
        {16, 5, "Magic Monger", 2, 2},
        {16, 10, "Arcane Acquirer", 10, 8},
        {16, 25, "Paranormal Predator", 10, 32},
        {17, 5, "Shock Stasher", 2, 2},
        {17, 10, "Voltage Victor", 10, 8},
        {17, 25, "Electrical Elementalist", 10, 32},
    };
    _achievementsList.clear();
    std::size_t i = 0;
    for (const Row& r : rows) {
        // Element rows fall through to IMG_CATCH by element code; the clamp to 0 keeps the index
        // valid for a type that has no element.
        std::string img = r.type == 1 || r.type == 5 ? IMG_WINS
                          : r.type == 3              ? IMG_WILD_WINS
                          : r.type == 2              ? IMG_NPC_WINS
                                                     : IMG_CATCH[static_cast<std::size_t>(std::max(0, elementOfType(r.type)))];
        _achievementsList.push_back(std::make_shared<AchievementItem>(r.type, r.amount, r.name, description(r, i),
                                                                      std::to_string(r.reward) + "|0", img, r.bit,
                                                                      GOOGLE_IDS[i]));
        ++i;
    }
}

PlayerDataWithAchievements::PlayerDataWithAchievements() {
    // A filled table whose filler still lives belongs to another record, and this one then stays
    // without listeners. An expired filler means a record dropped without cleanUp, and its table
    // is built anew.
    if (!_achievementsList.empty() && !_tableFiller.expired()) return;
    initPlayerDataAchievements();
    _filledTable = true;
    _tableFiller = aliveToken();
    auto on = [this](const char* aType, void (PlayerDataWithAchievements::*aHandler)(const eng::Event&)) {
        addEventListener(aType, tickerOwner(), kTag, [this, aHandler](const eng::Event& e) { (this->*aHandler)(e); });
    };
    on(PlayerEvent::PLAYER_STAT_WINS_CHANGE, &PlayerDataWithAchievements::onWinStatsChange);
    on(PlayerEvent::PLAYER_STAT_PVP_WINS_CHANGE, &PlayerDataWithAchievements::onPvPWinStatsChange);
    on(PlayerEvent::PLAYER_STAT_NEW_MAX_CONSEC_WINS, &PlayerDataWithAchievements::onConsecWinsChange);
    on(PlayerEvent::PLAYER_STAT_NEW_MAX_CONSEC_WINS_PVP, &PlayerDataWithAchievements::onConsecWinsPVPChange);
    on(PlayerEvent::PLAYER_STAT_NEW_MAX_CONSEC_WINS_NPC, &PlayerDataWithAchievements::onConsecWinsNPCChange);
    on(PlayerEvent::PLAYER_STAT_NEW_MAX_CONSEC_WINS_WILD, &PlayerDataWithAchievements::onConsecWinsWildChange);
    on(PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE, &PlayerDataWithAchievements::onCreaturesChanged);
    // Listed by element code 0 to 6, because the loop index is captured as the element that the
    // handler checks.
    static const char* const elementEvents[] = {
        PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE_EARTH, PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE_WATER,
        PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE_ICE, PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE_AIR,
        PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE_FIRE, PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE_ARCANE,
        PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE_ELECTRIC};
    for (std::int32_t element = 0; element < 7; ++element)
        addEventListener(elementEvents[element], tickerOwner(), kTag,
                         [this, element](const eng::Event&) { checkCreatureCaughtAchievement(element); });
}

PlayerDataWithAchievements::~PlayerDataWithAchievements() = default;

// ------------------------------------------------------------------------------------ questions

std::int32_t PlayerDataWithAchievements::distinctSpeciesOwned(std::int32_t aElement) const {
    return static_cast<std::int32_t>(getCreaturesOfType(aElement).size());
}

// Asks the current counters and keeps no record of past awards, so a row can stop being met, for
// instance when the distinct species of an element fall from 5 to 4.
bool PlayerDataWithAchievements::hasAchieved(const AchievementItem& aRow) const {
    std::int64_t have = 0;
    switch (aRow.type) {
        case ACHIEVEMENT_TYPE_BATTLE_WINS: have = totalWins(); break;
        case ACHIEVEMENT_TYPE_BATTLE_NPCWINS: have = _npcBattlesWon; break;
        case ACHIEVEMENT_TYPE_BATTLE_WILDWINS: have = _wildBattlesWon; break;
        case ACHIEVEMENT_TYPE_BATTLE_PVPWINS: have = _pvpBattlesWon; break;
        case ACHIEVEMENT_TYPE_BATTLE_CONSECWINS: have = _totalBattlesWonInARow; break;
        case ACHIEVEMENT_TYPE_BATTLE_CONSECNPCWINS: have = _npcBattlesWonInARowMax; break;
        case ACHIEVEMENT_TYPE_BATTLE_CONSECWILDWINS: have = _wildBattlesWonInARowMax; break;
        case ACHIEVEMENT_TYPE_BATTLE_CONSECPVPWINS: have = _pvpBattlesWonInARowMax; break;
        case ACHIEVEMENT_TYPE_CATCH_CREATURES: have = distinctSpeciesOwned(-1); break;
        default:
            if (elementOfType(aRow.type) < 0) return false;
            have = distinctSpeciesOwned(elementOfType(aRow.type));
    }
    return have >= aRow.amount;
}

std::vector<std::shared_ptr<AchievementItem>> PlayerDataWithAchievements::getAchievementsOfType(
    const std::vector<std::int32_t>& aTypes) const {
    std::vector<std::shared_ptr<AchievementItem>> out;
    for (auto& row : _achievementsList)
        for (std::int32_t t : aTypes)
            if (t == 0 || t == row->type) out.push_back(row);
    return out;
}

// ------------------------------------------------------------------------------------ awarding

void PlayerDataWithAchievements::report(const AchievementItem& aRow) {
    // A failing service must not break off the event that led here, so exceptions end as a trace
    // line. With neither handler present nothing is sent.
    try {
        if (GoogleGamesHandler::ref)
            GoogleGamesHandler::ref->unlockAchievement(aRow.googleID);
        else if (GameCenterHandler::ref)
            GameCenterHandler::ref->submitAchievement(aRow.name);
    } catch (const std::exception& e) {
        eng::trace(std::string("Achievement not reported: ") + e.what());
    } catch (...) {
        eng::trace("Achievement not reported");
    }
}

// Compares for equality, so 20 wins report the 20 row and the next win, 21, reports nothing. No
// award is remembered here, so a second event at 20 would report the row again.
std::shared_ptr<AchievementItem> PlayerDataWithAchievements::awardFirst(std::int32_t aType, std::int32_t aCount,
                                                                         bool aPositiveOnly) {
    for (auto& row : _achievementsList) {
        if (row->type != aType || (aPositiveOnly && row->amount <= 0) || row->amount != aCount) continue;
        // A copy of the pointer keeps the row alive should the table be cleared while it is being
        // reported.
        auto keep = row;
        report(*keep);
        return keep;
    }
    return nullptr;
}

void PlayerDataWithAchievements::onWinStatsChange(const eng::Event&) {
    awardFirst(ACHIEVEMENT_TYPE_BATTLE_WINS, totalWins(), false);
}
void PlayerDataWithAchievements::onPvPWinStatsChange(const eng::Event&) {
    awardFirst(ACHIEVEMENT_TYPE_BATTLE_PVPWINS, _pvpBattlesWon, true);
}
void PlayerDataWithAchievements::onConsecWinsChange(const eng::Event&) {
    awardFirst(ACHIEVEMENT_TYPE_BATTLE_CONSECWINS, _totalBattlesWonInARow, true);
}
void PlayerDataWithAchievements::onConsecWinsPVPChange(const eng::Event&) {
    awardFirst(ACHIEVEMENT_TYPE_BATTLE_CONSECPVPWINS, _pvpBattlesWonInARow, true);
}
void PlayerDataWithAchievements::onConsecWinsNPCChange(const eng::Event&) {
    awardFirst(ACHIEVEMENT_TYPE_BATTLE_CONSECNPCWINS, _npcBattlesWonInARowMax, true);
}
void PlayerDataWithAchievements::onConsecWinsWildChange(const eng::Event&) {
    awardFirst(ACHIEVEMENT_TYPE_BATTLE_CONSECWILDWINS, _wildBattlesWonInARowMax, true);
}

void PlayerDataWithAchievements::onCreaturesChanged(const eng::Event&) {
    const std::int32_t count = distinctSpeciesOwned(-1);
    submitStat("creaturesCaught", count);
    try {
        // Both services get the score if present, unlike in report, where Google Play Games comes
        // first and Game Center is the fallback.
        if (GameCenterHandler::ref) GameCenterHandler::ref->submitCreaturesCaught();
        if (GoogleGamesHandler::ref) GoogleGamesHandler::ref->submitCreaturesCaught();
    } catch (...) {
        eng::trace("Creatures-caught score not reported");
    }
    for (auto& row : _achievementsList) {
        if (row->type != ACHIEVEMENT_TYPE_CATCH_CREATURES) continue;
        // With no row kept yet (0), an amount already passed also counts as reached, which serves
        // a record whose count starts beyond it; after that the count must equal the amount.
        const bool reached = row->amount == count || (_completed_creatures == 0 && row->amount < count);
        if (reached && row->ID != _completed_creatures) {
            _completed_creatures = row->ID;
            report(*row);
            return;
        }
    }
}

// Answers a reference so that the caller sets bits in the field itself. Codes outside 0 to 5 land
// on the electric mask, so callers keep to 0 to 6.
std::int32_t& PlayerDataWithAchievements::awardMask(std::int32_t aElement) {
    switch (aElement) {
        case 0: return _completed_creatures_earth;
        case 1: return _completed_creatures_water;
        case 2: return _completed_creatures_ice;
        case 3: return _completed_creatures_air;
        case 4: return _completed_creatures_fire;
        case 5: return _completed_creatures_arcane;
        default: return _completed_creatures_electric;
    }
}

void PlayerDataWithAchievements::checkCreatureCaughtAchievement(std::int32_t aElement) {
    const std::int32_t count = distinctSpeciesOwned(aElement);
    submitStat("creaturesCaughtOfElement", count);
    const std::int32_t type = typeOfElement(aElement);
    std::int32_t& mask = awardMask(aElement);
    for (auto& row : _achievementsList) {
        // At most one row is awarded per call. With 12 species and an empty mask the first event
        // reports the 5 row and marks it, the next reports the 10 row, and the 25 row waits for
        // more species.
        if (row->type != type || row->amount > count || (mask & row->ID) != 0) continue;
        // Marked before reporting, so an event raised from within report does not award the same
        // row again.
        mask |= row->ID;
        auto keep = row;
        report(*keep);
        return;
    }
}

// ------------------------------------------------------------------------------------ life cycle

void PlayerDataWithAchievements::cleanUp() {
    // The table is static, so clearing it takes the rows from the whole class; the constructor of
    // the next record sees it empty and fills it.
    _achievementsList.clear();
    _filledTable = false;
    removeListenersOf(tickerOwner());
    PlayerDataWithStats::cleanUp();
}
