#pragma once
// A creature record drawn from the side as one sprite showing its species picture: the root of
// the side-view chain (SideviewCreatureBase > SideviewCreatureBattle > SideviewCreature; only the
// last is made, always held by std::shared_ptr). It binds a record (texture, starter scale,
// species pivot, listeners), fades in and out, shows a half-transparent look while the creature
// rests, plays move and hit animations through CreatureAnimator, hands their spawn codes to the
// effects (SpawnCodes), and turns experience and stat events into battle log lines.
//
// The species picture is one texture shared by every sprite of the species, and so is its pivot
// (PivotSprite): attaching a record sets the species' battle offset; screens that want another
// pivot set it after attaching. The side view never disposes the species texture.
//
// Events sent on the side view itself: "complete" once the species texture is attached, and
// "bt_entity_log_event" (BattleEvent, bubbling, `text`) for its log lines and the record's own.
#include <functional>
#include <memory>
#include <string>

#include "effects/PivotSprite.h"
#include "engine/core/EventDispatcher.h"
#include "engine/tween/TweenManager.h"

class CreatureAnimator;
class CreatureData;
class MoveData;
class MoveLibraryData;
class SpriteEffectBase;

class SideviewCreatureBase : public eng::EventDispatcher, public std::enable_shared_from_this<SideviewCreatureBase> {
public:
    // Makes an effect at (x, y) under a node (the effect class of createFancySprite).
    using EffectFactory = std::function<std::shared_ptr<SpriteEffectBase>(const eng::NodePtr&, int, int)>;

    static const std::string COMPLETE;  // "complete"

    explicit SideviewCreatureBase(const eng::NodePtr& aParent = nullptr);
    ~SideviewCreatureBase() override;
    SideviewCreatureBase(const SideviewCreatureBase&) = delete;
    SideviewCreatureBase& operator=(const SideviewCreatureBase&) = delete;

    // ---- life ----
    // Partial (false): layers drop their turn state; the side view can be shown again. Full:
    // the sprite goes (the species texture stays) and every listener leaves the record. Safe twice.
    virtual void cleanUp(bool aFull = false);
    // FLAG_BEING_SWAPPED while the alpha runs from 0 to 1 over 1 s. The callback is not called.
    virtual void fadeIn(std::function<void()> aOnComplete = nullptr);
    // Alpha to 0 over 0.5 s, then the callback.
    void fadeOut(std::function<void()> aOnComplete);
    // Attaches a record (none does nothing); attaching the same record again refreshes texture,
    // scale, pivot and icons without doubling a listener. The ranch flag has no effect.
    virtual void setCreatureData(const std::shared_ptr<CreatureData>& aRecord, bool aRanchTexture = false);

    // ---- placement ----
    void parent(const eng::NodePtr& aParent);      // adds the sprite under that node
    void parentNode(const eng::NodePtr& aParent);  // the same, when both exist
    const PivotSpritePtr& display() const { return _myDisplay; }
    const std::shared_ptr<CreatureData>& creatureData() const { return _creatureData; }
    int x() const;
    void x(double aX);  // cut toward zero
    // The x that keeps what the picture draws, as it stands now, between aLeft and aRight on the
    // stage (whole units: the view stands on whole x); the x it has where it already fits.
    double xInside(double aLeft, double aRight) const;
    int y() const;
    void y(double aY);
    double alpha() const;
    void alpha(double aAlpha);
    // The node's scale, default (starter) scale and mirroring included.
    double scaleX() const;
    double scaleY() const;
    // The value times the default scale of the axis.
    void scaleX(double aScale);
    void scaleY(double aScale);
    // A tween property of the side view: "x" and "y" (whole pixels), "alpha", "scaleX", "scaleY"
    // (through the setters above). Tweens of a side view use display().get() as their target.
    eng::TweenProp tweenProperty(const std::string& aName, double aTo);
    int speed() const;
    // Mirrors the creature (opponents face left); remembered until a sprite exists.
    void flipCreature();
    double defaultScaleX() const { return _defaultScaleX; }
    double defaultScaleY() const { return _defaultScaleY; }

    // ---- animation ----
    // The hit reaction ("2 hit"), unless an animation already runs on the sprite.
    void onHit();
    void doAnimation(const std::string& aAnimation, std::function<void()> aPerformed, std::function<void()> aHitMoment,
                     const std::shared_ptr<MoveLibraryData>& aMove);
    // The move's own animation (category "", its animationType), without a hit moment.
    void doAnimationFromMoveData(const std::shared_ptr<MoveLibraryData>& aMove, std::function<void()> aPerformed);
    void killAnimation();
    const std::shared_ptr<CreatureAnimator>& runningAnimation() const { return _myAnimation; }
    // Deals damage through the record ("Hit Creature <damage>" traced).
    void hitCreature(int aDamage, const std::shared_ptr<MoveData>& aMove, double aAccuracy, CreatureData* aAttacker);

    // ---- effects ----
    // The spawn callback of every animation this side view plays.
    void onEnvironmentSpawn(int aCode, int aX, int aY, const std::shared_ptr<MoveLibraryData>& aMove);
    // An effect under aNode at (x, y) with a scale-in-scale-out turn of 4 and fading; with a delay
    // above 0 it is made that many seconds later. The action kind changes nothing.
    void createFancySprite(const eng::NodePtr& aNode, int aX, int aY, EffectFactory aEffectClass, int aActionKind,
                           double aDelay = 0);
    // Removes and disposes a spawned effect sprite (its shared texture stays).
    void removeEffect(const eng::NodePtr& aSprite);

    bool isWild = false;
    int floorOffset = 0;
    int stagePositionOffset = 0;
    bool loaded = false;

protected:
    std::weak_ptr<SideviewCreatureBase> weakSelf() { return weak_from_this(); }
    // Sends a bubbling battle log line from the side view.
    void sendLog(const std::string& aText);
    // Remembers a started animation unless it already finished.
    void remember(const std::shared_ptr<CreatureAnimator>& aAnimation);
    // A finish callback that forgets the animation it belongs to and then runs aThen.
    std::function<void()> forgetting(const std::shared_ptr<std::weak_ptr<CreatureAnimator>>& aHolder,
                                     std::function<void()> aThen);

    std::shared_ptr<CreatureData> _creatureData;
    bool _waitingFlip = false;
    std::shared_ptr<CreatureAnimator> _myAnimation;
    double _defaultScaleX = 1, _defaultScaleY = 1;
    PivotSpritePtr _myDisplay;

private:
    void onTextureArrived(const eng::TexturePtr& aTexture);
    void checkResting();
    void onXPChangeStart(const eng::Event& aEvent);
    void onStatRaise(const eng::Event& aEvent);
    void startAnimation(const std::string& aAnimation, std::function<void()> aPerformed,
                        std::function<void()> aHitMoment, const std::shared_ptr<MoveLibraryData>& aMove);
};
