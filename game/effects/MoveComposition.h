#pragma once
// The common part of the move compositions: the visible effect of one spawn code, built from
// clips, sprite effects and plain sprites inside a container that is mirrored when the attacker
// faces left, so that every composition writes its coordinates once, for an attacker facing
// right. A composition is started by constructing it and forgotten at once: its timers, tweens,
// clip reports and per-frame emitters hold it until it removes its container and ends.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"

class AtlasEffectClip;

class MoveComposition {
public:
    enum class Mirror { BelowZero, ZeroOrBelow };
    enum class Join { AtConstruction, AtStart, AfterPieces };

    virtual ~MoveComposition() = default;

    // Compositions that have not ended yet (tests, leak checks).
    static int activeCount();
    const eng::SpritePtr& container() const { return _s->container; }
    bool ended() const { return _s->ended; }

    struct State {
        eng::SpritePtr container;
        eng::NodePtr parent;
        std::vector<std::shared_ptr<AtlasEffectClip>> clips;
        int calls = 0;
        int x = 0, y = 0;
        bool hooked = false;
        bool emitting = false;
        bool ended = false;
        bool ignoreErrors = false;
        ~State();
    };
    using StatePtr = std::shared_ptr<State>;

protected:
    MoveComposition(const eng::NodePtr& aParent, double aScaleX, Mirror aMirror, Join aJoin);

    // Adds the container to the parent (once).
    static void join(const StatePtr& aState);
    // The start step after aDelay seconds (joining the parent first when asked).
    static void startIn(const StatePtr& aState, double aDelay, bool aJoin, std::function<void(const StatePtr&)> aStep);
    static void after(const StatePtr& aState, double aSeconds, std::function<void(const StatePtr&)> aFn);
    // A function run once per drawn frame, before drawing (or after it), until it answers true.
    static void emit(const StatePtr& aState, bool aAfterDraw, std::function<bool(const StatePtr&)> aCall);
    static void unhook(const StatePtr& aState);
    // Cleans the clips given, then removes the container (with every piece still inside).
    static void end(const StatePtr& aState, const std::vector<std::shared_ptr<AtlasEffectClip>>& aClips = {},
                    bool aClipsAfter = false);
    // A uniform draw in [0, 1).
    static double r();

    StatePtr _s;
};
