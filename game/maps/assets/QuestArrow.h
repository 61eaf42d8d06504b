#pragma once
// The on-screen arrow toward the live quest's target, on the interface camera. On the target's map
// it stands on the target (an NPC, or a tile of the objective); on any other map on the doorway
// toward the target's map. A target off screen holds the arrow at the screen's edge, turned toward
// the target. For a finding objective whose target is on screen the arrow gives way to a banner
// "SEARCH AREA FOR ..." with the quest icon beside it.
//
// Three kinds: an objective arrow (objective and quest), a hand-in arrow (quest only; it leads to
// the quest's finish NPC) and a bare arrow (neither; the lessons point with it at a fixed point).
//
// The arrow picture points toward negative x at rotation 0; the rotation is the angle of the line
// from the target to the avatar, so the arrow points from the avatar toward the target.
#include <memory>
#include <optional>

#include "engine/scene/Sprite.h"
#include "engine/scene/Transform.h"
#include "engine/text/VectorText.h"
#include "player/PlayerDataWithQuests.h"
#include "quests/QuestObjective.h"

class MapUnit;
class MapWithNPCs;
class NPC;
class Quest;

class QuestArrow : public LiveQuestArrow {
public:
    // Screen hold (design units from the screen centre): an arrow whose turned picture would reach
    // past a side of the visible screen (less EDGE_MARGIN) is held just inside that side; y above
    // MIN_Y is held at HELD_MIN_Y, below MAX_Y (or where the picture would leave the screen's
    // bottom) at HELD_MAX_Y.
    static constexpr double EDGE_MARGIN = 4;
    static constexpr double MIN_Y = -120, HELD_MIN_Y = -110;
    static constexpr double MAX_Y = 320, HELD_MAX_Y = 220;
    // How far the turned picture reaches from its centre, across and down.
    eng::Point halfExtent(double aRotation) const;

    // A bare arrow, added to the scene root at once.
    QuestArrow();
    // An objective arrow (aObjective given) or a hand-in arrow; the quest layer hangs its node.
    QuestArrow(std::optional<QuestObjective> aObjective, std::shared_ptr<Quest> aQuest);
    ~QuestArrow() override;
    QuestArrow(const QuestArrow&) = delete;
    QuestArrow& operator=(const QuestArrow&) = delete;

    eng::SpritePtr sprite() const { return _sprite; }
    eng::NodePtr arrowNode() const override { return _sprite; }
    // Any value puts the arrow into camera group 1 (the map camera).
    void camera(int aIgnored);

    // Re-aims the arrow for the map shown.
    void updateArrow(MapUnit* aAvatar, MapWithNPCs* aMap) override;
    // Places and turns the arrow toward a point: with an avatar a map point, without one a point of
    // the arrow's own camera space. aOnMap: the point is the objective's own target.
    // aUnrestricted skips the screen hold. True when the arrow was held.
    bool pointArrowToTarget(eng::Point aPoint, const MapUnit* aAvatar = nullptr, bool aOnMap = false,
                            bool aUnrestricted = false);
    void cleanUp() override;

    // The banner text for a species name ("SEARCH AREA FOR " and the name with "S" or "'S").
    static std::string bannerText(const std::string& aSpeciesName);
    eng::VectorTextPtr banner() const { return _latchedText; }
    eng::SpritePtr questIcon() const { return _questIcon; }
    const std::optional<QuestObjective>& objective() const { return _objective; }

private:
    void pointAtDoorway(const std::string& aMapName, MapUnit* aAvatar, bool aTransparentWhenMissing,
                        bool aHideWhenMissing);
    void showBanner();
    void fadeOutBanner();

    eng::SpritePtr _sprite;
    std::optional<QuestObjective> _objective;
    std::shared_ptr<Quest> _quest;
    std::optional<eng::Point> _fixedTarget;
    std::weak_ptr<NPC> _npc;
    eng::VectorTextPtr _latchedText;
    eng::SpritePtr _questIcon;
    MapWithNPCs* _map = nullptr;
    bool _hiddenForGood = false;
};
