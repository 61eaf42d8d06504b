#pragma once
// One roster slot on the lineup screen: a frame ("interface_itemhold") that takes presses, a
// small battle backdrop with the creature's side-view miniature (resting look and status icons) and its health and energy bars, and the
// creature's name and level; an empty slot shows the bare frame. The tile remembers its home
// (resting place and scale) and glides back to it with reset().
#include <functional>
#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"
#include "engine/tween/TweenManager.h"

class BattleHealthBar;
class CreatureData;
class SideviewCreature;

class InTeamClip {
public:
    using PressHandler = std::function<void(const eng::TouchEvent&)>;

    static constexpr double TWEEN_SECONDS = 0.5;

    InTeamClip(const eng::NodePtr& aParent, double aDefaultScale, double aX, double aY, int aIndex);
    ~InTeamClip();
    InTeamClip(const InTeamClip&) = delete;
    InTeamClip& operator=(const InTeamClip&) = delete;

    // The roster slot shown (an index into the roster with its empty slots).
    int index;
    double originalX, originalY, defaultScale;

    void creatureData(const std::shared_ptr<CreatureData>& aCreature);
    std::shared_ptr<CreatureData> creatureData() const { return _creature; }

    // Glides home in half a second.
    void reset();
    void highlight();
    void unHighlight();
    bool highlighted() const;
    // Whether the frame's area holds the point (in the parent's space).
    bool mouseIsOver(double aX, double aY) const;
    // Draws the tile above the other children of its parent.
    void reAdd();

    void mouseEnabled(bool aOn);
    void onMouseDown(PressHandler aHandler);
    double x() const;
    double y() const;
    void x(double aX);
    void y(double aY);
    double scaleX() const;
    double scaleY() const;
    void scaleX(double aS);
    void scaleY(double aS);
    eng::NodePtr parent() const;
    void parent(const eng::NodePtr& aParent);
    eng::SpritePtr sprite() const { return _frame; }
    eng::NodePtr node() const { return _frame; }
    // The miniature's picture, and the side view that shows it.
    eng::SpritePtr miniature() const;
    const std::shared_ptr<SideviewCreature>& miniatureView() const { return _miniature; }
    BattleHealthBar* healthBar() const { return _bar.get(); }
    eng::VectorTextPtr nameText() const { return _name; }
    eng::VectorTextPtr levelText() const { return _level; }

    // Frame and backdrop go; their textures are disposed only with aDestroyTextures (the shared
    // pictures always stay).
    void cleanUp(bool aDestroyTextures = true);

    // The tile the frame belongs to (for a press found on the frame), or null.
    static InTeamClip* of(const eng::Node* aFrame);

private:
    void stopTween();

    std::weak_ptr<eng::Node> _parent;
    std::shared_ptr<CreatureData> _creature;
    eng::SpritePtr _frame;
    eng::SpritePtr _backdrop;
    void fitMiniatureToRoom();
    // Clear design units kept between the miniature and the edges of its room, on the frame.
    static constexpr double ROOM_MARGIN = 2;
    // A name wider than the frame's drawn box, less NAME_INSET design units a side, is set smaller.
    void fitName();
    static constexpr double NAME_SIZE = 22, NAME_INSET = 4;
    std::shared_ptr<SideviewCreature> _miniature;
    eng::NodePtr _barHolder;
    std::unique_ptr<BattleHealthBar> _bar;
    eng::VectorTextPtr _name;
    eng::VectorTextPtr _level;
    eng::TweenPtr _tween;
    bool _hasPress = false;
};
