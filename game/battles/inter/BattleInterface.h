#pragma once
// The battle HUD root. This is the least of it the engine needs: the live HUD (REF), the bottom
// bar, the move-queue and log relays, swap requests and the escape relay. The status bars and the
// swap chooser are filled in by later work.
#include <memory>
#include <string>

#include "engine/core/EventDispatcher.h"

class BattleBottom;
class BattleTeam;

class BattleInterface : public eng::EventDispatcher {
public:
    // The live HUD; set by the constructor, emptied by cleanUp.
    static BattleInterface* REF;

    explicit BattleInterface(bool aWild = false);
    ~BattleInterface() override;
    BattleInterface(const BattleInterface&) = delete;
    BattleInterface& operator=(const BattleInterface&) = delete;

    const std::shared_ptr<BattleBottom>& bottom() const { return _bottom; }
    void setBattleTeams(const std::shared_ptr<BattleTeam>& aTeam1, const std::shared_ptr<BattleTeam>& aTeam2,
                        int aTutorial = 0);
    void startMoveQueue();
    void endMoveQueue();
    void logEvent(const std::string& aText);
    // A swap request from the swap button or from the engine; forced keeps an open chooser open.
    void onChangeCreatureClicked(bool aForced = false);
    void cleanUp();

    // Swap requests so far (plain, forced).
    int swapRequests = 0;
    int forcedSwapRequests = 0;

private:
    std::shared_ptr<BattleBottom> _bottom;
    std::shared_ptr<BattleTeam> _team1, _team2;
};
