// The opening step a game takes up when it comes back from its slot: one row per saved state a
// quit can leave behind during the opening, and the states in which nothing is taken up.
#include <gtest/gtest.h>

#include "controllers/StoryResume.h"

namespace storyresumetest {
namespace {

using Step = StoryResume::Step;

// The common starting point of the rows: the home town, with nothing done and no creature owned.
StoryResume::Facts home() {
    StoryResume::Facts f;
    f.map = StoryResume::HOME_TOWN;
    return f;
}

TEST(StoryResumeStep, EachHalfDoneOpeningStepIsTakenUpAndNothingElse) {
    struct Case {
        const char* what;
        StoryResume::Facts facts;
        Step step;
    };
    // Applies a row's change to a fresh copy of home(), so no row inherits facts from another.
    auto with = [](auto aChange) {
        StoryResume::Facts f = home();
        aChange(f);
        return f;
    };
    // Being past the opening or on another map overrules the rest. Otherwise the furthest step
    // reached decides: first quest, then Jaclyn's quest, then a creature owned, then Jaclyn
    // beaten.
    const Case cases[] = {
        {"the first start, Ricky not met", home(), Step::None},
        {"Ricky's hand-in open or his battle under way",
         with([](auto& f) { f.firstQuestDone = true; }), Step::RickysWords},
        {"Jaclyn's quest taken", with([](auto& f) { f.firstQuestDone = f.jaclynsQuestTaken = true; }), Step::None},
        {"Jaclyn's hand-in or the starter choice open",
         with([](auto& f) { f.firstQuestDone = f.jaclynsQuestDone = true; }), Step::StarterChoice},
        {"the starter chosen, Jaclyn's battle owed", with([](auto& f) {
             f.firstQuestDone = f.jaclynsQuestDone = true;
             f.creatures = f.ableToFight = 1;
         }),
         Step::JaclynsBattle},
        {"her battle owed, no creature able to fight", with([](auto& f) {
             // Differs from the row above only in ableToFight, left at 0: a battle needs a
             // creature that can fight.
             f.firstQuestDone = f.jaclynsQuestDone = true;
             f.creatures = 1;
         }),
         Step::None},
        {"Jaclyn beaten, her next offer not taken", with([](auto& f) {
             f.firstQuestDone = f.jaclynsQuestDone = f.jaclynBeaten = true;
             f.creatures = f.ableToFight = 1;
         }),
         Step::JaclynsTalk},
        {"beaten, and every creature fainted since", with([](auto& f) {
             // The talk, unlike the battle, does not ask for a creature able to fight.
             f.firstQuestDone = f.jaclynsQuestDone = f.jaclynBeaten = true;
             f.creatures = 1;
         }),
         Step::JaclynsTalk},
        {"a quest past the opening started", with([](auto& f) {
             f.firstQuestDone = f.jaclynsQuestDone = f.pastOpening = true;
             f.creatures = f.ableToFight = 1;
         }),
         Step::None},
        {"past the opening before the starter (an edited slot)", with([](auto& f) {
             // Without pastOpening these facts would give RickysWords.
             f.firstQuestDone = f.pastOpening = true;
         }),
         Step::None},
        {"another map", with([](auto& f) {
             // The facts of the owed battle; only the map differs.
             f.map = "Greenway";
             f.firstQuestDone = f.jaclynsQuestDone = true;
             f.creatures = f.ableToFight = 1;
         }),
         Step::None},
    };
    // Names are compared so that a failure prints readable steps. The std::string on one side
    // makes it a comparison of text; two plain char pointers would be compared by address.
    for (const Case& c : cases)
        EXPECT_EQ(std::string(StoryResume::name(StoryResume::step(c.facts))), StoryResume::name(c.step)) << c.what;
}

}  // namespace
}  // namespace storyresumetest
