/*
 * Puts the creatures of both sides on the field and turns their moves, faints and catches into
 * damage, experience and a battle result. The constructor unpacks both teams, builds the HUD and
 * listens for new creatures; placing one adds the listeners through which its later events come
 * back here. When the move queue has run, both teams get ready and checkBattleEnd either announces
 * the internal end or lets the creatures start another turn. A catch goes another way: it closes
 * the HUD, shows its own screen and then dispatches BATTLE_COMPLETE. The listeners capture the
 * battle by raw pointer, so detach and the destructor must take them off again.
 */
#include "battles/BattleEngineWithEntities.h"

#include <algorithm>
#include <exception>

#include "battles/inter/BattleInterface.h"
#include "battles/inter/CreatureCaughtScreen.h"
#include "battles/inter/HudTweens.h"
#include "battles/teams/BattleEntity.h"
#include "battles/teams/BattleTeam.h"
#include "battles/teams/PlayerBattleEntity.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/CreatureTweens.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "effects/PivotSprite.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "events/BattleEvent.h"
#include "events/CreatureEvent.h"
#include "library/MoveLibraryData.h"
#include "maps/assets/BattleCreationData.h"
#include "moves/MoveData.h"
#include "player/PlayerData.h"
#include "quests/QuestDB.h"
#include "utils/base/BattleState.h"
#include "utils/media/AssetCreator.h"
#include "utils/base/Constants.h"
#include "utils/base/InitGame.h"
#include "utils/base/TickTimer.h"

using eng::num::toInt32;

bool BattleEngineWithEntities::UNCAUGHTMONSTER = false;

namespace {
// One tag marks the listeners on views and records, the other those on teams. Taking a faint
// listener off a record needs the same tag it was added with.
const char* const FIELD_TAG = "field";
const char* const TEAM_TAG = "field.team";
constexpr int CATCH_LESSON_QUEST = 1014;
// The uncaught banner drops from just below the two status bars (whose panels end at y -190) to
// its rest above the creatures.
constexpr int BANNER_START_Y = -155, BANNER_REST_Y = -90;

eng::NodePtr rootNode() {
    if (BattleEngineBase::sceneRoot) return BattleEngineBase::sceneRoot();
    if (auto* engine = eng::Engine::current()) return engine->root();
    return nullptr;
}
}  // namespace

// The base classes are built first and get their own copy of the setup pointer; only then is the
// argument moved into _setup.
BattleEngineWithEntities::BattleEngineWithEntities(std::shared_ptr<BattleCreationData> aSetup,
                                                   std::shared_ptr<PlayerData> aPlayer)
    : BattleEngineWithMoveQueue(aSetup, aPlayer), _setup(std::move(aSetup)) {
    // From here on _setup is set, so the code below reads it without a test.
    if (!_setup) _setup = std::make_shared<BattleCreationData>(true);
    _team1 = std::make_shared<BattleTeam>(_playerData);
    _team2 = std::make_shared<BattleTeam>();
    loadBackground();
    // A setup with exactly two entities describes both sides. Otherwise side 1 is unpacked without
    // a setup, and only then can one of the listed tutorials switch on minimizeDamage.
    if (_setup->entities.size() == 2) {
        _team1->unpackFromObject(_setup, true);
    } else {
        if (_setup->tutorial == 10 || _setup->tutorial == 5 || _setup->tutorial == 2) minimizeDamage = true;
        _team1->unpackFromObject(nullptr);
    }
    _team2->unpackFromObject(_setup);
    // Has to follow the unpacking of side 2, because the interface is told whether that side is
    // wild.
    createInterface();
    _team1ActiveCreatures.assign(static_cast<std::size_t>(_team1->players()), nullptr);
    _team2ActiveCreatures.assign(static_cast<std::size_t>(_team2->players()), nullptr);
    // These must be in place before doBattleStart, which has the teams send their first creatures;
    // a creature announced earlier would not reach the field.
    _team1->addEventlistener(BattleEvent::BATTLE_NEW_CREATURE, this, TEAM_TAG, [this](const eng::Event& e) { placeTeam1(e); });
    _team2->addEventlistener(BattleEvent::BATTLE_NEW_CREATURE, this, TEAM_TAG, [this](const eng::Event& e) { placeTeam2(e); });
    // This only leaves a trace. Whether the battle is over is decided in checkBattleEnd.
    for (auto* team : {_team1.get(), _team2.get()})
        team->addEventlistener(BattleEvent::TEAM_DEFEATED, this, TEAM_TAG,
                               [](const eng::Event&) { eng::trace("Battle team defeated"); });
    _interface->setBattleTeams(_team1, _team2, _setup->tutorial);
}

// Matters for a battle destroyed without cleanUp, whose listeners would otherwise point at a dead
// object. After cleanUp the slots are empty, the teams are null and nothing is left to do.
BattleEngineWithEntities::~BattleEngineWithEntities() {
    for (auto* slots : {&_team1ActiveCreatures, &_team2ActiveCreatures})
        for (auto& v : *slots)
            if (v) {
                v->removeListenersOf(this);
                if (v->creatureData()) v->creatureData()->removeEventListener(CreatureEvent::CREATURE_FAINT, this, FIELD_TAG);
            }
    if (_team1) _team1->removeListenersOf(this);
    if (_team2) _team2->removeListenersOf(this);
    if (_banner) CreatureTweens::killTweensOf(_banner.get());
}

std::shared_ptr<PlayerBattleEntity> BattleEngineWithEntities::playerParty() const {
    if (_team1)
        if (auto p = _team1->containsPlayer()) return p;
    return _team2 ? _team2->containsPlayer() : nullptr;
}

// The side facing the player. If side 1 does not hold the player, side 1 itself is returned, even
// when side 2 does not hold the player either.
std::shared_ptr<BattleTeam> BattleEngineWithEntities::getOpponent() const {
    return _team1 && _team1->containsPlayer() ? _team2 : _team1;
}

std::shared_ptr<BattleEntity> BattleEngineWithEntities::getEntityForCreature(const View& aCreature) const {
    if (_team1)
        if (auto e = _team1->entityForCreature(aCreature)) return e;
    return _team2 ? _team2->entityForCreature(aCreature) : nullptr;
}

// Each step has its own try block, so a failure while sending creatures still lets the end check
// run. That check ends a battle at once in which a side has nothing left to fight with.
void BattleEngineWithEntities::doBattleStart() {
    try {
        _team1->doBattleStart();
        _team2->doBattleStart();
    } catch (const std::exception& e) {
        eng::trace(std::string("Sending the first creatures failed: ") + e.what());
    }
    try {
        checkBattleEnd();
    } catch (const std::exception& e) {
        eng::trace(std::string("The first end check failed: ") + e.what());
    }
    // The flag is static and would otherwise keep its value from the battle before.
    UNCAUGHTMONSTER = false;
    // Only the first entity of a wild side is looked at, and ownership is judged by breed, not by
    // the single creature.
    if (_team2->isWild() && _team1->containsPlayer() && _playerData && !_team2->entities.empty()) {
        auto wild = _team2->entities.front()->activeCreature();
        if (wild && wild->creatureData() && !_playerData->hasOwnedCreature(wild->creatureData()->breed())) {
            UNCAUGHTMONSTER = true;
            showBanner();
        }
    }
}

// Shows the line for about 4.5 seconds: 3 to drop from y -155 to -90 with a bounce, then 1.5 to
// fade out. A failure here is traced and leaves the battle running without a banner.
void BattleEngineWithEntities::showBanner() {
    auto root = rootNode();
    if (!root || !eng::Engine::current()) return;
    try {
        auto text = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(0, BANNER_START_Y, Constants::CAMERA_INTERFACE, root,
                                                                        toInt32(600 * InitGame::RESCALE),
                                                                        "Uncaught Zenthi Monster!", 48);
        if (!text) return;
        hud::centred(text);  // its position is the middle of the line
        text->cameraGroup = Constants::CAMERA_INTERFACE;
        text->setScale(InitGame::RESCALE_REVERSE);
        _banner = text;
    } catch (const std::exception& e) {
        eng::trace(std::string("Banner failed: ") + e.what());
        return;
    }
    eng::Node* node = _banner.get();
    // The tween holds the battle weakly so that it does not keep it alive. The node is a raw
    // pointer, which is why removeBanner and the destructor stop its tweens before letting the
    // banner go.
    std::weak_ptr<BattleEngineBase> self = weak_from_this();
    CreatureTweens::manager()
        .to(node, 3, {eng::prop("y", node->y, BANNER_REST_Y)})
        ->ease(eng::Ease::BounceOut)
        .onComplete([self, node] {
            CreatureTweens::manager().to(node, 1.5, {eng::prop("alpha", node->alpha, 0)})->onComplete([self] {
                if (auto me = std::static_pointer_cast<BattleEngineWithEntities>(self.lock())) me->removeBanner();
            });
        });
}

// Called both at the end of the fade and by cleanUp; whichever comes second finds no banner and
// returns.
void BattleEngineWithEntities::removeBanner() {
    if (!_banner) return;
    CreatureTweens::killTweensOf(_banner.get());
    _banner->removeFromParent();
    _banner->dispose();
    _banner = nullptr;
}

// The view must have a record; both place methods test that before they call.
void BattleEngineWithEntities::setBattlePivot(const View& aCreature) {
    // The species' picture is shared: its pivot is set again whenever a creature enters the field.
    auto species = aCreature->creatureData()->creatureLibraryData();
    if (species && aCreature->display() && aCreature->display()->texture())
        PivotSprite::setTexturePivot(aCreature->display()->texture(), species->battleTextureOffset.x,
                                     species->battleTextureOffset.y);
}

// A wide picture standing at its side's place would reach past the edge of a narrow screen: it
// moves in just so far that what it draws shows whole.
void BattleEngineWithEntities::keepOnScreen(const View& aCreature) {
    if (!aCreature || !aCreature->display()) return;
    // Starts from the x the view already has, so it must run after the spawn point is set.
    aCreature->x(aCreature->xInside(InitGame::screenLeft() + EDGE_MARGIN, InitGame::screenRight() - EDGE_MARGIN));
}

// Runs for each creature side 1 sends out: it clears the slot, announces and positions the
// newcomer, adds the listeners and tells side 2 whom it now faces.
void BattleEngineWithEntities::placeTeam1(const eng::Event& aEvent) {
    // A negative index is raised to 0; cast to an unsigned type it would become a huge slot number
    // and the resize below would fail.
    const auto slot = static_cast<std::size_t>(std::max(0, toInt32(aEvent.param("index").asNumber())));
    auto c = aEvent.param("c").asObject<SideviewCreature>();
    if (!c || !c->creatureData()) return;
    auto record = c->creatureData();
    if (slot >= _team1ActiveCreatures.size()) _team1ActiveCreatures.resize(slot + 1);
    setBattlePivot(c);
    bool previousAlive = false;
    // The same view announced again is not detached, and previousAlive stays false for it. The
    // detach is not a full one, since the old creature leaves the field but its battle goes on.
    if (auto previous = _team1ActiveCreatures[slot]; previous && previous != c) {
        previousAlive = previous->creatureData() && previous->creatureData()->hp() != 0;
        detach(previous, false);
    }
    auto party = _team1->entityForCreature(c);
    if (party) {
        BattleEvent line(BattleEvent::ENTITY_LOG_EVENT, true, false, {{"text", party->name() + " sent out " + record->name()}});
        dispatchEvent(line);
    }
    // The third spawn point also serves slots beyond it, which keeps the index inside the array.
    c->x(TEAM1SPAWNS[std::min<std::size_t>(slot, 2)].x);
    c->y(TEAM1SPAWNS[std::min<std::size_t>(slot, 2)].y);
    c->floorOffset = 160;
    c->stagePositionOffset = -360;
    // The listeners are stored on the view and its record. A strong pointer in them would make the
    // view hold itself and never be freed.
    std::weak_ptr<SideviewCreature> weak = c;
    c->addEventlistener(CreatureEvent::DO_MOVE, this, FIELD_TAG, [this, weak](const eng::Event& e) {
        if (auto v = weak.lock()) onDoMove(v, e);
    });
    c->addEventlistener(CreatureEvent::SET_MOVE, this, FIELD_TAG, [this](const eng::Event& e) { onSetMove(e); });
    // The faint comes from the record, not the view, so detach has to remove this listener
    // separately.
    record->addEventListener(CreatureEvent::CREATURE_FAINT, this, FIELD_TAG, [this, weak](const eng::Event&) {
        if (auto v = weak.lock()) onFainted(v, 0);
    });
    c->addEventlistener(BattleEvent::ENTITY_LOG_EVENT, this, FIELD_TAG, [this](const eng::Event& e) { onBattleLogEvent(e); });
    if (c->display()) _activeSprite->addChild(c->display());
    keepOnScreen(c);
    _team1ActiveCreatures[slot] = c;
    _team2->newOpponentCreature(party ? party->id : 0, record->id());
    // Applies only when the creature replaced still had health. One that fills an empty slot or
    // follows a fainted creature keeps its move as it is.
    if (previousAlive) record->setMove(-2);
}

// Works like placeTeam1, with some differences: a wild creature is not announced, the view is
// flipped, catches are listened for, the breed is noted as seen by the player, and a replacement's
// move is left alone.
void BattleEngineWithEntities::placeTeam2(const eng::Event& aEvent) {
    const auto slot = static_cast<std::size_t>(std::max(0, toInt32(aEvent.param("index").asNumber())));
    auto c = aEvent.param("c").asObject<SideviewCreature>();
    if (!c || !c->creatureData()) return;
    auto record = c->creatureData();
    if (slot >= _team2ActiveCreatures.size()) _team2ActiveCreatures.resize(slot + 1);
    if (auto previous = _team2ActiveCreatures[slot]; previous && previous != c) detach(previous, false);
    setBattlePivot(c);
    auto party = _team2->entityForCreature(c);
    if (party && !party->isWild()) {
        BattleEvent line(BattleEvent::ENTITY_LOG_EVENT, true, false, {{"text", party->name() + " sent out " + record->name()}});
        dispatchEvent(line);
    }
    c->x(TEAM2SPAWNS[std::min<std::size_t>(slot, 2)].x);
    c->y(TEAM2SPAWNS[std::min<std::size_t>(slot, 2)].y);
    c->floorOffset = 160;
    c->stagePositionOffset = 360;
    _team1->newOpponentCreature(party ? party->id : 0, record->id());
    if (c->display()) _activeSprite->addChild(c->display());
    std::weak_ptr<SideviewCreature> weak = c;
    c->addEventlistener(CreatureEvent::DO_MOVE, this, FIELD_TAG, [this, weak](const eng::Event& e) {
        if (auto v = weak.lock()) onDoMove(v, e);
    });
    record->addEventListener(CreatureEvent::CREATURE_FAINT, this, FIELD_TAG, [this, weak](const eng::Event&) {
        if (auto v = weak.lock()) onFainted(v, 1);
    });
    // Creatures of side 1 get no such listener, so only side 2 can lose one to a catch.
    c->addEventlistener(CreatureEvent::CREATURE_CAUGHT, this, FIELD_TAG, [this](const eng::Event& e) { onCreatureCaught(e); });
    c->addEventlistener(CreatureEvent::SET_MOVE, this, FIELD_TAG, [this](const eng::Event& e) { onSetMove(e); });
    c->addEventlistener(BattleEvent::ENTITY_LOG_EVENT, this, FIELD_TAG, [this](const eng::Event& e) { onBattleLogEvent(e); });
    // Flipped before keepOnScreen, so that the edges are checked for the picture as it will be
    // drawn.
    c->flipCreature();
    keepOnScreen(c);
    if (_playerData) _playerData->seenCreature(record->breed());
    _team2ActiveCreatures[slot] = c;
}

// Takes a view off the field and removes this battle's listeners from it and its record. With
// aFull the creature's battle is ended as well; a creature that is merely swapped out is detached
// without it.
void BattleEngineWithEntities::detach(const View& aCreature, bool aFull) {
    if (!aCreature) return;
    // Held here first, so the faint listener can still be removed once the view has been cleaned
    // up.
    auto record = aCreature->creatureData();
    // A side view cleaned up in full (by its party) has ended its creature's battle already.
    if (aFull && record && aCreature->display()) record->battleComplete();
    aCreature->cleanUp(aFull);
    aCreature->removeListenersOf(this);
    if (record) record->removeEventListener(CreatureEvent::CREATURE_FAINT, this, FIELD_TAG);
}

// The cost falls as the move's maximum PP rises: 15 PP with a factor of 1 costs (30 - 15) * 3.2 =
// 48, 20 PP costs 32 and 30 PP nothing. Moves without power are free.
int BattleEngineWithEntities::energyCostFor(int aPower, int aMaxPP, double aPowerFactor) {
    if (aPower <= 0) return 0;
    return toInt32((30 - aMaxPP) * 3.2 * aPowerFactor);
}

// Level 20, attack 75, power 50 and defence 50 give 12 * 75 * 50 / 50 / 50 + 2 = 20. With stab and
// resistance 1 and a spread of 90 that is 18, and a power factor of 1 makes it 18 * 2.5 = 45
// damage. The early return matters, because the flat 2 would let a move without power do damage.
int BattleEngineWithEntities::damageFor(int aLevel, int aAttack, int aPower, int aDefence, double aStab,
                                        double aResistance, int aSpread, double aPowerFactor) {
    if (aPower == 0) return 0;
    const double base = ((2.0 * aLevel / 4 + 2) * aAttack * aPower / aDefence / 50 + 2) * aStab * aResistance * aSpread / 100;
    // The base is made whole before the last factors are applied, so moving them inside would
    // change the results.
    return toInt32(toInt32(base) * aPowerFactor * 2.5);
}

// Finds the attacker's side and slot, picks a target opposite, takes the energy and then works out
// the hit. An attacker no longer in a slot does nothing and pays nothing.
void BattleEngineWithEntities::onDoMove(const View& aAttacker, const eng::Event& aEvent) {
    auto attacker = aAttacker->creatureData();
    auto move = aEvent.param("move").asObject<MoveData>();
    if (!attacker || !move) return;
    const int team = getTeamFromCreatureData(attacker.get());
    if (team < 0) return;
    const int slot = getCreaturePositionWithinTeam(team, attacker.get());
    auto targetView = getClosestOpponent(team == 1 ? 0 : 1, slot);
    // Charged before the hit is tested, so a miss, or a move that finds no target, costs as much
    // as a hit.
    attacker->takeEnergy(energyCostFor(move->getPower(), move->maxPP(), attacker->futureMovePower()));
    if (!aEvent.param("hit").asBool()) {
        _lastMoveMissed = true;
        return;
    }
    _lastMoveMissed = false;
    auto target = targetView ? targetView->creatureData() : nullptr;
    if (!target) return;
    const int atk = attacker->getAttackAbilityForMove(move.get());
    const int pow = move->getPower();
    const int def = target->getDefensiveAbilityForMove(move.get());
    const double stab = attacker->getStabForMove(move.get());
    if (stab > 1.02 && attacker->talentElementalBoost > 1) CreatureData::call(attacker->onElementalAttackBoosted);
    const double res = target->getMoveResistance(move.get());
    // A resistance of exactly 1 gives no line. Above 1 the move counts as effective, since the
    // value multiplies the damage.
    if (res != 1) {
        BattleEvent line(BattleEvent::ENTITY_LOG_EVENT, true, false,
                         {{"text", move->name() + (res > 1 ? " is effective vs. " : " is not effective vs. ") + target->name()}});
        dispatchEvent(line);
    }
    // A percentage that starts at 90 and grows with the roll: 0.5 gives 95.
    const int spread = 90 + toInt32(BattleState::getRandom("calcdamage") * 10);
    int damage = damageFor(attacker->level(), atk, pow, def, stab, res, spread, attacker->futureMovePower());
    // Replaces the result of the formula, so even a move that came to 0 deals 1. It stands before
    // the knockout, which can still overrule it.
    if (minimizeDamage && attacker->ownerID() != 1) damage = 1;
    // The talent is a factor above 1: at 1.1 the roll must exceed 0.9. The tests before it mean
    // that no number is drawn for a creature without the talent or a move without damage.
    if (damage > 0 && attacker->talentKnockoutChance > 1 && BattleState::getRandom("knockout") > 2 - attacker->talentKnockoutChance) {
        CreatureData::call(attacker->onKnockout);
        // Set to the target's whole remaining health.
        damage = target->hp();
    }
    targetView->hitCreature(damage, move, attacker->futureMoveAccuracy(), attacker.get());
}

// A faint on side 1 brings no experience; it only calls on the HUD when the player's party has
// exactly two healthy creatures. A faint on side 2 earns side 1 its experience.
void BattleEngineWithEntities::onFainted(const View& aCreature, int aTeam) {
    if (aTeam == 0) {
        auto party = _team1 ? _team1->containsPlayer() : nullptr;
        if (party && party->healthyCreatures() == 2 && _interface) _interface->onChangeCreatureClicked(false);
        return;
    }
    if (_team1 && _team2 && aCreature->creatureData()) _team1->addXPForWinVs(aCreature->creatureData(), *_team2);
}

void BattleEngineWithEntities::onCreatureCaught(const eng::Event& aEvent) {
    // A second catch event would otherwise add the creature to the player again and open another
    // screen.
    if (_caught) return;
    View caughtView;
    for (auto& v : _team2ActiveCreatures)
        if (v && aEvent.target == static_cast<const eng::EventDispatcher*>(v.get())) caughtView = v;
    if (!caughtView || !caughtView->creatureData()) return;
    _caught = true;
    auto record = caughtView->creatureData();
    if (_playerData) _playerData->addWildCreature(record);
    // Side 1 and the HUD are closed before the screen opens. Side 2 stays until cleanUp, and log
    // lines that still arrive are dropped because the interface is null.
    if (_team1) _team1->cleanUp();
    if (_interface) {
        _interface->cleanUp();
        _interface = nullptr;
    }
    // The battle owns the screen and the screen owns the callback, so a strong pointer here would
    // keep all three alive.
    std::weak_ptr<BattleEngineBase> self = weak_from_this();
    auto screen = std::make_shared<CreatureCaughtScreen>(
        record, Constants::CAMERA_INTERFACE, _activeSprite, caughtView, [self](CreatureCaughtScreen& aScreen) {
            // Taken first: cleaning the screen up drops this callback.
            auto me = std::static_pointer_cast<BattleEngineWithEntities>(self.lock());
            // A player who has not completed this quest gets it added and completed in one go. An
            // error is only traced, so that the battle still reaches its end below.
            if (me && me->_playerData && QuestDB::REF && !me->_playerData->hasCompletedQuest(CATCH_LESSON_QUEST)) {
                try {
                    if (auto quest = QuestDB::REF->getQuestByID(CATCH_LESSON_QUEST)) {
                        me->_playerData->addQuest(quest, true, false);
                        me->_playerData->setQuestComplete(quest, TickTimer::time(), true);
                    }
                } catch (const std::exception& e) {
                    eng::trace(std::string("Catch lesson not recorded: ") + e.what());
                }
            }
            aScreen.cleanUp();
            if (!me) return;
            // This may release the last reference to the screen, so aScreen must not be used after
            // it.
            me->_caughtScreen = nullptr;
            BattleEvent done(BattleEvent::BATTLE_COMPLETE, true, false, {{"success", true}});
            // Comes last because a listener may tear the battle down; the strong pointer keeps the
            // object alive until the call returns.
            me->dispatchEvent(done);
        });
    _caughtScreen = screen;
    // Makes onMoveQueueCompleted return at once, so the rest of the turn neither checks for an end
    // nor starts a new one.
    _battleComplete = true;
}

// Closes a turn. Both teams get ready before the end check, and the creatures are prepared only if
// the battle goes on.
void BattleEngineWithEntities::onMoveQueueCompleted(const eng::Event&) {
    if (_battleComplete) return;
    traceTurnEnd();
    auto party = playerParty();
    if (party) party->setMovesInProgress(false);
    _team1->readyNextTurn();
    if (auto player = _team1->containsPlayer()) {
        auto active = player->activeCreature();
        // The player has nobody able to act when there is no active view, it has no record, or its
        // creature is resting.
        const bool missing = !active || !active->creatureData() || active->creatureData()->resting() != 0;
        if (missing && player->healthyCreatures() == 2 && _interface) _interface->onChangeCreatureClicked(true);
    }
    _team2->readyNextTurn();
    if (checkBattleEnd()) return;
    setCreaturesReadyForNextTurn();
}

// The result looks like "Turn over: Foo 12/40 e30 | Bar 5/20 e10", with side 1 before the bar.
// Empty slots are left out.
void BattleEngineWithEntities::traceTurnEnd() const {
    // One line a turn: each side's creatures in the field, health and energy.
    std::string line = "Turn over:";
    for (const auto* side : {&_team1ActiveCreatures, &_team2ActiveCreatures}) {
        line += side == &_team1ActiveCreatures ? "" : " |";
        for (auto& v : *side)
            if (v && v->creatureData()) {
                auto c = v->creatureData();
                line += " " + c->name() + " " + std::to_string(c->hp()) + "/" + std::to_string(c->maxHP()) + " e" +
                        std::to_string(c->energy());
            }
    }
    eng::trace(line);
}

// Returns true once the end has been announced, and the caller must then start no new turn.
// Success means that exactly one side is defeated and the player is not on it; if both fall
// together, it counts as no success.
bool BattleEngineWithEntities::checkBattleEnd() {
    const bool lost1 = _team1->isDefeated();
    const bool lost2 = _team2->isDefeated();
    if (!lost1 && !lost2) return false;
    bool success = false;
    if (!(lost1 && lost2)) {
        auto& defeated = lost1 ? _team1 : _team2;
        if (!defeated->containsPlayer()) {
            // Every creature of the wild side is recorded, so two of the same breed are reported
            // twice.
            if (defeated->isWild() && _playerData)
                for (auto& v : defeated->getCreatures())
                    if (v && v->creatureData()) _playerData->addWildCreatureDefeat(v->creatureData()->breed());
            success = true;
        }
    }
    BattleEvent end(BattleEvent::BATTLE_COMPLETE_INTERNAL, true, false, {{"success", success}});
    dispatchEvent(end);
    return true;
}

// Empties the field first, then the teams, then an open catch screen, and leaves the sprite they
// were drawn on to the base class.
void BattleEngineWithEntities::cleanUp() {
    removeBanner();
    for (auto* slots : {&_team1ActiveCreatures, &_team2ActiveCreatures}) {
        // The slots are emptied before the views are detached, so code called on the way finds no
        // half-cleaned creature in them.
        auto views = std::move(*slots);
        slots->clear();
        for (auto& v : views) detach(v, true);
    }
    for (auto* team : {&_team1, &_team2}) {
        if (!*team) continue;
        (*team)->removeListenersOf(this);
        // Listed before the team is cleaned up, which may empty it. The list also covers creatures
        // that are not on the field; those that were pass through detach a second time.
        auto listed = (*team)->getCreatures();
        (*team)->cleanUp();
        for (auto& v : listed) detach(v, true);
    }
    // Still set only if the battle is torn down while the catch screen is open.
    if (_caughtScreen) {
        _caughtScreen->cleanUp();
        _caughtScreen = nullptr;
    }
    _team1 = nullptr;
    _team2 = nullptr;
    // Comes last because it disposes the active sprite, under which the creatures' pictures hang.
    BattleEngineWithMoveQueue::cleanUp();
}
