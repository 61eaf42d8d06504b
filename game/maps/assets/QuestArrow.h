#pragma once
// The on-screen arrow toward a quest's target.
// Only the arrow made without an objective or a quest, placed at a point, is here so far (the
// battle lessons point with it); leading toward quest targets and doorways is filled in with the
// world.
#include "engine/scene/Sprite.h"
#include "engine/scene/Transform.h"

class QuestArrow {
public:
    // The arrow picture ("interface_questarrow") in camera group 2, added to the root at once.
    QuestArrow();
    ~QuestArrow();
    QuestArrow(const QuestArrow&) = delete;
    QuestArrow& operator=(const QuestArrow&) = delete;

    eng::SpritePtr sprite() const { return _sprite; }
    // Any value puts the arrow into camera group 1 (the map camera).
    void camera(int aIgnored);
    // Without an avatar: places the arrow at the point (design screen, centre 0, 0), turned along
    // the line from the screen centre through the point. Unrestricted: not kept inside the screen.
    void pointArrowToTarget(eng::Point aPoint, const void* aAvatar = nullptr, bool aOnMap = false,
                            bool aUnrestricted = false);
    void cleanUp();

private:
    eng::SpritePtr _sprite;
};
