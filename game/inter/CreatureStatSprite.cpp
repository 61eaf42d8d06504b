/*
 * Shows a creature's stats as a box picture with rows of text over it: HP and headings first, then
 * six stats with base, trained and talent values. The constructor reads the panel data once, so
 * later changes to the creature do not show. The texts are made on the root node rather than in
 * the box, which is why they are kept in _texts and removed one by one.
 */
#include "inter/CreatureStatSprite.h"

#include <cmath>

#include "engine/core/Num.h"
#include "inter/CreatureInfoSprite.h"
#include "inter/KitNodes.h"
#include "maps/MapBase.h"
#include "utils/AssetCreator.h"
#include "utils/CleaningUtils.h"
#include "utils/InitGame.h"

// Turns a factor into its change from 1, cut toward zero: 1.125 gives "12%", 0.875 gives "-12%"
// and 1 gives "0%".
std::string CreatureStatSprite::getPercentageString(double aFactor) {
    return std::to_string(static_cast<long long>(std::trunc((aFactor - 1) * 100))) + "%";
}

CreatureStatSprite::CreatureStatSprite(const CreaturePanelData& c, const eng::NodePtr& aParent, const std::string*) {
    _box = KitNodes::pictureSprite("interface_statbox");
    _box->cameraGroup = 2;
    _box->setPosition(CreatureInfoSprite::panelX(), 140);
    if (aParent) aParent->addChild(_box);

    double w = MapBase::STAGE_WIDTH * InitGame::RESCALE_REVERSE;
    // Keeps the columns in step with a 960-wide layout centred on the stage: a width of 960 gives
    // 100, and 1200 gives 220.
    double x0 = std::trunc(100 + (w - 960) / 2);
    // Rows are 22.5 apart, cut to whole units: row 0 is at 72, row 1 at 94, row 2 at 117.
    auto row = [](int k) { return std::trunc(72 + 22.5 * k); };
    auto ev = [](double v) { return eng::num::toShortest(v); };
    auto pc = [](double f) { return getPercentageString(f); };

    addText(x0, row(0), 120, "HP: " + std::to_string(c.maxHP));
    addText(x0 + 140, row(0), 140, "+ Trained Values");
    addText(x0 + 275, row(0), 140, "+ Talent Effects");
    addText(x0 + 105, row(0), 120, "");
    addText(x0 + 240, row(0), 120, "");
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
    // Row 0 holds the headings, so stat k is rows[k - 1]; the bound must match the table's six
    // entries.
    for (int k = 1; k <= 6; ++k) {
        const Row& r = rows[k - 1];
        addText(x0, row(k), 120, r.label + std::to_string(r.base));
        addText(x0 + 105, row(k), 120, ev(r.trained));
        addText(x0 + 240, row(k), 120, pc(r.talent));
    }
}

// The text is made with its width multiplied by RESCALE and the node is then scaled by
// RESCALE_REVERSE, so aX and aY are set apart from that scaling.
void CreatureStatSprite::addText(double aX, double aY, int aWidth, const std::string& aText) {
    auto t = AssetCreator::CreateRightFlashTextWhiteGlowLight(0, 0, 2, KitNodes::root(),
                                                              static_cast<int>(aWidth * InitGame::RESCALE), aText, 20);
    t->setPosition(aX, aY);
    t->setScale(InitGame::RESCALE_REVERSE);
    t->cameraGroup = 2;
    _texts.push_back(t);
}

CreatureStatSprite::~CreatureStatSprite() { cleanUp(false); }

// Moves the box alone; the texts keep the places given in the constructor.
void CreatureStatSprite::y(double aY) {
    if (_box) _box->y = aY;
}

// Can run again after an earlier call, as the destructor does: the text list is empty by then, and
// a null box ends the work.
void CreatureStatSprite::cleanUp(bool aDeleteTexture) {
    for (auto& t : _texts) CleaningUtils::removeNodeAndDisposeFlashText(t);
    _texts.clear();
    if (!_box) return;
    if (aDeleteTexture)
        _box = KitNodes::removeAndDisposeUnshared(_box);
    else
        _box = CleaningUtils::removeNodeAndDispose(_box, false);
}
