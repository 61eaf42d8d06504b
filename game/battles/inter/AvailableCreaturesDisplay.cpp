/*
 * Offers the second and third creatures of a party as two tiles and lets the player swap one in by
 * tapping it. setEntity binds the party, fills the tiles through refreshCreatures and slides them
 * into place. A tap goes through select, which hands the creature to the party and then closes the
 * chooser with cleanUp.
 */
#include "battles/inter/AvailableCreaturesDisplay.h"

#include <algorithm>

#include "battles/BattleEngineWithMoveQueue.h"
#include "battles/inter/HudTweens.h"
#include "battles/inter/PetDisplay.h"
#include "battles/teams/PlayerBattleEntity.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "events/BattleEvent.h"
#include "utils/base/InitGame.h"

namespace {
constexpr const char* kTag = "AvailableCreaturesDisplay";
}

AvailableCreaturesDisplay::AvailableCreaturesDisplay() {
    sprite = eng::Sprite::create();
    sprite->cameraGroup = 2;
    // Without a stage root the sprite still exists and can be filled, but it hangs under no
    // parent.
    if (auto root = BattleEngineBase::stageRoot()) root->addChild(sprite);
    _middleDisplay = std::make_unique<PetDisplay>(0);
    _bottomDisplay = std::make_unique<PetDisplay>(1);
}

AvailableCreaturesDisplay::~AvailableCreaturesDisplay() { cleanUp(); }

void AvailableCreaturesDisplay::addChild(const eng::NodePtr& aNode) {
    if (sprite && aNode) sprite->addChild(aNode);
}

void AvailableCreaturesDisplay::setEntity(const std::shared_ptr<BattleEntity>& aParty) {
    // Drops the previous party's listeners first, so a chooser given a new party no longer hears
    // the old one.
    if (_entityRef) _entityRef->removeListenersOf(this);
    _entityRef = aParty;
    if (!sprite) return;
    refreshCreatures();
    if (!_entityRef) return;
    for (const auto* type : {&BattleEvent::BATTLE_NEW_CREATURE, &BattleEvent::CREATURES_LOADED})
        _entityRef->addEventListener(*type, this, kTag, [](const eng::Event&) {});
    // Only a player's party gets tap handlers; for other parties the tiles are just a display.
    if (std::dynamic_pointer_cast<PlayerBattleEntity>(_entityRef)) {
        _entityRef->addEventListener(BattleEvent::ENTITY_MOVES_IN_PROGRESS_CHANGE, this, kTag, [](const eng::Event&) {});
        PetDisplay* middle = _middleDisplay.get();
        PetDisplay* bottom = _bottomDisplay.get();
        middle->onTap([this, middle] { select(middle); });
        bottom->onTap([this, bottom] { select(bottom); });
    }
    // Slide the tiles into place.
    const double ends[2] = {187, 247};
    PetDisplay* tiles[2] = {_middleDisplay.get(), _bottomDisplay.get()};
    for (int i = 0; i < 2; ++i) {
        auto n = tiles[i]->node();
        if (!n || !n->parent()) continue;
        hud::tween(n, 0.5,
                   {eng::nodeProp(n, eng::NodeProp::Y, ends[i]), eng::nodeProp(n, eng::NodeProp::ScaleX, TILE_SCALE),
                    eng::nodeProp(n, eng::NodeProp::ScaleY, TILE_SCALE)});
    }
}

void AvailableCreaturesDisplay::refreshCreatures() {
    if (!_entityRef || !sprite) return;
    const auto& list = _entityRef->creatures();
    // An empty list leaves the tiles as they were, whereas a list that is merely short empties the
    // tiles it cannot fill.
    if (list.empty()) return;
    PetDisplay* tiles[2] = {_middleDisplay.get(), _bottomDisplay.get()};
    const double ys[2] = {157, 217};
    for (int i = 0; i < 2; ++i) {
        const std::size_t place = static_cast<std::size_t>(i) + 1;  // list positions 2 and 3
        if (place < list.size() && list[place]) {
            tiles[i]->setCreature(list[place]);
            tiles[i]->x(TILE_X);
            tiles[i]->y(ys[i]);
            addChild(tiles[i]->node());
        } else {
            tiles[i]->noLoad();
        }
    }
}

void AvailableCreaturesDisplay::placeAt(double aX, double aY) {
    if (!sprite) return;
    double reach = 0;  // the tiles' left end, from the chooser's origin
    for (PetDisplay* tile : {_middleDisplay.get(), _bottomDisplay.get()})
        if (auto n = tile ? tile->node() : nullptr; n && n->parent())
            reach = std::min(reach, TILE_X - n->textureWidth() / 2 * TILE_SCALE);
    // Moves the chooser right when its tiles would leave the screen. With a reach of -50, a left
    // edge at 0 and a margin of 4, x is at least 54, which puts the tiles' end at 4.
    sprite->setPosition(std::max(aX, InitGame::screenLeft() + EDGE_MARGIN - reach), aY);
}

void AvailableCreaturesDisplay::select(PetDisplay* aTile) {
    if (!aTile || !aTile->creature) return;
    auto view = aTile->creature;
    auto record = view->creatureData();
    if (!record || record->resting() != 0 || record->hp() <= 0 || BattleEngineWithMoveQueue::MOVEQUEUEACTIVE) return;
    // Holds the party through the swap, even if the call leads to cleanUp and empties _entityRef.
    auto keep = _entityRef;
    if (auto player = std::dynamic_pointer_cast<PlayerBattleEntity>(keep)) player->tryNewCreature(view);
    cleanUp();
}

// Runs after a swap and again from the destructor, so each part is checked for null.
void AvailableCreaturesDisplay::cleanUp(bool aReleasePictures) {
    if (_entityRef) _entityRef->removeListenersOf(this);
    _entityRef = nullptr;
    if (_middleDisplay) _middleDisplay->cleanUp(aReleasePictures);
    if (_bottomDisplay) _bottomDisplay->cleanUp(aReleasePictures);
    sprite = CleaningUtils::removeNodeAndDispose(sprite, false);
}
