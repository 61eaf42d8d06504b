#pragma once
// A creature drawn from the side. This is the least of it the battle needs: the sprite and its
// placement, the record binding with the relay of the record's battle events, fades, and a move
// performance timed like an empty animation (hit moment after 1 s, end after 2 s). The animator,
// the spawn effects, the status icons, the talent pop-ups and the crystal wheel are filled in by
// later work.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "inventory/IItemConsumer.h"

class CreatureData;
class MoveData;

class SideviewCreature : public eng::EventDispatcher,
                         public IItemConsumer,
                         public std::enable_shared_from_this<SideviewCreature> {
public:
    explicit SideviewCreature(const eng::SpritePtr& aParent = nullptr);
    ~SideviewCreature() override;

    // ---- placement
    void setParent(const eng::SpritePtr& aParent);
    void setParentNode(const eng::NodePtr& aNode);
    const eng::SpritePtr& display() const { return _myDisplay; }
    const std::shared_ptr<CreatureData>& creatureData() const { return _creatureData; }
    int x() const;
    void setX(double aX);
    int y() const;
    void setY(double aY);
    double alpha() const;
    void setAlpha(double aAlpha);
    int speed() const;
    void flipCreature();

    // ---- record
    virtual void setCreatureData(const std::shared_ptr<CreatureData>& aData, bool aRanchTexture = false);

    // ---- showing
    virtual void fadeIn(std::function<void()> aComplete = nullptr);
    void fadeOut(std::function<void()> aComplete);
    // The target's reaction at the hit moment of an attacker's move.
    void onHit();
    // Deals damage through the record.
    void hitCreature(int aDamage, const std::shared_ptr<MoveData>& aMove, double aAccuracy, CreatureData* aAttacker);
    void initForNextTurn() { _setMove = false; }
    bool moveAnnounced() const { return _setMove; }

    // Bait and crystals on a wild creature; anything else goes to the record.
    bool consumeItem(const std::shared_ptr<Item>& aItem, PlayerInventory* aInventory) override;

    virtual void cleanUp(bool aFull = false);

    bool addEventlistener(const std::string& aType, const void* aOwner, const std::string& aTag, Listener aFn) {
        return addEventListener(aType, aOwner, aTag, std::move(aFn));
    }

    bool isWild = false;
    bool loaded = false;
    int floorOffset = 0;
    int stagePositionOffset = 0;

private:
    void listenToRecord();
    void releaseRecord();
    void onPerformMove(const eng::Event& aEvent);
    void relay(const eng::Event& aEvent);
    void log(const std::string& aText);

    std::shared_ptr<CreatureData> _creatureData;
    eng::SpritePtr _myDisplay;
    bool _waitingFlip = false;
    bool _setMove = false;
    bool _animating = false;
    bool _throwing = false;
};
