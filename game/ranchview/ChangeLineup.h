#pragma once
// The lineup screen: the team's three slots ("CURRENT LINEUP") over a paged row of ranch slots
// ("RANCH"). Dragging a tile onto another exchanges the two roster slots (the record stores the
// roster at once); over the ranch, a tile dropped on the ranch's bottom bar shows that creature
// there and one dropped on the bin asks whether to release it. Over the map (showBackground())
// only the team row is shown, on a nearly clear backdrop that keeps touches off the map.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class CreatureData;
class InTeamClip;

class ChangeLineup {
public:
    using NewCreatureCallback = std::function<void(const std::shared_ptr<CreatureData>&, bool aRelease)>;
    using DisableButtonsCallback = std::function<void(bool aEnabled)>;

    static constexpr int PAGE_SIZE = 6;

    ChangeLineup(const eng::NodePtr& aParent, const eng::NodePtr& aBottomBar = nullptr,
                 NewCreatureCallback aOnNewCreature = nullptr, DisableButtonsCallback aOnDisableButtons = nullptr);
    ~ChangeLineup();
    ChangeLineup(const ChangeLineup&) = delete;
    ChangeLineup& operator=(const ChangeLineup&) = delete;

    void showBackground();
    void cleanUp();

    void onGoLeftPage();
    void onGoRightPage();
    void showAnimals();

    int pageOffset() const { return _pageOffset; }
    const std::vector<std::unique_ptr<InTeamClip>>& tiles() const { return _tiles; }
    InTeamClip* movingTile() const { return _moving; }
    eng::SpritePtr leftArrow() const { return _leftArrow; }
    eng::SpritePtr rightArrow() const { return _rightArrow; }
    eng::SpritePtr bin() const { return _bin; }
    eng::SpritePtr backdrop() const { return _backdrop; }
    eng::VectorTextPtr instructions() const { return _instructions; }
    eng::VectorTextPtr caughtAndSeen() const { return _caughtSeen; }
    eng::VectorTextPtr lineupHeading() const { return _lineupHeading; }
    eng::VectorTextPtr ranchHeading() const { return _ranchHeading; }
    eng::SpritePtr lineupStrip() const { return _strip1; }
    eng::SpritePtr ranchStrip() const { return _strip2; }

    // The caught-and-seen line: centred right of the lineup row, below the heading's line, slid
    // left where its longest line would pass the screen's right edge.
    static constexpr double CAUGHT_X = 360, CAUGHT_Y = -88, EDGE_MARGIN = 8;
    // How far a heading's strip starts left of the heading.
    static constexpr double STRIP_LEAD = 10;

private:
    void doArrows();
    void onCreatureDown(InTeamClip* aTile);
    void onCreatureMouseMove(const eng::TouchEvent& aEvent);
    void onCreatureUp();
    void listenToParent(bool aOn);
    eng::Point pointInParent(const eng::TouchEvent& aEvent) const;

    eng::NodePtr _parent;
    eng::NodePtr _bottomBar;
    NewCreatureCallback _onNewCreature;
    DisableButtonsCallback _onDisableButtons;
    int _pageOffset = 0;
    std::vector<std::unique_ptr<InTeamClip>> _tiles;
    InTeamClip* _moving = nullptr;
    eng::SpritePtr _strip1, _strip2;
    eng::VectorTextPtr _lineupHeading, _ranchHeading, _instructions, _caughtSeen;
    eng::SpritePtr _leftArrow, _rightArrow, _bin, _backdrop;
    bool _ranchMode = false;
    bool _cleaned = false;
};
