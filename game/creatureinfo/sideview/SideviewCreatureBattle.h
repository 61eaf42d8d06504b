#pragma once
// The battle layer of a side view: performs its creature's moves on screen (the attacker's
// animation with the target's hit reaction at the hit moment, the "used"/"missed" log lines, the
// end of the performance told to the record), takes bait and crystals thrown at a wild creature
// (an item consumer), hands a crystal to the crystal wheel and the throw, shows talent pop-up
// icons, writes the status and fainting log lines and re-sends "ce_setmove", "ce_domove" and
// "ce_creaturecaught" from the side view, where the battle listens.
//
// While a record is attached, its sixteen talent hooks point at this layer's pop-ups; a full
// clean-up sets them to none.
#include <array>
#include <functional>
#include <memory>

#include "creatureinfo/sideview/SideviewCreatureBase.h"
#include "inventory/IItemConsumer.h"

class CrystalThrow;
class ForcedDialog;
class Item;
class PlayerInventory;

class SideviewCreatureBattle : public SideviewCreatureBase, public IItemConsumer {
public:
    // The three crystal wheel values: health, resistance, crystal.
    using CrystalUsed = std::function<void(const std::shared_ptr<Item>&, double, double, double)>;
    // An open crystal wheel as the side view sees it.
    class CrystalWheelHandle {
    public:
        virtual ~CrystalWheelHandle() = default;
        virtual void cleanUp() = 0;
    };
    // Opens the crystal wheel for a record and crystal under a node; it calls back with the three
    // values. Filled by the battle HUD; empty, the crystal is used at once with drawn values.
    static std::function<std::shared_ptr<CrystalWheelHandle>(const std::shared_ptr<CreatureData>&,
                                                             const std::shared_ptr<Item>&, const eng::NodePtr&,
                                                             CrystalUsed)>
        openCrystalWheel;
    // The power-wheel setting and the slot's crystal-advice flag (GameStateUtility by default).
    static std::function<bool()> powerWheelOn;
    static std::function<bool()> crystalAdviceHidden;

    // The talent pop-ups, in field order.
    enum TalentIcon {
        ENERGY_ABSORB, ELEMENT_RESISTANCE, MELEE_DEFENCE, MELEE_ATTACK, ELEMENTAL_ATTACK, SPEED, CRITICAL_HIT,
        DOUBLE_HIT, HEALTH_RECOVERY, AGILITY, JUGGERNAUT, RANGE_DEFENCE, STATUS_DEFENCE, COUNTER_ATTACK,
        RANGE_ATTACK, STATUS_ATTACK, KNOCKOUT, TALENT_ICON_COUNT
    };

    // Switches the tweens to no overwriting for the rest of the run.
    explicit SideviewCreatureBattle(const eng::NodePtr& aParent = nullptr);

    void cleanUp(bool aFull = false) override;
    // Attaches the same record again first, then the base fade-in.
    void fadeIn(std::function<void()> aOnComplete = nullptr) override;
    void setCreatureData(const std::shared_ptr<CreatureData>& aRecord, bool aRanchTexture = false) override;
    virtual void onDoConfused(const eng::Event& aEvent);

    // Bait and crystals on a wild creature; anything else goes to the record.
    bool consumeItem(const std::shared_ptr<Item>& aItem, PlayerInventory* aInventory) override;
    void initForNextTurn() { _setMove = false; }

    // The wheel's callback: the catch test with the three values, then the throw.
    void crystalUsed(const std::shared_ptr<Item>& aItem, double aHealth, double aResistance, double aCrystal);
    // Shows one talent pop-up (what the hooks call).
    void showTalentIcon(TalentIcon aKind);

    bool moveSet() const { return _setMove; }
    const std::shared_ptr<CrystalThrow>& crystalThrow() const { return _crystal; }
    const std::shared_ptr<ForcedDialog>& crystalDialog() const { return _crystalDialog; }
    const eng::SpritePtr& talentIcon(TalentIcon aKind) const { return _icons[aKind]; }
    const eng::SpritePtr& baitSprite() const { return _bait; }

protected:
    void onPerformMove(const eng::Event& aEvent);
    void onStatusAnim(const eng::Event& aEvent, const std::string& aFirst, const std::string& aLater, bool aOwner);

private:
    void crystalThrown(const std::shared_ptr<CrystalThrow>& aThrow);
    void finishCatch();
    void attachHooks(CreatureData& aRecord);
    static void clearHooks(CreatureData& aRecord);

    eng::SpritePtr _bait;
    std::shared_ptr<Item> _baitItem;
    eng::TweenPtr _baitTween;
    std::shared_ptr<Item> _crystalItem;
    std::shared_ptr<CrystalThrow> _crystal;
    bool _setMove = false;
    std::shared_ptr<CrystalWheelHandle> _crystalWheel;
    std::array<eng::SpritePtr, TALENT_ICON_COUNT> _icons;
    std::shared_ptr<ForcedDialog> _crystalDialog;
    bool _explainCrystal = false;
};
