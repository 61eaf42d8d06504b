/*
 * Builds the wheel face, sweeps three needles over it in turn and turns the taps into three
 * numbers for the callback. CrystalWheelCore holds the sprites, tweens and results and knows how
 * to open, sweep and close; the owning wheel sets its speeds, start rotation and callback first,
 * then decides in onAnythingClick what a tap does. _step counts the stopped needles and picks the
 * branch. Closing needs the same owner pointer that was given to open, since the touch listener is
 * registered under it.
 */
#include "battles/inter/CrystalWheel.h"

#include <algorithm>

#include "battles/inter/WheelPictures.h"
#include "creatureinfo/CreatureData.h"
#include "engine/app/Engine.h"
#include "inter/kit/KitNodes.h"
#include "inventory/Item.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/base/LastMouseAction.h"
#include "utils/media/SoundManager.h"

bool CrystalWheel::OPEN = false;

namespace {
constexpr const char* kTouchTag = "CrystalWheel.touch";
constexpr int kCamera = 2;
}  // namespace

// ---- shared by both wheels ----

void CrystalWheelCore::open(const eng::NodePtr& aParent, const void* aOwner, std::function<void()> aOnTap) {
    _open = true;
    _parent = aParent;
    // Stays in force until close allows pausing again, so each open needs its close.
    LastMouseAction::forbidPause();
    _sprite = eng::Sprite::create(WheelPictures::texture(WheelPictures::FACE));
    _sprite->cameraGroup = kCamera;
    if (_parent) _parent->addChild(_sprite);
    // The face must exist by now, because makeNeedle places the needle at the face's position.
    _guageSprite1 = makeNeedle();
    _healthTween = sweep(_guageSprite1, _healthSpeed);
    if (auto* e = eng::Engine::current()) {
        e->onStageTouch().add(aOwner, kTouchTag, [fn = std::move(aOnTap)](const eng::TouchEvent& ev) {
            // Only the start of a touch counts, so moving or lifting the finger does not stop
            // another needle.
            if (ev.phase == eng::TouchPhase::Began) fn();
        });
    }
}

eng::SpritePtr CrystalWheelCore::makeNeedle() {
    auto n = eng::Sprite::create(WheelPictures::texture(WheelPictures::NEEDLE));
    n->cameraGroup = kCamera;
    n->pivotY = n->textureHeight() / 2;  // turns about its lower end, on the wheel's centre
    n->setPosition(_sprite->x, _sprite->y);
    n->rotation = _startRotation;
    if (_parent) _parent->addChild(n);
    return n;
}

eng::TweenPtr CrystalWheelCore::sweep(const eng::SpritePtr& aNeedle, double aLeg) {
    // Sweeps from the needle's present rotation to END_ROTATION and back. aLeg is the time for one
    // direction, and QuadIn makes the needle start slowly and speed up.
    auto t = KitNodes::tweens().to(aNeedle.get(), aLeg, {eng::prop("rotation", aNeedle->rotation, END_ROTATION)});
    t->ease(eng::Ease::QuadIn).yoyo(true).repeat(SWEEP_REPEATS);
    return t;
}

eng::TweenPtr& CrystalWheelCore::running() {
    static eng::TweenPtr none;
    // Checks the tweens in the order they run, which works only if each stopped tween is reset
    // before the next tap.
    if (_healthTween) return _healthTween;
    if (_resistanceTween) return _resistanceTween;
    if (_crystalTween) return _crystalTween;
    // Callers get a reference they may write to, so the shared empty slot is cleared before it is
    // handed out.
    none.reset();
    return none;
}

void CrystalWheelCore::close(const void* aOwner) {
    _open = false;
    LastMouseAction::allowPause();
    // The listener calls into the owner through a bare pointer, so it must be gone before the
    // owner is destroyed.
    if (auto* e = eng::Engine::current()) e->onStageTouch().removeOwner(aOwner);
    // Tweens go before the sprites, because each one works on a bare pointer to its needle.
    for (auto* t : {&_healthTween, &_resistanceTween, &_crystalTween}) {
        if (*t) (*t)->kill();
        t->reset();
    }
    for (auto* s : {&_sprite, &_guageSprite1, &_guageSprite2, &_guageSprite3})
        if (*s) *s = KitNodes::removeAndDisposeUnshared(*s);
    _parent.reset();
    _callback = nullptr;
}

// ---- the arithmetic ----

CrystalWheel::Legs CrystalWheel::legDurations(double aHpFraction, double aResistanceFraction, double aStrength) {
    // HP 0.4, resistance 0.25 and strength 1.5 give legs of 1.1, 1.25 and 3. Full HP gives the
    // shortest health leg, 0.5, and the crystal leg reaches its cap of 4.5 at strength 2.25.
    double res = std::max(0.0, aResistanceFraction);
    return {1.5 - aHpFraction, std::min(2.0, 1.5 - res), std::min(4.5, 2 * aStrength)};
}

std::string CrystalWheel::healthCaption(double aHealthLeg) {
    // A leg under 1 means more than half the HP is left: 0.75 HP gives 0.75 and the hint, while
    // 0.5 HP gives exactly 1 and the plain caption.
    return aHealthLeg < 1 ? "Health Bar, Weaken monster to slow Bar" : "Health Bar";
}

CrystalWheelValues CrystalWheel::valuesWithoutWheel(eng::Random& aRandom) {
    // A draw of 0.4 gives 0.85. The draws are taken in the order health, resistance, crystal,
    // which matters for a seeded generator.
    CrystalWheelValues v;
    v.health = 0.75 + aRandom.next() / 4;
    v.resistance = 0.75 + aRandom.next() / 4;
    v.crystal = 0.75 + aRandom.next() / 4;
    return v;
}

double CrystalWheel::crystalStrength(const Item* aCrystal) {
    if (!aCrystal) return 1;
    auto d = aCrystal->getCrystalData();
    return d ? d->multiplier : 1;
}

// ---- the wheel ----

CrystalWheel::CrystalWheel(std::shared_ptr<CreatureData> aCreature, std::shared_ptr<Item> aCrystal,
                           const eng::NodePtr& aParent, Callback aCallback) {
    OPEN = true;
    // Without a creature both fractions count as 0, which gives the slowest health and resistance
    // needles, 1.5 each.
    double hp = aCreature ? aCreature->getHPAsPercentage() : 0;
    double res = aCreature ? aCreature->getResistanceAsPercentage() : 0;
    Legs l = legDurations(hp, res, crystalStrength(aCrystal.get()));
    _core._healthSpeed = l.health, _core._resistanceSpeed = l.resistance, _core._crystalSpeed = l.crystal;
    _core._startRotation = START_ROTATION;
    _core._crystal = std::move(aCrystal);
    _core._callback = std::move(aCallback);
    // Starts the first needle at once, so everything set on the core above has to come before it.
    _core.open(aParent, this, [this] { onAnythingClick(); });

    _explanationText = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(
        0, 240, kCamera, KitNodes::root(), static_cast<int>(900 * InitGame::RESCALE), healthCaption(l.health), 26);
    _explanationText->setScale(InitGame::RESCALE_REVERSE);
    KitNodes::centre(_explanationText);
    _explanationText->setPosition(0, 240);
}

CrystalWheel::~CrystalWheel() { cleanUp(); }

void CrystalWheel::onAnythingClick() {
    auto& c = _core;
    if (!c._open || c._step >= 3) return;
    eng::TweenPtr& t = c.running();
    if (!t || t->legTime() <= CrystalWheelCore::MIN_LEG_TIME) return;
    if (c._step == 0) {
        SoundManager::sounds().playSound("wheelButton1");
        c._healthTweenProgress = t->progress();
        // Resetting through the reference empties the core's slot, so running() moves on to the
        // next needle's tween.
        t->kill(), t.reset();
        c._guageSprite2 = c.makeNeedle();
        c._resistanceTween = c.sweep(c._guageSprite2, c._resistanceSpeed);
        if (_explanationText) _explanationText->setText("Resistance Bar");
        c._step = 1;
    } else if (c._step == 1) {
        SoundManager::sounds().playSound("wheelButton2");
        c._resistanceTweenProgress = t->progress();
        t->kill(), t.reset();
        c._guageSprite3 = c.makeNeedle();
        c._guageSprite3->blue = 5;
        c._crystalTween = c.sweep(c._guageSprite3, c._crystalSpeed);
        if (_explanationText) _explanationText->setText("Crystal Bar");
        c._step = 2;
    } else {
        SoundManager::sounds().playSound("wheelButton3");
        c._crystalTweenProgress = t->progress();
        t->kill(), t.reset();
        c._step = 3;
        // The callback may call cleanUp, which clears the stored function; the copies stay valid
        // until the call returns.
        auto cb = c._callback;
        auto crystal = c._crystal;
        const double k = CrystalWheelCore::VALUE_SCALE;
        // A needle stopped at progress 0.5 counts as 0.6.
        if (cb) cb(crystal, k * c._healthTweenProgress, k * c._resistanceTweenProgress, k * c._crystalTweenProgress);
    }
}

void CrystalWheel::cleanUp() {
    // OPEN is shared by all wheels. Returning here keeps the late destruction of a wheel already
    // cleaned up from clearing the flag of a newer one.
    if (!_core._open) return;
    OPEN = false;
    if (_explanationText) _explanationText = CleaningUtils::removeNodeAndDisposeFlashText(_explanationText);
    _core.close(this);
}
