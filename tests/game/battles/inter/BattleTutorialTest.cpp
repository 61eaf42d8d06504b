/*
 * Drives the lesson dialog with simulated taps and checks its texts, button, pages, pointing arrow
 * and the result code it hands to a callback. The fixture's open builds a dialog whose callback
 * appends to results, so a test taps and then compares that list. Some lessons also set
 * TutorialManager::WANTED_CLICK, a static value that outlives the dialog, and MapGate::ALLOW_INPUT
 * has to be true once cleanUp has run. The first two tests need no dialog and call the click gate
 * and the result text function directly.
 */
#include "inter/dialogs/BattleTutorialDialog.h"

#include <cmath>
#include <vector>

#include "WheelFixture.h"
#include "inter/kit/PlainButton.h"
#include "maps/MapBase.h"
#include "maps/assets/QuestArrow.h"
#include "utils/base/MapGate.h"
#include "utils/base/TutorialManager.h"

namespace {

// A WANTED_CLICK of 0 means no control is awaited, and ids 1 to 8 all pass. Otherwise a click on
// another control is refused and the wanted value stays, here 6; the matching click passes and
// resets it to 0, so the inventory button gets through afterwards.
TEST(TutorialManagerTest, OnlyTheWantedControlAnswersAndThenTheGateOpens) {
    TutorialManager::WANTED_CLICK = 0;
    for (int id = 1; id <= 8; ++id) EXPECT_TRUE(TutorialManager::allowClick(id));

    TutorialManager::WANTED_CLICK = TutorialManager::BUTTON_INVENTORY_ITEM;
    EXPECT_FALSE(TutorialManager::allowClick(TutorialManager::BUTTON_MOVE));
    EXPECT_FALSE(TutorialManager::allowClick(TutorialManager::BUTTON_INVENTORY_CLOSE));
    EXPECT_EQ(TutorialManager::WANTED_CLICK, 6);

    TutorialManager::WANTED_CLICK = TutorialManager::BUTTON_BAIT;
    EXPECT_TRUE(TutorialManager::allowClick(TutorialManager::BUTTON_BAIT));
    EXPECT_EQ(TutorialManager::WANTED_CLICK, 0);
    EXPECT_TRUE(TutorialManager::allowClick(TutorialManager::BUTTON_INVENTORY));
}

// The arguments are the health, resistance and crystal results, in that order. The samples sit
// close to the grade edges: 0.9 still reads Ok while 0.91 reads Good, and 1.1 still reads Good
// while 1.15 reads Perfect. Lower down, 0.5 gives Poor and 0.6 gives Ok.
TEST(BattleTutorialLines, CrystalResultsByThreshold) {
    EXPECT_EQ(BattleTutorialDialog::crystalResultLines(1.2, 0.95, 0.5),
              "Health Bar: Perfect! Good Work!\n"
              "Resistance Bar: Good! You can use bait to slow this bar down\n"
              "Crystal Bar: Poor, Use better Crystals to slow this bar down\n");
    EXPECT_EQ(BattleTutorialDialog::crystalResultLines(0.6, 1.1, 0.91),
              "Health Bar: Ok! Cause more damage to slow this bar down\n"
              "Resistance Bar: Good! You can use bait to slow this bar down\n"
              "Crystal Bar: Good! You can use better Cyrstals to slow this bar down\n");
    EXPECT_EQ(BattleTutorialDialog::crystalResultLines(0, 0.9, 1.15),
              "Health Bar: Poor, cause more damage to slow this bar down\n"
              "Resistance Bar: Ok! Use Bait to slow this bar down\n"
              "Crystal Bar: Perfect! Good Work!\n");
}

class BattleTutorialTest : public WheelFixture {
protected:
    // The three bar values matter for lesson 11, which builds its page from them; the other
    // lessons here are opened with the zeros.
    std::unique_ptr<BattleTutorialDialog> open(int aLesson, double h = 0, double r = 0, double c = 0) {
        return std::make_unique<BattleTutorialDialog>(aLesson, [this](int code) { results.push_back(code); }, h, r, c);
    }
    std::vector<int> results;
};

TEST_F(BattleTutorialTest, LessonsReportTheirResultCodes) {
    struct Case {
        int lesson;
        const char* title;
        const char* button;
        int result;
    } cases[] = {{1, "Moves", "Show Me", 1},       {2, "Moves", "Ok!", 2},   {3, "Potions", "Ok!", 2},
                 {4, "Swap Zorode Vezuvede", "Ok!", 2}, {10, "Crystal", "Show Me", 10}, {11, "Crystal Results", "Ok!", 2},
                 {12, "Crystal", "Baits", 32},      {20, "Status Effects", "Ok!", 2}};
    for (const auto& c : cases) {
        // Emptied for each case, so the comparison below also proves that one tap reports exactly
        // one code.
        results.clear();
        auto d = open(c.lesson);
        EXPECT_EQ(d->title(), c.title) << c.lesson;
        ASSERT_TRUE(d->button()) << c.lesson;
        EXPECT_EQ(d->button()->text(), c.button);
        tap(150, 160);
        EXPECT_EQ(results, std::vector<int>{c.result}) << c.lesson;
        d->cleanUp();
    }
}

// The expected rotation follows from the position alone. For lesson 4 the point is (-200, -200),
// so the angle is atan2(200, 200), a quarter of pi.
TEST_F(BattleTutorialTest, ArrowsPointAtTheirControls) {
    struct Case {
        int lesson;
        double x, y;
    } cases[] = {{3, -50, -200}, {4, -200, -200}, {12, -75, 220}, {15, 25, -200}, {16, 0, -10}};
    for (const auto& c : cases) {
        auto d = open(c.lesson);
        ASSERT_TRUE(d->arrow()) << c.lesson;
        // Fetched before cleanUp, because the sprite is asked for its parent once the dialog has
        // let go of it.
        auto s = d->arrow()->sprite();
        EXPECT_DOUBLE_EQ(s->x, c.x);
        EXPECT_DOUBLE_EQ(s->y, c.y);
        // The arrow picture points toward negative x: turned by the angle of the point's opposite,
        // it points away from the centre, through the point.
        EXPECT_NEAR(s->rotation, std::atan2(-c.y, -c.x), 1e-12);
        EXPECT_EQ(s->cameraGroup, 2u);
        d->cleanUp();
        EXPECT_FALSE(s->parent());
    }
    EXPECT_FALSE(open(1)->arrow());
}

TEST_F(BattleTutorialTest, BaitLessonsWantOneControlAndHaveNoButton) {
    auto d = open(15);
    EXPECT_FALSE(d->button());
    EXPECT_EQ(TutorialManager::WANTED_CLICK, TutorialManager::BUTTON_BAIT);
    d->cleanUp();
    EXPECT_EQ(TutorialManager::WANTED_CLICK, 1);  // closing a lesson leaves the gate alone
    // WANTED_CLICK still holds the bait button from lesson 15 at this point, so lesson 16 has to
    // overwrite it.
    auto e = open(16);
    EXPECT_EQ(TutorialManager::WANTED_CLICK, TutorialManager::BUTTON_INVENTORY_ITEM);
    EXPECT_DOUBLE_EQ(e->box()->x, -200);
    EXPECT_DOUBLE_EQ(e->box()->y, 115);
    EXPECT_FALSE(e->button());
}

TEST_F(BattleTutorialTest, RanchLessonPagesOnTheMapCamera) {
    // The lesson shows through the map camera; a test camera for it takes the page-arrow taps.
    engine->root()->addChild(eng::Camera::create(1, 1));
    auto d = open(6);
    EXPECT_EQ(d->box()->cameraGroup, 1u);
    ASSERT_TRUE(d->arrow());
    EXPECT_EQ(d->arrow()->sprite()->cameraGroup, 1u);
    ASSERT_EQ(d->pages().size(), 2u);
    EXPECT_EQ(d->bodyText()->text(), d->pages()[0]);
    EXPECT_DOUBLE_EQ(d->leftArrow()->alpha, 0.5);
    EXPECT_FALSE(d->leftArrow()->touchable);
    EXPECT_DOUBLE_EQ(d->rightArrow()->alpha, 1);
    EXPECT_TRUE(d->rightArrow()->touchable);
    // This spot lies on the right arrow and x = -215 on the left one. With two pages, one step
    // reaches the end, where the arrow that leads no further turns half transparent and stops
    // taking touches.
    tap(-125, 160);
    EXPECT_EQ(d->currentPage(), 1);
    EXPECT_EQ(d->bodyText()->text(), d->pages()[1]);
    EXPECT_TRUE(d->leftArrow()->touchable);
    EXPECT_FALSE(d->rightArrow()->touchable);
    EXPECT_DOUBLE_EQ(d->rightArrow()->alpha, 0.5);
    tap(-215, 160);
    EXPECT_EQ(d->currentPage(), 0);
}

TEST_F(BattleTutorialTest, OnePageLessonShowsBothArrowsHalfTransparent) {
    auto d = open(2);
    EXPECT_EQ(d->pages().size(), 1u);
    EXPECT_DOUBLE_EQ(d->leftArrow()->alpha, 0.5);
    EXPECT_DOUBLE_EQ(d->rightArrow()->alpha, 0.5);
    // Calling the handler directly bypasses the touchable flag, so the page limit has to hold
    // inside the handler too.
    d->onRightArrow();
    EXPECT_EQ(d->currentPage(), 0);
}

TEST_F(BattleTutorialTest, CleanUpLetsTheMapTakeTapsAndRemovesTheBox) {
    // Starting from false means that the true seen after cleanUp was set by the dialog and not
    // left over from another test.
    MapGate::ALLOW_INPUT = false;
    auto d = open(11, 1.2, 0.95, 0.5);
    EXPECT_EQ(d->pageText(), BattleTutorialDialog::crystalResultLines(1.2, 0.95, 0.5));
    // Kept apart from the dialog, since d->box() is null after cleanUp and the box's parent could
    // not be checked through it.
    auto box = d->box();
    d->cleanUp();
    EXPECT_TRUE(MapGate::ALLOW_INPUT);
    EXPECT_FALSE(box->parent());
    EXPECT_FALSE(d->box());
    tap(150, 160);
    EXPECT_TRUE(results.empty());
    // Closing a lesson that is already closed has to be harmless.
    d->cleanUp();
}

// The callback runs while the dialog is still handling the tap, so after calling it the dialog
// must not rely on the box it had before. The pointer is declared first because the lambda
// captures it by reference and reads it at tap time.
TEST_F(BattleTutorialTest, CallbackMayCloseTheLesson) {
    std::unique_ptr<BattleTutorialDialog> d;
    d = std::make_unique<BattleTutorialDialog>(1, [&](int code) {
        results.push_back(code);
        d->cleanUp();
    });
    tap(150, 160);
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_FALSE(d->box());
}

}  // namespace
