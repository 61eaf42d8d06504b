#pragma once
// Plays one animation string on one sprite: a short script of steps, each moving the sprite by an
// offset from where it stood when the player was made and scaling it by factors of its scale then,
// optionally marking the hit moment and carrying a spawn code. Steps run one after another on
// tween completions; at the end the sprite jumps back to its start position and the finish
// callback runs once.
//
// Animation string: "unc" + animation text, or legacy packed text of the animation text.
// Animation text: items joined by ","; item 0 the name (legacy packed), every further item one
// step (legacy packed step text). Step text: eleven fields joined by ",":
//   0 bone movements (ignored)  1 easing style  2 colour effect (1 = hurt colouring)  3 blur
//   4 spawn "code$x$y"  5 hit (1/0)  6 movement values (legacy packed, five base-36 integers:
//   x value, y value, x time ms, y time ms, bone time)  7 next-step trigger  8 bone easing
//   9 movement easing  10 scaling values (legacy packed: x factor, y factor, easing, time ms,
//   y time)
//
// A player is made through create() and plays at once; it may finish (and call back) before
// create() returns. Tweens of a step keep the player alive until they end.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/tween/Easing.h"

class MoveLibraryData;

class CreatureAnimator : public std::enable_shared_from_this<CreatureAnimator> {
public:
    using Callback = std::function<void()>;
    using SpawnCallback = std::function<void(int aCode, int aX, int aY, const std::shared_ptr<MoveLibraryData>& aMove)>;

    static constexpr int TRIGGER_BONE_MOVEMENTS = 0;
    static constexpr int TRIGGER_COLOUR_EFFECT = 1;
    static constexpr int TRIGGER_ONESEC = 2;
    static constexpr int TRIGGER_TWOSEC = 3;
    static constexpr int HURT_COLOUR = 0xFF0000;
    static constexpr int ALTERNATE_COLOUR = 0xFFFF00;

    struct TweenFunc {
        eng::EaseFn f;
        std::string l;
    };
    // The 40 easings a step may name, built once.
    static const std::vector<TweenFunc>& tweenFuncs();
    static void initTweenFuncs();

    struct Spawn {
        int type = 0;
        int xpos = 0;
        int ypos = 0;
    };
    struct Transform {
        int xValue = 0, yValue = 0, xTime = 0, yTime = 0, boneTime = 0;
    };

    // Makes the player and starts it (with aAllowRun). The default scale, aInitIn and the speed
    // multiplier are accepted and change nothing.
    static std::shared_ptr<CreatureAnimator> create(std::shared_ptr<MoveLibraryData> aMove, const eng::NodePtr& aSprite,
                                                    const std::string& aAnimation, double aDefaultScale = 1,
                                                    bool aAllowRun = true, Callback aFinish = nullptr,
                                                    Callback aHitMoment = nullptr, SpawnCallback aSpawn = nullptr,
                                                    int aInitIn = 0, double aSpeedMultiplier = 1);
    CreatureAnimator(const CreatureAnimator&) = delete;
    CreatureAnimator& operator=(const CreatureAnimator&) = delete;

    // Stops the player: no further step, spawn or finish. Tweens already started run out.
    void Destroy();
    bool finished() const { return _finished; }
    bool running() const { return _run && !_finished; }

    std::string name = "Unknown";

    // ---- editing (an editor's; the game reads only) ----
    int steps() const { return static_cast<int>(_steps.size()); }
    int currentStep() const { return _current; }
    void newStep(const std::string& aStepText = "");
    bool deleteFrame(int aStep);
    void unpackAnimation(const std::string& aAnimation);
    std::string toString() const;
    std::string stepToString(int aStep) const;

    int getEasingStyleForFrame(int aStep) const;
    int getColourEffectForFrame(int aStep) const;
    void setColourisationForFrame(int aStep, int aEffect);
    int getBlurEffectForFrame(int aStep) const;
    int getBlurForFrame(int aStep) const { return getBlurEffectForFrame(aStep); }
    void setBlurForFrame(int aStep, int aValue);
    // The step's spawn, taken out of the step (a spawn fires once); none for short fields.
    std::optional<Spawn> getEnvironmentalSpawnerForFrame(int aStep);
    void setEnviroEffectForFrame(int aStep, int aCode, int aX, int aY);
    bool getIsHitFrame(int aStep) const;
    void setIsHitFrame(int aStep, bool aHit);
    std::optional<Transform> getTransformDataForFrame(int aStep) const;
    void setFrameXYTransformAndSpeed(int aStep, int aX, int aY, int aXTime, int aYTime, int aBoneTime);
    int getBoneTweeningForFrame(int aStep) const;
    void setBonesEasingForFrame(int aStep, int aIndex);
    int getMovementTweeningForFrame(int aStep) const;
    void setMovementEasingForFrame(int aStep, int aIndex);
    std::array<double, 5> getScalingArrayForFrame(int aStep) const;
    void setScalingForFrame(int aStep, double aXFactor, double aYFactor, int aEasing, int aScaleTime, int aYScaleTime);
    std::string bonesToString(int) const { return ""; }
    std::string packBoneMovementsToString(const std::vector<std::string>&) const { return ""; }

private:
    struct Step {
        std::string bones;
        std::string easingStyle = "0", colourEffect = "0", blur = "0", spawn, hit = "0";
        std::array<int, 5> movement{0, 0, 0, 0, 10};
        std::string trigger = "0", boneEasing = "-1", movementEasing = "-1";
        std::string scaling = "1,1,0,0,0";
    };

    CreatureAnimator() = default;
    void start(const std::string& aAnimation, bool aAllowRun);
    void fillStep(Step& aStep, const std::string& aText) const;
    const Step& step(int aStep) const;
    Step& step(int aStep);
    eng::NodePtr sprite() const;
    void advance();
    void playStep(int aIndex);
    void markDone(int aIndex, bool& aMark);
    void completionTest(int aIndex);
    void end();

    std::vector<Step> _steps;
    int _current = -1;
    double _startX = 0, _startY = 0, _startScaleX = 1, _startScaleY = 1;
    bool _xDone = false, _yDone = false, _scaleDone = false, _colourDone = false;
    std::weak_ptr<eng::Node> _sprite;
    std::shared_ptr<MoveLibraryData> _move;
    bool _run = false;
    bool _finished = false;
    Callback _finish, _hitMoment;
    SpawnCallback _spawn;
};
