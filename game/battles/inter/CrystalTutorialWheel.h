#pragma once
// The captioned practice variant of the crystal wheel, opened in the catch lesson with the
// practice crystal. Same taps and values as CrystalWheel; its needles start at -1, its crystal
// needle is quicker, it names the running needle with a hint under it, and it leaves the
// tickers running (no open flag).
#include <memory>

#include "battles/inter/CrystalWheel.h"

class CrystalTutorialWheel {
public:
    using Callback = CrystalWheelCore::Callback;
    using Legs = CrystalWheelCore::Legs;
    static constexpr double START_ROTATION = -1;

    CrystalTutorialWheel(std::shared_ptr<CreatureData> aCreature, std::shared_ptr<Item> aCrystal,
                         const eng::NodePtr& aParent, Callback aCallback);
    ~CrystalTutorialWheel();
    CrystalTutorialWheel(const CrystalTutorialWheel&) = delete;
    CrystalTutorialWheel& operator=(const CrystalTutorialWheel&) = delete;

    void cleanUp();

    static Legs legDurations(double aHpFraction, double aResistanceFraction, double aStrength);

    bool isOpen() const { return _core._open; }
    int needlesStopped() const { return _core._step; }
    Legs legs() const { return {_core._healthSpeed, _core._resistanceSpeed, _core._crystalSpeed}; }
    const CrystalWheelCore& core() const { return _core; }
    eng::VectorTextPtr text() const { return _text; }
    eng::VectorTextPtr bottomText() const { return _bottomText; }

private:
    void onAnythingClick();
    void setCaptions(const char* aText, const char* aBottom);

    CrystalWheelCore _core;
    eng::VectorTextPtr _text, _bottomText;
};
