#pragma once
// One talent of the talent tree: its icon picture at the talent's place with the "points/max"
// count at its lower right. The icon is always tappable; it is dimmed to half opacity while the
// creature has points to place but the talent's side has not opened its tier yet.
#include <functional>
#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class CreatureData;
class CreatureTalent;

class TalentIcon {
public:
    using TapCallback = std::function<void(const std::shared_ptr<const CreatureTalent>&)>;

    static constexpr double ICON_SIZE = 64;

    TalentIcon(std::shared_ptr<const CreatureTalent> aTalent, const eng::NodePtr& aParent, TapCallback aOnTap);
    ~TalentIcon();
    TalentIcon(const TalentIcon&) = delete;
    TalentIcon& operator=(const TalentIcon&) = delete;

    // Binds the creature: writes the count, makes the icon tappable and dims it when locked.
    void creature(const std::shared_ptr<CreatureData>& aCreature);
    void cleanUp();

    // Whether the creature could spend a point on this talent's side now.
    static bool sideUnlocked(const CreatureData& aCreature, const CreatureTalent& aTalent);

    const std::shared_ptr<const CreatureTalent>& talent() const { return _talent; }
    eng::SpritePtr picture() const { return _picture; }
    eng::VectorTextPtr countText() const { return _count; }

private:
    std::shared_ptr<const CreatureTalent> _talent;
    std::shared_ptr<CreatureData> _creature;
    TapCallback _onTap;
    eng::SpritePtr _picture;
    eng::VectorTextPtr _count;
};
