#pragma once
// The ranch: the owned creatures one at a time, resting, healing, potions, stats and talents.
// The top of the chain RanchviewBase > RanchviewWithCreatures > Ranchview: the open flag, the
// first-visit lesson and the music.
//
// The exploring controller opens it (from the HUD bar's ranch icon and after a total defeat),
// tears the map down before, and closes it with cleanUp(), after which it loads the map again itself
// (the avatar on the map's start tile). cleanUp's first run ends by calling onClosed, which the
// running app leaves empty (one reload only: the controller's); a ranch destroyed without cleanUp
// calls no hook.
#include <functional>
#include <memory>

#include "engine/tween/TweenManager.h"
#include "ranchview/RanchviewWithCreatures.h"

class BattleTutorialDialog;

class Ranchview : public RanchviewWithCreatures {
public:
    // True from the start of the constructor to the start of cleanUp.
    static bool OPEN;
    // Called once the ranch has closed. Empty (the running app): nothing.
    static std::function<void()> onClosed;

    // Opens the ranch; the roster holds at least one creature.
    Ranchview();
    ~Ranchview() override;
    // Opens the lineup screen over the ranch, or closes it when it is open.
    void onChangeLineupClick() { RanchviewBase::onChangeLineupClick(); }
    void cleanUp() override;

    BattleTutorialDialog* tutorialDialog() const { return _tutorial.get(); }
    bool tutorialPending() const { return _tutorialCall && _tutorialCall->alive(); }

private:
    void onRanchTutorial();
    void onCloseRanchTutorial1(int aResult);

    eng::TweenPtr _tutorialCall;
    std::shared_ptr<BattleTutorialDialog> _tutorial;
    bool _topCleaned = false;
    bool _notifyClosed = true;
};
