#pragma once
// The result screen of a battle that ended with a side defeated. It counts the battle in the
// player's statistics, says who was defeated, runs one creature panel after another (experience,
// level-ups, evolution, new moves, talent points, revive), and after a win pays the opponent's
// honor points and puts the dropped items into the bag. CLOSE is offered once the last panel has
// finished, and hands control back to the engine. The story battle shows its dialog instead.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"
#include "engine/tween/TweenManager.h"

class BattleTeam;
class EndBattleScreenCreature;
class ForcedDialog;
class Item;
class PlainButton;
class SideviewCreature;

class EndBattleScreen {
public:
    using OnClose = std::function<void(EndBattleScreen&)>;

    // aWon is the engine's result, which the screen follows (also when both sides are down).
    EndBattleScreen(std::vector<std::shared_ptr<SideviewCreature>> aCreatures, int aCameraGroup,
                    eng::SpritePtr aParent, std::shared_ptr<BattleTeam> aOtherSide,
                    std::vector<std::shared_ptr<Item>> aDroppedItems, OnClose aOnClose, bool aWon);
    ~EndBattleScreen();
    EndBattleScreen(const EndBattleScreen&) = delete;
    EndBattleScreen& operator=(const EndBattleScreen&) = delete;

    // The CLOSE button: only while the title is fully opaque.
    void onCloseClick();
    void cleanUp();

    // The coin amount added for honor points (clamped so that the balance stays in 32 bits).
    static std::int32_t paidBalance(std::int32_t aBalance, std::int32_t aHonorPoints);

    // The dropped items' row: its y on the bottom panel, and the least room kept below a picture.
    static constexpr double ICON_Y = 270, EDGE_MARGIN = 4;
    // The icons stand 80 units apart; each fits a square a little smaller than its step.
    static constexpr double ICON_FIT = 76;

    bool won = false;
    // ---- read-back ----
    const std::vector<std::shared_ptr<Item>>& droppedItems() const { return _dropped; }
    const std::vector<std::shared_ptr<SideviewCreature>>& creatures() const { return _creatures; }
    const std::vector<std::unique_ptr<EndBattleScreenCreature>>& panels() const { return _panels; }
    int panelsDone() const { return _panelsDone; }
    PlainButton* closeButton() const { return _close.get(); }
    eng::VectorTextPtr title() const { return _title; }
    ForcedDialog* storyDialog() const { return _story.get(); }
    const std::vector<eng::SpritePtr>& icons() const { return _icons; }
    eng::VectorTextPtr caption() const { return _shownCaption; }
    void onItemClicked(std::size_t aIcon);

private:
    void onShowNext();
    void onHideAll();
    void onShowAll();
    void fadeCloseIn();

    std::vector<std::shared_ptr<SideviewCreature>> _creatures;
    eng::SpritePtr _parent;
    std::vector<std::shared_ptr<Item>> _dropped;
    OnClose _onClose;
    eng::VectorTextPtr _title;
    std::shared_ptr<PlainButton> _close;
    std::vector<std::unique_ptr<EndBattleScreenCreature>> _panels;
    int _panelsDone = 0;
    eng::SpritePtr _bottomPanel;
    eng::VectorTextPtr _label;
    std::vector<eng::SpritePtr> _icons;
    std::vector<double> _iconFits;  // each icon's scale to fit its step, which its caption undoes
    std::vector<std::string> _captions;
    eng::VectorTextPtr _shownCaption;
    int _shownFor = -1;
    std::shared_ptr<ForcedDialog> _story;
    eng::TweenPtr _secondHide;
    bool _cleaned = false;
    std::shared_ptr<char> _life = std::make_shared<char>();  // gone with the screen
};
