#include "battles/inter/BattleInterface.h"

#include "battles/inter/BattleBottom.h"
#include "battles/teams/BattleTeam.h"
#include "events/BattleEvent.h"

BattleInterface* BattleInterface::REF = nullptr;

namespace {
const char* const TAG = "hud";
}

BattleInterface::BattleInterface(bool aWild) {
    REF = this;
    _bottom = std::make_shared<BattleBottom>(aWild);
}

BattleInterface::~BattleInterface() {
    if (REF == this) REF = nullptr;
    if (_bottom) _bottom->removeListenersOf(this);
}

void BattleInterface::setBattleTeams(const std::shared_ptr<BattleTeam>& aTeam1, const std::shared_ptr<BattleTeam>& aTeam2,
                                     int aTutorial) {
    _team1 = aTeam1;
    _team2 = aTeam2;
    auto player = aTeam1 ? aTeam1->containsPlayer() : nullptr;
    auto opponent = aTeam2;
    if (!player && aTeam2) {
        player = aTeam2->containsPlayer();
        opponent = aTeam1;
    }
    _bottom->addEventListener(BattleEvent::BATTLE_ESCAPE, this, TAG, [this](const eng::Event&) {
        BattleEvent out(BattleEvent::BATTLE_ESCAPE);
        dispatchEvent(out);
    });
    _bottom->setPlayerEntityAndOpponent(player, opponent, aTutorial);
}

void BattleInterface::startMoveQueue() {
    if (_bottom) _bottom->startMoveQueue();
}

void BattleInterface::endMoveQueue() {
    if (_bottom) _bottom->endMoveQueue();
}

void BattleInterface::logEvent(const std::string& aText) {
    if (_bottom) _bottom->logEvent(aText);
}

void BattleInterface::onChangeCreatureClicked(bool aForced) {
    if (aForced)
        ++forcedSwapRequests;
    else
        ++swapRequests;
}

void BattleInterface::cleanUp() {
    if (REF == this) REF = nullptr;
    if (_bottom) {
        _bottom->removeListenersOf(this);
        _bottom->cleanUp();
    }
    _team1 = nullptr;
    _team2 = nullptr;
}
