#pragma once
// The description panel of a creature: the stat box right of the screen's centre with the
// species description (or another text put in its place). It shows the values of the moment it
// was built.
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"
#include "inter/kit/CreaturePanelData.h"

class CreatureInfoSprite {
public:
    // The text is the creature's species description, or, with no creature, the description
    // given for a species (the encyclopedia's unowned species).
    CreatureInfoSprite(const CreaturePanelData* aCreature, const eng::NodePtr& aParent,
                       const std::string* aSpeciesDescription = nullptr);
    ~CreatureInfoSprite();
    CreatureInfoSprite(const CreatureInfoSprite&) = delete;
    CreatureInfoSprite& operator=(const CreatureInfoSprite&) = delete;

    void y(double aY);
    void setText(const std::string& aText);
    void cleanUp();

    eng::SpritePtr box() const { return _box; }
    eng::VectorTextPtr text() const { return _text; }

    // Where both panels stand: 265 + (W - 960) / 2, W the stage width in design units, the shift
    // held to MAX_SHIFT.
    static double panelX();
    // The most the panels move right on a stage wider than the design width.
    static constexpr double MAX_SHIFT = 88;

private:
    eng::SpritePtr _box;
    eng::VectorTextPtr _text;
};
