#pragma once
// The turn: once every creature on the field has chosen, the creatures are ordered by speed and
// move one after the other (hits, then the status, stat-fall, benefit and counter phases), then
// every creature's status effects act, energy and regeneration are restored, and the turn ends
// with "bt_move_queue_completed". Every visible change is animated by the creatures, which hold
// busy flags meanwhile; the next step is taken only when no creature of the turn is busy.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "battles/BattleEngineBase.h"
#include "creatureinfo/CreatureData.h"
#include "engine/tween/TweenManager.h"

class MoveData;

class BattleEngineWithMoveQueue : public BattleEngineBase {
public:
    // True from the start of a turn's queue until just after "bt_move_queue_completed".
    static bool MOVEQUEUEACTIVE;

    BattleEngineWithMoveQueue(std::shared_ptr<BattleCreationData> aSetup, std::shared_ptr<PlayerData> aPlayer);
    ~BattleEngineWithMoveQueue() override;

    // Lets the NPC parties choose, then: every creature on the field has a chosen move.
    bool allMovesSet() override;
    // The hit test handed to the creatures with every move they perform.
    bool attackShouldHit(CreatureData* aAttacker, CreatureData* aDefender, MoveData* aMove);
    // The speed order of an ascending sort: whether a sorts before b (ties by a fresh draw).
    static bool sortsBefore(const View& aA, const View& aB);
    // The turn order: fastest first.
    static std::vector<View> speedOrder(std::vector<View> aCreatures);
    void cleanUp() override;

    // The move being played, none between moves.
    struct CurrentMove {
        int movePhase = 0;
        std::shared_ptr<CreatureData> aggressor;
        View aggressorSideview;
        std::shared_ptr<CreatureData> defender;
        View defenderSideview;
        std::shared_ptr<MoveData> move;
        int locMoveID = -1;
        int timesToHit = 1;
        bool isCounter = false;
    };
    const CurrentMove* currentMove() const { return _currentMove.get(); }
    bool turnRunning() const { return _moveQueue.has_value() || !_creatures.empty(); }

protected:
    // The turn trigger: a creature on the field chose a move.
    void onSetMove(const eng::Event& aEvent);
    void handleMoveQueue(std::vector<View> aQueue);
    // The turn end; the field layer handles it.
    virtual void onMoveQueueCompleted(const eng::Event&) {}
    // The busy-flag gate: the next step once no creature of the turn is busy.
    void checkGate();

private:
    void takeStep();
    bool startNextMover();
    void buildStatusList();
    void closeTurn();
    void waitForFlags();
    void stopListening(const std::shared_ptr<CreatureData>& aRecord);
    bool anyBusy() const;
    View viewOf(const std::shared_ptr<CreatureData>& aRecord) const;
    CreatureData::AttackShouldHit hitTest();

    std::optional<std::vector<View>> _moveQueue;
    std::vector<std::shared_ptr<CreatureData>> _creatures;
    std::unique_ptr<CurrentMove> _currentMove;
    std::vector<std::pair<std::shared_ptr<CreatureData>, int>> _statusEffectQueue;
    bool _statusEffectsDealtWith = false;
    eng::TweenPtr _frameWait;
    bool _waiting = false;
};
