#pragma once
// The walking figure: the path-finding unit with a walk-cycle clip that follows its facing.
//
// The figure is a node on the map camera's group (1) holding the clip as its only child. The clip
// comes from the atlas "avatarwalk", made anew for every figure from the packed walk cycle of the
// player's gender ("FemaleWalkCycle" for "f", else "WalkCycle") and disposed by cleanUp. Frames
// are the prefix and a two-digit number: 00-11 down, 12-25 right (left is the same, mirrored),
// 26-37 up; the clip plays 14 frames a second. A new figure shows the up frames.
#include <string>

#include "engine/scene/FrameClip.h"
#include "engine/scene/Node.h"
#include "maps/units/AStarUnit.h"

class MapUnit : public AStarUnit {
public:
    static constexpr const char* ATLAS_ID = "avatarwalk";
    static constexpr int FRAME_RATE = 14;

    // Builds the figure when an engine runs (none otherwise: the unit still walks).
    MapUnit();
    ~MapUnit() override;

    bool followRoute() override;

    // True while a route with at least one tile is held.
    bool hasRoute() const { return route() && !route()->empty(); }
    void stopAnimation();
    void startAnimation();
    void faceDown();
    void faceRight();
    void faceUp();
    void faceLeft();

    // The figure's node (for the map's middle layer) and its clip.
    eng::NodePtr node() const { return _sprite; }
    eng::NodePtr sprite() const { return _sprite; }
    eng::FrameClipPtr clip() const { return _clip; }
    const std::string& framePrefix() const { return _prefix; }
    bool animationPlaying() const { return _playing; }

    // Disposes the walk-cycle atlas, the figure node and the clip. A second call does nothing.
    virtual void cleanUp();

private:
    void showFrames(int aFirst, int aCount, double aMirror);

    eng::NodePtr _sprite;
    eng::FrameClipPtr _clip;
    std::string _prefix;
    bool _playing = true;
};
