#pragma once
// A stand-in player record for tests of the save slots: it behaves as the record does towards
// GameStateUtility (name and map write through, currency setters save the money, the roster stores
// itself when it holds creatures) and logs every call. The roster save string is packed text
// (Compressor) of creature entries joined by ";"; one that does not unpack gives no creatures.
// install() fills GameStateHooks with it; uninstall() empties them.
#include <memory>
#include <string>
#include <vector>

#include "utils/save/GameStatePlayer.h"

namespace support {

class FakeGameStatePlayer : public GameStatePlayer {
public:
    std::string _name = "Local Player", _lastMap, _gender;
    std::int32_t _soft = 0, _hard = 0, _ruvurori = 0;
    std::vector<std::string> creatures;
    std::int32_t timeAway = -1;
    std::string lastSavedRoster;
    std::vector<std::string> log;  // "name:X", "lastMap:X", "creatures:X", "inventory:X", ...

    std::string name() const override { return _name; }
    void setName(const std::string& aName) override;
    std::string lastMap() const override { return _lastMap; }
    void setLastMap(const std::string& aMap) override;
    std::string gender() const override { return _gender; }
    void setGender(const std::string& aGender) override;
    void setRuvuroriDone(std::int32_t aDone) override;
    std::int32_t softCurrency() const override { return _soft; }
    void setSoftCurrency(std::int32_t aValue) override;
    std::int32_t hardCurrency() const override { return _hard; }
    void setHardCurrency(std::int32_t aValue) override;
    void loadCreaturesFromString(const std::string& aString, bool aTimer, bool aSoftLoad, std::int32_t aTimeAway) override;
    std::int32_t creatureCount() const override { return static_cast<std::int32_t>(creatures.size()); }
    std::int32_t caughtCreatures() const override { return static_cast<std::int32_t>(creatures.size()); }
    void saveCreatures() override;
    void unrestRestedCreatures() override;
    void unpackStatsFromString(const std::string& aString) override;
    void loadInventoryFromString(const std::string& aString) override;
    void loadQuestsFromString(const std::string& aString) override;
    void loadNPCVictories(const std::string& aString) override;

    // The roster save string of these creature entries.
    static std::string rosterString(const std::vector<std::string>& aCreatures);

    // The current fake record (the one install() and createRecord made), and how many were made,
    // cleaned up and how often the world was entered.
    static FakeGameStatePlayer* current();
    static int made, cleanedUp, worldsEntered;
    static void install();
    static void uninstall();
};

}  // namespace support
