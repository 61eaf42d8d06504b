/*
 * Puts a creature record on screen and stands between it and the battle. The record's events come
 * in through listeners registered under this view and go out again as the view's own events.
 * Moves, hits, bait and crystals are timed with delayed calls keyed by the view, which report back
 * to the record when they run out. Both the listeners and the delayed calls must be gone before
 * the view is, so the destructor and a full cleanUp drop them.
 */
#include "creatureinfo/SideviewCreature.h"

#include "battles/BattleEngineBase.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/CreatureServices.h"
#include "creatureinfo/CreatureTweens.h"
#include "engine/core/Log.h"
#include "events/BattleEvent.h"
#include "events/CreatureEvent.h"
#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "moves/MoveData.h"

namespace {
const char* const TAG = "sideview";
}

SideviewCreature::SideviewCreature(const eng::SpritePtr& aParent) : _myDisplay(eng::Sprite::create()) {
    // Tweens of one property of one object all keep running (fades and the resting look overlap).
    CreatureTweens::manager().setOverwrite(false);
    if (!CreatureServices::recordOfView)
        CreatureServices::recordOfView = [](const std::shared_ptr<SideviewCreature>& aView) {
            return aView ? aView->creatureData() : nullptr;
        };
    setParent(aParent);
}

SideviewCreature::~SideviewCreature() {
    // The alpha tweens and the record's listeners hold a plain this, so both have to end here;
    // otherwise the next step or event would reach a destroyed view.
    CreatureTweens::killTweensOf(this);
    releaseRecord();
}

void SideviewCreature::setParent(const eng::SpritePtr& aParent) {
    if (aParent && _myDisplay) aParent->addChild(_myDisplay);
}

void SideviewCreature::setParentNode(const eng::NodePtr& aNode) {
    if (aNode && _myDisplay) aNode->addChild(_myDisplay);
}

// Positions are whole pixels: the cast drops the fraction both on reading and on writing, so
// setX(10.7) places the sprite at 10. Without a sprite the getters answer 0 and the setters do
// nothing.
int SideviewCreature::x() const { return _myDisplay ? static_cast<int>(_myDisplay->x) : 0; }
void SideviewCreature::setX(double aX) {
    if (_myDisplay) _myDisplay->x = static_cast<int>(aX);
}
int SideviewCreature::y() const { return _myDisplay ? static_cast<int>(_myDisplay->y) : 0; }
void SideviewCreature::setY(double aY) {
    if (_myDisplay) _myDisplay->y = static_cast<int>(aY);
}
double SideviewCreature::alpha() const { return _myDisplay ? _myDisplay->alpha : 0; }
void SideviewCreature::setAlpha(double aAlpha) {
    if (_myDisplay) _myDisplay->alpha = aAlpha;
}
int SideviewCreature::speed() const { return _creatureData ? _creatureData->speed() : 0; }

void SideviewCreature::flipCreature() {
    if (_myDisplay)
        _myDisplay->scaleX *= -1;
    else
        _waitingFlip = true;
}

// Binds the view to a record, asks it for the side picture and sets the pivot from the species. A
// null record is ignored and the present binding stays.
void SideviewCreature::setCreatureData(const std::shared_ptr<CreatureData>& aData, bool) {
    if (!aData) return;
    // Must come before the assignment: releaseRecord works on _creatureData, so afterwards the old
    // record would keep its listeners to this view.
    if (_creatureData != aData) releaseRecord();
    _creatureData = aData;
    listenToRecord();
    _creatureData->createSideViewMovieClip([this](eng::TexturePtr aTexture) {
        // Set even when the texture is null, so loaded means that the request was answered, not
        // that a picture is there.
        loaded = true;
        if (_myDisplay && aTexture) _myDisplay->setTexture(aTexture);
        if (_myDisplay && _waitingFlip) {
            _myDisplay->scaleX = -1;
            _waitingFlip = false;
        }
    });
    if (auto species = _creatureData->creatureLibraryData(); species && _myDisplay) {
        _myDisplay->pivotX = species->battleTextureOffset.x;
        _myDisplay->pivotY = species->battleTextureOffset.y;
    }
    // Sent at the end of the call, whether or not the texture callback has run by then.
    dispatchEvent(eng::Event("complete"));
}

void SideviewCreature::listenToRecord() {
    auto& r = *_creatureData;
    for (const auto* type : {&CreatureEvent::DO_MOVE, &CreatureEvent::CREATURE_CAUGHT})
        r.addEventListener(*type, this, TAG, [this](const eng::Event& e) { relay(e); });
    // Remembers that the move for this turn is fixed. consumeItem refuses items from then on,
    // until initForNextTurn clears the mark.
    r.addEventListener(CreatureEvent::SET_MOVE, this, TAG, [this](const eng::Event& e) {
        _setMove = true;
        relay(e);
    });
    // Log lines leave as a BattleEvent, the type log() also sends, and not through relay, which
    // would wrap them in a CreatureEvent.
    r.addEventListener(BattleEvent::ENTITY_LOG_EVENT, this, TAG, [this](const eng::Event& e) {
        BattleEvent out(BattleEvent::ENTITY_LOG_EVENT, true, false, e.params);
        dispatchEvent(out);
    });
    r.addEventListener(CreatureEvent::PERFORM_MOVE, this, TAG, [this](const eng::Event& e) { onPerformMove(e); });
    // Fainting is logged first, then the sprite fades to 0 within 1 s. The being-hit flag is
    // dropped at once, without waiting for the timer of onHit.
    r.addEventListener(CreatureEvent::CREATURE_FAINT_STARTED, this, TAG, [this](const eng::Event&) {
        log("<ownerName>'s " + _creatureData->name() + " has Fainted!");
        if (_myDisplay)
            CreatureTweens::to(this, "alpha", [this] { return alpha(); }, 0, 1, [this](double v) { setAlpha(v); }, nullptr,
                               eng::Ease::QuadOut);
        _creatureData->removeFlag(CreatureData::FLAG_BEING_HIT);
    });
}

// Takes off the listeners but keeps the pointer, so creatureData() still answers afterwards.
void SideviewCreature::releaseRecord() {
    if (_creatureData) _creatureData->removeListenersOf(this);
}

void SideviewCreature::relay(const eng::Event& aEvent) {
    CreatureEvent out(aEvent.type, true, false, aEvent.params);
    dispatchEvent(out);
}

void SideviewCreature::log(const std::string& aText) {
    BattleEvent out(BattleEvent::ENTITY_LOG_EVENT, true, false, {{"text", aText}});
    dispatchEvent(out);
}

// Plays the attacker's side of a move. A miss logs the use and after 1 s logs the miss and reports
// false to the record; a hit triggers the target's reaction after 1 s and reports true after 2 s.
void SideviewCreature::onPerformMove(const eng::Event& aEvent) {
    auto move = aEvent.param("move").asObject<MoveData>();
    auto target = aEvent.param("targetCreature").asObject<SideviewCreature>();
    const std::string moveName = move ? move->name() : "";
    const std::string name = _creatureData->name();
    // The delayed calls hold weak pointers, so a pending move keeps neither view alive. Each locks
    // its pointer when it fires and does nothing if the view is gone.
    std::weak_ptr<SideviewCreature> self = weak_from_this();
    if (!aEvent.param("hits").asBool()) {
        log("<ownersName>'s " + name + " used " + moveName);
        CreatureTweens::delayedCall(this, 1, [self, name] {
            auto me = self.lock();
            if (!me || !me->_creatureData) return;
            me->log(name + "s attack missed!");
            me->_creatureData->onMovePerformanceComplete(false);
        });
        return;
    }
    if (!_myDisplay) return;
    // While this is set the view's own onHit returns early, so an attacker shows no hit reaction
    // until its performance ends 2 s later.
    _animating = true;
    std::weak_ptr<SideviewCreature> weakTarget = target;
    CreatureTweens::delayedCall(this, 1, [weakTarget] {
        if (auto t = weakTarget.lock()) t->onHit();
    });
    CreatureTweens::delayedCall(this, 2, [self] {
        auto me = self.lock();
        if (!me || !me->_creatureData) return;
        me->_animating = false;
        me->_creatureData->onMovePerformanceComplete(true);
    });
    // A repeated hit is tested before a counter, so an event with both marks is logged as "hit
    // again".
    if (aEvent.param("secondaryHit").asBool())
        log(name + " hit again with " + moveName);
    else if (aEvent.param("counter").asBool())
        log("<ownersName>'s " + name + " countered with " + moveName);
    else
        log("<ownersName>'s " + name + " used " + moveName);
}

// Flags the record as being hit for 1 s and then tells it that the reaction is over. A further hit
// within that second is ignored, so onFinishBeingHit comes once per reaction. No damage is dealt
// here; that is the work of hitCreature.
void SideviewCreature::onHit() {
    if (_animating || !_creatureData) return;
    _animating = true;
    _creatureData->addFlag(CreatureData::FLAG_BEING_HIT);
    std::weak_ptr<SideviewCreature> self = weak_from_this();
    CreatureTweens::delayedCall(this, 1, [self] {
        auto me = self.lock();
        if (!me) return;
        me->_animating = false;
        if (me->_creatureData) me->_creatureData->onFinishBeingHit();
    });
}

void SideviewCreature::hitCreature(int aDamage, const std::shared_ptr<MoveData>& aMove, double aAccuracy,
                                   CreatureData* aAttacker) {
    eng::trace("Hit Creature " + std::to_string(aDamage));
    if (_creatureData) _creatureData->hitCreature(aDamage, aMove, aAccuracy, aAttacker);
}

// Binds the present record again and brings the sprite from invisible to full alpha in 1 s, with
// the record flagged as being swapped for that time.
void SideviewCreature::fadeIn(std::function<void()>) {
    if (!_creatureData) return;
    setCreatureData(_creatureData);
    _creatureData->addFlag(CreatureData::FLAG_BEING_SWAPPED);
    // Has to be set now: the tween reads its start value only at its first step, and until then
    // the sprite would show at its old alpha.
    setAlpha(0);
    std::weak_ptr<SideviewCreature> self = weak_from_this();
    CreatureTweens::to(
        this, "alpha", [this] { return alpha(); }, 1, 1, [this](double v) { setAlpha(v); },
        [self] {
            if (auto me = self.lock(); me && me->_creatureData)
                me->_creatureData->removeFlag(CreatureData::FLAG_BEING_SWAPPED);
        },
        eng::Ease::QuadOut);
}

void SideviewCreature::fadeOut(std::function<void()> aComplete) {
    CreatureTweens::to(
        this, "alpha", [this] { return alpha(); }, 0, 0.5, [this](double v) { setAlpha(v); },
        [aComplete] {
            if (aComplete) aComplete();
        },
        eng::Ease::QuadOut);
}

// Answers true when the item was taken up, false when it was refused. Bait and crystals on a wild
// creature take effect after a delay of 2 s, so true does not yet mean that the effect has
// happened.
bool SideviewCreature::consumeItem(const std::shared_ptr<Item>& aItem, PlayerInventory* aInventory) {
    if (!aItem || !_creatureData) return false;
    if (_setMove) return false;
    std::weak_ptr<SideviewCreature> self = weak_from_this();
    if (isWild && aItem->hasUses({ItemsManager::USAGE_BAIT})) {
        // The flag covers the 2 s wait. It is removed only after consumeBait has run, so the
        // record is still marked as being baited while it takes the bait.
        _creatureData->addFlag(CreatureData::FLAG_BEING_BAITED);
        CreatureTweens::delayedCall(this, 2, [self, aItem] {
            auto me = self.lock();
            if (!me || !me->_creatureData) return;
            me->_creatureData->consumeBait(aItem);
            me->_creatureData->removeFlag(CreatureData::FLAG_BEING_BAITED);
        });
        return true;
    }
    if (isWild && aItem->hasUses({ItemsManager::USAGE_CRYSTAL})) {
        auto crystal = aItem->getCrystalData();
        auto species = _creatureData->creatureLibraryData();
        // An element of -1, also used when there is no crystal data, fits every species. Otherwise
        // it must equal one of the two types: element 3 is refused for types 2 and 5 but accepted
        // for 2 and 3.
        const int element = crystal ? crystal->element : -1;
        if (element != -1 && (!species || (element != species->creatureType && element != species->creatureSecondaryType)))
            return false;
        // While a throw is under way another crystal is answered with true, but no new values are
        // drawn and no second timer starts.
        if (_throwing) return true;
        _throwing = true;
        _creatureData->addFlag(CreatureData::FLAG_BEING_CAUGHT);
        // Without the crystal wheel the three values are drawn.
        const double health = 0.75 + BattleEngineBase::getRandom("crystalhealth") / 4,
                     resist = 0.75 + BattleEngineBase::getRandom("crystalresistance") / 4,
                     power = 0.75 + BattleEngineBase::getRandom("crystalpower") / 4;
        // The outcome is settled here, before the wait; the delayed call only carries it out. Each
        // value is 0.75 plus a quarter of its draw, so a draw of 0.4 gives 0.85.
        const bool caught = _creatureData->softConsumeCrystal(aItem, health, resist, power);
        CreatureTweens::delayedCall(this, 2, [self, aItem, caught] {
            auto me = self.lock();
            if (!me || !me->_creatureData) return;
            me->_throwing = false;
            if (caught) me->_creatureData->consumeCrystal(aItem);
            if (me->_creatureData) me->_creatureData->removeFlag(CreatureData::FLAG_BEING_CAUGHT);
        });
        return true;
    }
    return _creatureData->consumeItem(aItem, aInventory);
}

// Does nothing unless aFull is set. The display is not made again after a full clean-up, so
// position and alpha then read 0.
void SideviewCreature::cleanUp(bool aFull) {
    if (!aFull) return;
    CreatureTweens::killTweensOf(this);
    // The killed delayed calls would have cleared these two marks, so they are cleared by hand.
    _animating = false;
    _throwing = false;
    releaseRecord();
    if (_myDisplay) {
        _myDisplay->removeFromParent();
        _myDisplay->dispose();
        _myDisplay = nullptr;
    }
}
