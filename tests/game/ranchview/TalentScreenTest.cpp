// The talent tree driven by taps: spending points on both sides with their tiers, the strength
// shown for the next point, and the paid reset through the confirming dialog.
#include "game/ranchview/RanchViewFixture.h"

#include "creatureinfo/talents/CreatureTalent.h"
#include "inter/kit/PlainButton.h"
#include "inter/kit/ForcedDialog.h"
#include "ranchview/TalentIcon.h"
#include "ranchview/TalentScreen.h"
#include "ranchview/TalentWindow.h"

namespace {

// Builds one creature of a chosen level, registers it with the record and puts a talent screen for
// it on the engine root, then works the screen by taps at design positions. Results are read
// twice, from the screen's texts and pictures and from the creature's own counts, so that the two
// must agree. Icons are looked up by talent id at each use, and the window, dialog and reset
// button are asked from the screen again after a change, since they come and go with it. open()
// has to run before the other helpers, which use the screen without checking for it.
class TalentScreens : public RanchViewTest {
protected:
    std::shared_ptr<CreatureData> pet;
    std::unique_ptr<TalentScreen> screenUI;
    int backs = 0;

    void open(int aLevel) {
        // The level sets what can be spent: the tests see no points at level 2 and four at level
        // 12.
        pet = creature(1, aLevel);
        rec->addCreature(pet);
        screenUI = std::make_unique<TalentScreen>(engine->root(), pet, [this](const eng::TouchEvent&) { ++backs; });
    }
    void TearDown() override {
        // The screen comes down while the engine and the creature still exist, so this runs ahead
        // of the base class. A test that never called open() has no screen here.
        if (screenUI) screenUI->cleanUp();
        screenUI.reset();
        pet.reset();
        RanchViewTest::TearDown();
    }
    TalentIcon& icon(int aId) {
        for (auto& i : screenUI->icons())
            if (i->talent()->id == aId) return *i;
        // An unknown id ends the test with an exception, because a reference cannot stand for a
        // missing icon.
        throw std::runtime_error("no icon");
    }
    void tapIcon(int aId) {
        auto& t = *icon(aId).talent();
        // The tap goes to the point in the talent's own data, not to the icon's position, so an
        // icon placed elsewhere would miss it.
        tap(t.displayPoint.x, t.displayPoint.y);
    }
    void useTalent() {
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_NE(screenUI->talentWindow(), nullptr);
        auto* b = screenUI->talentWindow()->useButton();
        tap(b->x(), b->y());
    }
    std::string points() const { return screenUI->pointsLine()->text(); }
    // Gives the ids in icon order, so comparing with another list checks the order as well as the
    // members.
    std::vector<int> dimmed() {
        std::vector<int> out;
        for (auto& i : screenUI->icons())
            if (i->picture()->alpha < 1) out.push_back(i->talent()->id);
        return out;
    }
};

TEST_F(TalentScreens, LevelTwoShowsNothingToSpend) {
    open(2);
    EXPECT_EQ(points(), "UNPLACED TALENTS: 0");
    EXPECT_EQ(screenUI->icons().size(), 18u);
    // Later tiers are still locked here, yet nothing is dimmed: without a point left to spend the
    // icons stay at full strength. The end of the next test shows the same after the fourth point.
    EXPECT_TRUE(dimmed().empty());
    EXPECT_EQ(screenUI->resetButton(), nullptr);
    EXPECT_EQ(icon(1).countText()->text(), "0/3");
    EXPECT_EQ(icon(9).countText()->text(), "0/1");
    tapIcon(1);
    ASSERT_NE(screenUI->talentWindow(), nullptr);
    // Half strength is only a look. The button still receives the tap, and the refusal has to come
    // from what the tap does.
    EXPECT_EQ(screenUI->talentWindow()->useButton()->alpha(), 0.5);
    useTalent();
    EXPECT_EQ(pet->getUsedTalentPoints(), 0);
    EXPECT_NE(screenUI->talentWindow(), nullptr) << "a refused point leaves the window open";
    tap(screenUI->talentWindow()->closeSign()->x, screenUI->talentWindow()->closeSign()->y);
    EXPECT_EQ(screenUI->talentWindow(), nullptr);
}

TEST_F(TalentScreens, TiersOpenPerSideAsPointsAreSpent) {
    open(12);  // four points
    EXPECT_EQ(points(), "UNPLACED TALENTS: 4");
    // Taken from the talent table instead of fixed ids, so the expectation follows the data. With
    // no points spent, each talent that needs some is locked.
    std::vector<int> locked;
    for (auto& t : CreatureData::TALENT_LIST)
        if (t->pointsToUnlock > 0) locked.push_back(t->id);
    EXPECT_EQ(dimmed(), locked);

    // A locked talent still opens its window; only "Use Talent" refuses.
    tapIcon(4);
    EXPECT_EQ(screenUI->talentWindow()->useButton()->alpha(), 0.5);
    useTalent();
    EXPECT_EQ(pet->getTalentCount(4), 0);

    // The window must be opened anew for each point. Three rounds take talent 1 from 0/3 to 3/3
    // and leave 4 - 3 = 1 point.
    for (int i = 0; i < 3; ++i) {
        tapIcon(1);
        EXPECT_EQ(screenUI->talentWindow()->useButton()->alpha(), 1);
        useTalent();
        EXPECT_EQ(screenUI->talentWindow(), nullptr) << "every point spent closes the window";
    }
    EXPECT_EQ(pet->getTalentCount(1), 3);
    EXPECT_EQ(icon(1).countText()->text(), "3/3");
    EXPECT_EQ(points(), "UNPLACED TALENTS: 1");
    // The reset button exists only while points are used: it was null at 0 used and is null again
    // after a paid reset.
    ASSERT_NE(screenUI->resetButton(), nullptr);
    // The second attack tier opened; the defence side is still at its first.
    for (int id : {4, 5, 6}) EXPECT_EQ(icon(id).picture()->alpha, 1) << id;
    for (int id : {13, 14, 15}) EXPECT_EQ(icon(id).picture()->alpha, 0.5) << id;

    // A full talent: the button shows but takes nothing.
    tapIcon(1);
    // One point is left and the tier is open, so the button keeps full strength although the
    // talent is at 3/3. Only the unchanged total of 3 shows the refusal.
    EXPECT_EQ(screenUI->talentWindow()->useButton()->alpha(), 1);
    useTalent();
    EXPECT_EQ(pet->getUsedTalentPoints(), 3);

    // The last point on defence: nothing is dimmed any more.
    tapIcon(10);
    useTalent();
    EXPECT_EQ(pet->getTalentCount(10), 1);
    EXPECT_EQ(points(), "UNPLACED TALENTS: 0");
    EXPECT_TRUE(dimmed().empty());
    shoot("talents");

    tap(screenUI->backButton()->x(), screenUI->backButton()->y());
    EXPECT_EQ(backs, 1);
}

TEST_F(TalentScreens, StrengthOfTheNextPoint) {
    CreatureData first;  // fills the table
    struct Case {
        int id;
        std::vector<std::string> shown;  // counts 0..3
    };
    // The number shown belongs to the point about to be placed: talent 1 at count 0 announces 10%,
    // at count 2 already 20%. Count 3 is past its last point and must still give a figure. Talent
    // 13 climbs by 5, 4 and 5, so its steps are not equal.
    for (const Case& c : {Case{1, {"10%", "15%", "20%", "25%"}}, Case{13, {"5%", "10%", "14%", "19%"}},
                          Case{2, {"5%", "8%", "11%", "14%"}}}) {
        auto t = CreatureData::getTalentFromID(c.id);
        for (int n = 0; n < 4; ++n) {
            std::string body = TalentWindow::bodyFor(*t, n);
            EXPECT_NE(body.find(c.shown[n]), std::string::npos) << c.id << " at " << n << ": " << body;
            EXPECT_EQ(body.find("<AMOUNTFORLEVEL>"), std::string::npos);
        }
    }
    // These two have no figure to fill in, so the body must be the description unchanged.
    for (int id : {9, 18}) EXPECT_EQ(TalentWindow::bodyFor(*CreatureData::getTalentFromID(id), 0),
                                     CreatureData::getTalentFromID(id)->description);
}

TEST_F(TalentScreens, ResetIsPaidByTheDialogOnceAndRefusedWithoutTheMoney) {
    open(12);
    tapIcon(10);
    useTalent();
    tapIcon(11);
    useTalent();
    ASSERT_EQ(pet->getUsedTalentPoints(), 2);
    // One short of the price: 9 is refused below, while 10 is taken and leaves 0.
    rec->setHardCurrency(9);

    // Asks for the button at each tap instead of keeping a pointer. It needs at least one used
    // point, since otherwise there is no button.
    auto tapReset = [&] { tap(screenUI->resetButton()->x, screenUI->resetButton()->y); };
    tapReset();
    ASSERT_NE(screenUI->resetDialog(), nullptr);
    ForcedDialog* first = screenUI->resetDialog();
    tapReset();
    EXPECT_EQ(screenUI->resetDialog(), first) << "no second confirmation";
    shoot("talent-reset");

    auto* pay = screenUI->resetDialog()->resetTalentsButton();
    ASSERT_NE(pay, nullptr);
    tap(pay->x(), pay->y());  // 9 Zenthi Dollars: refused
    EXPECT_EQ(rec->hardCurrency(), 9);
    EXPECT_EQ(pet->getUsedTalentPoints(), 2);
    // A refused payment leaves the dialog up, so it has to be closed before the next attempt.
    ASSERT_NE(screenUI->resetDialog(), nullptr);
    screenUI->resetDialog()->onCloseTapped();  // the close sign answers 0
    EXPECT_EQ(screenUI->resetDialog(), nullptr);
    EXPECT_EQ(pet->getUsedTalentPoints(), 2);

    rec->setHardCurrency(10);
    tapIcon(12);  // an open window closes with the reset
    tapReset();
    // The earlier pointer belonged to the dialog that was closed, so the button is fetched from
    // the new one.
    pay = screenUI->resetDialog()->resetTalentsButton();
    tap(pay->x(), pay->y());
    EXPECT_EQ(rec->hardCurrency(), 0) << "taken once, by the dialog";
    // Read straight after the tap, without waiting: the payment must already be in the slot's
    // store.
    EXPECT_EQ(store(1).getString("money"), "0|0");
    EXPECT_EQ(pet->getUsedTalentPoints(), 0);
    EXPECT_EQ(screenUI->resetDialog(), nullptr);
    // The flag is static and would outlast this dialog if closing did not clear it.
    EXPECT_FALSE(DialogBase::DIALOG_OPEN);
    EXPECT_EQ(screenUI->talentWindow(), nullptr);
    EXPECT_EQ(screenUI->resetButton(), nullptr);
    EXPECT_EQ(points(), "UNPLACED TALENTS: 4");
    for (auto& i : screenUI->icons())
        EXPECT_EQ(i->countText()->text(), "0/" + std::to_string(i->talent()->maxLevel));
}

TEST_F(TalentScreens, CleanUpTakesEverythingDownAndStopsListening) {
    open(6);
    tapIcon(1);
    auto before = engine->root()->numChildren();
    // More than the camera must hang on the root first, or the count of 1 after the clean-up would
    // prove nothing.
    ASSERT_GT(before, 1u);
    screenUI->cleanUp();
    EXPECT_EQ(engine->root()->numChildren(), 1u) << "only the camera is left";
    pet->addTalent(2);  // no listener left to rebuild anything
    EXPECT_TRUE(screenUI->icons().empty());
    // A repeated clean-up must do no harm, and TearDown calls it once more.
    screenUI->cleanUp();
}

}  // namespace
