#include <gtest/gtest.h>

#include <string>

#include "inter/CreatureInfoSprite.h"
#include "inter/CreatureStatSprite.h"
#include "tests/game/inter/KitFixture.h"

namespace {

class CreaturePanelsTest : public KitFixture {
protected:
    CreaturePanelData levelOne() {
        CreaturePanelData c;
        c.description = "A small fiery lizard.";
        c.maxHP = 21;
        c.baseMeleeAttack = 11;
        c.baseMeleeDefense = 12;
        c.baseRangeAttack = 13;
        c.baseRangeDefense = 14;
        c.baseSpeed = 15;
        c.baseAgility = 9;
        return c;
    }
    static std::string textAt(const CreatureStatSprite& s, int i) { return s.texts()[static_cast<std::size_t>(i)]->text(); }
};

TEST_F(CreaturePanelsTest, PercentageStringsTruncate) {
    EXPECT_EQ(CreatureStatSprite::getPercentageString(1), "0%");
    EXPECT_EQ(CreatureStatSprite::getPercentageString(1.5), "50%");
    EXPECT_EQ(CreatureStatSprite::getPercentageString(1.15), "14%");
    EXPECT_EQ(CreatureStatSprite::getPercentageString(0.9), "-9%");
}

TEST_F(CreaturePanelsTest, ALevelOneCreatureShowsItsStatsZeroTrainingAndNoTalents) {
    CreatureStatSprite s(levelOne(), engine->root());
    ASSERT_EQ(s.texts().size(), 23u);
    EXPECT_EQ(textAt(s, 0), "HP: 21");
    EXPECT_EQ(textAt(s, 1), "+ Trained Values");
    EXPECT_EQ(textAt(s, 2), "+ Talent Effects");
    EXPECT_EQ(textAt(s, 3), "");
    EXPECT_EQ(textAt(s, 5), "ATK: 11");
    EXPECT_EQ(textAt(s, 6), "0");
    EXPECT_EQ(textAt(s, 7), "0%");
    EXPECT_EQ(textAt(s, 20), "AGILITY: 9") << "agility, not range attack";
    s.cleanUp(true);
    s.cleanUp(true);
}

TEST_F(CreaturePanelsTest, TrainedValuesInShortestFormAndTheLayoutFollowsTheStageWidth) {
    CreaturePanelData c = levelOne();
    c.meleeAttackEffortValue = 12.3;
    c.meleeDefenseEffortValue = 5;
    c.talentSpeedEffect = 1.15;
    CreatureStatSprite narrow(c, engine->root());
    EXPECT_EQ(textAt(narrow, 6), "12.3");
    EXPECT_EQ(textAt(narrow, 9), "5");
    EXPECT_EQ(textAt(narrow, 19), "14%");
    double x0 = narrow.texts()[0]->x, row6 = narrow.texts()[20]->y, boxX = narrow.box()->x;
    EXPECT_DOUBLE_EQ(x0, 100);
    EXPECT_DOUBLE_EQ(row6, 207);  // 72 + 22.5 x 6
    EXPECT_DOUBLE_EQ(boxX, 265);
    narrow.cleanUp(false);

    MapBase::STAGE_WIDTH = 1136;
    CreatureStatSprite wide(c, engine->root());
    EXPECT_DOUBLE_EQ(wide.texts()[0]->x, x0 + 88);
    EXPECT_DOUBLE_EQ(wide.box()->x, boxX + 88);
    wide.y(10);
    EXPECT_DOUBLE_EQ(wide.texts()[20]->y, row6) << "the texts stay where they were laid out";
    wide.cleanUp(true);
}

TEST_F(CreaturePanelsTest, TheDescriptionPanelShowsTheSpeciesText) {
    CreaturePanelData c = levelOne();
    CreatureInfoSprite own(&c, engine->root());
    EXPECT_EQ(own.text()->text(), "A small fiery lizard.");
    EXPECT_DOUBLE_EQ(own.box()->y, -40);
    own.setText("Pick a move.");
    EXPECT_EQ(own.text()->text(), "Pick a move.");
    own.cleanUp();
    std::string unowned = "Never seen.";
    CreatureInfoSprite species(nullptr, engine->root(), &unowned);
    EXPECT_EQ(species.text()->text(), "Never seen.");
    EXPECT_TRUE(species.text()->wordWrap());
    species.cleanUp();
    species.cleanUp();
}

}  // namespace
