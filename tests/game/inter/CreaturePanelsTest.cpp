/*
 * Checks the stat panel and the description panel of a creature, first from hand-made data and
 * then from a real creature record. The panels take a CreaturePanelData, lay out their box and
 * texts under the engine's root when constructed, and are read back through texts(), text() and
 * box(). Their layout depends on the static sizes in InitGame, so a test sets those before it
 * builds a panel. The last test covers the step before this, in which CreaturePanelSource turns a
 * creature into that data.
 */
#include <gtest/gtest.h>

#include <string>

#include "inter/kit/CreatureInfoSprite.h"
#include "inter/kit/CreatureStatSprite.h"
#include "utils/base/InitGame.h"
#include "utils/media/Assets.h"
#include "tests/game/inter/KitFixture.h"

namespace {

class CreaturePanelsTest : public KitFixture {
protected:
    // Every stat gets a different number, so a text that shows the wrong stat cannot pass by
    // chance. Trained values and talent effects keep their defaults, which the panel shows as "0"
    // and "0%".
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
    // From index 5 on, each of the six stats has three texts in a row: value, trained value,
    // talent effect. Index 19 is therefore 5 + 3 x 4 + 2, the talent effect of the fifth stat,
    // speed; 5 + 3 x 6 gives the total of 23.
    static std::string textAt(const CreatureStatSprite& s, int i) { return s.texts()[static_cast<std::size_t>(i)]->text(); }
};

// The result is (value - 1) x 100 cut toward zero, not rounded. As a double 1.15 lies just below
// its written value, which gives 14.99... and so "14%"; 0.9 gives -9.99... and so "-9%".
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
    EXPECT_DOUBLE_EQ(row6, 207);  // 72 + 22.5 x 6
    EXPECT_DOUBLE_EQ(boxX, 265);
    narrow.cleanUp(false);

    // Half of the 176 units by which 1136 exceeds 960 is 88, the shift expected of texts and box
    // alike: the box goes from 265 to 353. The width has to be set before the panel is built,
    // since the layout is made then.
    InitGame::STAGE_WIDTH = 1136;
    CreatureStatSprite wide(c, engine->root());
    EXPECT_DOUBLE_EQ(wide.texts()[0]->x, x0 + 88);
    EXPECT_DOUBLE_EQ(wide.box()->x, boxX + 88);
    wide.y(10);
    EXPECT_DOUBLE_EQ(wide.texts()[20]->y, row6) << "the texts stay where they were laid out";
    wide.cleanUp(true);

    // A stage wider still (2400x1080 is 1422 units): the panels stop at that shift, beside the
    // creature and the buttons of the screen rather than at its right edge.
    InitGame::STAGE_WIDTH = 1422;
    CreatureStatSprite wider(c, engine->root());
    // Half the extra width would be (1422 - 960) / 2 = 231 here, but the shift stays at 88.
    EXPECT_DOUBLE_EQ(wider.texts()[0]->x, x0 + 88);
    EXPECT_DOUBLE_EQ(wider.box()->x, boxX + 88);
    CreatureInfoSprite about(&c, engine->root());
    EXPECT_DOUBLE_EQ(about.box()->x, boxX + 88);
    about.cleanUp();
    wider.cleanUp(true);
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
    // Without a creature the text comes from the string passed by address.
    CreatureInfoSprite species(nullptr, engine->root(), &unowned);
    EXPECT_EQ(species.text()->text(), "Never seen.");
    EXPECT_TRUE(species.text()->wordWrap());
    species.cleanUp();
    species.cleanUp();
}

// Where a right-aligned stat text really draws, in design units (its laid-out width within its
// field, gutters excluded).
struct Span {
    double left, right;
};
Span drawn(const eng::VectorTextPtr& t) {
    // The right edge is the field's end less one gutter, and the left edge lies one text width
    // before it, both scaled. With x 100, field width 104, a gutter of 2, scale 0.5 and text width
    // 40, the span is 131 to 151.
    const double s = t->scaleX;
    const double right = t->x + (t->fieldWidth() - eng::VectorText::GUTTER) * s;
    return {right - t->textWidth() * s, right};
}

TEST_F(CreaturePanelsTest, BothBoxesAndEveryStatTextStayOnTheScreenAtBothDeviceSizes) {
    Assets::registerFonts();
    struct Device {
        double w, h;
    };
    for (Device d : {Device{960, 640}, Device{1280, 800}}) {
        SCOPED_TRACE(d.w);
        // The smaller ratio wins, so the whole design area fits: 1280x800 gives min(1.33, 1.25) =
        // 1.25. The visible half width is then 1280 / 1.25 / 2 = 512 design units, and the half
        // height stays 320.
        InitGame::RESCALE = std::min(d.w / 960, d.h / 640);
        InitGame::RESCALE_REVERSE = 1 / InitGame::RESCALE;
        InitGame::STAGE_WIDTH = static_cast<int>(d.w);
        const double halfW = d.w * InitGame::RESCALE_REVERSE / 2, halfH = 320;
        CreaturePanelData c = levelOne();
        // Three-digit stats, a trained value with a decimal and a negative percentage make longer
        // texts than levelOne() does, which is what the checks for width and overlap need.
        c.baseRangeDefense = 123;
        c.baseAgility = 118;
        c.rangeAttackEffortValue = 499.9;
        c.talentAgilityEffect = 0.85;
        CreatureInfoSprite info(&c, engine->root());
        CreatureStatSprite stats(c, engine->root());
        // Reuses Span for vertical edges: left is the top and right the bottom, with y growing
        // downwards.
        auto edges = [](const eng::SpritePtr& b) {
            return Span{b->y - b->textureHeight() / 2, b->y + b->textureHeight() / 2};
        };
        // Stops the test if the picture is missing, because boxes of zero height would make the
        // edge checks below meaningless.
        ASSERT_GT(info.box()->textureHeight(), 0) << "the stat box picture is packed";
        Span a = edges(info.box()), b = edges(stats.box());
        EXPECT_LE(a.right, b.left) << "the description box ends above the stat box";
        EXPECT_GE(a.left, -halfH);
        EXPECT_LE(b.right, halfH);
        const double boxLeft = stats.box()->x - stats.box()->textureWidth() / 2;
        const double boxRight = stats.box()->x + stats.box()->textureWidth() / 2;
        EXPECT_LE(boxRight, halfW);
        std::vector<std::pair<double, Span>> spans;
        for (const auto& t : stats.texts()) {
            if (t->text().empty()) continue;
            Span sp = drawn(t);
            EXPECT_GE(sp.left, boxLeft) << t->text();
            EXPECT_LE(sp.right, boxRight) << t->text();
            EXPECT_GE(t->y, b.left) << t->text();
            EXPECT_LE(t->y + t->fieldHeight() * t->scaleY, b.right) << t->text();
            // Only texts with exactly the same y count as one row, and each is compared with those
            // already seen. Spans may touch but not overlap.
            for (const auto& [y, other] : spans)
                if (y == t->y) EXPECT_TRUE(sp.left >= other.right || sp.right <= other.left) << t->text();
            spans.emplace_back(t->y, sp);
        }
        stats.cleanUp(true);
        info.cleanUp();
    }
}

}  // namespace

#include "creatureinfo/sideview/CreaturePanelSource.h"
#include "game/creatureinfo/CreatureTestWorld.h"

namespace {

class CreaturePanelSourceTest : public creaturetest::CreatureTest {};

TEST_F(CreaturePanelSourceTest, APanelIsFilledFromTheCreatureRecord) {
    auto c = make(1, 3, 30);
    // Each call adds one effort point to the stats it touches, so 123 calls give 12.3 after the
    // division by 10, while agility stays at 0.
    for (int i = 0; i < 123; ++i) c->addEffortValuesForItem(nullptr);  // every stat but agility
    c->addTalent(1);  // melee attack
    CreaturePanelData d = CreaturePanelSource::of(*c);
    EXPECT_EQ(d.description, c->creatureLibraryData()->description);
    // Compared with the creature's own getters rather than fixed numbers, so the test does not
    // depend on the species' figures.
    EXPECT_EQ(d.maxHP, c->maxHP());
    EXPECT_EQ(d.baseMeleeAttack, c->baseMeleeAttack());
    EXPECT_EQ(d.baseAgility, c->baseAgility());
    EXPECT_DOUBLE_EQ(d.meleeAttackEffortValue, 12.3) << "effort points / 10";
    EXPECT_DOUBLE_EQ(d.speedEffortValue, 12.3);
    EXPECT_DOUBLE_EQ(d.agilityEffortValue, 0);
    EXPECT_DOUBLE_EQ(d.talentMeleeAttack, c->_talentMeleeAttack);
    // Shows that the talent really raised the multiplier; without this, the comparison above would
    // also pass with both sides at 1.
    EXPECT_GT(d.talentMeleeAttack, 1);
    EXPECT_DOUBLE_EQ(d.talentAgilityEffect, 1);
}

}  // namespace
