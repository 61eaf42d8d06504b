#pragma once
// One column of the end-of-battle screen: one of the player's creatures with its health bar. When
// the screen starts it, the panel applies the experience the creature won in this battle (the
// battle's record) with an animated bar and floating labels; a level-up may open the evolve or
// learn-move window; free talent points give a talents icon, and after a won battle a fainted
// creature gets a REVIVE icon. It reports to the screen through three callbacks.
#include <functional>
#include <memory>

#include "battles/inter/BattleScreenServices.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"
#include "engine/tween/TweenManager.h"

class BagWindow;
class BarDisplay;
class SideviewCreature;

class EndBattleScreenCreature {
public:
    using Notice = std::function<void()>;

    EndBattleScreenCreature(std::shared_ptr<SideviewCreature> aCreature, const eng::NodePtr& aParent, int aX, int aY,
                            Notice aOnCompleted, Notice aOnHideAll, Notice aOnShowAll, bool aBattleWon);
    ~EndBattleScreenCreature();
    EndBattleScreenCreature(const EndBattleScreenCreature&) = delete;
    EndBattleScreenCreature& operator=(const EndBattleScreenCreature&) = delete;

    void doStartXP();
    void allowTalentsAndRevive();
    void showAllAssets();
    void hideAllAssets();
    // Adds the recorded experience at once when the XP step never ran (the screen closed first).
    void applyPendingXP();
    void cleanUp();

    // The battle's experience record entry of a creature id (0 when none).
    static int recordedXP(int aCreatureId);

    // ---- read-back ----
    const std::shared_ptr<SideviewCreature>& creature() const { return _creature; }
    bool xpStarted() const { return _xpStarted; }
    bool finished() const { return _finished; }
    eng::SpritePtr talentsIcon() const { return _talentsIcon; }
    eng::VectorTextPtr talentsText() const { return _talentsText; }
    eng::SpritePtr reviveIcon() const { return _reviveIcon; }
    eng::VectorTextPtr reviveText() const { return _reviveText; }
    BarDisplay* healthBar() const { return _health.get(); }
    BarDisplay* xpBar() const { return _xpBar.get(); }
    eng::VectorTextPtr xpLabel() const { return _xpLabel; }
    eng::VectorTextPtr boostLabel() const { return _boostLabel; }
    BagWindow* openWindow() const { return _window.get(); }
    void onTalentsClick();
    void onReviveClick();

private:
    void onReadyToStart();
    void onXPStepEnd();
    void onWindowClosed();
    void showTalentsIcon();
    void placeXPLabels();
    void removeRevive();
    void complete();

    std::shared_ptr<SideviewCreature> _creature;
    std::weak_ptr<eng::Node> _parent;
    int _x = 0;
    Notice _onCompleted, _onHideAll, _onShowAll;
    std::unique_ptr<BarDisplay> _health;
    eng::TweenPtr _intro;
    bool _introDone = false;
    bool _waiting = false;
    bool _xpStarted = false;
    bool _finished = false;
    std::unique_ptr<BarDisplay> _xpBar;
    eng::VectorTextPtr _xpLabel, _boostLabel;
    eng::TweenPtr _boostTween;
    eng::SpritePtr _talentsIcon;
    eng::VectorTextPtr _talentsText;
    eng::SpritePtr _reviveIcon;
    eng::VectorTextPtr _reviveText;
    std::shared_ptr<BagWindow> _window;
    BattleScreenServices::ScreenPtr _talentScreen;
    bool _cleaned = false;
};
