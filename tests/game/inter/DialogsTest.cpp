/*
 * Opens ForcedDialog windows on the fixture's headless engine, closes them by taps or by
 * cleanUp(), and checks what reaches the close callback and what stays behind. Values pass from
 * the dialog through the callback made by record() into log as short strings for the tests to
 * compare. Services such as the player's name are lambdas set on KitServices::hooks() before the
 * dialog is built. The open flag and the map's input gate are static, so dialogs open together
 * share them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "inter/kit/LongButton.h"
#include "inter/kit/PlainButton.h"
#include "inter/kit/ForcedDialog.h"
#include "tests/game/inter/KitFixture.h"
#include "utils/base/MapGate.h"

namespace {

// The dialog only hands the battle setup back; an opaque pointer stands in for one.
std::shared_ptr<BattleCreationData> fakeBattleData() {
    // The static owner makes each call return the same address, which record() compares to tell
    // this battle from another. The object behind it is an int, so the pointer may be compared but
    // must not be dereferenced.
    static auto owner = std::make_shared<int>(7);
    return std::shared_ptr<BattleCreationData>(owner, reinterpret_cast<BattleCreationData*>(owner.get()));
}

class DialogsTest : public KitFixture {
protected:
    std::vector<std::string> log;
    // The callback captures the fixture and must not outlive it. A null shared pointer in the
    // variant would be logged as "other battle"; "null" means a value that is neither an int nor
    // battle data.
    ForcedDialog::CloseCallback record() {
        return [this](const ForcedDialog::CloseValue& v) {
            if (auto* n = std::get_if<int>(&v))
                log.push_back("int " + std::to_string(*n));
            else if (auto* b = std::get_if<std::shared_ptr<BattleCreationData>>(&v))
                log.push_back(*b == fakeBattleData() ? "battle" : "other battle");
            else
                log.push_back("null");
        };
    }
    void tapClose() { tap(DialogBase::CLOSE_X, DialogBase::CLOSE_Y); }
};

TEST_F(DialogsTest, NameTokensAreReplacedOnceEach) {
    EXPECT_EQ(ForcedDialog::replaceNameTokens("<PlayerName>, <PlayersName> and <PlayerName>!", "Ann"),
              "Ann, Ann and Ann!");
    // A name that is itself a token stays as it is: replacing until no token is left would never
    // end on this input.
    EXPECT_EQ(ForcedDialog::replaceNameTokens("Hi <PlayerName>", "<PlayersName>"), "Hi <PlayersName>");
    KitServices::hooks().playerName = [] { return std::string("Bo"); };
    ForcedDialog d("Hello", "Go, <PlayersName>!", nullptr, record());
    EXPECT_EQ(d.bodyText()->text(), "Go, Bo!");
    d.cleanUp();
}

TEST_F(DialogsTest, TheCloseMarkHandsTheBattleDataAndCleansUpEvenWhenTheCallbackDid) {
    auto data = fakeBattleData();
    std::shared_ptr<ForcedDialog> dialog;
    dialog = std::make_shared<ForcedDialog>("THE FIRE", "Smoke.", data, [&](const ForcedDialog::CloseValue& v) {
        // The value is logged first, because the reset below drops the test's hold on the dialog
        // that is still handing it over.
        record()(v);
        dialog->cleanUp();
        dialog.reset();  // the opener lets go inside its callback
    });
    EXPECT_TRUE(DialogBase::DIALOG_OPEN);
    EXPECT_FALSE(MapGate::ALLOW_INPUT);
    tapClose();
    EXPECT_EQ(log, std::vector<std::string>({"battle"}));
    EXPECT_FALSE(DialogBase::DIALOG_OPEN);
    EXPECT_TRUE(MapGate::ALLOW_INPUT);
    EXPECT_EQ(dialog, nullptr);
}

TEST_F(DialogsTest, TheMapTakesTapsOnlyWhenTheLastOfTwoOpenDialogsHasClosed) {
    // Each dialog holds the gate shut on its own and gives up its hold once: two holds, then one,
    // still one after the repeated clean-up, then none.
    auto under = std::make_shared<ForcedDialog>("Note", "Under.", nullptr, record());
    auto over = std::make_shared<ForcedDialog>("Note", "Over.", nullptr, record());
    EXPECT_FALSE(MapGate::ALLOW_INPUT);
    over->cleanUp();
    EXPECT_FALSE(MapGate::ALLOW_INPUT);  // the dialog underneath still covers the map
    over->cleanUp();                     // a second clean-up lifts nothing more
    EXPECT_FALSE(MapGate::ALLOW_INPUT);
    under->cleanUp();
    EXPECT_TRUE(MapGate::ALLOW_INPUT);
}

TEST_F(DialogsTest, APlainBoxHandsNullAndTheFadeAndBoxAreGone) {
    bool frozen = false;
    KitServices::hooks().setFreezeMouse = [&](bool on) { frozen = on; };
    auto d = std::make_shared<ForcedDialog>("Note", "Text", nullptr, record());
    EXPECT_TRUE(frozen);
    // The fade is held here so that its parent can still be checked after the dialog has let it
    // go. Its 960 by 640 is the stage size set by the fixture.
    auto fade = d->fade();
    ASSERT_TRUE(fade);
    EXPECT_DOUBLE_EQ(fade->alpha, ForcedDialog::FADE_ALPHA);
    EXPECT_EQ(fade->textureWidth(), 960);
    EXPECT_EQ(fade->textureHeight(), 640);
    tapClose();
    EXPECT_EQ(log, std::vector<std::string>({"null"}));
    EXPECT_FALSE(frozen);
    EXPECT_EQ(fade->parent(), nullptr);
    EXPECT_EQ(d->box(), nullptr);
    d->cleanUp();  // the opener's own clean-up after the dialog's
}

TEST_F(DialogsTest, SmokeOnlyForTheExactTitles) {
    int started = 0, stopped = 0;
    KitServices::hooks().startSmoke = [&](const eng::NodePtr&, int, int) {
        ++started;
        return std::function<void()>([&] { ++stopped; });
    };
    // Only two of the four spellings may start the smoke, so the match depends on case. Each
    // dialog is cleaned up twice, yet the stop function runs once per start: 2, not 4.
    for (const char* title : {"THE FIRE", "The Blame", "The Fire", "the blame"}) {
        ForcedDialog d(title, "", nullptr, record());
        d.cleanUp();
        d.cleanUp();
    }
    EXPECT_EQ(started, 2);
    EXPECT_EQ(stopped, 2);
}

TEST_F(DialogsTest, TheBlameIsAlwaysInTheInterfaceGroup) {
    ForcedDialog blame("The Blame", "", nullptr, record(), 1);
    ForcedDialog other("Other", "", nullptr, record(), 1);
    EXPECT_EQ(blame.box()->cameraGroup, 2u);
    EXPECT_EQ(blame.closeButton()->cameraGroup, 2u);
    EXPECT_EQ(other.box()->cameraGroup, 1u);
    EXPECT_EQ(other.titleText()->cameraGroup, 1u);
    blame.cleanUp();
    other.cleanUp();
}

TEST_F(DialogsTest, TalentResetTakesTenDollarsAndHandsOneOrZeroOnClose) {
    struct Case {
        int dollars;
        bool pays;
    };
    // The cases stand at the price, one below it and above it: 10 leaves 0, 9 is refused and stays
    // 9, 25 leaves 15.
    for (Case c : {Case{10, true}, Case{9, false}, Case{25, true}}) {
        log.clear();
        int dollars = c.dollars;
        KitServices::hooks().hardCurrency = [&] { return dollars; };
        KitServices::hooks().spendHardCurrency = [&](int n) { dollars -= n; };
        auto d = std::make_shared<ForcedDialog>("Reset Talent Points", "Sure?", nullptr, record());
        ASSERT_NE(d->resetTalentsButton(), nullptr);
        double bx = d->resetTalentsButton()->x(), by = d->resetTalentsButton()->y();
        tap(bx, by);
        if (c.pays) {
            EXPECT_EQ(log, std::vector<std::string>({"int 1"}));
            EXPECT_EQ(dollars, c.dollars - 10);
            EXPECT_TRUE(DialogBase::DIALOG_OPEN) << "the callback closes it, not the button";
        } else {
            EXPECT_TRUE(log.empty());
            EXPECT_EQ(dollars, c.dollars);
        }
        // After a paid reset the dialog is still open, as record() does not close it, so the close
        // mark hands over a second value, 0. Clearing the log keeps the two apart.
        log.clear();
        tapClose();
        EXPECT_EQ(log, std::vector<std::string>({"int 0"}));
    }
}

TEST_F(DialogsTest, DontTellMeAgainStoresTheFlagBeforeTheCallback) {
    std::vector<std::string> order;
    KitServices::hooks().setCrystalAdviceGiven = [&] { order.push_back("stored"); };
    std::shared_ptr<ForcedDialog> d;
    d = std::make_shared<ForcedDialog>("Why did my Crystal Fail?", "Because.", nullptr,
                                       [&](const ForcedDialog::CloseValue& v) {
                                           order.push_back(std::get_if<int>(&v) ? "int" : "other");
                                           d->cleanUp();
                                       });
    ASSERT_NE(d->dontTellButton(), nullptr);
    tap(d->dontTellButton()->x(), d->dontTellButton()->y());
    EXPECT_EQ(order, std::vector<std::string>({"stored", "int"}));
    EXPECT_FALSE(DialogBase::DIALOG_OPEN);
}

// The open flag is a single boolean, unlike the map's gate: the first dialog to close clears it
// while the other still stands.
TEST_F(DialogsTest, ClosingOneOfTwoDialogsClearsTheFlag) {
    ForcedDialog a("A", "", nullptr, record());
    ForcedDialog b("B", "", nullptr, record());
    a.cleanUp();
    EXPECT_FALSE(DialogBase::DIALOG_OPEN);
    EXPECT_FALSE(b.box()->texture()->disposed()) << "the box picture is shared";
    b.cleanUp();
}

TEST_F(DialogsTest, OpeningClearsTheLiveQuestPanelWhenThereIsAPlayer) {
    int cleaned = 0;
    KitServices::hooks().cleanActiveQuestSprite = [&] { ++cleaned; };
    { ForcedDialog d("A", "", nullptr, record()); }
    EXPECT_EQ(cleaned, 0);
    KitServices::hooks().playerExists = [] { return true; };
    { ForcedDialog d("A", "", nullptr, record()); }
    EXPECT_EQ(cleaned, 1);
}

}  // namespace
