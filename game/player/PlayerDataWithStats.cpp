/*
 * Keeps the battle counters and win streaks, raises player events for wins and new bests, and
 * writes the whole set out after a change. A counting call bumps its counter, may pass the new
 * value to submitStat, raises its events and ends in statsChanged, which packs the counters in the
 * order given by fields(). unpackStatsFromString reads that same order back and repairs oversized
 * values. Ranks are not stored: they are worked out from _pvpBattlesWon on each request.
 */
#include "player/PlayerDataWithStats.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/core/Num.h"
#include "events/PlayerEvent.h"
#include "utils/save/GameStateUtility.h"
#include "engine/core/Text.h"

namespace {

using eng::split;

// The base-36 number at the start of a field, or 0 when it holds none.
double base36Value(const std::string& aText) {
    double v = eng::num::parseInt(aText, 36);
    return std::isnan(v) ? 0 : v;
}

// One more, wrapping at 32 bits as every counter does.
void bump(std::int32_t& aCounter) { aCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(aCounter) + 1u); }

}  // namespace

// Built once, on the first call: 11 tiers of five steps fill indexes 0 to 54 and "Champion" takes
// 55. Index 12 is tier 2, step 2, so "Brawler III". The array size, both lists and the fixed 55
// must change together, since n[i++] has no range check.
const std::array<std::string, 56>& PlayerDataWithStats::RANK_NAMES() {
    static const std::array<std::string, 56> names = [] {
        static const char* const tiers[] = {"Sparring Partner", "Scrapper", "Brawler", "Fighter", "Warrior",    "Gladiator",
                                            "Contender",        "Duelist",  "Mega Warrior", "Master", "Grandmaster"};
        static const char* const steps[] = {" I", " II", " III", " IV", " V"};
        std::array<std::string, 56> n;
        std::size_t i = 0;
        for (const char* t : tiers)
            for (const char* s : steps) n[i++] = std::string(t) + s;
        n[55] = "Champion";
        return n;
    }();
    return names;
}

// Indexed like RANK_NAMES, so the two tables must keep the same length and order. The values must
// also keep rising, because rankid() simply counts the entries that the wins have reached.
const std::array<std::int32_t, 56>& PlayerDataWithStats::XPFORLEVELS_PLAYER() {
    static const std::array<std::int32_t, 56> table = {
        0,    2,    7,    16,   27,   42,   60,   80,   103,  130,  158,  190,  224,  261,  301,  343,  388,  435,  485,
        537,  592,  650,  710,  773,  838,  905,  976,  1048, 1123, 1201, 1281, 1363, 1448, 1535, 1624, 1716, 1811, 1908,
        2007, 2108, 2212, 2319, 2427, 2538, 2652, 2767, 2885, 3006, 3128, 3253, 3381, 3510, 3642, 3777, 3913, 4052};
    return table;
}

// This order is the save format, used for both writing and reading. Moving an entry would load
// existing saves into the wrong counters; one added at the end, with STAT_COUNT raised, reads as 0
// from an older, shorter string.
std::array<std::int32_t*, PlayerDataWithStats::STAT_COUNT> PlayerDataWithStats::fields() {
    return {&_npcBattlesEntered,          &_npcBattlesWon,           &_wildBattlesEntered,
            &_wildBattlesWon,             &_pvpBattlesEntered,       &_pvpBattlesWon,
            &_pvpBattlesWonInARow,        &_npcBattlesWonInARow,     &_wildBattlesWonInARow,
            &_totalBattlesWonInARow,      &_mapsEntered,             &_potionsUsed,
            &_completed_creatures,        &_completed_creatures_water, &_completed_creatures_fire,
            &_completed_creatures_air,    &_completed_creatures_ice, &_completed_creatures_earth,
            &_completed_creatures_arcane, &_completed_creatures_electric, &_totalBattlesWonInARowMax,
            &_wildBattlesWonInARowMax,    &_npcBattlesWonInARowMax,  &_pvpBattlesWonInARowMax};
}

std::array<std::int32_t, PlayerDataWithStats::STAT_COUNT> PlayerDataWithStats::statValues() const {
    std::array<std::int32_t, STAT_COUNT> out{};
    // fields() hands out writable pointers and so cannot be const; the loop below only reads
    // through them.
    auto f = const_cast<PlayerDataWithStats*>(this)->fields();
    for (std::size_t i = 0; i < f.size(); ++i) out[i] = *f[i];
    return out;
}

// ------------------------------------------------------------------------------------ counting

void PlayerDataWithStats::testBattlesWonInARow() {
    if (_totalBattlesWonInARow > _totalBattlesWonInARowMax) {
        _totalBattlesWonInARowMax = _totalBattlesWonInARow;
        submitStat("totalBattlesWonInARowMax", _totalBattlesWonInARow);
        raise(PlayerEvent::PLAYER_STAT_NEW_MAX_CONSEC_WINS);
    }
}

void PlayerDataWithStats::addToNPCBattlesEntered() {
    bump(_npcBattlesEntered);
    statsChanged();
}

void PlayerDataWithStats::addToNPCBattlesWon() {
    bump(_npcBattlesWon);
    // submitStat may reset counters to 0, so the save at the end of the method must come after it
    // to store the values as they then stand.
    submitStat("npcBattlesWon", _npcBattlesWon);
    raise(PlayerEvent::PLAYER_STAT_WINS_CHANGE);
    statsChanged();
}

// Counts the streak only; the win itself is added by addToNPCBattlesWon. One call can raise two
// new-best events, one for the total streak and one for the NPC streak.
void PlayerDataWithStats::addToNPCBattlesWonInARow() {
    bump(_npcBattlesWonInARow);
    bump(_totalBattlesWonInARow);
    testBattlesWonInARow();
    if (_npcBattlesWonInARow > _npcBattlesWonInARowMax) {
        _npcBattlesWonInARowMax = _npcBattlesWonInARow;
        submitStat("npcBattlesWonInARowMax", _npcBattlesWonInARowMax);
        raise(PlayerEvent::PLAYER_STAT_NEW_MAX_CONSEC_WINS_NPC);
    }
    raise(PlayerEvent::PLAYER_STAT_WINS_CHANGE);
    statsChanged();
}

void PlayerDataWithStats::addToWildBattlesEntered() {
    bump(_wildBattlesEntered);
    statsChanged();
}

void PlayerDataWithStats::addToWildBattlesWon() {
    bump(_wildBattlesWon);
    submitStat("wildBattlesWon", _wildBattlesWon);
    raise(PlayerEvent::PLAYER_STAT_WINS_CHANGE);
    statsChanged();
}

void PlayerDataWithStats::addToWildBattlesWonInARow() {
    bump(_wildBattlesWonInARow);
    bump(_totalBattlesWonInARow);
    testBattlesWonInARow();
    if (_wildBattlesWonInARow > _wildBattlesWonInARowMax) {
        _wildBattlesWonInARowMax = _wildBattlesWonInARow;
        submitStat("wildBattlesWonInARowMax", _wildBattlesWonInARowMax);
        raise(PlayerEvent::PLAYER_STAT_NEW_MAX_CONSEC_WINS_WILD);
    }
    statsChanged();
}

void PlayerDataWithStats::addToPVPBattlesEntered() {
    bump(_pvpBattlesEntered);
    statsChanged();
}

void PlayerDataWithStats::addToPVPBattlesWon() {
    bump(_pvpBattlesWon);
    submitStat("pvpBattlesWon", _pvpBattlesWon);
    raise(PlayerEvent::PLAYER_STAT_WINS_CHANGE);
    raise(PlayerEvent::PLAYER_STAT_PVP_WINS_CHANGE);
    statsChanged();
}

// Unlike the NPC and wild versions, this adds the win itself as well as the streak, and so can
// move the rank. Calling addToPVPBattlesWon for the same battle would add that win a second time.
void PlayerDataWithStats::addToPVPBattlesWonInARow() {
    bump(_pvpBattlesWon);
    bump(_pvpBattlesWonInARow);
    bump(_totalBattlesWonInARow);
    testBattlesWonInARow();
    if (_pvpBattlesWonInARow > _pvpBattlesWonInARowMax) {
        _pvpBattlesWonInARowMax = _pvpBattlesWonInARow;
        submitStat("pvpBattlesWonInARowMax", _pvpBattlesWonInARowMax);
        raise(PlayerEvent::PLAYER_STAT_NEW_MAX_CONSEC_WINS_PVP);
    }
    raise(PlayerEvent::PLAYER_STAT_WINS_CHANGE);
    statsChanged();
}

// Ending a streak of one kind also ends the total, but leaves the other kinds running. With 4 NPC
// wins in a row, a cleared wild streak sets the total to 0, and the next NPC win gives an NPC
// streak of 5 and a total of 1.
void PlayerDataWithStats::clearNPCBattlesWonInARow() {
    _npcBattlesWonInARow = 0;
    _totalBattlesWonInARow = 0;
    statsChanged();
}

void PlayerDataWithStats::clearWildBattlesWonInARow() {
    _wildBattlesWonInARow = 0;
    _totalBattlesWonInARow = 0;
    statsChanged();
}

void PlayerDataWithStats::clearPVPBattlesWonInARow() {
    _pvpBattlesWonInARow = 0;
    _totalBattlesWonInARow = 0;
    statsChanged();
}

void PlayerDataWithStats::addToMapsEntered() {
    bump(_mapsEntered);
    statsChanged();
}

void PlayerDataWithStats::addToPotionsUsed() {
    bump(_potionsUsed);
    statsChanged();
}

// ------------------------------------------------------------------------------------ the string

void PlayerDataWithStats::statsChanged() { statsToString(); }

// Hands the text to the save state as well as returning it, so calling this is a write and not
// just a conversion. Counters of 36 and 0 come out as "10,0,".
std::string PlayerDataWithStats::statsToString() {
    std::string text;
    for (std::int32_t v : statValues()) text += eng::num::toBase36(v) + ",";
    GameStateUtility::stats(text);
    return text;
}

// Replaces all 24 counters, or none of them when the text is empty or has fewer than five fields.
void PlayerDataWithStats::unpackStatsFromString(const std::string& aString) {
    if (aString.empty()) return;
    std::vector<std::string> f = split(aString, ',');
    for (std::string& field : f) {
        const double v = base36Value(field);
        // A field that reads as "null" or more has that base value taken off, so counts added on
        // top of it survive: "null" becomes 0 and "nulo", which is 1112748, becomes 3. Only the
        // local field texts change here.
        if (v >= static_cast<double>(NULL_GUARD)) {
            const double rest = std::min(v - static_cast<double>(NULL_GUARD), 9e18);  // stays an int64
            field = eng::num::toBase36(static_cast<std::int64_t>(rest));
        }
    }
    if (f.size() < 5) return;
    auto targets = fields();
    // Counters beyond the last field are set to 0 rather than left alone, and fields past the 24th
    // are ignored.
    for (std::size_t i = 0; i < targets.size(); ++i)
        *targets[i] = i < f.size() ? eng::num::toInt32(base36Value(f[i])) : 0;
    // A value can still reach the guard after one subtraction: 3000000 becomes 1887255, and is
    // then dropped to 0 if it belongs to one of these counters. The others keep what was read.
    for (std::int32_t* c : {&_npcBattlesWon, &_wildBattlesWon, &_npcBattlesWonInARow, &_wildBattlesWonInARow,
                            &_totalBattlesWonInARow, &_completed_creatures, &_completed_creatures_water,
                            &_completed_creatures_fire, &_completed_creatures_air, &_completed_creatures_ice,
                            &_completed_creatures_earth, &_completed_creatures_arcane, &_completed_creatures_electric})
        if (*c >= NULL_GUARD) *c = 0;
}

// The limit here lies below NULL_GUARD, so a value from 1000001 to 1112744 starts the check
// without being cleared itself. The check covers many counters, not just the one submitted.
void PlayerDataWithStats::submitStat(const std::string&, std::int64_t aValue) {
    if (aValue > 1000000) rationalizeStats();
}

// The _completed_creatures counters are left out here; they are checked when a save is unpacked.
// Nothing is saved by this method, so the caller has to do that.
void PlayerDataWithStats::rationalizeStats() {
    for (std::int32_t* c : {&_npcBattlesEntered, &_npcBattlesWon, &_wildBattlesEntered, &_wildBattlesWon,
                            &_pvpBattlesEntered, &_pvpBattlesWon, &_pvpBattlesWonInARow, &_npcBattlesWonInARow,
                            &_wildBattlesWonInARow, &_totalBattlesWonInARow, &_totalBattlesWonInARowMax,
                            &_wildBattlesWonInARowMax, &_npcBattlesWonInARowMax, &_pvpBattlesWonInARowMax,
                            &_mapsEntered, &_potionsUsed})
        if (*c >= NULL_GUARD) *c = 0;
}

// ------------------------------------------------------------------------------------ ranks

std::int32_t PlayerDataWithStats::totalWins() const {
    // Added in 64 bits so that three large counters cannot overflow, then cut to 32 bits, wrapping
    // as the counters do.
    const std::int64_t sum = static_cast<std::int64_t>(_npcBattlesWon) + _wildBattlesWon + _pvpBattlesWon;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
}

// Ten PvP wins reach the thresholds 0, 2 and 7, so n is 3 and the rank is 2, "Sparring Partner
// III". The lower bound matters for a negative, wrapped count, which reaches no threshold and
// would otherwise give -1.
std::int32_t PlayerDataWithStats::rankid() const {
    std::int32_t n = 0;
    for (std::int32_t t : XPFORLEVELS_PLAYER())
        if (t <= _pvpBattlesWon) ++n;
    return std::max(0, n - 1);
}

std::string PlayerDataWithStats::rankname() const { return getRankText(rankid()); }

// Empty at rank 55, as nothing follows "Champion".
std::string PlayerDataWithStats::nextrank() const {
    const std::int32_t next = rankid() + 1;
    return next < 56 ? getRankText(next) : "";
}

std::string PlayerDataWithStats::getRankText(std::int32_t aRank) {
    return aRank >= 0 && aRank < 56 ? RANK_NAMES()[static_cast<std::size_t>(aRank)] : "";
}
