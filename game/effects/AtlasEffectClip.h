#pragma once
// The common part of the frame-animated move effects: a clip node playing the frames of one
// atlas (made from its packed picture and description on first use and shared by every live clip
// of the class), with the class's scale, strength, loop and speed. Each class adds its trigger
// frames and end rule. A clip is shown in its parent when constructed; whoever owns it keeps no
// other reference than its composition does.
//
// Frames are the atlas's, named prefix + index with leading zeros ("0000", "0001" .. "0010").
// An atlas that cannot be built leaves the clip invisible, with 20 empty frames, so that its
// trigger frames still come and its composition still ends.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/FrameClip.h"

class AtlasEffectClip {
public:
    struct Look {
        const char* atlasId;
        const char* picture;
        const char* description;
        const char* prefix;
        double scaleX, scaleY, alpha;
        bool loop;
        int fps;
        int camera;       // 0: unset
        bool freesAtlas;  // removal frees the atlas (once its last live clip goes)
        bool traceTime;   // writes "Difference = <ms>" after construction
    };

    AtlasEffectClip(const Look& aLook, const eng::NodePtr& aParent, double aX, double aY,
                    std::vector<std::string> aFixedFrames = {});
    virtual ~AtlasEffectClip() = default;

    // Removes the clip now (freeing the atlas when the class does). Harmless once removed.
    virtual void cleanUp();
    // The clip node, for tweening its transform; null once removed.
    const eng::FrameClipPtr& transform() const { return _s->clip; }
    int x() const;
    void x(double aX);
    int y() const;
    void y(double aY);
    double alpha() const;
    void alpha(double aAlpha);
    bool removed() const { return !_s->clip; }

    // The frame names of a prefix for a count of frames.
    static std::vector<std::string> frameNames(const std::string& aPrefix, int aCount);
    // Live clips of an atlas id (the atlas is freed only when this falls to 0).
    static int users(const std::string& aAtlasId);
    static int liveCount();

protected:
    struct State {
        eng::FrameClipPtr clip;
        std::string atlasId;
        bool freesAtlas = true;
        std::function<void()> completion;            // plain completion callbacks
        std::function<void(bool)> flagCompletion;    // the venom clip's
        ~State();
    };
    using StatePtr = std::shared_ptr<State>;
    // Hangs the class's trigger rule on the clip's frame reports.
    void onFrames(std::function<void(const StatePtr&, int)> aRule);
    static void dropFrames(const StatePtr& aState);
    // Removes the clip: with aFree (and the class freeing) the atlas goes once unused.
    static void remove(const StatePtr& aState, bool aFree);
    // Removes the clip that long after construction.
    void removeAfter(double aSeconds);
    // The fade-and-report rule of the lightning and the noxious rings.
    static void fadeAndReport(const StatePtr& aState);
    // Calls the completion callback once.
    static void complete(const StatePtr& aState);

    StatePtr _s;
};
