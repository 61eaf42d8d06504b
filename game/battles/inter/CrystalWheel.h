#pragma once
// The three-needle wheel that times a crystal thrown at a wild creature. The health, resistance
// and crystal needles sweep one after the other and each tap stops one; the weaker the creature,
// the lower its resistance and the stronger the crystal, the slower its needle sweeps. The three
// results, each 1.2 x the needle's progress at its tap, go to the callback at the third tap.
//
// Every touch-down anywhere on the stage counts as a tap. The wheel does not close itself: the
// opener calls cleanUp (from within the callback is fine) and drops it afterwards, never inside
// the callback.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"
#include "engine/tween/TweenManager.h"

class CreatureData;
class Item;

// The three numbers a catch attempt hands to the catch test.
struct CrystalWheelValues {
    double health = 0, resistance = 0, crystal = 0;
};

// What both crystal wheels share: the sweeps, the taps and the read-back. Not a base class of
// either; each wheel owns one.
class CrystalWheelCore {
public:
    using Callback = std::function<void(const std::shared_ptr<Item>& aCrystal, double aHealth, double aResistance,
                                        double aCrystalValue)>;
    static constexpr double END_ROTATION = 4.3;
    static constexpr double MIN_LEG_TIME = 0.1;
    static constexpr int SWEEP_REPEATS = 20;
    static constexpr double VALUE_SCALE = 1.2;

    struct Legs {
        double health, resistance, crystal;
    };

    eng::SpritePtr _sprite, _guageSprite1, _guageSprite2, _guageSprite3;
    eng::TweenPtr _healthTween, _resistanceTween, _crystalTween;
    double _healthTweenProgress = 0, _resistanceTweenProgress = 0, _crystalTweenProgress = 0;
    double _healthSpeed = 1, _resistanceSpeed = 1, _crystalSpeed = 2;
    double _startRotation = -1.1;
    int _step = 0;  // needles stopped so far (3: done, no more taps)
    bool _open = false;
    std::shared_ptr<Item> _crystal;
    Callback _callback;
    eng::NodePtr _parent;

    void open(const eng::NodePtr& aParent, const void* aOwner, std::function<void()> aOnTap);
    eng::SpritePtr makeNeedle();
    eng::TweenPtr sweep(const eng::SpritePtr& aNeedle, double aLeg);
    // The running needle (null when none).
    eng::TweenPtr& running();
    // Closes the sprites and the touch listener of aOwner.
    void close(const void* aOwner);
};

class CrystalWheel {
public:
    using Callback = CrystalWheelCore::Callback;
    using Legs = CrystalWheelCore::Legs;

    // True from a wheel's construction until its clean-up; the tickers count no time meanwhile.
    static bool OPEN;
    static constexpr double START_ROTATION = -1.1;

    CrystalWheel(std::shared_ptr<CreatureData> aCreature, std::shared_ptr<Item> aCrystal,
                 const eng::NodePtr& aParent, Callback aCallback);
    ~CrystalWheel();
    CrystalWheel(const CrystalWheel&) = delete;
    CrystalWheel& operator=(const CrystalWheel&) = delete;

    void cleanUp();

    // Leg durations from the HP fraction, the resistance fraction (negative counts as 0) and the
    // crystal's strength (1 + use value / 100).
    static Legs legDurations(double aHpFraction, double aResistanceFraction, double aStrength);
    // The caption shown with the health needle.
    static std::string healthCaption(double aHealthLeg);
    // Values without a wheel (setting off): 0.75 + r / 4 each, one fresh draw each.
    static CrystalWheelValues valuesWithoutWheel(eng::Random& aRandom = eng::Random::global());
    // The crystal's strength: the first element of its crystal data, 1 without any.
    static double crystalStrength(const Item* aCrystal);

    // ---- read-back ----
    bool isOpen() const { return _core._open; }
    int needlesStopped() const { return _core._step; }
    Legs legs() const { return {_core._healthSpeed, _core._resistanceSpeed, _core._crystalSpeed}; }
    const CrystalWheelCore& core() const { return _core; }
    eng::VectorTextPtr explanationText() const { return _explanationText; }

private:
    void onAnythingClick();

    CrystalWheelCore _core;
    eng::VectorTextPtr _explanationText;
};
