#pragma once
// One picture on one sprite that plays a short canned motion and then removes itself (smoke
// puffs, hoops, shards, blazes, astral blasts). Whoever makes an effect keeps no reference to it:
// the motions hold what they need and the effect lives until its motion ends. The sprite is in
// camera group 2; its texture stays registered for other effects when the effect goes.
//
// Motions (all with quadratic ease-out; r is a fresh draw in [0, 1)):
//   tween(d, targets)                free motion; a `delay` target hides the sprite that long first
//   inAndLoiterAndFadeOut(a)         1.2 s to defaultScale and a small drift, then 0.1 s fade
//   inAndRiseAndLongFadeOut(a)       1.2 s drifting 10..30 up, then 1 s fade
//   inAndLoiterAndLongFadeOut(a)     1.2 s loiter, then 1 s fade
//   scaleInYAndFadeOut()             grows upward from its base in 0.2 s, stands 1 s, 0.1 s fade
//   delayToFadeOut()                 after 1 s, 0.1 s fade
//   scaleInScaleOut(rot, fade)       0.5 s in to scale 1 and the turn, 0.5 s out to scale 0
// The first motion to end removes the effect; the others then do nothing more.
#include <map>
#include <memory>
#include <string>

#include "effects/PivotSprite.h"

class SpriteEffectBase {
public:
    // Target names of tween(): "x", "y", "alpha", "scaleX", "scaleY", "rotation", "delay".
    using Targets = std::map<std::string, double>;

    SpriteEffectBase(const eng::NodePtr& aParent, double aX, double aY);
    virtual ~SpriteEffectBase() = default;

    // Makes the sprite (once), camera group 2, the texture of the id (made from the packed picture
    // on first use, not permanent), in front of the parent's other children, at (x, y).
    void setSprite(const std::string& aTextureId, const std::string& aPicture);

    void tween(double aDuration, Targets aTargets);
    void inAndLoiterAndFadeOut(double aInitialAlpha = 1);
    void inAndRiseAndLongFadeOut(double aInitialAlpha = 1);
    void inAndLoiterAndLongFadeOut(double aInitialAlpha = 1);
    void scaleInYAndFadeOut();
    void delayToFadeOut();
    void scaleInScaleOut(double aRotation = 0, bool aFadeInAndOut = false);

    double defaultScale() const { return _s->defaultScale; }
    void defaultScale(double aScale) { _s->defaultScale = aScale; }
    void cameraGroup(int aGroup);
    // The sprite while the effect shows, else null.
    const PivotSpritePtr& sprite() const { return _s->sprite; }
    int x() const { return _s->x; }
    int y() const { return _s->y; }

    // Effects on screen now (tests, leak checks).
    static int liveCount();

protected:
    struct State {
        PivotSpritePtr sprite;
        eng::NodePtr parent;
        int x = 0, y = 0;
        double defaultScale = 1;
        ~State();
    };
    using StatePtr = std::shared_ptr<State>;
    static void remove(const StatePtr& aState);
    static void inAndOut(const StatePtr& aState, double aInitialAlpha, double aEndY, double aFade);
    StatePtr _s;
};
