#pragma once
// The creatures on the field: builds both sides from the setup, places every creature a party
// sends out, turns each performed hit into an energy cost and damage, reacts to faints
// (experience, the swap chooser) and to a catch, readies each next turn and decides after the
// start and after every turn whether the battle is over.
#include <memory>

#include "battles/BattleEngineWithMoveQueue.h"
#include "engine/text/VectorText.h"

class BattleEntity;
class PlayerBattleEntity;
class CreatureCaughtScreen;

class BattleEngineWithEntities : public BattleEngineWithMoveQueue {
public:
    // The current wild opponent's species was never owned by the player.
    static bool UNCAUGHTMONSTER;

    BattleEngineWithEntities(std::shared_ptr<BattleCreationData> aSetup, std::shared_ptr<PlayerData> aPlayer);
    ~BattleEngineWithEntities() override;

    void doBattleStart() override;
    // Side 2 when side 1 holds the player's party, otherwise side 1.
    std::shared_ptr<BattleTeam> getOpponent() const;
    std::shared_ptr<BattleEntity> getEntityForCreature(const View& aCreature) const;
    void onCreatureCaught(const eng::Event& aEvent);
    void cleanUp() override;

    // The damage of one landed hit before the knockout talent and the decisive blow:
    // ((2L/4 + 2) x Atk x Pow / Def / 50 + 2) x Stab x Res x Spread / 100, then x power x 2.5.
    static int damageFor(int aLevel, int aAttack, int aPower, int aDefence, double aStab, double aResistance,
                         int aSpread, double aPowerFactor);
    // The energy a hit costs: (30 - maximum uses) x 3.2 x power factor, for a move with power.
    static int energyCostFor(int aPower, int aMaxPP, double aPowerFactor);

    bool caught() const { return _caught; }
    const std::shared_ptr<CreatureCaughtScreen>& caughtScreen() const { return _caughtScreen; }

protected:
    void onMoveQueueCompleted(const eng::Event& aEvent) override;
    // The end check; true when it ended the battle.
    bool checkBattleEnd();
    void traceTurnEnd() const;

    std::shared_ptr<BattleCreationData> _setup;

private:
    void keepOnScreen(const View& aCreature);
    static constexpr double EDGE_MARGIN = 4;  // what a side view keeps from the screen's edges
    void placeTeam1(const eng::Event& aEvent);
    void placeTeam2(const eng::Event& aEvent);
    void detach(const View& aCreature, bool aFull);
    void setBattlePivot(const View& aCreature);
    void onDoMove(const View& aAttacker, const eng::Event& aEvent);
    void onFainted(const View& aCreature, int aTeam);
    void showBanner();
    void removeBanner();
    std::shared_ptr<PlayerBattleEntity> playerParty() const;

    bool _caught = false;
    eng::NodePtr _banner;
    std::shared_ptr<CreatureCaughtScreen> _caughtScreen;
};
