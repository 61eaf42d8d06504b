#pragma once
// Battle layer: the move chosen for the turn with its power and accuracy factors, the opponents'
// own choice, performing a move or a counter after the status checks, taking hits, and opening and
// closing a battle for the creature.
#include <cstddef>
#include <functional>
#include <memory>

#include "creatureinfo/CreatureDataWithTalents.h"

class CreatureData;
class MoveData;
class SideviewCreature;

class CreatureDataBattle : public CreatureDataWithTalents {
public:
    static constexpr double ASLEEP_BREAK_OUT = 0.5;
    static constexpr double CONFUSION_DAMAGE_CHANCE = 0.5;
    static constexpr double CONFUSION_SNAP_OUT_CHANCE = 0.5;
    static constexpr int CONFUSION_DAMAGE_FRACTION = 10;
    static constexpr double FROZEN_BREAK_OUT_CHANCE = 0.5;
    static constexpr double PARALYZED_BREAK_OUT_CHANCE = 0.5;

    // The battle's hit test: (attacker, defender or null, known move) -> hits.
    using AttackShouldHit = std::function<bool(CreatureData* aAttacker, CreatureData* aDefender, MoveData* aMove)>;

    // The target of a move: its side view (which the move's clip plays on) and the view's record
    // (which the hit test reads). Made from the view where the caller knows the view's class, so
    // the record chain needs none of the side views.
    struct MoveTarget {
        std::shared_ptr<SideviewCreature> view;
        std::shared_ptr<CreatureData> record;

        MoveTarget(std::nullptr_t = nullptr) {}
        template <class View>
        MoveTarget(const std::shared_ptr<View>& aView)
            : view(aView), record(aView ? aView->creatureData() : nullptr) {}
    };

    void setMove(int aMoveID, bool aForced = false, double aPowerMultiplier = 1, double aAccuracy = 1);
    void setNPCMove(const std::vector<std::shared_ptr<CreatureData>>& aOpposingCreatures = {});
    void doFirstAvailableMove();
    int getFutureMoveID() const { return _futureMove; }
    int getFutureMove() const;
    std::shared_ptr<MoveData> getFutureMoveClass() const;
    std::shared_ptr<MoveData> getRandomMoveClass() const;
    double futureMovePower() const { return _futurePower; }
    double futureMoveAccuracy() const { return _futureAccuracy; }
    bool canMove();

    // Performs a move (-1: the chosen one, -2: skip the turn). Throws std::out_of_range
    // "Move Index Out of Bounds <index>" for an index outside the known moves.
    bool doMove(int aMoveID, const MoveTarget& aTargetCreature, bool aIgnoreStatusFlags = false,
                const AttackShouldHit& aAttackShouldHit = nullptr, bool aMultiHits = false);
    bool doCounterMove(const MoveTarget& aTargetCreature, bool aIgnoreStatusFlags = false,
                       const AttackShouldHit& aAttackShouldHit = nullptr, bool aMultiHits = false);
    void onMovePerformanceComplete(bool aHit = true);

    // Takes a hit of aAmount health; answers the amount taken (0 when refused).
    virtual int hitCreature(int aAmount, const std::shared_ptr<MoveData>& aMove, double aMoveAccuracy,
                            CreatureData* aAttackingCreature);
    virtual void initForBattle();
    virtual void battleComplete();
    void initOpponentCreatureForBattle();
    void cleanUp() override;

    bool inBattle() const { return _inBattle; }
    void setInBattle(bool aIn) { _inBattle = aIn; }
    const std::shared_ptr<MoveData>& movePerformed() const { return _movePerformed; }

    bool flinchFlag = false;

protected:
    bool statusEffectsAllowMove();
    bool performFromSlot(int aIndex, const MoveTarget& aTarget, bool aIgnoreStatusFlags,
                         const AttackShouldHit& aAttackShouldHit, bool aMultiHits, bool aCounter);
    CreatureData* self();

    double _futurePower = 1;
    double _futureAccuracy = 1;
    std::shared_ptr<MoveData> _movePerformed;
};
