/*
 * Holds the creature roster as a vector of slots, where null is an empty slot and the first three
 * are the team, together with the seen species, the timed boosts and their icons. addCreature
 * listens to the creature it adds, and loadCreaturesFromString starts the listener for reordering;
 * both kinds of event end in saveCreatures. That method skips the write while a roster is being
 * read, when no creature is held and when the string equals the last one stored. A ticker drives
 * the boost display, and cleanUp undoes listeners, ticker and sprites before the layers below.
 */
#include "player/PlayerDataWithCreatures.h"

#include <cmath>
#include <algorithm>
#include <set>

#include "creatureinfo/CreatureData.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "events/CreatureEvent.h"
#include "events/PlayerEvent.h"
#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "library/CreatureLibraryData.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/Compressor.h"
#include "utils/base/Constants.h"
#include "utils/save/GameStateHooks.h"
#include "utils/save/GameStateUtility.h"
#include "utils/base/HostCall.h"
#include "utils/base/InitGame.h"
#include "utils/base/LastMouseAction.h"
#include "utils/base/TickTimer.h"
#include "engine/core/Text.h"
#include "utils/base/MapGate.h"

// Optional: supplies the node that boost icons and texts are added to; when empty, rootNode falls
// back on the root of the current engine.
std::function<eng::NodePtr()> PlayerDataWithCreatures::screenRoot;
std::function<void()> PlayerDataWithCreatures::clearAvatarRoute;

namespace {

const char* const kChangeTag = "PlayerDataWithCreatures.onCreatureChange";
const char* const kReorderTag = "PlayerDataWithCreatures.onCreaturesReordered";
const char* const kTickerTag = "onTimerCreatures";

using eng::split;

// A base-36 field of the roster string, kept within 2^53 so that a damaged save cannot overflow
// the boost arithmetic.
std::int64_t base36(const std::string& aText) {
    constexpr std::int64_t limit = std::int64_t{1} << 53;
    return std::clamp<std::int64_t>(eng::num::parseIntOr(aText, 36, 0), -limit, limit);
}
std::int32_t decimal(const std::string& aText) { return eng::num::toInt32(eng::num::parseInt(aText, 10)); }
// Clock in seconds; expiries are stored as values of this clock, so the time left is expiry minus
// now().
std::int64_t now() { return TickTimer::time(); }

eng::NodePtr rootNode() {
    if (PlayerDataWithCreatures::screenRoot) return PlayerDataWithCreatures::screenRoot();
    if (eng::Engine* e = eng::Engine::current()) return e->root();
    return nullptr;
}

}  // namespace

PlayerDataWithCreatures::PlayerDataWithCreatures() {
    TickTimer::addSecondTicker(
        tickerOwner(), kTickerTag, [this](std::optional<int> aTime) { onTimerCreatures(aTime.value_or(1)); },
        aliveToken());
}

PlayerDataWithCreatures::~PlayerDataWithCreatures() {
    // Creatures are shared and can outlive the record, while their listeners hold a bare this;
    // they are taken off here for a record dropped without cleanUp.
    for (auto& c : _myPets)
        if (c) c->removeListenersOf(tickerOwner());
}

// ------------------------------------------------------------------------------------ adding

void PlayerDataWithCreatures::listenTo(const CreaturePtr& aCreature) {
    aCreature->addEventListener(CreatureEvent::CREATURE_CHANGE, tickerOwner(), kChangeTag,
                                [this](const eng::Event& e) { onCreatureChange(e); });
}

void PlayerDataWithCreatures::makeIdUnique(const CreaturePtr& aCreature) {
    bool clash = true;
    while (clash) {
        clash = false;
        for (auto& c : _myPets) {
            if (c && c != aCreature && c->id() == aCreature->id()) {
                // The raised id may clash with a slot already passed, so the scan starts over:
                // with 5 and 6 in the roster, a new 5 becomes 6 and then 7.
                aCreature->setId(aCreature->id() + 1);
                clash = true;
                break;
            }
        }
    }
}

void PlayerDataWithCreatures::addCreature(const CreaturePtr& aCreature, bool aIsWildCreature, bool) {
    if (!aCreature) return;
    aCreature->setOwnerID(id());
    aCreature->isWild = false;
    listenTo(aCreature);
    // State 2 marks a species as owned at some time; it stays when the creature leaves the roster.
    _seenPets[aCreature->breed()] = 2;

    if (aIsWildCreature) {
        auto empty = std::find(_myPets.begin(), _myPets.end(), nullptr);
        if (empty != _myPets.end())
            *empty = aCreature;
        else
            _myPets.push_back(aCreature);
        raise(PlayerEvent::CREATURES_REORDERED);
    } else {
        // Appended without looking for gaps, since loadCreaturesFromString adds the entries in
        // slot order and puts in the empty slots itself.
        _myPets.push_back(aCreature);
    }
    aCreature->listenToClock(0);
    makeIdUnique(aCreature);
    // A home ranch of 0 or -1 counts as none; removeCreature leaves -1, so a creature added again
    // gets a new place.
    if (aCreature->homeRanch() == 0 || aCreature->homeRanch() == -1) aCreature->setHomeRanch(findHomeRanchSpace());
    // Comes last, so the stored string holds the unique id and the ranch. During loading it does
    // nothing.
    saveCreatures();
}

bool PlayerDataWithCreatures::addWildCreature(const CreaturePtr& aCreatureData, bool) {
    if (!aCreatureData) return false;
    aCreatureData->isWild = false;
    aCreatureData->setInBattle(false);
    aCreatureData->restoreMovesPP(50, false);
    addCreature(aCreatureData, true, true);
    HostCall::call("ogc", eng::Value(aCreatureData->breed()));

    static const char* const byElement[] = {
        PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE_EARTH, PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE_WATER,
        PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE_ICE, PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE_AIR,
        PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE_FIRE, PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE_ARCANE,
        PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE_ELECTRIC};
    // Raised after addCreature, because the listeners count the species in the roster. The general
    // event comes first, then the one of the element, if the type lies in 0 to 6.
    raise(PlayerEvent::PLAYER_STAT_CREATURES_CAUGHT_CHANGE);
    const int element = aCreatureData->type();
    if (element >= 0 && element <= 6) raise(byElement[element]);
    return true;
}

bool PlayerDataWithCreatures::removeCreature(const CreaturePtr& aCreatureData) {
    if (!aCreatureData || creatureCount() <= 1) return false;
    auto slot = std::find(_myPets.begin(), _myPets.end(), aCreatureData);
    if (slot == _myPets.end()) return false;
    aCreatureData->setHomeRanch(-1);
    aCreatureData->removeListenersOf(tickerOwner());
    // Looked up again instead of using slot, since a roster change during the calls above would
    // leave that iterator invalid. Erasing moves later creatures one slot forward instead of
    // leaving a gap.
    _myPets.erase(std::find(_myPets.begin(), _myPets.end(), aCreatureData));
    raise(PlayerEvent::CREATURES_REORDERED);
    CreatureEvent changed(CreatureEvent::CREATURE_CHANGE);
    dispatchEvent(changed);
    return true;
}

// May grow the roster, so references into it do not outlive the call. With two creatures and
// aOutsideOfFront3 set, it pads to three slots, adds a fourth and answers 3.
std::int32_t PlayerDataWithCreatures::findNextEmptySlot(bool aOutsideOfFront3) {
    std::size_t from = aOutsideOfFront3 ? 3 : 0;
    for (std::size_t i = from; i < _myPets.size(); ++i)
        if (!_myPets[i]) return static_cast<std::int32_t>(i);
    while (_myPets.size() < from) _myPets.push_back(nullptr);
    _myPets.push_back(nullptr);
    return static_cast<std::int32_t>(_myPets.size() - 1);
}

// Swaps two slots; aToIndex is a slot index, or -1 for the first gap behind the team. An index
// past the end first grows the roster with empty slots.
void PlayerDataWithCreatures::reOrderCreatures(std::int32_t aFromIndex, std::int32_t aToIndex) {
    if (aFromIndex < 0) return;  // no slot to move from
    const std::int32_t highest = std::max(aFromIndex, aToIndex);
    while (static_cast<std::int32_t>(_myPets.size()) <= highest) _myPets.push_back(nullptr);
    const bool fromHolds = _myPets[static_cast<std::size_t>(aFromIndex)] != nullptr;
    const bool toHolds = aToIndex >= 0 && _myPets[static_cast<std::size_t>(aToIndex)] != nullptr;
    // An empty source is accepted when the target holds a creature and it is not the only one;
    // otherwise there is nothing to swap.
    if (!fromHolds && !(toHolds && creatureCount() > 1)) return;
    if (aToIndex == -1) aToIndex = findNextEmptySlot(true);
    std::swap(_myPets[static_cast<std::size_t>(aFromIndex)], _myPets[static_cast<std::size_t>(aToIndex)]);
    // The team keeps no gaps: a creature behind an empty team place moves up to it.
    const std::size_t team = std::min<std::size_t>(3, _myPets.size());
    // With A, a gap and C in the team, A swaps with itself, then C swaps with the gap at index 1,
    // giving A, C and the gap.
    std::size_t filled = 0;
    for (std::size_t i = 0; i < team; ++i)
        if (_myPets[i]) std::swap(_myPets[filled++], _myPets[i]);
    raise(PlayerEvent::CREATURES_REORDERED);
}

// ------------------------------------------------------------------------------------ questions

std::vector<PlayerDataWithCreatures::CreaturePtr> PlayerDataWithCreatures::creatures() const {
    // A copy without the gaps, so its indices are not slot indices, and a caller can loop over it
    // while the roster changes.
    std::vector<CreaturePtr> out;
    for (auto& c : _myPets)
        if (c) out.push_back(c);
    return out;
}

std::int32_t PlayerDataWithCreatures::creatureCount() const {
    return static_cast<std::int32_t>(std::count_if(_myPets.begin(), _myPets.end(), [](auto& c) { return c != nullptr; }));
}

std::vector<PlayerDataWithCreatures::CreaturePtr> PlayerDataWithCreatures::getCreaturesForBattle(bool aAliveOnly) const {
    // The answer has exactly three entries, with nulls at the end. Creatures left out close up: if
    // the first team member has no hit points and aAliveOnly is set, the second stands at index 0.
    std::vector<CreaturePtr> out;
    for (std::size_t i = 0; i < 3 && i < _myPets.size(); ++i) {
        const auto& c = _myPets[i];
        if (!c) continue;
        if (aAliveOnly && (c->hp() <= 0 || c->resting() != 0)) continue;
        out.push_back(c);
    }
    while (out.size() < 3) out.push_back(nullptr);
    return out;
}

std::int32_t PlayerDataWithCreatures::getCreaturesCountForBattle(bool aAliveOnly) const {
    auto list = getCreaturesForBattle(aAliveOnly);
    return static_cast<std::int32_t>(std::count_if(list.begin(), list.end(), [](auto& c) { return c != nullptr; }));
}

void PlayerDataWithCreatures::normaliseEmptySlots() {
    // Leaves exactly two empty slots: the first two stay in place, later ones are dropped, and
    // missing ones go to the end. A, gap, gap, B, gap becomes A, gap, gap, B; a roster of A and B
    // gains two gaps.
    int empties = 0;
    std::vector<CreaturePtr> kept;
    for (auto& c : _myPets) {
        if (c) {
            kept.push_back(c);
        } else if (empties < 2) {
            kept.push_back(nullptr);
            ++empties;
        }
    }
    for (; empties < 2; ++empties) kept.push_back(nullptr);
    _myPets = std::move(kept);
}

std::vector<PlayerDataWithCreatures::CreaturePtr>& PlayerDataWithCreatures::getCreaturesAndSlots() {
    // Hands out the live vector after tidying it, so slot indices taken before this call may no
    // longer fit.
    normaliseEmptySlots();
    return _myPets;
}

PlayerDataWithCreatures::CreaturePtr PlayerDataWithCreatures::getNextCreature(const CreaturePtr& aCurrent) const {
    const auto n = static_cast<std::ptrdiff_t>(_myPets.size());
    if (n == 0) return nullptr;
    auto at = std::find(_myPets.begin(), _myPets.end(), aCurrent);
    // For an unknown creature the start is -1, so the first step looks at slot 0. The loop runs n
    // steps and so comes back to the start: a lone creature is its own next.
    std::ptrdiff_t index = (aCurrent && at != _myPets.end()) ? at - _myPets.begin() : -1;
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        const auto& c = _myPets[static_cast<std::size_t>(((index + step) % n + n) % n)];
        if (c) return c;
    }
    return nullptr;
}

PlayerDataWithCreatures::CreaturePtr PlayerDataWithCreatures::getPreviousCreature(const CreaturePtr& aCurrent) const {
    const auto n = static_cast<std::ptrdiff_t>(_myPets.size());
    if (n == 0) return nullptr;
    auto at = std::find(_myPets.begin(), _myPets.end(), aCurrent);
    // A creature not in the roster stands just before slot 0: the one before it is the last.
    std::ptrdiff_t index = (aCurrent && at != _myPets.end()) ? at - _myPets.begin() : 0;
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        // C++ keeps the sign of a remainder, hence adding n: from slot 0 of 4, (0 - 1) % 4 is -1,
        // plus 4 is 3, the last slot.
        const auto& c = _myPets[static_cast<std::size_t>(((index - step) % n + n) % n)];
        if (c) return c;
    }
    return nullptr;
}

std::int32_t PlayerDataWithCreatures::highCreatureLevel() const {
    std::int32_t best = 0;
    for (auto& c : getCreaturesForBattle(true))
        if (c) best = std::max<std::int32_t>(best, c->level());
    return best;
}

bool PlayerDataWithCreatures::hasCreatureOfAtLeastLevel(std::int32_t aLevel) const {
    return std::any_of(_myPets.begin(), _myPets.end(), [&](auto& c) { return c && c->level() >= aLevel; });
}

std::int32_t PlayerDataWithCreatures::ownsCreature(std::int32_t aCreature) const {
    return static_cast<std::int32_t>(
        std::count_if(_myPets.begin(), _myPets.end(), [&](auto& c) { return c && c->breed() == aCreature; }));
}

std::vector<PlayerDataWithCreatures::CreaturePtr> PlayerDataWithCreatures::getCreaturesOfType(std::int32_t aType) const {
    std::vector<CreaturePtr> out;
    std::set<int> species;
    for (auto& c : _myPets) {
        // The first creature of a species in slot order stands for it. The list length is what
        // distinctSpeciesOwned reports to the achievements.
        if (!c || species.count(c->breed())) continue;
        if (aType != -1 && c->type() != aType) continue;
        species.insert(c->breed());
        out.push_back(c);
    }
    return out;
}

// ------------------------------------------------------------------------------------ seen table

void PlayerDataWithCreatures::seenCreature(std::int32_t aCreature) {
    auto& state = _seenPets[aCreature];
    if (state == 0) state = 1;
}

bool PlayerDataWithCreatures::hasSeenCreature(std::int32_t aCreature) const {
    auto it = _seenPets.find(aCreature);
    return (it != _seenPets.end() && it->second > 0) || ownsCreature(aCreature) > 0;
}

bool PlayerDataWithCreatures::hasOwnedCreature(std::int32_t aCreature) const {
    auto it = _seenPets.find(aCreature);
    return it != _seenPets.end() && it->second == 2;
}

std::int32_t PlayerDataWithCreatures::caughtCreatures() const {
    return static_cast<std::int32_t>(
        std::count_if(_seenPets.begin(), _seenPets.end(), [](auto& e) { return e.second == 2; }));
}

// ------------------------------------------------------------------------------------ care

void PlayerDataWithCreatures::healCreatures() {
    for (auto& c : creatures()) {
        c->restoreMovesPP(50, false);
        c->healCreature(c->maxHP(), false);
        c->healAllStatusEffects();
    }
    // Must follow the healing: rest is lifted only for creatures at full hit points.
    unrestRestedCreatures();
    saveCreatures();
}

void PlayerDataWithCreatures::unrestRestedCreatures() {
    for (auto& c : creatures()) {
        c->setEnergy(100);
        c->healAllStatusEffects();
        if (c->hp() >= c->maxHP()) c->setResting(CreatureDataBase::RESTING_NONE);
    }
}

// ------------------------------------------------------------------------------------ change notices

void PlayerDataWithCreatures::onCreatureChange(const eng::Event&) {
    CreatureEvent again(CreatureEvent::CREATURE_CHANGE);
    dispatchEvent(again);
    saveCreatures();
}

void PlayerDataWithCreatures::onCreaturesReordered(const eng::Event&) {
    // Reordering is saved here rather than in the methods that raise the event, which works once
    // loadCreaturesFromString has added the listener.
    saveCreatures();
    raise(PlayerEvent::DATA_CHANGED);
}

// ------------------------------------------------------------------------------------ saving

std::string PlayerDataWithCreatures::creaturesToString() const {
    if (_myPets.empty()) return "";
    std::string p0;
    for (std::size_t i = 0; i < _myPets.size(); ++i) {
        // An empty slot leaves nothing between its commas, which is how the reader gets it back:
        // A, gap, B is written as two entries with an empty one between.
        if (i) p0 += ",";
        if (_myPets[i]) p0 += _myPets[i]->toString();
    }
    std::string p1;
    for (auto& [species, state] : _seenPets) {
        if (state == 0) continue;
        p1 += eng::num::toBase36(species) + "!" + std::to_string(state) + ",";
    }
    using eng::num::toBase36;
    // The reader finds these by index, so the order is fixed and new fields belong at the end. The
    // constant "0" at index 12 keeps freeInstaHeal at index 13; the map name is compressed on its
    // own.
    std::vector<std::string> p2 = {toBase36(_repel.strength),
                                   toBase36(_repel.expiry),
                                   toBase36(_xp.strength),
                                   toBase36(_xp.expiry),
                                   toBase36(_attackBoost),
                                   toBase36(_attackBoostExpiry),
                                   toBase36(_defenceBoost),
                                   toBase36(_defenceBoostExpiry),
                                   std::to_string(teleportX),
                                   std::to_string(teleportY),
                                   teleportMap.empty() ? std::string() : Compressor::Compress(teleportMap),
                                   toBase36(_share.expiry),
                                   "0",
                                   std::to_string(freeInstaHeal)};
    std::string tail;
    for (std::size_t i = 0; i < p2.size(); ++i) tail += (i ? "," : "") + p2[i];
    return Compressor::Compress(p0 + "|" + p1 + "|" + tail);
}

void PlayerDataWithCreatures::saveCreatures() {
    // During reading the roster is incomplete, and addCreature calls this for each entry.
    if (_readingRoster) return;
    // A record without creatures, such as one not loaded yet or cleaned up, must not overwrite the
    // stored roster.
    if (creatureCount() < 1) return;
    std::string roster = creaturesToString();
    if (roster == _lastSavedRoster) return;
    GameStateUtility::saveCreatures(roster);
    // Remembered after the write, so a write that throws is tried again next time.
    _lastSavedRoster = std::move(roster);
}

void PlayerDataWithCreatures::loadCreaturesFromString(const std::string& aString, bool aListenToTimer, bool,
                                                      std::int32_t aTimeDifference) {
    // Added once and before the return for an empty string, so a new player's reordering is stored
    // too. cleanUp clears the flag.
    if (!_listeningToReorder) {
        addEventListener(PlayerEvent::CREATURES_REORDERED, tickerOwner(), kReorderTag,
                         [this](const eng::Event& e) { onCreaturesReordered(e); });
        _listeningToReorder = true;
    }
    if (aString.empty()) return;

    const std::vector<std::string> parts = split(Compressor::UnCompress(aString), '|');
    if (parts.size() >= 2) {
        for (const std::string& entry : split(parts[1], ',')) {
            if (entry.empty()) continue;
            std::vector<std::string> f = split(entry, '!');
            const std::int64_t species = base36(f[0]);
            if (species > 0 && species <= INT32_MAX) _seenPets[static_cast<std::int32_t>(species)] = decimal(f.size() > 1 ? f[1] : "");
        }
    }
    if (parts.size() >= 3) {
        std::vector<std::string> f = split(parts[2], ',');
        auto field = [&](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
        // The second field is an expiry, not a duration; creatureRepel takes values above its
        // duration limit as they are. An expiry of 0 becomes now, a boost that has run out.
        creatureRepel(eng::num::toInt32(static_cast<double>(base36(field(0)))), base36(field(1)), false);
        std::int32_t percent = 0;
        std::int64_t xpExpiry = 0;
        if (f.size() > 2) {
            percent = eng::num::toInt32(static_cast<double>(base36(field(2))));
            xpExpiry = base36(field(3));
        }
        if (f.size() > 4) {
            if (base36(field(4)) != 0) statBoost(1, base36(field(5)), false);
            if (base36(field(6)) != 0) statBoost(2, base36(field(7)), false);
            teleportX = decimal(field(8));
            teleportY = decimal(field(9));
            teleportMap = field(10).empty() ? std::string() : Compressor::UnCompress(field(10));
            if (f.size() > 11) shareXP(base36(field(11)), false);
            // Strings with 5 to 13 fields carry no count and get 1.
            freeInstaHeal = f.size() > 13 ? decimal(field(13)) : 1;
        }
        xpBoost(percent, xpExpiry, false);
    }

    // Holds back saving until the last entry is in, as a save from addCreature would replace the
    // stored roster with a part of it.
    _readingRoster = true;
    for (const std::string& entry : split(parts[0], ',')) {
        if (entry.empty()) {
            _myPets.push_back(nullptr);
            continue;
        }
        try {
            auto creature = std::make_shared<CreatureData>();
            creature->fromString(Compressor::UnCompress(entry));
            creature->setOwnerID(id());
            auto species = creature->breed() != 0 ? creature->creatureLibraryData() : nullptr;
            // No null is added for a dropped entry, so the creatures behind it move one slot
            // forward.
            if (!species || species->name == NO_CREATURE) {
                eng::trace("A roster entry of no known species was dropped");
                continue;
            }
            _seenPets[creature->breed()] = 2;
            addCreature(creature);
        } catch (const std::exception& e) {
            eng::trace(std::string("A roster entry could not be read and was dropped: ") + e.what());
        }
    }
    _readingRoster = false;

    if (aListenToTimer)
        for (auto& c : creatures()) c->listenToClock(aTimeDifference);

    std::weak_ptr<PlayerDataBase> weak = weak_from_this();
    // Stores what reading changed while saving was held back, such as new ids or dropped entries.
    // The weak pointer lets the record be released before the delay is over.
    GameStateHooks::later(5, [weak] {
        if (auto self = weak.lock()) static_cast<PlayerDataWithCreatures*>(self.get())->saveCreatures();
    });
}

void PlayerDataWithCreatures::setDebugData() {
    for (auto [species, level] : {std::pair{1, 20}, std::pair{21, 10}}) {
        auto c = std::make_shared<CreatureData>();
        c->setCreatureDebugData(id(), species, level);
        c->healCreature(10000, false);
        c->restoreMovesPP(50, false);
        c->setResting(CreatureDataBase::RESTING_NONE);
        addCreature(c);
    }
}

// ------------------------------------------------------------------------------------ boosts

std::string PlayerDataWithCreatures::repelNameFor(std::int32_t aStrength) {
    if (aStrength <= 10) return "Weak";
    if (aStrength < 30) return "Moderate Repel";
    if (aStrength < 50) return "Strong Repel";
    return "Very Strong Repel";
}

void PlayerDataWithCreatures::creatureRepel(std::int32_t aAmount, std::int64_t aSeconds, bool aDoSave) {
    _repel.strength = aAmount;
    // One argument serves two uses: up to the limit it is a duration from now, above it an expiry
    // read from a save. A running repel is replaced, not extended.
    _repel.expiry = aSeconds <= REPEL_DURATION_LIMIT ? now() + aSeconds : aSeconds;
    _repel.name = repelNameFor(aAmount);
    if (aDoSave) saveCreatures();
}

void PlayerDataWithCreatures::xpBoost(std::int32_t aAmount, std::int64_t aSeconds, bool aDoSave) {
    if (aSeconds <= BOOST_DURATION_LIMIT) {
        // The same strength on a running boost adds time; another strength starts afresh. With 100
        // seconds left of 50%, 600 more of 50% leave 700, while 600 of 20% leave 600. The
        // comparison needs the old strength, so the new one is assigned afterwards.
        if (aAmount == _xp.strength && _xp.expiry > now())
            _xp.expiry += aSeconds;
        else
            _xp.expiry = now() + aSeconds;
    } else {
        _xp.expiry = aSeconds;
    }
    _xp.strength = aAmount;
    _xp.name = std::to_string(aAmount) + "% XP Boost";
    if (aDoSave) saveCreatures();
}

void PlayerDataWithCreatures::shareXP(std::int64_t aSeconds, bool aDoSave) {
    if (aSeconds <= BOOST_DURATION_LIMIT)
        _share.expiry = (_share.expiry > now() ? _share.expiry : now()) + aSeconds;
    else
        _share.expiry = aSeconds;
    // Repeated shares add up to at most MAX_SHARE_SECONDS from now; the cap also applies to an
    // expiry read from a save.
    if (_share.expiry > now() + MAX_SHARE_SECONDS) _share.expiry = now() + MAX_SHARE_SECONDS;
    if (aDoSave) saveCreatures();
}

void PlayerDataWithCreatures::statBoost(std::int32_t aStat, std::int64_t aSeconds, bool aDoSave) {
    // 1 is attack and 2 is defence; another value changes no boost. The strength is fixed at
    // STAT_BOOST_VALUE, so loading tests the stored strength for zero and passes on just its
    // expiry.
    std::int64_t* expiry = aStat == 1 ? &_attackBoostExpiry : aStat == 2 ? &_defenceBoostExpiry : nullptr;
    if (expiry) {
        if (aSeconds <= BOOST_DURATION_LIMIT)
            *expiry = (*expiry > now() ? *expiry : now()) + aSeconds;
        else
            *expiry = aSeconds;
        (aStat == 1 ? _attackBoost : _defenceBoost) = STAT_BOOST_VALUE;
    }
    if (aDoSave) saveCreatures();
}

// Compares with the clock itself, so it does not depend on handleBoost having cleared the expiry,
// which is skipped while boosts are hidden.
std::int32_t PlayerDataWithCreatures::repellant() const { return _repel.expiry >= now() ? _repel.strength : 0; }

double PlayerDataWithCreatures::getXPBoost() const {
    // A multiplier: 1 with no boost, 1.5 for a strength of 50.
    if (_xp.expiry == 0 || _xp.expiry < now()) return 1;
    return 1 + _xp.strength / 100.0;
}

bool PlayerDataWithCreatures::sharingXP() const { return _share.expiry > now(); }

std::int32_t PlayerDataWithCreatures::getAttackBoost() const {
    return _attackBoostExpiry != 0 && _attackBoostExpiry > now() ? _attackBoost : 0;
}

std::int32_t PlayerDataWithCreatures::getDefenceBoost() const {
    return _defenceBoostExpiry != 0 && _defenceBoostExpiry > now() ? _defenceBoost : 0;
}

// ------------------------------------------------------------------------------------ boost display

PlayerDataWithCreatures::Boost* PlayerDataWithCreatures::boostFor(std::int32_t aUseType) {
    switch (aUseType) {
        case ItemsManager::USAGE_BOOSTXP: return &_xp;
        case ItemsManager::USAGE_XPSHARE: return &_share;
        case ItemsManager::USAGE_REPELCREATURES: return &_repel;
        default: return nullptr;
    }
}

const PlayerDataWithCreatures::Boost* PlayerDataWithCreatures::boostFor(std::int32_t aUseType) const {
    return const_cast<PlayerDataWithCreatures*>(this)->boostFor(aUseType);
}

eng::SpritePtr PlayerDataWithCreatures::boostIcon(std::int32_t aUseType) const {
    const Boost* b = boostFor(aUseType);
    return b ? b->icon : nullptr;
}

eng::TextureFontTextPtr PlayerDataWithCreatures::boostText(std::int32_t aUseType) const {
    const Boost* b = boostFor(aUseType);
    return b ? b->text : nullptr;
}

double PlayerDataWithCreatures::boostX() const {
    // The origin lies at the centre: a width of 960 gives -430, 50 from the left edge. 960 is also
    // used while the stage has no width.
    const double width = InitGame::STAGE_WIDTH > 0 ? InitGame::STAGE_WIDTH * InitGame::RESCALE_REVERSE : 960;
    return -width / 2 + 50;
}

double PlayerDataWithCreatures::boostY(std::int32_t aUseType) {
    if (aUseType == ItemsManager::USAGE_XPSHARE) return 80;
    if (aUseType == ItemsManager::USAGE_REPELCREATURES) return 160;
    return 0;
}

std::string PlayerDataWithCreatures::boostTimeText(const std::string& aName, std::int64_t aRemaining) {
    std::string time;
    // Below an hour the text is minutes and padded seconds, 65 giving 1:05; from 3600 on it is
    // whole hours rounded down, 7300 giving 2 hours.
    if (aRemaining < 3600) {
        const std::int64_t s = aRemaining % 60;
        time = std::to_string(aRemaining / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
    } else {
        time = std::to_string(aRemaining / 3600) + " hours";
    }
    return aName + " (" + time + ")";
}

void PlayerDataWithCreatures::removeBoostDisplay(Boost& aBoost) {
    aBoost.icon = CleaningUtils::removeNodeAndDispose(aBoost.icon, false);
    aBoost.text = CleaningUtils::removeNodeAndDisposeText(aBoost.text);
}

void PlayerDataWithCreatures::handleBoost(std::int32_t aUseType) {
    // Dereferenced without a check: aUseType must be one of the three types boostFor knows.
    Boost& b = *boostFor(aUseType);
    if (!MapGate::MAP_ACTIVE || _boostsHidden) {
        if (_share.icon) removeBoostDisplay(_share);
        return;
    }
    const std::int64_t remaining = b.expiry - now();
    // An icon whose texture was disposed cannot be drawn again, so it is dropped here and made
    // anew just below.
    if (b.icon && b.icon->texture() && b.icon->texture()->disposed()) b.icon = CleaningUtils::removeNodeAndDispose(b.icon, false);
    if (!b.icon && remaining > 0 && ItemsManager::ref) {
        // The share boost has no strength of its own, so its item is looked up with 0.
        const std::int32_t strength = aUseType == ItemsManager::USAGE_XPSHARE ? 0 : b.strength;
        if (auto item = ItemsManager::ref->getItemWithUseAndStrength(aUseType, strength)) {
            b.icon = item->makeSprite();
            b.icon->setPosition(boostX(), boostY(aUseType));
            const double side = std::max(b.icon->textureWidth(), b.icon->textureHeight());
            // Shrinks larger pictures until the longer side fits and leaves smaller ones as they
            // are; twice the size gives a scale of 0.5.
            if (side > BOOST_ICON_SIZE) b.icon->setScale(BOOST_ICON_SIZE / side);
            b.icon->cameraGroup = Constants::CAMERA_INTERFACE;
            b.icon->userData = eng::Value(eng::ValueMap{{"useType", eng::Value(aUseType)}});
            b.icon->touchable = true;
            std::weak_ptr<PlayerDataBase> weak = weak_from_this();
            b.icon->onTap().add(tickerOwner(), "boostIcon", [weak, aUseType](const eng::TouchEvent&) {
                if (auto self = weak.lock()) static_cast<PlayerDataWithCreatures*>(self.get())->onBoostIconTouched(aUseType);
            });
            if (auto root = rootNode()) root->addChild(b.icon);
        }
    }
    if (b.textOn && remaining > 0) {
        if (!b.text) {
            const double x = b.icon ? b.icon->x : boostX();
            const double y = b.icon ? b.icon->y : boostY(aUseType);
            const double halfIcon = b.icon ? b.icon->textureWidth() * std::abs(b.icon->scaleX) / 2 : 0;
            const double textX = std::max(x + 30, x + halfIcon + BOOST_TEXT_GAP);
            b.text = AssetCreator::CreateTextureTextLargeBlue(static_cast<int>(std::ceil(textX)), static_cast<int>(y - 12),
                                                              Constants::CAMERA_INTERFACE, false, "", 0.5);
            if (auto root = rootNode()) root->addChild(b.text);
        }
        // The condition yields a temporary copy even for b.name; binding it to a const reference
        // keeps it alive to the end of the block.
        const std::string& name = aUseType == ItemsManager::USAGE_XPSHARE ? std::string("XP Share") : b.name;
        b.text->setText(boostTimeText(name, remaining));
    } else if (b.text) {
        b.text = CleaningUtils::removeNodeAndDisposeText(b.text);
    }
    if (remaining <= 0) {
        if (b.icon) {
            removeBoostDisplay(b);
            if (&b == &_xp) {
                _xp.strength = 0;
                _xp.name = "";
            } else if (&b == &_repel) {
                _repel.name = "";
            }
        }
        // Zero stops onTimerCreatures from calling again; a boost that ran out thus gets one last
        // call, which removes its display.
        b.expiry = 0;
    }
}

void PlayerDataWithCreatures::onTimerCreatures(std::int32_t) {
    for (std::int32_t use : {ItemsManager::USAGE_BOOSTXP, ItemsManager::USAGE_XPSHARE, ItemsManager::USAGE_REPELCREATURES})
        if (boostFor(use)->expiry != 0) handleBoost(use);
}

void PlayerDataWithCreatures::onBoostIconTouched(std::int32_t aUseType) {
    Boost* b = boostFor(aUseType);
    if (!b) return;
    LastMouseAction::update();
    if (clearAvatarRoute) clearAvatarRoute();
    b->textOn = !b->textOn;
    handleBoost(aUseType);
    GameStateHooks::later(0.15, [] {
        if (clearAvatarRoute) clearAvatarRoute();
    });
}

void PlayerDataWithCreatures::hideBoosts() {
    for (Boost* b : {&_xp, &_share, &_repel}) removeBoostDisplay(*b);
    // The expiries go on running; with this flag set the ticker draws nothing until unhideBoosts,
    // after which its next call rebuilds the icons.
    _boostsHidden = true;
}

void PlayerDataWithCreatures::unhideBoosts() { _boostsHidden = false; }

void PlayerDataWithCreatures::cleanAllBoosts() {
    // Ends the display, not the boosts: a running one gets its icon back on the next tick, without
    // its text.
    for (Boost* b : {&_xp, &_share, &_repel}) {
        removeBoostDisplay(*b);
        b->textOn = false;
    }
}

// ------------------------------------------------------------------------------------ life cycle

void PlayerDataWithCreatures::cleanUp() {
    removeEventListener(PlayerEvent::CREATURES_REORDERED, tickerOwner(), kReorderTag);
    _listeningToReorder = false;
    while (!_myPets.empty()) {
        // Each creature is out of the roster and without this record's listeners before it is
        // cleaned, so changes it raises then cannot store a shrinking roster.
        CreaturePtr c = _myPets.back();
        _myPets.pop_back();
        if (!c) continue;
        c->removeListenersOf(tickerOwner());
        c->cleanRanch();
        c->cleanUp();
    }
    TickTimer::removeSecondTicker(tickerOwner(), kTickerTag);
    for (Boost* b : {&_xp, &_share, &_repel}) removeBoostDisplay(*b);
    activeQuestSprite = CleaningUtils::removeNodeAndDispose(activeQuestSprite, false);
    PlayerDataWithAppearance::cleanUp();
}

void PlayerDataWithCreatures::saveAll() {
    // Forgets the last stored string, so saveCreatures writes even when nothing changed.
    _lastSavedRoster.clear();
    saveCreatures();
    PlayerDataWithAppearance::saveAll();
}
