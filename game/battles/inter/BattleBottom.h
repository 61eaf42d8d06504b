#pragma once
// The player's control panel in a battle: the bar along the bottom with the move buttons and the
// four action buttons (crystal, bag, bait, flee) in a row near the top edge. It decides when each
// takes input, opens the bag screen with the right filter and target, checks a catch attempt,
// rolls the escape, hides while a turn plays and comes back after it, pulses the bait and crystal
// buttons against a species never owned, shows the battle log as stacked fading lines, and in
// the two tutorial battles turns the move buttons into a lesson menu and steps the lessons.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/tween/TweenManager.h"

class BattleMovesBar;
class BattleTeam;
class BattleTutorialDialog;
class CreatureData;
class CrystalTutorialWheel;
class DisplayableInventory;
class ForcedDialog;
class Item;
class PlayerBattleEntity;
class PowerWheel;

class BattleBottom : public eng::EventDispatcher {
public:
    // False while a turn plays: the move buttons take no taps.
    static bool ALLOWINPUT;
    // The open lesson box, or none; the bag screen closes it when an item is tapped.
    static std::shared_ptr<BattleTutorialDialog> _tutorialDialog;
    // The open high-resistance warning, or none.
    static std::shared_ptr<ForcedDialog> _fd;
    // Cleans up the open warning, if any.
    static void onCloseDialog();
    // Closes and forgets the open lesson box, if any.
    static void closeTutorialDialog();

    // The action buttons' places: x on the row, and the row's height above the bar.
    static constexpr double CRYSTAL_X = -140, BAG_X = -50, BAIT_X = 50, FLEE_X = 140, ROW_Y = -530;
    static constexpr double BAR_Y = 281;

    BattleBottom(std::function<void()> aPowerWheelCallback, bool aWild = false);
    ~BattleBottom() override;

    // 0 in ordinary battles, else the tutorial whose menu is shown (1 or 2).
    int _tutorial = 0;

    void setPlayerEntityAndOpponent(const std::shared_ptr<PlayerBattleEntity>& aPlayer,
                                    const std::shared_ptr<BattleTeam>& aOpponent, int aTutorial = 0);
    void resetMessagesDone() {}
    void startMoveQueue();
    void endMoveQueue();
    void logEvent(const std::string& aText);
    // The moves bar's callback: the tapped button's index.
    void onMoveSelected(int aIndex);
    // The action buttons.
    void onInventoryClick();
    void onBaitClick();
    void onCrystalClick();
    void onEscapeClick();
    void cleanUp();

    // ---- read-back ----
    const std::vector<std::string>& lines() const { return _lines; }
    eng::SpritePtr bar() const { return _bar; }
    eng::SpritePtr crystalButton() const { return _crystal; }
    eng::SpritePtr bagButton() const { return _bag; }
    eng::SpritePtr baitButton() const { return _bait; }
    eng::SpritePtr fleeButton() const { return _flee; }
    BattleMovesBar* movesBar() const { return _movesBar.get(); }
    DisplayableInventory* openBag() const { return _inventory.get(); }
    bool pulsing() const { return _baitFlash || _crystalFlash; }
    PowerWheel* demonstrationWheel() const { return _tutorialWheel.get(); }
    CrystalTutorialWheel* practiceWheel() const { return _practiceWheel.get(); }

private:
    eng::SpritePtr addButton(const std::string& aPicture, double aX, void (BattleBottom::*aOnTap)());
    void openInventory(std::vector<std::int32_t> aUses, const std::shared_ptr<class IItemConsumer>& aTarget);
    void cleanCurrentInventory();
    void onInventoryClosed();
    void onPlayerNewCreature(const eng::Event& aEvent);
    std::shared_ptr<class SideviewCreature> opponentCreature() const;
    std::shared_ptr<class SideviewCreature> firstOpponentOfLivingParty() const;
    void removeFlashes();
    void flashBait();
    void flashCrystal();
    void openLesson(int aLesson, void (BattleBottom::*aOnClose)(int));
    void onCloseTutorialDialog1(int aResult);
    void onCloseTutorialDialog2(int aResult);
    void onCatchResults(int aResult);
    void startPowerDemonstration();
    void startPracticeCatch();
    bool wheelOpen() const;

    std::function<void()> _powerWheelCallback;
    bool _wild = false;
    eng::SpritePtr _bar;
    eng::SpritePtr _crystal, _bag, _bait, _flee;
    std::unique_ptr<BattleMovesBar> _movesBar;
    std::shared_ptr<PlayerBattleEntity> _player;
    std::shared_ptr<BattleTeam> _opponent;
    std::shared_ptr<CreatureData> _currentCreature;
    std::shared_ptr<DisplayableInventory> _inventory;
    eng::SpritePtr _baitFlash, _crystalFlash;
    eng::TweenPtr _flashTween;
    eng::TweenPtr _startCall;
    int _logOffset = 0;
    double _lastLogTime = 0;
    std::vector<std::string> _lines;
    // The log lines still on screen, each with its fade and rise.
    struct LogLine {
        std::weak_ptr<eng::Node> text;
        std::weak_ptr<eng::Tween> rise;
    };
    std::vector<LogLine> _logTexts;
    std::shared_ptr<PowerWheel> _tutorialWheel;
    std::shared_ptr<CrystalTutorialWheel> _practiceWheel;
    std::vector<std::shared_ptr<void>> _retired;  // wheels that called back from inside themselves
};
