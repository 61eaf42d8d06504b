/*
 * Runs the practice wheel on a CrystalWheelCore of its own: the constructor sets the speeds and
 * opens the core, and every stage tap comes back to onAnythingClick. Each accepted tap records the
 * running needle's progress, and the first two also start the next needle and change the captions.
 * The third hands the scaled results to the callback. The wheel then stays up until cleanUp.
 */
#include "battles/inter/CrystalTutorialWheel.h"

#include <algorithm>

#include "creatureinfo/CreatureData.h"
#include "inter/kit/KitNodes.h"
#include "inventory/Item.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/media/SoundManager.h"

namespace {
constexpr int kCamera = 2;

// Makes an empty centred text at the given height; setCaptions fills it in.
eng::VectorTextPtr caption(double aY, double aSize) {
    auto t = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(0, 0, kCamera, KitNodes::root(),
                                                                 static_cast<int>(940 * InitGame::RESCALE), "", aSize);
    t->setScale(InitGame::RESCALE_REVERSE);
    KitNodes::centre(t);
    t->setPosition(0, aY);
    return t;
}
}  // namespace

CrystalTutorialWheel::Legs CrystalTutorialWheel::legDurations(double aHpFraction, double aResistanceFraction,
                                                              double aStrength) {
    // HP 0.4, resistance 0.25 and strength 1.5 give legs of 1.1, 1.25 and 0.9. The crystal leg
    // stops growing at strength 5, where 0.6 x 5 reaches the cap of 3.
    double res = std::max(0.0, aResistanceFraction);
    return {1.5 - aHpFraction, 1.5 - res, std::min(3.0, 0.6 * aStrength)};
}

CrystalTutorialWheel::CrystalTutorialWheel(std::shared_ptr<CreatureData> aCreature, std::shared_ptr<Item> aCrystal,
                                           const eng::NodePtr& aParent, Callback aCallback) {
    double hp = aCreature ? aCreature->getHPAsPercentage() : 0;
    double res = aCreature ? aCreature->getResistanceAsPercentage() : 0;
    Legs l = legDurations(hp, res, CrystalWheel::crystalStrength(aCrystal.get()));
    // Speeds and start rotation must be set before open, which starts the health needle with them
    // at once. The speeds are leg durations, so a larger one means a slower needle.
    _core._healthSpeed = l.health, _core._resistanceSpeed = l.resistance, _core._crystalSpeed = l.crystal;
    _core._startRotation = START_ROTATION;
    _core._crystal = std::move(aCrystal);
    _core._callback = std::move(aCallback);
    _core.open(aParent, this, [this] { onAnythingClick(); });
    // The name of the running needle sits just above the centre, clear of the hub.
    _text = caption(-20, 48);
    _bottomText = caption(240, 26);
    setCaptions("HEALTH BAR", "CAUSE DAMAGE TO ZENTHI MONSTER TO SLOW BAR DOWN");
}

CrystalTutorialWheel::~CrystalTutorialWheel() { cleanUp(); }

void CrystalTutorialWheel::setCaptions(const char* aText, const char* aBottom) {
    if (_text) _text->setText(aText);
    if (_bottomText) _bottomText->setText(aBottom);
}

void CrystalTutorialWheel::onAnythingClick() {
    auto& c = _core;
    if (!c._open || c._step >= 3) return;
    eng::TweenPtr& t = c.running();
    // Taps are ignored until the running leg has passed MIN_LEG_TIME, so a quick second tap does
    // not stop a needle that has just started.
    if (!t || t->legTime() <= CrystalWheelCore::MIN_LEG_TIME) return;
    if (c._step == 0) {
        SoundManager::sounds().playSound("wheelButton1");
        c._healthTweenProgress = t->progress();
        // t refers to the core's own member, so the reset empties that slot. Without it running()
        // would keep returning the health tween.
        t->kill(), t.reset();
        c._guageSprite2 = c.makeNeedle();
        c._guageSprite2->green = 4;
        c._resistanceTween = c.sweep(c._guageSprite2, c._resistanceSpeed);
        setCaptions("RESISTANCE BAR", "THROW BAIT TO LOWER RESISTANCE AND SLOW BAR DOWN");
        c._step = 1;
    } else if (c._step == 1) {
        SoundManager::sounds().playSound("wheelButton2");
        c._resistanceTweenProgress = t->progress();
        t->kill(), t.reset();
        c._guageSprite3 = c.makeNeedle();
        c._guageSprite3->blue = 5;
        c._crystalTween = c.sweep(c._guageSprite3, c._crystalSpeed);
        setCaptions("CRYSTAL BAR", "USE ADVANCED CRYSTALS TO SLOW BAR DOWN");
        c._step = 2;
    } else {
        c._crystalTweenProgress = t->progress();
        t->kill(), t.reset();
        SoundManager::sounds().playSound("wheelButton3");
        // Set before the callback, so that further taps are ignored while the opener still keeps
        // the wheel up.
        c._step = 3;
        // Copied because the callback may call cleanUp, which clears the stored one while it would
        // still be running.
        auto cb = c._callback;
        auto crystal = c._crystal;
        const double k = CrystalWheelCore::VALUE_SCALE;
        if (cb) cb(crystal, k * c._healthTweenProgress, k * c._resistanceTweenProgress, k * c._crystalTweenProgress);
    }
}

void CrystalTutorialWheel::cleanUp() {
    // The core's open flag makes a second call, such as the destructor's after an explicit
    // clean-up, do nothing.
    if (!_core._open) return;
    if (_text) _text = CleaningUtils::removeNodeAndDisposeFlashText(_text);
    if (_bottomText) _bottomText = CleaningUtils::removeNodeAndDisposeFlashText(_bottomText);
    _core.close(this);
}
