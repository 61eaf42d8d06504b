#pragma once
// The two-tap timing wheel that sets the power and accuracy of the player's attacking move.
// A needle sweeps round the wheel; the first tap fixes the power, a second (green) needle then
// sweeps and the second tap fixes the accuracy, the better the closer it stops to the first in
// sweep time. The creature's energy shortens the arc and scales the power down alike.
//
// Every touch-down anywhere on the stage counts as a tap. The callback runs once, at the second
// accepted tap, while OPEN is still set; the wheel then cleans itself up. The callback may call
// cleanUp but must not destroy the wheel; the owner drops it afterwards.
#include <functional>
#include <memory>

#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"
#include "engine/tween/TweenManager.h"

class CreatureData;
class MoveData;

class PowerWheel {
public:
    using Callback = std::function<void(const std::shared_ptr<MoveData>& aMove, int aMoveIndex, double aPower,
                                        double aAccuracy)>;

    // True from a wheel's construction until its clean-up; the tickers count no time meanwhile.
    static bool OPEN;

    static constexpr double START_ROTATION = -1.1;
    static constexpr double MAX_ROTATION = 4.3;
    static constexpr double POWER_LEG = 1.5;
    static constexpr double ACCURACY_LEG = 2;
    static constexpr double POWER_MIN_LEG_TIME = 0.05;
    static constexpr double ACCURACY_MIN_LEG_TIME = 0.5;
    static constexpr int SWEEP_REPEATS = 20;  // legs after the first, back and forth
    static constexpr double LOW_ENERGY_ROTATION = 4;
    static constexpr double PERFECT = 0.96;

    PowerWheel(std::shared_ptr<CreatureData> aCreature, std::shared_ptr<MoveData> aMove, int aMoveIndex,
               const eng::NodePtr& aParent, Callback aCallback);
    ~PowerWheel();
    PowerWheel(const PowerWheel&) = delete;
    PowerWheel& operator=(const PowerWheel&) = delete;

    // Right after construction: captions each step and pauses a second after each tap.
    void doTutorial();
    // Closes the wheel; a second call does nothing more.
    void cleanUp();

    // ---- the arithmetic ----
    // (30 - maxPP) x 3.2, cut towards zero.
    static int energyCost(int aMaxPP);
    // The share of the cost the energy can pay: energy / cost when the cost is above the energy,
    // else 1 (a cost of 0 or below never limits).
    static double energyFactor(int aCost, int aEnergy);
    static double power(double aPowerProgress, double aEnergyFactor);
    // 1 - 2 |accuracy progress - power progress|, within [0.1, 1].
    static double accuracy(double aPowerProgress, double aAccuracyProgress);
    // The sound the wheel plays five frames after the second tap.
    static const char* resultSound(double aAccuracy);
    // A move set without a wheel: a status move (library power 0) takes power 1 and accuracy
    // 0.95; an attacking move with the wheel switched off power 0.8 and 0.75 + r / 4 (one draw).
    struct Values {
        double power, accuracy;
    };
    static Values valuesWithoutWheel(int aLibraryPower, eng::Random& aRandom = eng::Random::global());

    // ---- read-back (the battle interface and tests) ----
    bool isOpen() const { return _open; }
    double maxRotation() const { return _maxRotation; }
    double maxRotationDivisor() const { return _maxRotationDivisor; }
    int tutorialStep() const { return _tutorial; }
    double powerTweenProgress() const { return _powerTweenProgress; }
    double accuracyTweenProgress() const { return _accuracyTweenProgress; }
    bool lowEnergyPending() const { return static_cast<bool>(_lowEnergyCall); }
    eng::SpritePtr face() const { return _sprite; }
    eng::SpritePtr powerNeedle() const { return _guageSprite1; }
    eng::SpritePtr accuracyNeedle() const { return _guageSprite2; }
    eng::SpritePtr precisionIcon() const { return _talentAccuracy; }
    eng::VectorTextPtr caption() const { return _text; }

private:
    void energyLow();
    void clearEnergyLow(const eng::VectorTextPtr& aText);
    void onAnythingClick();
    void removeFlash(const eng::SpritePtr& aFlash);
    void flash(const eng::NodePtr& aParent, double aX, double aY, double aRotation, double aR, double aG, double aB);
    eng::SpritePtr makeNeedle() const;
    eng::TweenPtr sweep(const eng::SpritePtr& aNeedle, double aLeg, double aEnd);
    void setCaption(const char* aText);
    void firstTapRest();
    void secondTapRest(double aAccuracy);
    void scheduleTutorialTap();

    std::shared_ptr<CreatureData> _creature;
    std::shared_ptr<MoveData> _moveData;
    int _moveIndex = 0;
    Callback _callback;
    double _maxRotation = MAX_ROTATION;
    double _maxRotationDivisor = 1;
    double _accuracyTalent = 1;
    eng::TweenPtr _powerTween, _accuracyTween;
    double _powerTweenProgress = 0, _accuracyTweenProgress = 0;
    eng::TweenPtr _lowEnergyCall;
    eng::TweenPtr _tutorialCall;
    int _tutorial = 0;
    eng::VectorTextPtr _text;
    eng::NodePtr _parent;
    eng::SpritePtr _sprite, _guageSprite1, _guageSprite2, _talentAccuracy;
    bool _open = false;
    bool _called = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
