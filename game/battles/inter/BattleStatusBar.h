#pragma once
// The panel of one battle side: the creature's name and level, its element icon, its health bar
// (with energy or resistance) and, on the player's side (unflipped, left), the swap button.
// Hidden (all but the health bar) while the player's move plays, shown again after the turn.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class BattleHealthBar;
class BattleTeam;
class CreatureData;

class BattleStatusBar {
public:
    explicit BattleStatusBar(bool aFlip = false);
    ~BattleStatusBar();
    BattleStatusBar(const BattleStatusBar&) = delete;
    BattleStatusBar& operator=(const BattleStatusBar&) = delete;

    void setEntityCount(int aCount);
    void setCreature(int aSlot, const std::shared_ptr<CreatureData>& aCreature, const std::shared_ptr<BattleTeam>& aTeam);
    void startMoveQueue();
    void endMoveQueue();
    // The swap button's tap.
    void onDoSwap();
    void cleanUp();

    std::function<void()> onSwap;

    // The icon of an element code ("" outside 0 to 6).
    static std::string elementIcon(int aElement);

    // ---- read-back ----
    eng::SpritePtr panel() const { return _nameHolder; }
    eng::SpritePtr swapButton() const { return _swapHolder; }
    eng::SpritePtr elementDisplay() const { return _elementalDisplay; }
    eng::VectorTextPtr title() const { return _title; }
    eng::VectorTextPtr levelText() const { return _level; }
    BattleHealthBar* healthBar() const { return _healthBar.get(); }

private:
    void fitName();
    bool _team2 = false;
    eng::SpritePtr _nameHolder;
    eng::SpritePtr _panelPicture;
    eng::VectorTextPtr _title, _level;
    std::unique_ptr<BattleHealthBar> _healthBar;
    eng::SpritePtr _elementalDisplay;
    std::string _elementName;
    eng::SpritePtr _swapHolder;
    std::vector<std::shared_ptr<CreatureData>> _creatures;
    std::shared_ptr<eng::VectorTextPtr> _noCreaturesText = std::make_shared<eng::VectorTextPtr>();
};
