#pragma once
// The end-of-battle screen. This is the least of it: it counts the battle in the player's
// statistics and, after a win, puts the dropped items into the bag and pays the other side's
// honor points, then waits for CLOSE. The title, the creature panels (which apply the recorded
// experience), the icons and the story dialog are filled in by later work.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Sprite.h"

class BattleTeam;
class Item;
class SideviewCreature;

class EndBattleScreen {
public:
    using OnClose = std::function<void(EndBattleScreen&)>;

    // aWon is the engine's result, which the screen follows (also when both sides are down).
    // Screens opened so far in this run, and the last one (stand-in bookkeeping for the tests).
    static int OPENED;
    static EndBattleScreen* LAST;

    EndBattleScreen(std::vector<std::shared_ptr<SideviewCreature>> aCreatures, int aCameraGroup,
                    eng::SpritePtr aParent, std::shared_ptr<BattleTeam> aOtherSide,
                    std::vector<std::shared_ptr<Item>> aDroppedItems, OnClose aOnClose, bool aWon);
    ~EndBattleScreen();

    // The CLOSE button.
    void onCloseClick();
    void cleanUp();

    bool won = false;
    const std::vector<std::shared_ptr<Item>>& droppedItems() const { return _dropped; }
    const std::vector<std::shared_ptr<SideviewCreature>>& creatures() const { return _creatures; }

private:
    std::vector<std::shared_ptr<SideviewCreature>> _creatures;
    eng::SpritePtr _parent;
    std::vector<std::shared_ptr<Item>> _dropped;
    OnClose _onClose;
};
