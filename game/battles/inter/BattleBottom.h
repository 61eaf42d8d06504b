#pragma once
// The bottom bar of the battle: the player's move and action buttons and the battle log. This is
// the least of it the engine needs: the tutorial number, hiding and restoring around a move
// queue, the log, and the escape of the flee button. The buttons, the moves bar, the bag, the
// pulse and the tutorial menus are filled in by later work.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"

class BattleTeam;
class PlayerBattleEntity;

class BattleBottom : public eng::EventDispatcher {
public:
    // False while a turn plays: the move buttons take no taps.
    static bool ALLOWINPUT;

    explicit BattleBottom(bool aWild = false);
    ~BattleBottom() override;

    // 0 in ordinary battles, else the tutorial whose menu is shown (1 or 2).
    int _tutorial = 0;

    void setPlayerEntityAndOpponent(const std::shared_ptr<PlayerBattleEntity>& aPlayer,
                                    const std::shared_ptr<BattleTeam>& aOpponent, int aTutorial = 0);
    void resetMessagesDone() {}
    void startMoveQueue();
    void endMoveQueue();
    void logEvent(const std::string& aText);
    // The flee button (wild battles) and "LEAVE TUTORIAL".
    void onEscapeClick();
    void cleanUp();

    // The lines shown so far, oldest first.
    const std::vector<std::string>& lines() const { return _lines; }

private:
    bool _wild = false;
    std::shared_ptr<PlayerBattleEntity> _player;
    std::shared_ptr<BattleTeam> _opponent;
    std::vector<std::string> _lines;
};
