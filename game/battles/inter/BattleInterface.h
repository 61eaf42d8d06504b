#pragma once
// The battle HUD root: the two status bars, the bottom bar and, while open, the swap chooser. It
// relays the engine's move-queue start and end and its log lines, turns a swap request into the
// chooser or a floating message, and passes the bottom bar's escape on. The live HUD is REF.
#include <memory>
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/text/VectorText.h"

class AvailableCreaturesDisplay;
class BattleBottom;
class BattleStatusBar;
class BattleTeam;
class PlayerBattleEntity;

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

    // ---- read-back ----
    BattleStatusBar* team1StatusBar() const { return _team1Bar.get(); }
    BattleStatusBar* team2StatusBar() const { return _team2Bar.get(); }
    // The chooser the HUD holds (it may have closed itself after a pick).
    AvailableCreaturesDisplay* chooser() const { return _chooser.get(); }
    bool messageFloating() const { return _message && *_message; }

private:
    void onPowerWheelGoing();
    void closeChooser();

    std::shared_ptr<BattleBottom> _bottom;
    std::shared_ptr<BattleTeam> _team1, _team2;
    std::shared_ptr<PlayerBattleEntity> _player;
    std::unique_ptr<BattleStatusBar> _team1Bar, _team2Bar;
    std::shared_ptr<AvailableCreaturesDisplay> _chooser;
    std::shared_ptr<eng::VectorTextPtr> _message = std::make_shared<eng::VectorTextPtr>();
};
