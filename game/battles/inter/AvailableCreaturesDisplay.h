#pragma once
// The swap chooser: up to two tiles in the top-left corner for the creatures in the second and
// third places of the player's party; a tap on a tile whose creature can fight asks the party to
// swap it in and closes the chooser, whatever the party answered.
#include <memory>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Sprite.h"

class BattleEntity;
class PetDisplay;

class AvailableCreaturesDisplay : public eng::EventDispatcher {
public:
    AvailableCreaturesDisplay();
    ~AvailableCreaturesDisplay() override;

    void setEntity(const std::shared_ptr<BattleEntity>& aParty);
    void addChild(const eng::NodePtr& aNode);
    void refreshCreatures();
    void cleanUp(bool aReleasePictures = false);
    // Puts the chooser's origin at (aX, aY), moved right as far as its tiles, once slid into place,
    // would reach past the screen's left side (on a screen 960 units wide the corner of the design
    // screen is the screen's own edge).
    void placeAt(double aX, double aY);

    static constexpr double TILE_X = 20, TILE_SCALE = 0.75, EDGE_MARGIN = 4;

    eng::SpritePtr sprite;
    PetDisplay* middleDisplay() const { return _middleDisplay.get(); }
    PetDisplay* bottomDisplay() const { return _bottomDisplay.get(); }
    bool closed() const { return !sprite; }

private:
    void select(PetDisplay* aTile);

    std::shared_ptr<BattleEntity> _entityRef;
    std::unique_ptr<PetDisplay> _middleDisplay;
    std::unique_ptr<PetDisplay> _bottomDisplay;
};
