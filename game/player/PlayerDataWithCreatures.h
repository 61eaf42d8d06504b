#pragma once
// The roster layer of the player record: the player's creatures in slots (0 to 2 the team, the
// rest on the ranch, empty slots anywhere), the table of species seen and caught, and the timed
// boosts (repellent, XP boost, XP share, attack and defence boosts) with their icons on the map.
// The roster stores itself (the roster save string) on every creature's change notice.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/TextureFontText.h"
#include "player/PlayerDataWithAppearance.h"

class CreatureData;

class PlayerDataWithCreatures : public PlayerDataWithAppearance {
public:
    using CreaturePtr = std::shared_ptr<CreatureData>;

    // A duration of at most this many seconds counts from now; a larger value is an expiry.
    static constexpr std::int64_t BOOST_DURATION_LIMIT = 230400;
    static constexpr std::int64_t REPEL_DURATION_LIMIT = 86400;
    static constexpr std::int64_t MAX_SHARE_SECONDS = 172800;
    static constexpr std::int32_t STAT_BOOST_VALUE = 20;
    // The reserved species of the roster string's readers.
    static constexpr const char* NO_CREATURE = "No Creature";

    // Where the boost icons are added: the engine's root unless replaced (tests).
    static std::function<eng::NodePtr()> screenRoot;
    // Clears the avatar's route on the shown map; filled by the world, empty while there is none.
    static std::function<void()> clearAvatarRoute;

    ~PlayerDataWithCreatures() override;

    // ---- adding and removing
    void addCreature(const CreaturePtr& aCreature, bool aIsWildCreature = false, bool aAllowSwitch = false);
    bool addWildCreature(const CreaturePtr& aCreatureData, bool aForce = false);
    std::int32_t findHomeRanchSpace() const { return 1; }
    bool removeCreature(const CreaturePtr& aCreatureData);
    void reOrderCreatures(std::int32_t aFromIndex, std::int32_t aToIndex);
    std::int32_t findNextEmptySlot(bool aOutsideOfFront3);

    // ---- questions
    std::vector<CreaturePtr> creatures() const;
    std::int32_t creatureCount() const override;
    std::vector<CreaturePtr> getCreaturesForBattle(bool aAliveOnly = false) const;
    std::int32_t getCreaturesCountForBattle(bool aAliveOnly = false) const;
    // The roster itself, normalised to exactly two empty slots.
    std::vector<CreaturePtr>& getCreaturesAndSlots();
    CreaturePtr getNextCreature(const CreaturePtr& aCurrentCreature) const;
    CreaturePtr getPreviousCreature(const CreaturePtr& aCurrentCreature) const;
    std::int32_t highCreatureLevel() const;
    bool hasCreatureOfAtLeastLevel(std::int32_t aLevel) const override;
    std::int32_t ownsCreature(std::int32_t aCreature) const override;
    std::vector<CreaturePtr> getCreaturesOfType(std::int32_t aCreatureType) const;
    // The slots as they stand (empty slots are null).
    const std::vector<CreaturePtr>& slots() const { return _myPets; }

    // ---- seen table
    void seenCreature(std::int32_t aCreature);
    bool hasSeenCreature(std::int32_t aCreature) const;
    bool hasOwnedCreature(std::int32_t aCreature) const;
    std::int32_t caughtCreatures() const override;
    const std::map<std::int32_t, std::int32_t>& seenTable() const { return _seenPets; }

    // ---- care
    void healCreatures();
    void unrestRestedCreatures() override;

    // ---- saving and loading
    void saveCreatures() override;
    // The roster save string (packed); "" for a roster without slots.
    std::string creaturesToString() const;
    void loadCreaturesFromString(const std::string& aString, bool aListenToTimer, bool aSoftLoad,
                                 std::int32_t aTimeDifference) override;
    void setDebugData();

    // ---- timed boosts
    void creatureRepel(std::int32_t aAmount, std::int64_t aSeconds, bool aDoSave = true);
    void xpBoost(std::int32_t aAmount, std::int64_t aSeconds, bool aDoSave = true);
    void shareXP(std::int64_t aSeconds, bool aDoSave = true);
    void statBoost(std::int32_t aStat, std::int64_t aSeconds, bool aDoSave = true);
    std::int32_t repellant() const;
    double getXPBoost() const;
    bool sharingXP() const;
    std::int32_t getAttackBoost() const;
    std::int32_t getDefenceBoost() const;

    std::int64_t repelExpiry() const { return _repel.expiry; }
    std::int64_t xpBoostExpiry() const { return _xp.expiry; }
    std::int32_t xpBoostPercent() const { return _xp.strength; }
    std::int64_t xpShareExpiry() const { return _share.expiry; }
    std::int64_t attackBoostExpiry() const { return _attackBoostExpiry; }
    std::int64_t defenceBoostExpiry() const { return _defenceBoostExpiry; }
    const std::string& repelName() const { return _repel.name; }
    const std::string& xpBoostName() const { return _xp.name; }

    // ---- boost display
    void onTimerCreatures(std::int32_t aTime = 1);
    void hideBoosts();
    void unhideBoosts();
    void cleanAllBoosts();
    bool boostsHidden() const { return _boostsHidden; }
    // A tap on a boost icon (use type 18 XP boost, 19 XP share, 8 repellent).
    void onBoostIconTouched(std::int32_t aUseType);
    // What the display shows of a boost (use type 18, 19 or 8): its icon and text, or null.
    eng::SpritePtr boostIcon(std::int32_t aUseType) const;
    eng::TextureFontTextPtr boostText(std::int32_t aUseType) const;
    // The remaining-time text of a boost: the name, " (", m:ss under an hour, else N hours, ")".
    static std::string boostTimeText(const std::string& aName, std::int64_t aRemaining);
    static std::string repelNameFor(std::int32_t aStrength);

    // ---- saved fields nothing else reads
    std::int32_t teleportX = 0;
    std::int32_t teleportY = 0;
    std::string teleportMap;
    std::int32_t freeInstaHeal = 0;

    // The live-quest panel; the quest layer makes, updates and removes it.
    eng::NodePtr activeQuestSprite;

    void cleanUp() override;
    void saveAll() override;

protected:
    PlayerDataWithCreatures();
    const void* tickerOwner() const { return static_cast<const PlayerDataBase*>(this); }

private:
    struct Boost {
        std::int32_t strength = 0;
        std::int64_t expiry = 0;
        std::string name = "None";
        eng::SpritePtr icon;
        eng::TextureFontTextPtr text;
        bool textOn = false;
    };

    void onCreatureChange(const eng::Event& aEvent);
    void onCreaturesReordered(const eng::Event& aEvent);
    void listenTo(const CreaturePtr& aCreature);
    void releaseCreature(const CreaturePtr& aCreature);
    void makeIdUnique(const CreaturePtr& aCreature);
    void normaliseEmptySlots();
    Boost* boostFor(std::int32_t aUseType);
    const Boost* boostFor(std::int32_t aUseType) const;
    void handleBoost(std::int32_t aUseType);
    void removeBoostDisplay(Boost& aBoost);
    double boostX() const;
    static double boostY(std::int32_t aUseType);
    // The icons stand 80 units apart; each picture is fitted to a square of this side, and a shown
    // time text starts this far right of its icon's edge.
    static constexpr double BOOST_ICON_SIZE = 72;
    static constexpr double BOOST_TEXT_GAP = 6;

    std::vector<CreaturePtr> _myPets;
    std::map<std::int32_t, std::int32_t> _seenPets;
    std::string _lastSavedRoster;
    bool _readingRoster = false;
    bool _listeningToReorder = false;

    Boost _repel, _xp, _share;
    std::int32_t _attackBoost = 0;
    std::int64_t _attackBoostExpiry = 0;
    std::int32_t _defenceBoost = 0;
    std::int64_t _defenceBoostExpiry = 0;
    bool _boostsHidden = false;
};
