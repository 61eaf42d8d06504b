/*
 * Turns a record's battle events into what the player sees: animations, log lines, talent icons,
 * and bait or crystal sequences. setCreatureData subscribes to the record and fills its talent
 * hooks. From then on the record drives the view, and the view reports back through
 * onMovePerformanceComplete and the busy flags. A crystal runs in stages: consumeItem accepts it,
 * crystalUsed decides the outcome, crystalThrown runs once the throw has played, and finishCatch
 * applies the result and releases the record. Callbacks hold the view weakly, and those that must
 * finish work on the record hold the record strongly.
 */
#include "creatureinfo/sideview/SideviewCreatureBattle.h"

#include "creatureinfo/sideview/CreatureAnimator.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/CreatureTweens.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "effects/CrystalThrow.h"
#include "engine/core/Random.h"
#include "engine/scene/NodeTweens.h"
#include "events/BattleEvent.h"
#include "events/CreatureEvent.h"
#include "inter/kit/ForcedDialog.h"
#include "inventory/Item.h"
#include "library/CreatureLibraryData.h"
#include "library/MoveLibraryData.h"
#include "library/MovesAnimLibrary.h"
#include "moves/MoveData.h"
#include "utils/media/CleaningUtils.h"
#include "utils/save/GameStateUtility.h"
#include "utils/media/TextureManager.h"

std::function<std::shared_ptr<SideviewCreatureBattle::CrystalWheelHandle>(
    const std::shared_ptr<CreatureData>&, const std::shared_ptr<Item>&, const eng::NodePtr&,
    SideviewCreatureBattle::CrystalUsed)>
    SideviewCreatureBattle::openCrystalWheel;
// The setting is read at each call, so a change takes effect with the next crystal. Both functions
// can be replaced from outside and may be empty, which is why callers test them before calling.
std::function<bool()> SideviewCreatureBattle::powerWheelOn = [] { return GameStateUtility::powerwheel(); };
std::function<bool()> SideviewCreatureBattle::crystalAdviceHidden = [] { return GameStateUtility::crystalAdviceGiven(); };

namespace {

const char* const TAG = "SideviewCreatureBattle";
const char* const CRYSTAL_TITLE = "Why did my Crystal Fail?";
const char* const CRYSTAL_TEXT =
    "Even though you were accurate with the Crystal Wheel, the Crystal still Failed. This could be due to high "
    "resistance from the Zenthi Monster, High remaining Health or not using a strong enough Crystal for the Monster.";

// Types that a full clean-up removes; it must name each type registered in setCreatureData, or
// that listener stays on the record. Pointers are stored because the strings are defined elsewhere
// and may not be constructed yet when this table is initialised.
const std::string* const BATTLE_EVENTS[] = {
    &CreatureEvent::DO_MOVE,           &CreatureEvent::CREATURE_FAINT_STARTED, &CreatureEvent::SET_MOVE,
    &CreatureEvent::CREATURE_CAUGHT,   &CreatureEvent::PERFORM_MOVE,           &CreatureEvent::CREATURE_DO_ASLEEP,
    &CreatureEvent::CREATURE_DO_BURNED, &CreatureEvent::CREATURE_DO_CONFUSED,  &CreatureEvent::CREATURE_DO_FROZEN,
    &CreatureEvent::CREATURE_DO_PARALYZED, &CreatureEvent::CREATURE_DO_POISONED, &CreatureEvent::CREATURE_DO_SEEDED,
    &CreatureEvent::CREATURE_ENERGY_CHANGE,
};

// How one pop-up looks: its picture, whether it hangs under the scene root or beside the creature,
// its start offset from the view's position, and how long it rises and fades. The table below is
// indexed by TalentIcon, so its rows must keep the enum's order.
struct IconRule {
    const char* picture;
    bool onRoot;
    int dx, dy;
    double seconds;
};
// By TalentIcon.
const IconRule ICONS[] = {
    {"talent_absorb", false, 0, -150, 2},               // energy absorb
    {"talent_outoftheelements", false, 30, -150, 3},    // element resistance
    {"talent_thickskin", false, 50, -50, 3},            // melee defence
    {"talent_boxer", false, -10, -150, 3},              // melee attack
    {"talent_elementmaster", false, -10, -150, 3},      // elemental attack
    {"talents_lightningboost", false, 0, 0, 3},         // speed
    {"talent_onthedouble", false, 30, 0, 3},            // critical hit
    {"talent_onthedouble", false, 50, 0, 3},            // double hit
    {"talent_restorer", false, 50, -150, 3},            // health recovery
    {"talents_likethewind", false, 50, -150, 3},        // agility
    {"talents_likethewind", false, 50, -150, 3},        // juggernaut
    {"talent_brace", false, 100, -150, 3},              // range defence
    {"talent_noeffect", false, 80, -150, 3},            // status defence
    {"talents_counterhit", false, 20, -150, 3},         // counter attack
    {"talents_focusedfury", false, -20, -150, 3},       // range attack
    {"talent_punisher", false, -20, -150, 3},           // status attack
    {"talent_knockout", true, -20, -150, 3},            // knockout
};

}  // namespace

// No record can be attached here: setCreatureData calls shared_from_this, which works only once a
// shared_ptr owns the view. The overwrite switch acts on the manager shared by the creature
// tweens, not on this view alone.
SideviewCreatureBattle::SideviewCreatureBattle(const eng::NodePtr& aParent) : SideviewCreatureBase(aParent) {
    CreatureTweens::manager().setOverwrite(false);
}

// ---- attaching -------------------------------------------------------------------------------------

void SideviewCreatureBattle::setCreatureData(const std::shared_ptr<CreatureData>& aRecord, bool aRanchTexture) {
    // The base goes first because it binds the record that the listeners below read through
    // _creatureData.
    SideviewCreatureBase::setCreatureData(aRecord, aRanchTexture);
    if (!aRecord) return;
    // The record stores these callbacks, so a strong pointer here would let the record keep its
    // view alive.
    std::weak_ptr<SideviewCreatureBattle> weak = std::static_pointer_cast<SideviewCreatureBattle>(shared_from_this());
    // Registers under the key of type, this view and TAG. cleanUp must pass the same three values
    // to remove the listener.
    auto on = [&](const std::string& aType, std::function<void(SideviewCreatureBattle&, const eng::Event&)> aFn) {
        aRecord->addEventlistener(aType, this, TAG, [weak, aFn](const eng::Event& e) {
            if (auto self = weak.lock()) aFn(*self, e);
        });
    };
    // Builds a fresh event with the same type and parameters, so listeners of the view need not
    // know the record.
    auto resend = [](SideviewCreatureBattle& s, const eng::Event& e) {
        s.dispatchEvent(CreatureEvent(e.type, true, false, e.params));
    };
    on(CreatureEvent::DO_MOVE, resend);
    on(CreatureEvent::CREATURE_CAUGHT, resend);
    on(CreatureEvent::SET_MOVE, [resend](SideviewCreatureBattle& s, const eng::Event& e) {
        // Set before the event is sent on, so a listener that asks moveSet() already gets true.
        // From here consumeItem refuses items until initForNextTurn.
        s._setMove = true;
        resend(s, e);
    });
    on(CreatureEvent::CREATURE_FAINT_STARTED, [](SideviewCreatureBattle& s, const eng::Event&) {
        if (!s._creatureData) return;
        s.sendLog("<ownerName>'s " + s._creatureData->name() + " has Fainted!");
        // The fade runs on for a second, while the hit flag below is dropped at once and does not
        // wait for it.
        if (s._myDisplay)
            CreatureTweens::manager().to(s._myDisplay.get(), 1.0, {eng::nodeProp(s._myDisplay, eng::NodeProp::Alpha, 0)});
        s._creatureData->removeFlag(CreatureDataBase::FLAG_BEING_HIT);
    });
    on(CreatureEvent::PERFORM_MOVE, [](SideviewCreatureBattle& s, const eng::Event& e) { s.onPerformMove(e); });
    on(CreatureEvent::CREATURE_DO_ASLEEP, [](SideviewCreatureBattle& s, const eng::Event& e) {
        s.onStatusAnim(e, " fell asleep!", " is asleep!", true);
    });
    on(CreatureEvent::CREATURE_DO_BURNED, [](SideviewCreatureBattle& s, const eng::Event& e) {
        s.onStatusAnim(e, " was burned!", " is hurt by it's burn!", true);
    });
    on(CreatureEvent::CREATURE_DO_CONFUSED, [](SideviewCreatureBattle& s, const eng::Event& e) { s.onDoConfused(e); });
    on(CreatureEvent::CREATURE_DO_FROZEN, [](SideviewCreatureBattle& s, const eng::Event& e) {
        s.onStatusAnim(e, " Froze!", " is Frozen!", true);
    });
    on(CreatureEvent::CREATURE_DO_PARALYZED, [](SideviewCreatureBattle& s, const eng::Event& e) {
        s.onStatusAnim(e, " became Paralyzed!", " is Paralyzed!", true);
    });
    on(CreatureEvent::CREATURE_DO_POISONED, [](SideviewCreatureBattle& s, const eng::Event& e) {
        s.onStatusAnim(e, " was Poisoned!", " is hurt by Poison!", true);
    });
    on(CreatureEvent::CREATURE_DO_SEEDED, [](SideviewCreatureBattle& s, const eng::Event& e) {
        s.onStatusAnim(e, " was Seeded!", " has been leeched!", false);
    });
    on(CreatureEvent::CREATURE_ENERGY_CHANGE, [](SideviewCreatureBattle& s, const eng::Event&) {
        // Energy also changes for ordinary reasons; the icon appears only while the record marks
        // the change as caused by a talent.
        if (s._creatureData && (s._creatureData->flags() & CreatureDataBase::FLAG_ENERGY_CHANGING_TALENT))
            s.showTalentIcon(ENERGY_ABSORB);
    });
    attachHooks(*aRecord);
}

// Fills the record's sixteen hook slots. ENERGY_ABSORB, the seventeenth icon, has no hook and
// comes from the energy event instead. Each slot holds one function, so attaching again replaces
// the old one and does not stack.
void SideviewCreatureBattle::attachHooks(CreatureData& r) {
    std::weak_ptr<SideviewCreatureBattle> weak = std::static_pointer_cast<SideviewCreatureBattle>(shared_from_this());
    auto hook = [weak](TalentIcon aKind) {
        return [weak, aKind] {
            if (auto self = weak.lock()) self->showTalentIcon(aKind);
        };
    };
    r.onElementalWeaknessBoosted = hook(ELEMENT_RESISTANCE);
    r.onMeleeDefenceBoosted = hook(MELEE_DEFENCE);
    r.onMeleeAttackBoosted = hook(MELEE_ATTACK);
    r.onElementalAttackBoosted = hook(ELEMENTAL_ATTACK);
    r.onSpeedBoosted = hook(SPEED);
    r.onCriticalHitBoosted = hook(CRITICAL_HIT);
    r.onDoubleHitting = hook(DOUBLE_HIT);
    r.onHPRecover = hook(HEALTH_RECOVERY);
    r.onAgilityBoost = hook(AGILITY);
    r.onJuggernautBoost = hook(JUGGERNAUT);
    r.onRangeDefenceBoost = hook(RANGE_DEFENCE);
    r.onStatusEffectDefense = hook(STATUS_DEFENCE);
    r.onCounterAttack = hook(COUNTER_ATTACK);
    r.onRangeAttackBoosted = hook(RANGE_ATTACK);
    r.onStatusEffectAttack = hook(STATUS_ATTACK);
    r.onKnockout = hook(KNOCKOUT);
}

// Empties the slots whoever filled them. When a record moves to another view, the old view's full
// clean-up therefore has to come before the new view attaches.
void SideviewCreatureBattle::clearHooks(CreatureData& r) {
    r.onElementalWeaknessBoosted = r.onMeleeDefenceBoosted = r.onMeleeAttackBoosted = r.onElementalAttackBoosted =
        r.onSpeedBoosted = r.onCriticalHitBoosted = r.onDoubleHitting = r.onHPRecover = r.onAgilityBoost =
            r.onJuggernautBoost = r.onRangeDefenceBoost = r.onStatusEffectDefense = r.onCounterAttack =
                r.onRangeAttackBoosted = r.onStatusEffectAttack = r.onKnockout = nullptr;
}

void SideviewCreatureBattle::fadeIn(std::function<void()> aOnComplete) {
    // Goes through the override above, so listeners and talent hooks are renewed along with the
    // picture.
    if (_creatureData) setCreatureData(_creatureData);
    SideviewCreatureBase::fadeIn(std::move(aOnComplete));
}

void SideviewCreatureBattle::cleanUp(bool aFull) {
    // Keeps the view alive to the end, even if a step below releases its last outside owner. It
    // also means cleanUp needs a live shared_ptr and cannot run from a destructor.
    auto keep = shared_from_this();
    // Stopped before the sprite goes, because the tween's completion is what would feed the bait
    // to the record.
    if (_baitTween) _baitTween->kill();
    _baitTween = nullptr;
    if (_bait) {
        // The bait is not applied; its busy flag goes with it so that nobody waits for it.
        _bait = CleaningUtils::removeNodeAndDispose(_bait, false);
        if (_creatureData) _creatureData->removeFlag(CreatureDataBase::FLAG_BEING_BAITED);
    }
    _baitItem = nullptr;
    // Forgetting the throw is what cancels it: crystalThrown and finishCatch both stop when
    // _crystal no longer matches or is empty.
    _crystal = nullptr;
    _crystalItem = nullptr;
    if (_crystalWheel) {
        // Detached from the member first, so anything that re-enters during the wheel's clean-up
        // finds no wheel to close again.
        auto wheel = std::move(_crystalWheel);
        _crystalWheel = nullptr;
        wheel->cleanUp();
    }
    // A partial clean-up keeps listeners and hooks, since the view may be shown again. This comes
    // before the base clean-up, while the record is still at hand.
    if (aFull && _creatureData) {
        for (const std::string* type : BATTLE_EVENTS) _creatureData->removeEventListener(*type, this, TAG);
        clearHooks(*_creatureData);
    }
    SideviewCreatureBase::cleanUp(aFull);
}

// ---- moves ------------------------------------------------------------------------------------------

void SideviewCreatureBattle::onPerformMove(const eng::Event& aEvent) {
    // A hit plays the move's animation and reports true to the record when it ends; a miss plays
    // none and reports false after a second.
    if (!_creatureData) return;
    auto keep = shared_from_this();
    auto move = aEvent.param("move").asObject<MoveData>();
    auto target = aEvent.param("targetCreature").asObject<SideviewCreature>();
    const bool hits = aEvent.param("hits").asBool();
    const bool counter = aEvent.param("counter").asBool();
    const bool secondary = aEvent.param("secondaryHit").asBool();
    const std::string name = _creatureData->name();
    const std::string moveName = move ? move->name() : std::string();
    // Held strongly by the callbacks below, so the record still hears that the performance ended
    // if the view has gone by then.
    auto record = _creatureData;
    std::weak_ptr<SideviewCreatureBattle> weak = std::static_pointer_cast<SideviewCreatureBattle>(shared_from_this());

    if (hits) {
        if (!_myDisplay) return;
        std::shared_ptr<MoveLibraryData> moveRecord = move ? move->ref() : nullptr;
        std::string anim;
        // Without a move record or a loaded animation library the name stays empty and is passed
        // on as it is.
        if (moveRecord && MovesAnimLibrary::ref) anim = MovesAnimLibrary::ref->getMoveAnim("", moveRecord->animationType);
        // The target may leave the stage before the hit moment; then the reaction is simply
        // skipped.
        std::weak_ptr<SideviewCreature> targetWeak = target;
        // The finish callback must know its animator, which does not exist until doAnimation has
        // run. The holder is handed over empty and filled afterwards; it stays empty if no
        // animation is being remembered by then.
        auto holder = std::make_shared<std::weak_ptr<CreatureAnimator>>();
        auto performed = forgetting(holder, [record] { record->onMovePerformanceComplete(true); });
        auto hitMoment = [targetWeak] {
            if (auto t = targetWeak.lock()) t->onHit();
        };
        doAnimation(anim, performed, hitMoment, moveRecord);
        if (_myAnimation) *holder = _myAnimation;
        // A repeated hit takes precedence over a counter when both flags are set.
        if (secondary)
            sendLog(name + " hit again with " + moveName);
        else if (counter)
            sendLog("<ownersName>'s " + name + " countered with " + moveName);
        else
            sendLog("<ownersName>'s " + name + " used " + moveName);
        return;
    }
    sendLog("<ownersName>'s " + name + " used " + moveName);
    // The delay lets the "used" line be read before the miss is announced and the record moves on.
    CreatureTweens::manager().delayedCall(1.0, [weak, record, name] {
        if (auto self = weak.lock()) self->sendLog(name + "s attack missed!");
        record->onMovePerformanceComplete(false);
    });
}

void SideviewCreatureBattle::onStatusAnim(const eng::Event& aEvent, const std::string& aFirst, const std::string& aLater,
                                          bool aOwner) {
    // Picks the wording by the event's firstTime. For a creature named Fluff, sleep gives
    // "<ownerName>'s Fluff fell asleep!" the first time and "<ownerName>'s Fluff is asleep!"
    // later. The owner tag is sent literally, not replaced here.
    if (!_creatureData) return;
    const bool first = aEvent.param("firstTime").asBool();
    sendLog((aOwner ? "<ownerName>'s " : "") + _creatureData->name() + (first ? aFirst : aLater));
}

// Virtual and called through the listener, so a subclass override replaces this reaction without
// registering anything.
void SideviewCreatureBattle::onDoConfused(const eng::Event& aEvent) {
    onStatusAnim(aEvent, " became Confused!", " is Confused!", true);
}

// ---- items -------------------------------------------------------------------------------------------

bool SideviewCreatureBattle::consumeItem(const std::shared_ptr<Item>& aItem, PlayerInventory* aInventory) {
    // True means the item was accepted, false that it was not used. Nothing is accepted once a
    // move is set for the turn.
    if (_setMove || !aItem || !_creatureData) return false;
    auto record = _creatureData;
    if (isWild && aItem->hasUses({4})) {
        _baitItem = aItem;
        if (_bait) _bait = CleaningUtils::removeNodeAndDispose(_bait, false);
        _bait = aItem->makeSprite();
        // An empty sprite stands in when the item has no picture, because the tween on it also
        // times the feeding.
        if (!_bait) _bait = eng::Sprite::create();
        _bait->x = 0;
        _bait->y = -200;
        if (_myDisplay) _myDisplay->addChild(_bait);
        // Stays set while the bait fades; the tween's completion or cleanUp takes it away.
        record->addFlag(CreatureDataBase::FLAG_BEING_BAITED);
        auto weak = weakSelf();
        auto bait = _bait;
        _baitTween = CreatureTweens::manager().to(bait.get(), 2.0, {eng::nodeProp(bait, eng::NodeProp::Alpha, 0)});
        _baitTween->onComplete([weak, record, aItem] {
            auto self = std::static_pointer_cast<SideviewCreatureBattle>(weak.lock());
            // Runs even if the view is gone, as the record and item are held here. The bait is
            // applied before the flag drops, so whoever waits on the flag finds the effect in
            // place.
            record->consumeBait(aItem);
            record->removeFlag(CreatureDataBase::FLAG_BEING_BAITED);
            if (!self) return;
            self->_baitTween = nullptr;
            if (self->_bait) self->_bait = CleaningUtils::removeNodeAndDispose(self->_bait, false);
            self->_baitItem = nullptr;
        });
        return true;
    }
    if (isWild && aItem->hasUses({13})) {
        auto data = aItem->getCrystalData();
        // -1 means no element restriction and is also used when the item has no crystal data.
        // Otherwise the element must match one of the species' two types: element 3 fits a species
        // of types 3 and 5, but is refused for types 2 and 5.
        const int element = data ? data->element : -1;
        auto species = record->creatureLibraryData();
        if (element != -1 && element != species->creatureType && element != species->creatureSecondaryType)
            return false;
        // One crystal at a time: a second one while the first is on its way is not used, so the
        // bag keeps it.
        if (_crystalItem) return false;
        // Stored before either route below starts, since crystalUsed reads it. It also blocks a
        // second crystal until finishCatch or cleanUp clears it.
        _crystalItem = aItem;
        std::weak_ptr<SideviewCreatureBattle> weak = std::static_pointer_cast<SideviewCreatureBattle>(shared_from_this());
        CrystalUsed used = [weak](const std::shared_ptr<Item>& i, double h, double r, double c) {
            if (auto self = weak.lock()) self->crystalUsed(i, h, r, c);
        };
        if (powerWheelOn && powerWheelOn() && openCrystalWheel) {
            eng::NodePtr parentNode = _myDisplay ? _myDisplay->parentPtr() : nullptr;
            _crystalWheel = openCrystalWheel(record, aItem, parentNode, used);
        } else {
            // Stands in for the wheel: a draw of 0.4 gives 0.75 + 0.1 = 0.85. With draws from 0 to
            // 1 no value exceeds 1, so a failure on this route does not meet the condition for the
            // advice dialog.
            auto draw = [] { return 0.75 + eng::Random::global().next() / 4; };
            const double h = draw(), r = draw(), c = draw();
            crystalUsed(aItem, h, r, c);
        }
        // Marks the record busy until finishCatch, whether the catch succeeds or fails.
        record->addFlag(CreatureDataBase::FLAG_BEING_CAUGHT);
        return true;
    }
    return record->consumeItem(aItem, aInventory);
}

void SideviewCreatureBattle::crystalUsed(const std::shared_ptr<Item>& aItem, double aHealth, double aResistance,
                                         double aCrystal) {
    _explainCrystal = false;
    if (_crystalWheel) {
        auto wheel = std::move(_crystalWheel);
        _crystalWheel = nullptr;
        wheel->cleanUp();
    }
    if (!_creatureData) return;
    auto crystal = _crystalItem ? _crystalItem : aItem;
    // The outcome is settled here, before the throw is seen; the throw only shows it. The
    // crystal's effect on the record waits for consumeCrystal in finishCatch.
    const bool caught = _creatureData->softConsumeCrystal(crystal, aHealth, aResistance, aCrystal);
    // The advice is for a failure despite good wheel results, so all three values must exceed 1:
    // 1.2, 1.1 and 1.3 qualify, while 1.2, 0.9 and 1.3 do not.
    if (!caught) _explainCrystal = aHealth > 1 && aResistance > 1 && aCrystal > 1;
    std::weak_ptr<SideviewCreatureBattle> weak = std::static_pointer_cast<SideviewCreatureBattle>(shared_from_this());
    // The throw passes itself to the callback, which lets crystalThrown tell the current throw
    // from a forgotten one. Its name carries the outcome on to finishCatch.
    _crystal = std::make_shared<CrystalThrow>(
        [weak](const std::shared_ptr<CrystalThrow>& aThrow) {
            if (auto self = weak.lock()) self->crystalThrown(aThrow);
        },
        aItem ? aItem->id : 0, 2, caught ? "catch_success" : "catch_fail");
}

void SideviewCreatureBattle::crystalThrown(const std::shared_ptr<CrystalThrow>& aThrow) {
    // Done before the check below, so a throw the view has forgotten is still cleaned up.
    if (aThrow) aThrow->cleanUp();
    if (!aThrow || aThrow != _crystal) return;  // forgotten by a clean-up meanwhile
    if (_explainCrystal && !(crystalAdviceHidden && crystalAdviceHidden())) {
        std::weak_ptr<SideviewCreatureBattle> weak =
            std::static_pointer_cast<SideviewCreatureBattle>(shared_from_this());
        // The catch stays open while the dialog shows: the busy flag and the stored crystal are
        // released only when it closes and finishCatch runs.
        _crystalDialog = std::make_shared<ForcedDialog>(CRYSTAL_TITLE, CRYSTAL_TEXT, nullptr,
                                                        [weak](const ForcedDialog::CloseValue&) {
                                                            auto self = weak.lock();
                                                            if (!self) return;
                                                            // Moving the dialog into a local keeps it alive
                                                            // through its own clean-up while the member is
                                                            // already empty.
                                                            if (auto d = std::move(self->_crystalDialog)) {
                                                                self->_crystalDialog = nullptr;
                                                                d->cleanUp();
                                                            }
                                                            self->finishCatch();
                                                        },
                                                        2);
        return;
    }
    finishCatch();
}

void SideviewCreatureBattle::finishCatch() {
    // Covers a clean-up that happened while the advice dialog was open: the throw is gone, so
    // nothing is applied.
    if (!_crystal) return;
    auto keep = shared_from_this();
    // Copies are taken because consuming the crystal can reach listeners that change the members.
    auto thrown = _crystal;
    auto record = _creatureData;
    auto crystal = _crystalItem;
    if (thrown->name != "catch_fail" && record) {
        record->consumeCrystal(crystal);
        if (_myDisplay)
            CreatureTweens::manager().to(_myDisplay.get(), 0.5, {eng::nodeProp(_myDisplay, eng::NodeProp::Alpha, 0)});
    }
    thrown->cleanUp();
    // Cleared only if still the same throw, so one started meanwhile survives; the crystal item
    // below follows the same rule.
    if (_crystal == thrown) _crystal = nullptr;
    // Dropped after the crystal has been consumed, so whoever waits on the flag sees the finished
    // result.
    if (record) record->removeFlag(CreatureDataBase::FLAG_BEING_CAUGHT);
    if (_crystalItem == crystal) _crystalItem = nullptr;
}

// ---- talent pop-ups ---------------------------------------------------------------------------------------

void SideviewCreatureBattle::showTalentIcon(TalentIcon aKind) {
    // One icon of a kind at a time: a trigger while the last is still fading is ignored. The range
    // test must stay ahead of the _icons lookup, which it protects.
    if (aKind < 0 || aKind >= TALENT_ICON_COUNT || _icons[aKind] || !_myDisplay || !_myDisplay->parent()) return;
    const IconRule& rule = ICONS[aKind];
    eng::NodePtr parent;
    if (rule.onRoot) {
        eng::Node* root = _myDisplay->root();
        parent = root ? root->shared_from_this() : nullptr;
    } else {
        parent = _myDisplay->parentPtr();
    }
    if (!parent) return;
    eng::TexturePtr texture;
    // Hooks are called from inside the record's own work, so a picture that cannot be loaded must
    // not interrupt it. The sprite then has no texture but still runs its tween and frees its
    // slot.
    try {
        texture = TextureManager::getPictureTexture(rule.picture);
    } catch (const std::exception&) {
    }
    auto icon = eng::Sprite::create(texture);
    // Position is read once: the icon is not a child of the creature's sprite, so it neither
    // follows nor mirrors with it.
    const int sx = x(), sy = y();
    icon->x = sx + rule.dx;
    icon->y = sy + rule.dy;
    parent->addChild(icon);
    _icons[aKind] = icon;
    std::weak_ptr<SideviewCreatureBattle> weak = std::static_pointer_cast<SideviewCreatureBattle>(shared_from_this());
    // The end height ignores the start offset. For a view at y 400, an icon with dy -150 rises
    // from 250 to 150, and one with dy 0 from 400 to 150.
    CreatureTweens::manager()
        .to(icon.get(), rule.seconds,
            {eng::nodeProp(icon, eng::NodeProp::Alpha, 0), eng::nodeProp(icon, eng::NodeProp::Y, sy - 250)})
        ->onComplete([weak, icon, aKind] {
            // The callback owns the icon, so it leaves the stage even if the view has gone; the
            // slot is freed only if it still holds this icon.
            CleaningUtils::removeNodeAndDispose(icon, false);
            if (auto self = weak.lock())
                if (self->_icons[aKind] == icon) self->_icons[aKind] = nullptr;
        });
}
