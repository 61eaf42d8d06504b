/*
 * Joins the two status bars, the bottom panel and the swap chooser into one battle display and
 * passes events between them and the teams. setBattleTeams finds the player's party and subscribes
 * to both teams, whose new-creature events then fill the status bars. A chosen move reaches the
 * status bars through the panel's callback, while endMoveQueue restores panel and bars together.
 * REF gives the panel's lessons a way back to the current interface.
 */
#include "battles/inter/BattleInterface.h"

#include "battles/inter/AvailableCreaturesDisplay.h"
#include "battles/inter/BattleBottom.h"
#include "battles/inter/BattleStatusBar.h"
#include "battles/inter/HudTweens.h"
#include "battles/teams/BattleEntity.h"
#include "battles/teams/BattleTeam.h"
#include "battles/teams/PlayerBattleEntity.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "events/BattleEvent.h"

BattleInterface* BattleInterface::REF = nullptr;

namespace {
const char* const TAG = "hud";

std::shared_ptr<SideviewCreature> viewOf(const eng::Event& e) {
    return e.param("c").asObject<SideviewCreature>();
}
}  // namespace

BattleInterface::BattleInterface(bool aWild) {
    _team1Bar = std::make_unique<BattleStatusBar>(false);
    _team2Bar = std::make_unique<BattleStatusBar>(true);
    REF = this;
    _bottom = std::make_shared<BattleBottom>([this] { onPowerWheelGoing(); }, aWild);
}

BattleInterface::~BattleInterface() {
    // A newer interface may have taken REF over, so it is cleared only if it still points here.
    if (REF == this) REF = nullptr;
    if (_bottom) _bottom->removeListenersOf(this);
    if (_team1) _team1->removeListenersOf(this);
    if (_team2) _team2->removeListenersOf(this);
}

// Touches the status bars only, since the panel hides itself right after making this call.
void BattleInterface::onPowerWheelGoing() {
    if (_team1Bar) _team1Bar->startMoveQueue();
    if (_team2Bar) _team2Bar->startMoveQueue();
}

void BattleInterface::setBattleTeams(const std::shared_ptr<BattleTeam>& aTeam1, const std::shared_ptr<BattleTeam>& aTeam2,
                                     int aTutorial) {
    _team1 = aTeam1;
    _team2 = aTeam2;
    _player = aTeam1 ? aTeam1->containsPlayer() : nullptr;
    auto opponent = aTeam2;
    // The player may be on either side. If neither team has one, _player stays null and aTeam1
    // counts as the opponent, which puts the panel into its lesson menu.
    if (!_player && aTeam2) {
        _player = aTeam2->containsPlayer();
        opponent = aTeam1;
    }
    if (_team1 && _team1Bar) _team1Bar->setEntityCount(_team1->players());
    if (_team2 && _team2Bar) _team2Bar->setEntityCount(_team2->players());
    if (_team1)
        _team1->addEventlistener(BattleEvent::BATTLE_NEW_CREATURE, this, TAG, [this](const eng::Event& e) {
            auto view = viewOf(e);
            if (!view || !_team1Bar || !_team1) return;
            _team1Bar->setCreature(static_cast<int>(e.param("index").asNumber()), view->creatureData(), _team1);
            // Swapping is offered only on the first team's bar, and only once its first party has
            // more than one creature.
            if (!_team1->entities.empty() && _team1->entities.front()->creatures().size() > 1)
                _team1Bar->onSwap = [this] { onChangeCreatureClicked(); };
        });
    if (_team2)
        _team2->addEventlistener(BattleEvent::BATTLE_NEW_CREATURE, this, TAG, [this](const eng::Event& e) {
            auto view = viewOf(e);
            if (!view || !_team2Bar) return;
            _team2Bar->setCreature(static_cast<int>(e.param("index").asNumber()), view->creatureData(), _team2);
        });
    // The panel's escape is sent on as this object's own event, so outside listeners need not know
    // the panel.
    _bottom->addEventListener(BattleEvent::BATTLE_ESCAPE, this, TAG, [this](const eng::Event&) {
        BattleEvent out(BattleEvent::BATTLE_ESCAPE);
        dispatchEvent(out);
    });
    _bottom->setPlayerEntityAndOpponent(_player, opponent, aTutorial);
}

void BattleInterface::closeChooser() {
    if (!_chooser) return;
    auto c = std::move(_chooser);
    _chooser = nullptr;
    c->cleanUp();
}

void BattleInterface::startMoveQueue() {
    closeChooser();
    if (_bottom) _bottom->startMoveQueue();
}

void BattleInterface::endMoveQueue() {
    if (_bottom) _bottom->endMoveQueue();
    if (_team1Bar) _team1Bar->endMoveQueue();
    if (_team2Bar) _team2Bar->endMoveQueue();
}

void BattleInterface::logEvent(const std::string& aText) {
    if (_bottom) _bottom->logEvent(aText);
}

void BattleInterface::onChangeCreatureClicked(bool aForced) {
    // Works as a toggle: the first call opens the chooser and the next closes it, unless aForced
    // asks for it to stay. With exactly one healthy creature a message appears instead.
    if (!_chooser) {
        if (_player && _player->healthyCreatures() == 1) {
            hud::floatMessage("No Other Zorode Vezuvede Available", _message);
            return;
        }
        _chooser = std::make_shared<AvailableCreaturesDisplay>();
        _chooser->setEntity(_player);
        _chooser->placeAt(-480, -320);
        return;
    }
    if (!aForced) closeChooser();
}

void BattleInterface::cleanUp() {
    if (REF == this) REF = nullptr;
    if (_team1) _team1->removeListenersOf(this);
    if (_team2) _team2->removeListenersOf(this);
    _player = nullptr;
    if (_team1Bar) _team1Bar->cleanUp();
    if (_team2Bar) _team2Bar->cleanUp();
    if (_bottom) {
        // Listeners go before the panel is taken apart, so nothing it sends while closing is
        // passed on.
        _bottom->removeListenersOf(this);
        _bottom->cleanUp();
    }
    _team1 = nullptr;
    _team2 = nullptr;
    closeChooser();
}
