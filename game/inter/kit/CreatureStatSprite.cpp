/*
 * Lays out a creature's stats as a table of separate text fields over a stat box. The constructor
 * fills row 0 with HP and the headings, then rows 1 to 6 with one stat each; addText shrinks every
 * cell to its column and keeps it in _texts. cleanUp works from that list, because the texts are
 * not children of the box and do not go with it.
 */
#include "inter/kit/CreatureStatSprite.h"

#include <cmath>

#include "engine/core/Num.h"
#include "inter/kit/CreatureInfoSprite.h"
#include "inter/kit/KitNodes.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"

// A factor of 1.125 gives 12.5 and so "12%", 0.875 gives "-12%"; a gain gets no plus sign.
std::string CreatureStatSprite::getPercentageString(double aFactor) {
    return std::to_string(static_cast<long long>(std::trunc((aFactor - 1) * 100))) + "%";
}

CreatureStatSprite::CreatureStatSprite(const CreaturePanelData& c, const eng::NodePtr& aParent, const std::string*) {
    _box = KitNodes::pictureSprite("interface_statbox");
    _box->cameraGroup = 2;
    _box->setPosition(CreatureInfoSprite::panelX(), BOX_Y);
    if (aParent) aParent->addChild(_box);

    // Three right-aligned columns inside the box, each heading over its own column: the base
    // stats, the trained values and the talent effects. A text longer than its column is set
    // smaller (the headings are, at the game's font size).
    const double px = CreatureInfoSprite::panelX();
    // At a panel x of 265 the columns start at 70, 225 and 345. The first ends at 220 and the
    // second at 340, which leaves 5 units between neighbours.
    const double baseX = px + BASE_LEFT, trainedX = px + TRAINED_LEFT, talentX = px + TALENT_LEFT;
    // Cut to whole units: row 1 is 94.5 and becomes 94, row 6 is 207.
    auto row = [](int k) { return std::trunc(72 + 22.5 * k); };
    auto ev = [](double v) { return eng::num::toShortest(v); };
    auto pc = [](double f) { return getPercentageString(f); };

    addText(baseX, row(0), BASE_WIDTH, "HP: " + std::to_string(c.maxHP));
    addText(trainedX, row(0), COLUMN_WIDTH, "+ Trained Values");
    addText(talentX, row(0), COLUMN_WIDTH, "+ Talent Effects");
    // With these two, row 0 adds 5 texts and the six rows below add 18, the 23 of TEXT_COUNT. The
    // stat rows therefore start at index 5 of texts().
    addText(trainedX, row(0), COLUMN_WIDTH, "");
    addText(talentX, row(0), COLUMN_WIDTH, "");
    struct Row {
        const char* label;
        int base;
        double trained;
        double talent;
    };
    const Row rows[] = {
        {"ATK: ", c.baseMeleeAttack, c.meleeAttackEffortValue, c.talentMeleeAttack},
        {"DEF: ", c.baseMeleeDefense, c.meleeDefenseEffortValue, c.talentMeleeDefense},
        {"RNG ATK: ", c.baseRangeAttack, c.rangeAttackEffortValue, c.talentRangeEffect},
        {"RNG DEF: ", c.baseRangeDefense, c.rangeDefenseEffortValue, c.talentRangeDefense},
        {"SPD: ", c.baseSpeed, c.speedEffortValue, c.talentSpeedEffect},
        {"AGILITY: ", c.baseAgility, c.agilityEffortValue, c.talentAgilityEffect},
    };
    for (int k = 1; k <= 6; ++k) {
        const Row& r = rows[k - 1];
        addText(baseX, row(k), BASE_WIDTH, r.label + std::to_string(r.base));
        addText(trainedX, row(k), COLUMN_WIDTH, ev(r.trained));
        addText(talentX, row(k), COLUMN_WIDTH, pc(r.talent));
    }
}

void CreatureStatSprite::addText(double aX, double aY, int aWidth, const std::string& aText) {
    const double r = InitGame::RESCALE;
    auto t = AssetCreator::CreateRightFlashTextWhiteGlowLight(0, 0, 2, KitNodes::root(), static_cast<int>(aWidth * r),
                                                              aText, TEXT_SIZE);
    // The room is in the field's RESCALE-multiplied units, less both gutters and the glow's blur,
    // so the font size passed below carries the same factor.
    double room = t->fieldWidth() - 2.0 * eng::VectorText::GUTTER;
    if (const auto& g = t->glow()) room -= g->blurX;
    AssetCreator::shrinkToFit(t, TEXT_SIZE * r, room);
    t->setPosition(aX, aY);
    t->setScale(InitGame::RESCALE_REVERSE);
    t->cameraGroup = 2;
    _texts.push_back(t);
}

// Keeps the box texture, which the description panel's box uses as well.
CreatureStatSprite::~CreatureStatSprite() { cleanUp(false); }

void CreatureStatSprite::y(double aY) {
    if (_box) _box->y = aY;
}

void CreatureStatSprite::cleanUp(bool aDeleteTexture) {
    for (auto& t : _texts) CleaningUtils::removeNodeAndDisposeFlashText(t);
    _texts.clear();
    if (!_box) return;
    if (aDeleteTexture)
        _box = KitNodes::removeAndDisposeUnshared(_box);
    else
        _box = CleaningUtils::removeNodeAndDispose(_box, false);
}
