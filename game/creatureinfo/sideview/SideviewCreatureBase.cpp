/*
 * Ties a creature record to the display node that shows it. setCreatureData is the hub: it stores
 * the record, registers handlers for its events and asks for the picture, whose arrival puts the
 * texture on the node and sends COMPLETE. Record events then become fades and log events sent from
 * the view, while animations run on the node through CreatureAnimator, with _myAnimation holding
 * the current player. Handlers and delayed calls hold the view weakly, so it must be owned by a
 * shared pointer before a record is attached. A full cleanUp drops the node, which is why the
 * methods check for it.
 */
#include "creatureinfo/sideview/SideviewCreatureBase.h"

#include "creatureinfo/sideview/CreatureAnimator.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/CreatureServices.h"
#include "creatureinfo/CreatureTweens.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "creatureinfo/sideview/SpawnCodes.h"
#include "effects/SpriteEffectBase.h"
#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "events/BattleEvent.h"
#include "events/CreatureEvent.h"
#include "library/CreatureLibraryData.h"
#include "library/MoveLibraryData.h"
#include "library/MovesAnimLibrary.h"
#include "moves/MoveData.h"
#include "utils/media/CleaningUtils.h"

const std::string SideviewCreatureBase::COMPLETE = "complete";

namespace {
// Together with the owner pointer this tag identifies the listeners of this layer, so cleanUp can
// remove them without touching those a derived class registered under its own tag.
const char* const TAG = "SideviewCreatureBase";
// The record events the base listens to.
const std::string* const BASE_EVENTS[] = {
    &CreatureEvent::CREATURE_REST_STATUS_CHANGE, &CreatureEvent::CREATURE_XP_CHANGE_START,
    &CreatureEvent::CREATURE_DO_STAT_RAISE,      &CreatureEvent::CREATURE_DO_STAT_FALL,
    &BattleEvent::ENTITY_LOG_EVENT,              &CreatureEvent::CREATURE_EVOLVING,
    &CreatureEvent::CREATURE_EVOLVED,
};

bool isStarter(int aBreed) { return aBreed == 1 || aBreed == 4 || aBreed == 7 || aBreed == 10; }
}  // namespace

SideviewCreatureBase::SideviewCreatureBase(const eng::NodePtr& aParent) {
    _myDisplay = PivotSprite::create();
    if (aParent) aParent->addChild(_myDisplay);
}

SideviewCreatureBase::~SideviewCreatureBase() {
    // Removes by owner alone, whatever the tag. Left in place, the entries would carry the address
    // of a dead object, which a later view could come to share.
    if (_creatureData) _creatureData->removeListenersOf(this);
}

// ---- life --------------------------------------------------------------------------------------

void SideviewCreatureBase::cleanUp(bool aFull) {
    if (!aFull) return;
    if (_myDisplay) {
        CreatureTweens::manager().killTweensOf(_myDisplay.get());
        _myDisplay = CleaningUtils::removeNodeAndDispose(_myDisplay, false);
    }
    // BASE_EVENTS has to name each type registered in setCreatureData; a type left out would keep
    // its handler on the record after a full cleanUp.
    if (_creatureData)
        for (const std::string* type : BASE_EVENTS) _creatureData->removeEventListener(*type, this, TAG);
}

void SideviewCreatureBase::fadeIn(std::function<void()> /*aOnComplete*/) {
    if (!_myDisplay || !_creatureData) return;
    auto record = _creatureData;
    // The completion below captures the record, not the view, so the flag comes off the same
    // record even if another one has been attached during the fade.
    record->addFlag(CreatureDataBase::FLAG_BEING_SWAPPED);
    _myDisplay->alpha = 0;
    CreatureTweens::manager()
        .to(_myDisplay.get(), 1.0, {eng::nodeProp(_myDisplay, eng::NodeProp::Alpha, 1)})
        ->onComplete([record] { record->removeFlag(CreatureDataBase::FLAG_BEING_SWAPPED); });
}

void SideviewCreatureBase::fadeOut(std::function<void()> aOnComplete) {
    // Without a node the method returns at once and aOnComplete is not called.
    if (!_myDisplay) return;
    CreatureTweens::manager()
        .to(_myDisplay.get(), 0.5, {eng::nodeProp(_myDisplay, eng::NodeProp::Alpha, 0)})
        ->onComplete([aOnComplete] {
            if (aOnComplete) aOnComplete();
        });
}

void SideviewCreatureBase::setCreatureData(const std::shared_ptr<CreatureData>& aRecord, bool /*aRanchTexture*/) {
    if (!aRecord) return;
    // Attaching the same record again, as evolve() does, skips this removal; only a different
    // record loses the listeners.
    if (_creatureData && _creatureData != aRecord) _creatureData->removeListenersOf(this);
    _creatureData = aRecord;
    auto weak = weakSelf();
    // Wraps a handler so that the view is locked for the whole call and skipped once it is gone.
    // The stored lambda copies weak and aFn, because the locals captured by reference here end
    // with this method.
    auto on = [&](const std::string& aType, std::function<void(SideviewCreatureBase&, const eng::Event&)> aFn) {
        aRecord->addEventlistener(aType, this, TAG, [weak, aFn](const eng::Event& e) {
            if (auto self = weak.lock()) aFn(*self, e);
        });
    };
    on(CreatureEvent::CREATURE_REST_STATUS_CHANGE, [](SideviewCreatureBase& s, const eng::Event&) { s.checkResting(); });
    on(CreatureEvent::CREATURE_XP_CHANGE_START, [](SideviewCreatureBase& s, const eng::Event& e) { s.onXPChangeStart(e); });
    on(CreatureEvent::CREATURE_DO_STAT_RAISE, [](SideviewCreatureBase& s, const eng::Event& e) { s.onStatRaise(e); });
    on(CreatureEvent::CREATURE_DO_STAT_FALL, [](SideviewCreatureBase&, const eng::Event&) {});
    on(BattleEvent::ENTITY_LOG_EVENT, [](SideviewCreatureBase& s, const eng::Event& e) {
        // Sent on from the view with the same parameters, so whoever listens to the view hears the
        // record's log lines without knowing the record.
        s.dispatchEvent(BattleEvent(BattleEvent::ENTITY_LOG_EVENT, true, false, e.params));
    });
    on(CreatureEvent::CREATURE_EVOLVING, [](SideviewCreatureBase&, const eng::Event&) {});
    on(CreatureEvent::CREATURE_EVOLVED, [](SideviewCreatureBase&, const eng::Event&) {});

    eng::TexturePtr texture;
    // The callback writes to a local by reference, so it has to run before this method returns. If
    // it does not run, texture stays null and the pivot step below is skipped.
    aRecord->createSideViewMovieClip([&](eng::TexturePtr aTexture) {
        texture = aTexture;
        onTextureArrived(aTexture);
    });

    if (isStarter(aRecord->breed())) {
        // Callers keep working in factors of 1: scaleX(1) writes 2/3 to the node of such a breed,
        // and tweenProperty divides the 2/3 out again.
        _defaultScaleX = _defaultScaleY = 2.0 / 3.0;
        if (_myDisplay) {
            _myDisplay->scaleX = _defaultScaleX;
            _myDisplay->scaleY = _defaultScaleY;
        }
    } else {
        _defaultScaleX = _defaultScaleY = 1;
    }
    if (texture) {
        auto species = aRecord->creatureLibraryData();
        // The pivot is recorded for the texture, and SideviewCreature reads it back with pivotOf
        // to place its status icons.
        PivotSprite::setTexturePivot(texture, species->battleTextureOffset.x, species->battleTextureOffset.y);
    }
}

void SideviewCreatureBase::onTextureArrived(const eng::TexturePtr& aTexture) {
    loaded = true;
    if (_myDisplay) {
        _myDisplay->setTexture(aTexture);
        if (_waitingFlip) _myDisplay->scaleX = -1;
    }
    checkResting();
    // When the picture arrives inside setCreatureData, this goes out before that method has
    // applied the breed's scale and the texture's pivot, so a listener should not rely on either.
    dispatchEvent(eng::Event(COMPLETE));
}

void SideviewCreatureBase::checkResting() {
    auto weak = weakSelf();
    // The resting state is read when the delay ends, not when the event came, so the fade follows
    // the latest value: 0.5 for a resting creature, 1 otherwise. The view, its node or its record
    // may have gone by then.
    CreatureTweens::manager().delayedCall(0.1, [weak] {
        auto self = weak.lock();
        if (!self || !self->_myDisplay || !self->_creatureData) return;
        const double to = self->_creatureData->resting() != 0 ? 0.5 : 1;
        CreatureTweens::manager().to(self->_myDisplay.get(), 0.5,
                                     {eng::nodeProp(self->_myDisplay, eng::NodeProp::Alpha, to)});
    });
}

// ---- log lines -----------------------------------------------------------------------------------

void SideviewCreatureBase::sendLog(const std::string& aText) {
    dispatchEvent(BattleEvent(BattleEvent::ENTITY_LOG_EVENT, true, false, {{"text", aText}}));
}

void SideviewCreatureBase::onXPChangeStart(const eng::Event& aEvent) {
    if (!_creatureData) return;
    // Goes through an integer because std::to_string of a double prints six decimals, 12.000000
    // for 12.
    const std::string amount = std::to_string(eng::num::toInt32(aEvent.param("amount").asNumber()));
    // The <ownerName> mark is sent as it stands; nothing here fills it in.
    const std::string who = "<ownerName>'s " + _creatureData->name();
    if (CreatureServices::getXPBoost() > 1)
        sendLog(who + " gained a boosted " + amount + " xp!");
    else
        sendLog(who + " gained " + amount + " xp!");
}

void SideviewCreatureBase::onStatRaise(const eng::Event& aEvent) {
    if (!_creatureData) return;
    const auto& stats = aEvent.param("stats").asList();
    std::string text;
    if (stats.size() == 1) {
        text = stats[0].asString() + " Stat rose";
    } else if (stats.size() > 1) {
        for (std::size_t i = 0; i < stats.size(); ++i) {
            // For three names the separators are none, ", " and " and ", the last because 2 + 1
            // equals the size: "Speed, Agility and Attack", followed by " Stats rose".
            if (i) text += i + 1 == stats.size() ? " and " : ", ";
            text += stats[i].asString();
        }
        text += " Stats rose";
    }
    sendLog("<ownerName>'s " + _creatureData->name() + "s " + text);
}

// ---- placement -------------------------------------------------------------------------------------

void SideviewCreatureBase::parent(const eng::NodePtr& aParent) {
    if (aParent && _myDisplay) aParent->addChild(_myDisplay);
}
void SideviewCreatureBase::parentNode(const eng::NodePtr& aParent) { parent(aParent); }

int SideviewCreatureBase::x() const { return _myDisplay ? eng::num::toInt32(_myDisplay->x) : 0; }
void SideviewCreatureBase::x(double aX) {
    // Positions are stored as whole numbers, so a tween built with tweenProperty on x or y moves
    // in whole steps.
    if (_myDisplay) _myDisplay->x = eng::num::toInt32(aX);
}
// Returns the x at which the visible part of the picture lies between aLeft and aRight, without
// moving the node. The bounds are compared in world coordinates while the shift is added to the
// node's own x, so the two agree only under a parent that neither scales nor rotates.
double SideviewCreatureBase::xInside(double aLeft, double aRight) const {
    const double here = _myDisplay ? _myDisplay->x : 0;
    const auto& texture = _myDisplay ? _myDisplay->texture() : nullptr;
    if (!texture) return here;
    // Measures the opaque pixels instead of the full texture, so transparent margins may cross the
    // bounds. A fully transparent picture leaves x as it is.
    const eng::IntRect ink = texture->opaqueRegion();
    if (ink.w <= 0 || ink.h <= 0) return here;
    // Texture coordinates are taken from the centre: ink starting at 30 in a texture 200 wide
    // gives x0 = -100 + 30 = -70.
    const double x0 = -texture->width() / 2.0 + ink.x, y0 = -texture->height() / 2.0 + ink.y;
    const eng::Affine m = _myDisplay->worldTransform();
    double l = 1e9, rt = -1e9;
    // Each of the four corners is transformed, because under mirroring or rotation a different one
    // can be the leftmost.
    for (const eng::Point c : {m.apply(x0, y0), m.apply(x0 + ink.w, y0), m.apply(x0, y0 + ink.h),
                               m.apply(x0 + ink.w, y0 + ink.h)}) {
        l = std::min(l, c.x);
        rt = std::max(rt, c.x);
    }
    // Rounding up keeps the ink fully inside: with aLeft 10 and l 3.5 the shift is 7, not 6.5. The
    // left side is tested first, so ink that sticks out on both sides is aligned to the left.
    if (l < aLeft) return here + std::ceil(aLeft - l);
    if (rt > aRight) return here - std::ceil(rt - aRight);
    return here;
}
int SideviewCreatureBase::y() const { return _myDisplay ? eng::num::toInt32(_myDisplay->y) : 0; }
void SideviewCreatureBase::y(double aY) {
    if (_myDisplay) _myDisplay->y = eng::num::toInt32(aY);
}
double SideviewCreatureBase::alpha() const { return _myDisplay ? _myDisplay->alpha : 0; }
void SideviewCreatureBase::alpha(double aAlpha) {
    if (_myDisplay) _myDisplay->alpha = aAlpha;
}
double SideviewCreatureBase::scaleX() const { return _myDisplay ? _myDisplay->scaleX : 0; }
double SideviewCreatureBase::scaleY() const { return _myDisplay ? _myDisplay->scaleY : 0; }
void SideviewCreatureBase::scaleX(double aScale) {
    // Takes a factor of the default scale, whereas the getter returns the node's raw scale.
    // Writing back what was read is therefore no round trip: at a default of 2/3 it would turn 2/3
    // into 4/9.
    if (_myDisplay) _myDisplay->scaleX = aScale * _defaultScaleX;
}
void SideviewCreatureBase::scaleY(double aScale) {
    if (_myDisplay) _myDisplay->scaleY = aScale * _defaultScaleY;
}

// Builds a tween property that goes through the view's own setters, so rounding and default scale
// apply at each step. Names other than x, y, alpha and scaleX are treated as scaleY.
eng::TweenProp SideviewCreatureBase::tweenProperty(const std::string& aName, double aTo) {
    std::weak_ptr<SideviewCreatureBase> weak = weakSelf();
    auto get = [weak, aName]() -> double {
        auto s = weak.lock();
        if (!s) return 0;
        if (aName == "x") return s->x();
        if (aName == "y") return s->y();
        if (aName == "alpha") return s->alpha();
        // Divided by the default scale to match the setter, which multiplies by it. A node at 2/3
        // thus reads as 1; without this the tween would start with a jump to 4/9.
        if (aName == "scaleX") return s->_myDisplay ? s->_myDisplay->scaleX / s->_defaultScaleX : 0;
        return s->_myDisplay ? s->_myDisplay->scaleY / s->_defaultScaleY : 0;
    };
    auto set = [weak, aName](double v) {
        auto s = weak.lock();
        if (!s) return;
        if (aName == "x") s->x(v);
        else if (aName == "y") s->y(v);
        else if (aName == "alpha") s->alpha(v);
        else if (aName == "scaleX") s->scaleX(v);
        else s->scaleY(v);
    };
    return eng::prop(aName, get, set, aTo, aName == "x" || aName == "y");
}

int SideviewCreatureBase::speed() const { return _creatureData ? _creatureData->speed() : 0; }

void SideviewCreatureBase::flipCreature() {
    if (_myDisplay)
        _myDisplay->scaleX *= -1;
    else
        _waitingFlip = true;
}

// ---- animation ---------------------------------------------------------------------------------------

void SideviewCreatureBase::remember(const std::shared_ptr<CreatureAnimator>& aAnimation) {
    // create() plays at once and may return a player that has already finished. Holding that one
    // would keep _myAnimation set and so block onHit.
    if (aAnimation && !aAnimation->finished()) _myAnimation = aAnimation;
}

// Wraps a finish callback so that it also releases _myAnimation. The callback is needed before the
// player exists, hence the holder, which the caller fills once create() has returned; being weak,
// it doesn't make the player own itself. The comparison keeps an older player that ends late from
// releasing a newer one. aThen runs even when the view is gone.
std::function<void()> SideviewCreatureBase::forgetting(const std::shared_ptr<std::weak_ptr<CreatureAnimator>>& aHolder,
                                                       std::function<void()> aThen) {
    auto weak = weakSelf();
    return [weak, aHolder, aThen] {
        if (auto self = weak.lock())
            if (self->_myAnimation && self->_myAnimation == aHolder->lock()) self->_myAnimation.reset();
        if (aThen) aThen();
    };
}

void SideviewCreatureBase::startAnimation(const std::string& aAnimation, std::function<void()> aPerformed,
                                          std::function<void()> aHitMoment,
                                          const std::shared_ptr<MoveLibraryData>& aMove) {
    // Without a node nothing plays, and neither aPerformed nor aHitMoment is called.
    if (!_myDisplay) return;
    auto weak = weakSelf();
    auto spawn = [weak](int aCode, int aX, int aY, const std::shared_ptr<MoveLibraryData>& aSpawnMove) {
        if (auto self = weak.lock()) self->onEnvironmentSpawn(aCode, aX, aY, aSpawnMove);
    };
    remember(CreatureAnimator::create(aMove, _myDisplay, aAnimation, _defaultScaleX, true, std::move(aPerformed),
                                      std::move(aHitMoment), spawn, 0, 1));
}

void SideviewCreatureBase::doAnimation(const std::string& aAnimation, std::function<void()> aPerformed,
                                       std::function<void()> aHitMoment, const std::shared_ptr<MoveLibraryData>& aMove) {
    startAnimation(aAnimation, std::move(aPerformed), std::move(aHitMoment), aMove);
}

void SideviewCreatureBase::doAnimationFromMoveData(const std::shared_ptr<MoveLibraryData>& aMove,
                                                   std::function<void()> aPerformed) {
    std::string anim;
    // Without a move or a loaded library the text stays empty, and that empty text is what the
    // animator receives.
    if (aMove && MovesAnimLibrary::ref) anim = MovesAnimLibrary::ref->getMoveAnim("", aMove->animationType);
    startAnimation(anim, std::move(aPerformed), nullptr, aMove);
}

void SideviewCreatureBase::killAnimation() {
    // Releasing the pointer alone would not stop the player, since its running tweens keep it
    // alive and it would go on to its next steps. Destroy() ends it without the finish callback.
    if (_myAnimation) _myAnimation->Destroy();
    _myAnimation.reset();
}

void SideviewCreatureBase::onHit() {
    // An animation still held takes precedence, so a hit during it starts no reaction.
    if (_myAnimation || !_myDisplay || !_creatureData) return;
    try {
        std::string anim = MovesAnimLibrary::ref ? MovesAnimLibrary::ref->getMoveAnim("", "2 hit") : std::string();
        auto record = _creatureData;
        // Raised before the player is made, because create() may run the whole animation and call
        // onFinishBeingHit before it returns.
        record->addFlag(CreatureDataBase::FLAG_BEING_HIT);
        auto holder = std::make_shared<std::weak_ptr<CreatureAnimator>>();
        auto weak = weakSelf();
        auto spawn = [weak](int aCode, int aX, int aY, const std::shared_ptr<MoveLibraryData>& aMove) {
            if (auto self = weak.lock()) self->onEnvironmentSpawn(aCode, aX, aY, aMove);
        };
        auto a = CreatureAnimator::create(nullptr, _myDisplay, anim, _defaultScaleX, true,
                                          forgetting(holder, [record] { record->onFinishBeingHit(); }), nullptr, spawn);
        *holder = a;
        // If the player finished inside create(), its callback met an empty holder and released
        // nothing, and remember() now stores nothing either.
        remember(a);
    } catch (const std::exception& e) {
        eng::trace(std::string("Hit reaction failed: ") + e.what());
    }
}

void SideviewCreatureBase::hitCreature(int aDamage, const std::shared_ptr<MoveData>& aMove, double aAccuracy,
                                       CreatureData* aAttacker) {
    eng::trace("Hit Creature " + std::to_string(aDamage));
    // Only hands the hit to the record; the visible reaction is played by onHit.
    if (_creatureData) _creatureData->hitCreature(aDamage, aMove, aAccuracy, aAttacker);
}

// ---- effects -------------------------------------------------------------------------------------------

void SideviewCreatureBase::onEnvironmentSpawn(int aCode, int aX, int aY, const std::shared_ptr<MoveLibraryData>& aMove) {
    SpawnCodes::spawn(*this, aCode, aX, aY, aMove);
}

void SideviewCreatureBase::createFancySprite(const eng::NodePtr& aNode, int aX, int aY, EffectFactory aEffectClass,
                                             int aActionKind, double aDelay) {
    if (!aEffectClass || !aNode) return;
    // A delayed effect calls this method again with a delay of 0, which passes this branch. View
    // and parent node are held weakly meanwhile, and if either is gone when the delay ends no
    // effect is made.
    if (aDelay > 0) {
        auto weak = weakSelf();
        std::weak_ptr<eng::Node> node = aNode;
        CreatureTweens::manager().delayedCall(aDelay, [weak, node, aX, aY, aEffectClass, aActionKind] {
            auto self = weak.lock();
            auto n = node.lock();
            if (self && n) self->createFancySprite(n, aX, aY, aEffectClass, aActionKind, 0);
        });
        return;
    }
    auto effect = aEffectClass(aNode, aX, aY);
    // The factory may return null, in which case there is nothing to scale.
    if (effect) effect->scaleInScaleOut(4, true);
}

void SideviewCreatureBase::removeEffect(const eng::NodePtr& aSprite) { CleaningUtils::removeNodeAndDispose(aSprite, false); }
