#pragma once
// The ranch's creatures: one owned creature at a time as a large side view in ranch care, browsed
// with the swap button or by swiping; resting and waking, the countdown and the insta heal, the
// release, and the bag (potions), stats and talent screens for the creature on display.
#include <memory>

#include "engine/scene/Touch.h"
#include "engine/tween/TweenManager.h"
#include "ranchview/RanchviewBase.h"

class DisplayableInventory;
class SideviewCreature;
class TalentScreen;

class RanchviewWithCreatures : public RanchviewBase {
public:
    // The side view of the creature on display, or empty when none is shown (the bag uses it for
    // its level-up and evolution views over the ranch).
    static std::shared_ptr<SideviewCreature> SIDEVIEWREF;

    ~RanchviewWithCreatures() override;

    void showCreature(const CreaturePtr& aCreature);
    void cleanCreatureOnDisplay();
    void cleanUp() override;

    // ---- read-back ----
    CreaturePtr creatureOnDisplay() const override { return _creature; }
    const std::shared_ptr<SideviewCreature>& sideView() const { return _sideView; }
    TalentScreen* talentScreen() const { return _talentScreen.get(); }
    DisplayableInventory* inventory() const { return _inventory.get(); }
    double lastHpFraction() const { return _lastHpFraction; }

protected:
    RanchviewWithCreatures() = default;
    void openMiddle();

    void onCreatureSwap() override;
    void onRestCreature() override;
    void onUsePotions() override;
    void onStatsClicked() override;
    void onTalentClicked() override;
    void onInstaHeal() override;
    void onReleaseMonster() override;
    bool panelOpen() const override;

private:
    void onCreatureRestChange();
    void onCreatureHealthChange();
    void onBuyHeal();
    void onInventoryClose();
    void onCloseStatsScreen();
    void onCloseTalentScreen();
    void closeTalentScreen();
    void closePanelsBeforeOpening();
    void restoreAfterPanel();
    void onTick();
    void floatText(const std::string& aText);

    void onStageTouch(const eng::TouchEvent& aEvent);
    void onMouseDownAnywhere(double aDesignX, double aDesignY);
    void onMouseMove(double aDesignX);
    void onMouseUp();

    CreaturePtr _creature;
    std::shared_ptr<SideviewCreature> _sideView;
    std::unique_ptr<TalentScreen> _talentScreen;
    std::shared_ptr<DisplayableInventory> _inventory;
    double _lastHpFraction = 0;
    int _swipeStartX = 0;
    bool _swiping = false;
    eng::TweenPtr _swipeTween;
    bool _middleCleaned = false;
};
