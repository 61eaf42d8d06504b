#pragma once
// The player record as the save slots (GameStateUtility) and the game-services links see it: the
// few operations of PlayerData they call. The player-record work implements it on PlayerData (or
// an adapter of it) and fills GameStateHooks so that the save slots can reach the record; the
// save slots never include the player record's own headers.
//
// The setters behave as the record's own: setName and setLastMap store through GameStateUtility
// again (name only when not empty; the map also when unchanged), the currency setters call
// GameStateUtility::saveMoney(), saveCreatures() stores the roster save string through
// GameStateUtility::saveCreatures when the roster holds a creature and the string changed.
#include <cstdint>
#include <string>

class GameStatePlayer {
public:
    virtual ~GameStatePlayer() = default;

    virtual std::string name() const = 0;
    virtual void setName(const std::string& aName) = 0;
    virtual std::string lastMap() const = 0;
    virtual void setLastMap(const std::string& aMap) = 0;
    virtual std::string gender() const = 0;
    virtual void setGender(const std::string& aGender) = 0;
    virtual void setRuvuroriDone(std::int32_t aDone) = 0;
    virtual std::int32_t softCurrency() const = 0;
    virtual void setSoftCurrency(std::int32_t aValue) = 0;
    virtual std::int32_t hardCurrency() const = 0;
    virtual void setHardCurrency(std::int32_t aValue) = 0;

    // The roster layer.
    virtual void loadCreaturesFromString(const std::string& aString, bool aTimer, bool aSoftLoad,
                                         std::int32_t aTimeAwayMs) = 0;
    virtual std::int32_t creatureCount() const = 0;
    virtual std::int32_t caughtCreatures() const = 0;
    virtual void saveCreatures() = 0;
    virtual void unrestRestedCreatures() = 0;
    // The statistics layer.
    virtual void unpackStatsFromString(const std::string& aString) = 0;
    // myInventory.loadFromString.
    virtual void loadInventoryFromString(const std::string& aString) = 0;
    // The quest layer.
    virtual void loadQuestsFromString(const std::string& aString) = 0;
    // The root layer.
    virtual void loadNPCVictories(const std::string& aString) = 0;
};
