/*
 * Turns two taps into a power and an accuracy. The constructor starts the first needle and listens
 * to the stage; each touch-down goes to onAnythingClick, which tells the step from whichever sweep
 * tween is still set. firstTapRest stores the power progress and starts the second needle, and
 * secondTapRest hands both results to the callback and closes the wheel. The tutorial goes the
 * same way but pauses the needle after a tap and lets a delayed call, or another tap, carry on.
 * The static functions hold the arithmetic and need no wheel.
 */
#include "battles/inter/PowerWheel.h"

#include <algorithm>
#include <cmath>

#include "battles/inter/WheelPictures.h"
#include "creatureinfo/CreatureData.h"
#include "engine/app/Engine.h"
#include "inter/kit/KitNodes.h"
#include "moves/MoveData.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/base/LastMouseAction.h"
#include "utils/media/SoundManager.h"

bool PowerWheel::OPEN = false;

namespace {
constexpr const char* kTouchTag = "PowerWheel.touch";
constexpr int kCamera = 2;
constexpr double kCaptionGap = 8;
constexpr double kFlashTime = 0.5;
constexpr double kTutorialPause = 1;
constexpr double kLowEnergyRise = 0.8;
constexpr double kLowEnergyRepeat = 3;
}  // namespace

// ---- the arithmetic ----

int PowerWheel::energyCost(int aMaxPP) { return static_cast<int>(std::trunc((30 - aMaxPP) * 3.2)); }

double PowerWheel::energyFactor(int aCost, int aEnergy) {
    if (aCost <= 0 || aCost <= aEnergy) return 1;
    // A cost of 48 with 24 energy gives 0.5. Negative energy counts as 0, and the cast keeps the
    // division from being cut to a whole number.
    return std::max(0, aEnergy) / static_cast<double>(aCost);
}

double PowerWheel::power(double aPowerProgress, double aEnergyFactor) {
    // Stopping at 0.8 of the sweep with an energy factor of 0.5 gives 0.4.
    return std::clamp(aPowerProgress, 0.0, 1.0) * aEnergyFactor;
}

double PowerWheel::accuracy(double aPowerProgress, double aAccuracyProgress) {
    // Progress 0.70 and 0.75 give 1 - 2 x 0.05 = 0.9; from a gap of 0.45 on, the result stays at
    // the floor of 0.1.
    double a = 1 - 2 * std::abs(aAccuracyProgress - aPowerProgress);
    return std::clamp(a, 0.1, 1.0);
}

const char* PowerWheel::resultSound(double aAccuracy) {
    // The limits are exclusive: exactly 0.96 is only ok and exactly 0.7 is poor. Perfect needs the
    // two taps to be less than 0.02 of a sweep apart.
    if (aAccuracy > PERFECT) return "sound_wheelperfect";
    if (aAccuracy > 0.7) return "sound_wheelok";
    return "sound_wheelpoor";
}

PowerWheel::Values PowerWheel::valuesWithoutWheel(int aLibraryPower, eng::Random& aRandom) {
    // Returns before touching aRandom, so a status move does not advance the random sequence.
    if (aLibraryPower == 0) return {1, 0.95};
    return {0.8, 0.75 + aRandom.next() / 4};
}

// ---- the wheel ----

PowerWheel::PowerWheel(std::shared_ptr<CreatureData> aCreature, std::shared_ptr<MoveData> aMove, int aMoveIndex,
                       const eng::NodePtr& aParent, Callback aCallback)
    : _creature(std::move(aCreature)),
      _moveData(std::move(aMove)),
      _moveIndex(aMoveIndex),
      _callback(std::move(aCallback)),
      _parent(aParent) {
    OPEN = true;
    _open = true;
    // Paired with allowPause in cleanUp, which the _open flag lets through once for each wheel.
    LastMouseAction::forbidPause();

    // Without a move, maxPP 30 makes the cost 0 and the arc stays full; without a creature the
    // energy is 0, so a move with any cost gets factor 0.
    int cost = energyCost(_moveData ? _moveData->maxPP() : 30);
    int energy = _creature ? _creature->energy() : 0;
    _maxRotationDivisor = energyFactor(cost, energy);
    // Scales the end angle, not the start: factor 0.5 sweeps from -1.1 to 2.15 instead of 4.3.
    _maxRotation = MAX_ROTATION * _maxRotationDivisor;
    _accuracyTalent = _creature ? _creature->_talentAccuracyEffect : 1;

    _sprite = eng::Sprite::create(WheelPictures::texture(WheelPictures::FACE));
    _sprite->cameraGroup = kCamera;
    if (_parent) _parent->addChild(_sprite);

    _guageSprite1 = makeNeedle();
    _powerTween = sweep(_guageSprite1, POWER_LEG, _maxRotation);

    // An end angle below 4 means a factor under about 0.93. The first warning waits until the
    // needle has finished its first leg.
    if (_maxRotation < LOW_ENERGY_ROTATION) {
        _lowEnergyCall = KitNodes::tweens().delayedCall(POWER_LEG, [this] { energyLow(); }, this);
    }

    if (auto* e = eng::Engine::current()) {
        e->onStageTouch().add(this, kTouchTag, [this](const eng::TouchEvent& ev) {
            if (ev.phase == eng::TouchPhase::Began) onAnythingClick();
        });
    }
}

PowerWheel::~PowerWheel() {
    *_alive = false;
    cleanUp();
}

// Reads the face's position, so _sprite must exist first. The needle hangs on _parent beside the
// face, not under it, and cleanUp therefore removes it separately.
eng::SpritePtr PowerWheel::makeNeedle() const {
    auto n = eng::Sprite::create(WheelPictures::texture(WheelPictures::NEEDLE));
    n->cameraGroup = kCamera;
    // The needle's lower end sits on the wheel's centre and it turns about it.
    n->pivotY = n->textureHeight() / 2;
    n->setPosition(_sprite->x, _sprite->y);
    n->rotation = START_ROTATION;
    if (_parent) _parent->addChild(n);
    return n;
}

eng::TweenPtr PowerWheel::sweep(const eng::SpritePtr& aNeedle, double aLeg, double aEnd) {
    auto t = KitNodes::tweens().to(aNeedle.get(), aLeg, {eng::prop("rotation", aNeedle->rotation, aEnd)});
    // The first leg and 20 repeats make 21 legs, 31.5 s for power and 42 s for accuracy. QuadIn
    // starts slowly: halfway through the time of a full leg from -1.1 to 4.3 the needle has
    // covered a quarter of the arc and stands at 0.25.
    t->ease(eng::Ease::QuadIn).yoyo(true).repeat(SWEEP_REPEATS);
    return t;
}

// The steps are 1 waiting for the power tap, 2 power needle paused, 3 waiting for the accuracy tap
// and 4 accuracy needle paused; 0 means no tutorial.
void PowerWheel::doTutorial() {
    if (!_open) return;
    _tutorial = 1;
    setCaption("TAP TO SET POWER");
}

void PowerWheel::setCaption(const char* aText) {
    if (!_text) {
        if (!_parent) return;
        _text = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(
            0, 0, kCamera, _parent, static_cast<int>(480 * InitGame::RESCALE), aText, 48);
        _text->setScale(InitGame::RESCALE_REVERSE);
        KitNodes::centre(_text);
        // Under the wheel: above it stand the creatures' status bars.
        const double wheelBottom = _sprite->y + _sprite->textureHeight() / 2;
        const double half = (_text->textHeight() / 2 + eng::VectorText::GUTTER) * InitGame::RESCALE_REVERSE;
        // With the face's lower edge at 150 and a scaled half height of 24, the caption's centre
        // goes to 150 + 8 + 24 = 182.
        _text->setPosition(_sprite->x, wheelBottom + kCaptionGap + half);
    } else {
        _text->setText(aText);
    }
}

void PowerWheel::energyLow() {
    // This call has just fired, so its handle is dropped; lowEnergyPending is true again only if
    // the repeat below is set.
    _lowEnergyCall.reset();
    auto root = KitNodes::root();
    auto text = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(
        0, 0, kCamera, root, static_cast<int>(480 * InitGame::RESCALE), "LOW ENERGY", 48, 8, 2, 0xCC0000, 0xFFFFFF);
    text->setScale(InitGame::RESCALE_REVERSE);
    KitNodes::centre(text);
    text->setPosition(0, 0);
    // The rising text keeps only itself alive: it goes when its tween ends, wheel or no wheel.
    auto raw = text.get();
    KitNodes::tweens()
        .to(raw, kLowEnergyRise, {eng::prop("y", text->y, -150)})
        ->onComplete([text] { CleaningUtils::removeNodeAndDisposeFlashText(text); });
    // Repeats every 3 s for as long as the power needle sweeps, so at 1.5, 4.5 and 7.5 s. The
    // first tap ends the chain.
    if (_powerTween && _powerTween->alive()) {
        _lowEnergyCall = KitNodes::tweens().delayedCall(kLowEnergyRepeat, [this] { energyLow(); }, this);
    }
}

void PowerWheel::clearEnergyLow(const eng::VectorTextPtr& aText) { CleaningUtils::removeNodeAndDisposeFlashText(aText); }

// Leaves a tinted copy of the needle that grows to 1.1 while fading out. Its tween is keyed by the
// copy and its closure owns it, so cleanUp does not cut it short. A null parent shows nothing.
void PowerWheel::flash(const eng::NodePtr& aParent, double aX, double aY, double aRotation, double aR, double aG,
                       double aB) {
    if (!aParent) return;
    auto f = eng::Sprite::create(WheelPictures::texture(WheelPictures::NEEDLE));
    f->cameraGroup = kCamera;
    f->pivotY = f->textureHeight() / 2;
    f->setPosition(aX, aY);
    f->rotation = aRotation;
    f->setColour(aR, aG, aB);
    aParent->addChild(f);
    KitNodes::tweens()
        .to(f.get(), kFlashTime,
            {eng::prop("alpha", f->alpha, 0), eng::prop("scaleX", f->scaleX, 1.1), eng::prop("scaleY", f->scaleY, 1.1)})
        ->onComplete([f] { f->removeFromParent(); });
}

void PowerWheel::removeFlash(const eng::SpritePtr& aFlash) {
    // The needle picture stays: later wheels show it again.
    if (aFlash) aFlash->removeFromParent();
}

void PowerWheel::scheduleTutorialTap() {
    _tutorialCall = KitNodes::tweens().delayedCall(kTutorialPause, [this] {
        // Dropped before the tap is passed on, so onAnythingClick does not try to kill the very
        // call that is running it.
        _tutorialCall.reset();
        onAnythingClick();
    }, this);
}

void PowerWheel::onAnythingClick() {
    if (!_open) return;
    if (_powerTween) {
        // First tap: the power needle is running (or paused by the tutorial).
        if (_lowEnergyCall) {
            _lowEnergyCall->kill();
            _lowEnergyCall.reset();
        }
        // A paused tween is still set, so the delayed call or an early tap comes back to this
        // branch. Killing the delayed call keeps it from counting as a further tap.
        if (_tutorial == 2) {
            if (_tutorialCall) _tutorialCall->kill(), _tutorialCall.reset();
            _tutorial = 3;
            setCaption("SET ACCURACY");
            firstTapRest();
            return;
        }
        // A tap this early in the leg is ignored and the needle sweeps on.
        if (_powerTween->legTime() <= POWER_MIN_LEG_TIME) return;
        if (_tutorial == 1) {
            double p = _powerTween->progress();
            setCaption(p > 0.8 ? "MAX POWER!" : p > 0.6 ? "HIGH POWER!" : p > 0.4 ? "MEDIUM POWER!" : "LOW POWER!");
            _tutorial = 2;
            _powerTween->pause();
            scheduleTutorialTap();
            return;
        }
        firstTapRest();
        return;
    }
    if (_accuracyTween) {
        if (_tutorial == 4) {
            if (_tutorialCall) _tutorialCall->kill(), _tutorialCall.reset();
            // The needle has been paused since the caption was chosen, so this gives the same
            // accuracy the caption judged.
            secondTapRest(accuracy(_powerTweenProgress, _accuracyTween->progress()));
            return;
        }
        if (_accuracyTween->legTime() <= ACCURACY_MIN_LEG_TIME) return;
        double acc = accuracy(_powerTweenProgress, _accuracyTween->progress());
        if (_tutorial == 3) {
            setCaption(acc > PERFECT  ? "PERFECT ACCURACY"
                       : acc > 0.8    ? "GOOD ACCURACY!"
                       : acc > 0.6    ? "MEDIUM ACCURACY!"
                                      : "LOW ACCURACY!");
            _tutorial = 4;
            _accuracyTween->pause();
            scheduleTutorialTap();
            return;
        }
        secondTapRest(acc);
    }
}

void PowerWheel::firstTapRest() {
    SoundManager::sounds().playSound("wheelButton1");
    // Progress and needle angle must be read before the tween is dropped; resetting it is also
    // what sends the next tap to the accuracy branch.
    _powerTweenProgress = _powerTween->progress();
    // Drawn inside the face, so the face's own pivot is the point where the needle turns.
    flash(_sprite, _sprite->pivotX, _sprite->pivotY, _guageSprite1->rotation, 5, 10, 10);
    _powerTween->kill();
    _powerTween.reset();

    _guageSprite2 = makeNeedle();
    _guageSprite2->green = 4;

    if (_accuracyTalent > 1 && _parent) {
        _talentAccuracy = eng::Sprite::create(WheelPictures::texture(WheelPictures::PRECISION));
        _talentAccuracy->cameraGroup = kCamera;
        _talentAccuracy->setPosition(200, 0);
        _talentAccuracy->alpha = 0;
        _parent->addChild(_talentAccuracy);
        KitNodes::tweens().to(_talentAccuracy.get(), kFlashTime, {eng::prop("alpha", _talentAccuracy->alpha, 1)});
    }
    // Accuracy compares progress, not angles. A talent of 1.2 on a full arc ends at 5.16 instead
    // of 4.3, so the matching point lies further round than the first needle.
    _accuracyTween = sweep(_guageSprite2, ACCURACY_LEG, _maxRotation * _accuracyTalent);
}

void PowerWheel::secondTapRest(double aAccuracy) {
    _accuracyTweenProgress = _accuracyTween->progress();
    _accuracyTween->kill();
    _accuracyTween.reset();

    bool perfect = aAccuracy > PERFECT;
    double r = perfect ? 5.8 : 5, g = perfect ? 5.4 : 10, b = perfect ? 20.59 : 10;
    // These flashes hang on _parent because cleanUp removes the face at the end of this method,
    // and anything on it would vanish too.
    flash(_parent, _guageSprite2->x, _guageSprite2->y, _guageSprite2->rotation, r, g, b);
    SoundManager::sounds().playSound("wheelButton2");
    flash(_parent, _guageSprite1->x, _guageSprite1->y, _guageSprite1->rotation, r, g, b);

    if (_talentAccuracy) {
        // The icon now lives on its own tween and leaves the wheel.
        auto icon = _talentAccuracy;
        _talentAccuracy.reset();
        // Ends the fade-in before the growing tween starts on the same node. With the member
        // already emptied, cleanUp leaves the icon to finish alone.
        KitNodes::tweens().killTweensOf(icon.get());
        KitNodes::tweens()
            .to(icon.get(), kFlashTime, {eng::prop("scaleX", icon->scaleX, 1.5), eng::prop("scaleY", icon->scaleY, 1.5)})
            ->onComplete([icon] { icon->removeFromParent(); });
    }

    double pw = power(_powerTweenProgress, _maxRotationDivisor);
    auto alive = _alive;
    if (!_called) {
        _called = true;
        // The callback may call cleanUp, which empties _callback; the copy keeps the function
        // alive while it runs. _called is set first, so it cannot be entered twice.
        auto cb = _callback;
        if (cb) cb(_moveData, _moveIndex, pw, aAccuracy);
    }
    SoundManager::sounds().playSoundAtFrame(resultSound(aAccuracy), 5);
    if (*alive) cleanUp();
}

void PowerWheel::cleanUp() {
    if (!_open) return;
    _open = false;
    OPEN = false;
    LastMouseAction::allowPause();
    if (auto* e = eng::Engine::current()) {
        e->onStageTouch().removeOwner(this);
        // Stops the delayed calls, which are keyed by this. The sweeps are keyed by their needles
        // and need their own kills below.
        e->tweens().killTweensOf(this);
        if (_powerTween) _powerTween->kill();
        if (_accuracyTween) _accuracyTween->kill();
    }
    _powerTween.reset();
    _accuracyTween.reset();
    _lowEnergyCall.reset();
    _tutorialCall.reset();
    if (_sprite) _sprite = KitNodes::removeAndDisposeUnshared(_sprite);
    if (_guageSprite1) _guageSprite1->removeFromParent(), _guageSprite1.reset();
    if (_guageSprite2) _guageSprite2->removeFromParent(), _guageSprite2.reset();
    if (_talentAccuracy) removeFlash(_talentAccuracy), _talentAccuracy.reset();
    if (_text) _text = CleaningUtils::removeNodeAndDisposeFlashText(_text);
    _creature.reset();
    _parent.reset();
    _callback = nullptr;
}
