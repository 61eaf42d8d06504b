#pragma once
// The row of up to four move buttons. In a battle (camera group 2) a tap becomes the creature's
// chosen move, through the power wheel when the move has power and the setting is on; in the two
// tutorial battles the row is a four-entry lesson menu. Elsewhere (the creature stats screen) a
// tap only hands the tapped known move back. The buttons follow the creature: any change or
// learned move rebuilds them.
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/scene/Node.h"

class CreatureData;
class MoveData;
class PlainButton;
class PowerWheel;

class BattleMovesBar {
public:
    static constexpr int MAX_MOVES = 4;
    // The opacity of a button whose move has no uses left.
    static constexpr double DIMMED_ALPHA = 0.4;
    // Battle mode hands the button index, the other mode the known move.
    using OnMoveSelected = std::function<void(int aIndex, const std::shared_ptr<MoveData>& aMove)>;

    BattleMovesBar(const eng::NodePtr& aParent, OnMoveSelected aOnMoveSelected, int aCameraNumber);
    ~BattleMovesBar();
    BattleMovesBar(const BattleMovesBar&) = delete;
    BattleMovesBar& operator=(const BattleMovesBar&) = delete;

    void setCreature(const std::shared_ptr<CreatureData>& aCreature);
    void doTutorial(int aTutorial);
    void mouseEnabled(bool aOn);
    void cleanUp();

    bool tutorial = false;

    // The x of button i on the parent.
    static double buttonX(int aIndex) { return -360 + 235 * aIndex; }
    const std::vector<std::shared_ptr<PlainButton>>& buttons() const { return _buttons; }
    PowerWheel* openWheel() const { return _wheel.get(); }
    bool battleMode() const { return _battleMode; }

private:
    void cleanCurrentCreature();
    void displayMovesForCreature();
    void onMove(int aIndex);
    // Whether the shown creature's known move i has uses left.
    bool usable(int aIndex) const;
    void onSetMove(int aIndex);
    void clearButtons();

    std::shared_ptr<CreatureData> _creature;
    std::weak_ptr<eng::Node> _parent;
    OnMoveSelected _onMoveSelected;
    bool _battleMode = false;
    double _defaultY = 280;
    int _tutorialNumber = 0;
    bool _hasList = false;
    std::vector<std::shared_ptr<PlainButton>> _buttons;
    std::shared_ptr<PowerWheel> _wheel;
    std::shared_ptr<PowerWheel> _doneWheel;
};
