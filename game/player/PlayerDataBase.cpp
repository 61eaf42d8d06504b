/*
 * Keeps the player's name, two currencies, bag and list of beaten NPCs, and writes them to the
 * save slot through GameStateUtility. A currency setter assigns, stores and then raises an event,
 * so a listener already finds the new amount in the record. Bag calls are passed on to the
 * PlayerInventory made in the constructor, until cleanUp drops it. NPC defeats go out as one
 * compressed text in saveNPCDefeats and come back through loadNPCVictories, and the two must agree
 * on its separators and field order.
 */
#include "player/PlayerDataBase.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "events/PlayerEvent.h"
#include "inventory/PlayerInventory.h"
#include "utils/base/Compressor.h"
#include "utils/save/GameStateUtility.h"
#include "engine/core/Text.h"

namespace {
using eng::split;
}  // namespace

PlayerDataBase::PlayerDataBase() : _myInventory(std::make_shared<PlayerInventory>()) {}

PlayerDataBase::~PlayerDataBase() = default;

void PlayerDataBase::raise(const std::string& aType, eng::ValueMap aParams) {
    PlayerEvent e(aType, true, false, std::move(aParams));
    dispatchEvent(e);
}

void PlayerDataBase::setName(const std::string& aName) {
    _name = aName;
    if (!aName.empty()) GameStateUtility::playerName(aName);
}

void PlayerDataBase::setSoftCurrency(std::int32_t aValue) {
    // The old amount goes out with the event because the field is overwritten before listeners
    // run; they read the new one through softCurrency(). The event is raised even when the value
    // stays the same.
    const std::int32_t old = _softCurrency;
    _softCurrency = aValue;
    GameStateUtility::saveMoney();
    raise(PlayerEvent::SOFT_CURRENCY_CHANGE, {{"old", eng::Value(old)}});
}

void PlayerDataBase::setHardCurrency(std::int32_t aValue) {
    const std::int32_t old = _hardCurrency;
    _hardCurrency = aValue;
    GameStateUtility::saveMoney();
    raise(PlayerEvent::PREMIUM_CURRENCY_CHANGE, {{"old", eng::Value(old)}});
}

// ------------------------------------------------------------------------------------ the bag

std::int32_t PlayerDataBase::hasItem(std::int32_t aItemID) const {
    return _myInventory ? _myInventory->hasItem(aItemID) : 0;
}

bool PlayerDataBase::consumeItem(std::int32_t aItemID, std::int32_t aAmount) {
    return _myInventory && _myInventory->consumeItem(aItemID, aAmount);
}

bool PlayerDataBase::addBulkItems(const std::vector<std::shared_ptr<Item>>& aItems) {
    return _myInventory && _myInventory->addBulkItems(aItems);
}

void PlayerDataBase::saveInventory() {
    // After cleanUp there is no bag, and the slot keeps the string stored last.
    if (!_myInventory) return;
    try {
        GameStateUtility::inventory(_myInventory->compressToString());
    } catch (const std::exception& e) {
        eng::trace(std::string("The bag could not be stored: ") + e.what());
    } catch (...) {
        eng::trace("The bag could not be stored");
    }
}

void PlayerDataBase::onInventoryChanged(const eng::Event&) { saveInventory(); }

void PlayerDataBase::loadInventoryFromString(const std::string& aString) {
    if (_myInventory) _myInventory->loadFromString(aString);
}

// ------------------------------------------------------------------------------------ NPC defeats

bool PlayerDataBase::hasDefeated(std::int32_t aNPCID, const std::string& aMap) const {
    return std::any_of(_npcDefeats.begin(), _npcDefeats.end(),
                       [&](const NPCDefeat& d) { return d.id == aNPCID && d.map == aMap; });
}

void PlayerDataBase::defeatNPC(std::int32_t aNPCID, const std::string& aMap, const std::string& aNPCName,
                               std::int32_t aIsRepeatable, bool aDoSave) {
    // The first entry for an NPC and map wins: a second defeat changes neither its name nor its
    // repeatable flag, and does not store.
    if (hasDefeated(aNPCID, aMap)) return;
    _npcDefeats.push_back({aNPCID, aMap, aNPCName, aIsRepeatable});
    if (aDoSave) saveNPCDefeats();
}

void PlayerDataBase::removeDefeatNPC(std::int32_t aNPCID, const std::string& aMap, bool aDoSave) {
    std::erase_if(_npcDefeats, [&](const NPCDefeat& d) { return d.id == aNPCID && d.map == aMap; });
    if (aDoSave) saveNPCDefeats();
}

void PlayerDataBase::clearRepeatableNPCBattles() {
    const std::size_t removed = std::erase_if(_npcDefeats, [](const NPCDefeat& d) { return d.wasRepeatable == 1; });
    // When the list ends up empty the stored string is left as it was; the repeatable entries in
    // it do not come back, as loadNPCVictories skips a non-zero fourth field.
    if (removed > 0 && !_npcDefeats.empty()) saveNPCDefeats();
}

std::string PlayerDataBase::saveNPCDefeats() {
    std::string text;
    for (const NPCDefeat& d : _npcDefeats) {
        if (d.id == 0) continue;
        // NPC 7 on map cave, named Guard and not repeatable, becomes "7,cave,Guard,0|". A comma in
        // the map or name would give more than four fields, and the reader would skip the entry.
        text += std::to_string(d.id) + "," + d.map + "," + d.name + "," + std::to_string(d.wasRepeatable) + "|";
    }
    const std::string packed = Compressor::Compress(text);
    GameStateUtility::npcDefeats(packed);
    return packed;
}

void PlayerDataBase::loadNPCVictories(const std::string& aString) {
    const std::string text = Compressor::UnCompress(aString);
    if (text.empty()) return;
    // The defeat rule (a pair already listed is skipped), with the listed pairs in a hash index so
    // that a long string is read in linear time.
    auto key = [](std::int32_t aID, const std::string& aMap) { return std::to_string(aID) + ',' + aMap; };
    std::unordered_set<std::string> listed;
    for (const NPCDefeat& d : _npcDefeats) listed.insert(key(d.id, d.map));
    for (const std::string& piece : split(text, '|')) {
        std::vector<std::string> f = split(piece, ',');
        if (f.size() != 4) continue;
        if (eng::num::parseInt(f[3], 10) != 0) continue;  // NaN also fails
        const std::int32_t id = eng::num::toInt32(eng::num::parseInt(f[0], 10));
        // insert answers false for a pair already listed, which drops repeats within the string as
        // well as pairs defeated before loading.
        if (!listed.insert(key(id, f[1])).second) continue;
        _npcDefeats.push_back({id, f[1], f[2], 0});
    }
}

// ------------------------------------------------------------------------------------ life cycle

void PlayerDataBase::cleanUp() {
    if (_myInventory) {
        // Listeners go first, so that nothing the bag raises while it is cleaned reaches this
        // record.
        _myInventory->removeListenersOf(this);
        _myInventory->cleanUp();
        _myInventory.reset();
    }
}

void PlayerDataBase::saveAll() { saveInventory(); }
