#include "battles/inter/EndBattleScreen.h"

#include <exception>

#include "battles/teams/BattleTeam.h"
#include "engine/core/Log.h"
#include "inventory/Item.h"
#include "inventory/PlayerInventory.h"
#include "player/PlayerData.h"

int EndBattleScreen::OPENED = 0;
EndBattleScreen* EndBattleScreen::LAST = nullptr;

EndBattleScreen::EndBattleScreen(std::vector<std::shared_ptr<SideviewCreature>> aCreatures, int, eng::SpritePtr aParent,
                                 std::shared_ptr<BattleTeam> aOtherSide, std::vector<std::shared_ptr<Item>> aDroppedItems,
                                 OnClose aOnClose, bool aWon)
    : won(aWon),
      _creatures(std::move(aCreatures)),
      _parent(std::move(aParent)),
      _dropped(std::move(aDroppedItems)),
      _onClose(std::move(aOnClose)) {
    ++OPENED;
    LAST = this;
    auto player = PlayerData::ref;
    try {
        if (player && aOtherSide) {
            if (aOtherSide->isWild())
                player->addToWildBattlesEntered();
            else
                player->addToNPCBattlesEntered();
            if (won && aOtherSide->isWild()) {
                player->addToWildBattlesWon();
                player->addToWildBattlesWonInARow();
            } else if (won) {
                player->addToNPCBattlesWon();
                player->addToNPCBattlesWonInARow();
            }
        }
    } catch (const std::exception& e) {
        eng::trace(std::string("Battle statistics failed: ") + e.what());
    }
    if (won && player && aOtherSide && (!_dropped.empty() || aOtherSide->honorPoints > 0)) {
        if (player->myInventory()) player->myInventory()->addBulkItems(_dropped);
        if (aOtherSide->honorPoints > 0) player->setSoftCurrency(player->softCurrency() + aOtherSide->honorPoints);
    }
    if (aOtherSide) aOtherSide->cleanUp();
}

EndBattleScreen::~EndBattleScreen() {
    if (LAST == this) LAST = nullptr;
}

void EndBattleScreen::onCloseClick() {
    // A copy: the callback may clean this screen up, which drops the stored one.
    auto close = _onClose;
    if (close) close(*this);
}

void EndBattleScreen::cleanUp() {
    _onClose = nullptr;
    _parent = nullptr;
}
