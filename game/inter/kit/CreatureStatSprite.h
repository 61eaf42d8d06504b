#pragma once
// The stat panel of a creature: its seven base stats at its level, its trained values and its
// talent effects in three columns over the stat box, every text inside the box. The 23 texts hang on the engine root, so
// moving the box with y() leaves them in place.
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"
#include "inter/kit/CreaturePanelData.h"

class CreatureStatSprite {
public:
    static constexpr int TEXT_COUNT = 23;
    // The box's height on the screen, below the description panel's box.
    static constexpr double BOX_Y = 154;
    static constexpr double TEXT_SIZE = 20;
    // Columns, as offsets of their left edges from the panels' x, and their widths (design units).
    static constexpr double BASE_LEFT = -195, TRAINED_LEFT = -40, TALENT_LEFT = 80;
    static constexpr int BASE_WIDTH = 150, COLUMN_WIDTH = 115;

    // aSpeciesDescription has no effect.
    CreatureStatSprite(const CreaturePanelData& aCreature, const eng::NodePtr& aParent,
                       const std::string* aSpeciesDescription = nullptr);
    ~CreatureStatSprite();
    CreatureStatSprite(const CreatureStatSprite&) = delete;
    CreatureStatSprite& operator=(const CreatureStatSprite&) = delete;

    void y(double aY);
    // Removes the texts; the shared box texture is disposed only with aDeleteTexture.
    void cleanUp(bool aDeleteTexture = true);

    eng::SpritePtr box() const { return _box; }
    const std::vector<eng::VectorTextPtr>& texts() const { return _texts; }

    // (factor - 1) x 100, truncated toward zero, then "%".
    static std::string getPercentageString(double aFactor);

private:
    void addText(double aX, double aY, int aWidth, const std::string& aText);

    eng::SpritePtr _box;
    std::vector<eng::VectorTextPtr> _texts;
};
