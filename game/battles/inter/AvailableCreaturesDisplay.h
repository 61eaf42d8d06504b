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
