/*
 * Keeps one player record in a static holder and hooks it into GameStateHooks, so that code under
 * test creates, finds and cleans up this record. Each setter and loader call is written to the
 * log, and some are passed on to GameStateUtility. The log belongs to one record and goes with it,
 * while the counters are static and outlast every record. A pointer from current() is dead once
 * the holder is reset or refilled.
 */
#include "support/FakeGameStatePlayer.h"

#include "utils/base/Compressor.h"
#include "utils/save/GameStateHooks.h"
#include "utils/save/GameStateUtility.h"

namespace support {

namespace {
std::unique_ptr<FakeGameStatePlayer>& holder() {
    static std::unique_ptr<FakeGameStatePlayer> p;
    return p;
}
}  // namespace

int FakeGameStatePlayer::made = 0;
int FakeGameStatePlayer::cleanedUp = 0;
int FakeGameStatePlayer::worldsEntered = 0;

void FakeGameStatePlayer::setName(const std::string& aName) {
    log.push_back("name:" + aName);
    _name = aName;
    // An empty name is logged and stored here but not passed on.
    if (!aName.empty()) GameStateUtility::playerName(aName);
}
void FakeGameStatePlayer::setLastMap(const std::string& aMap) {
    log.push_back("lastMap:" + aMap);
    // Runs before the field changes, so lastMap() still gives the old map during this call.
    GameStateUtility::lastMap(aMap);
    _lastMap = aMap;
}
void FakeGameStatePlayer::setGender(const std::string& aGender) {
    log.push_back("gender:" + aGender);
    _gender = aGender;
}
void FakeGameStatePlayer::setRuvuroriDone(std::int32_t aDone) {
    log.push_back("ruvuroriDone:" + std::to_string(aDone));
    _ruvurori = aDone;
}
void FakeGameStatePlayer::setSoftCurrency(std::int32_t aValue) {
    log.push_back("soft:" + std::to_string(aValue));
    // Set before saveMoney(), which is given no amount: anything that asks softCurrency() during
    // the save must see the new value.
    _soft = aValue;
    GameStateUtility::saveMoney();
}
void FakeGameStatePlayer::setHardCurrency(std::int32_t aValue) {
    log.push_back("hard:" + std::to_string(aValue));
    _hard = aValue;
    GameStateUtility::saveMoney();
}
void FakeGameStatePlayer::loadCreaturesFromString(const std::string& aString, bool aTimer, bool aSoftLoad,
                                                  std::int32_t aTimeAway) {
    // The two flags affect only this entry, which holds the text still packed: a timer load that
    // is not soft logs "creatures:timer," and then aString.
    log.push_back(std::string("creatures:") + (aTimer ? "timer," : "") + (aSoftLoad ? "soft," : "") + aString);
    timeAway = aTimeAway;
    creatures.clear();
    std::string text = aString.empty() ? "" : Compressor::UnCompress(aString);
    std::size_t start = 0;
    // "a;b" has size 3: start goes 0, 2, 4 and the loop ends with two entries. The "<=" means that
    // "a;" gives "a" and an empty entry.
    while (!text.empty() && start <= text.size()) {
        auto end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        creatures.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}
void FakeGameStatePlayer::saveCreatures() {
    log.push_back("saveCreatures");
    // An empty roster returns before lastSavedRoster changes, so it never replaces a stored one.
    if (creatures.empty()) return;
    std::string s = rosterString(creatures);
    // Loading does not set lastSavedRoster, so the first save of a new record that holds creatures
    // goes through even if nothing changed since the load.
    if (s == lastSavedRoster) return;
    lastSavedRoster = s;
    GameStateUtility::saveCreatures(s);
}
void FakeGameStatePlayer::unrestRestedCreatures() { log.push_back("unrest"); }
void FakeGameStatePlayer::unpackStatsFromString(const std::string& aString) { log.push_back("stats:" + aString); }
void FakeGameStatePlayer::loadInventoryFromString(const std::string& aString) { log.push_back("inventory:" + aString); }
void FakeGameStatePlayer::loadQuestsFromString(const std::string& aString) { log.push_back("quests:" + aString); }
void FakeGameStatePlayer::loadNPCVictories(const std::string& aString) { log.push_back("npcDefeats:" + aString); }

std::string FakeGameStatePlayer::rosterString(const std::vector<std::string>& aCreatures) {
    std::string text;
    // Entries must not contain ";", or loading would split them in two.
    for (std::size_t i = 0; i < aCreatures.size(); ++i) text += (i ? ";" : "") + aCreatures[i];
    return Compressor::Compress(text);
}

FakeGameStatePlayer* FakeGameStatePlayer::current() { return holder().get(); }

void FakeGameStatePlayer::install() {
    made = cleanedUp = worldsEntered = 0;
    // Drops a leftover record without counting it as cleaned up. No record exists from here until
    // createRecord runs, so current() is null.
    holder().reset();
    GameStateHooks::currentRecord = [] { return static_cast<GameStatePlayer*>(holder().get()); };
    GameStateHooks::cleanUpRecord = [] {
        ++cleanedUp;
        holder().reset();
    };
    GameStateHooks::createRecord = [] {
        ++made;
        // Replacing a record that is still held destroys it without raising cleanedUp.
        holder() = std::make_unique<FakeGameStatePlayer>();
        return static_cast<GameStatePlayer*>(holder().get());
    };
    GameStateHooks::enterWorld = [] { ++worldsEntered; };
}

void FakeGameStatePlayer::uninstall() {
    holder().reset();
    GameStateHooks::clear();
}

}  // namespace support
