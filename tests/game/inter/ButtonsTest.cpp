/*
 * Builds buttons and currency boxes on the engine the fixture supplies, acts on them with taps and
 * stepped time, and checks what they show, which callbacks run and what stays attached to the
 * tree. A tap travels through the engine to a button's hit area and from there to its callbacks,
 * so a button has to be in the tree before it can answer. The currency tests keep their balances
 * in the fixture, behind the KitServices hooks, and advance the count with step(). Buttons and
 * boxes are cleaned up by hand before a test ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inter/kit/CurrencyHolder.h"
#include "inter/kit/LongButton.h"
#include "inter/kit/PlainButton.h"
#include "tests/game/inter/KitFixture.h"
#include "tests/support/TempDataDir.h"
#include "utils/media/Assets.h"
#include "utils/save/GameStateUtility.h"

namespace {

class ButtonsTest : public KitFixture {};

// The match is case-sensitive over the whole caption: "Pwr Wheel" becomes a toggle and is shown in
// capitals with its state, while "Pwr wheel" stays an ordinary caption, shown as given. The
// expected "On" texts need all three settings to be on beforehand.
TEST_F(ButtonsTest, OnlyTheExactToggleCaptionsToggle) {
    struct Case {
        const char* caption;
        bool toggle;
        const char* shown;
    };
    const Case cases[] = {
        {"Music", true, "MUSIC: On"},   {"Sounds", true, "SOUNDS: On"}, {"Pwr Wheel", true, "PWR WHEEL: On"},
        {"music", false, "music"},      {"MUSIC", false, "MUSIC"},       {"Pwr wheel", false, "Pwr wheel"},
    };
    for (const Case& c : cases) {
        PlainButton b(c.caption);
        EXPECT_EQ(b.isToggle(), c.toggle) << c.caption;
        EXPECT_EQ(b.text(), c.shown) << c.caption;
        b.cleanUp();
    }
}

TEST_F(ButtonsTest, ATapOnAToggleFlipsItsStoredSetting) {
    support::TempDataDir dir;
    // Set first, so that the first tap is known to turn the setting off and the second to turn it
    // on again.
    GameStateUtility::sounds(true);
    PlainButton b("Sounds");
    b.parent(engine->root());
    tap(0, 0);
    EXPECT_FALSE(GameStateUtility::sounds());
    EXPECT_EQ(b.text(), "SOUNDS: Off");
    tap(0, 0);
    EXPECT_TRUE(GameStateUtility::sounds());
    EXPECT_EQ(b.text(), "SOUNDS: On");
    b.cleanUp();
}

TEST_F(ButtonsTest, HidingAndShowingBringsBackTheLastCallback) {
    int taps = 0;
    PlainButton b("PLAY");
    b.parent(engine->root());
    b.mouseClick([&](const eng::TouchEvent&) { ++taps; });
    tap(0, 0);
    EXPECT_EQ(taps, 1);
    b.mouseClick(nullptr);  // clears the callbacks, keeps the saved one
    tap(0, 0);
    EXPECT_EQ(taps, 1);
    b.alpha(0);
    EXPECT_EQ(b.node()->parent(), nullptr);
    tap(0, 0);
    EXPECT_EQ(taps, 1);
    // Showing does two things: it puts the node back under the parent given to parent(), and it
    // restores the callback saved before mouseClick(nullptr). That is why the next tap counts
    // again.
    b.alpha(1);
    EXPECT_EQ(b.node()->parent(), engine->root().get());
    tap(0, 0);
    EXPECT_EQ(taps, 2);
    b.cleanUp();
}

TEST_F(ButtonsTest, AButtonWithoutAKnownParentStaysAttachedWhenHidden) {
    int taps = 0;
    PlainButton b("PLAY");
    // Attaching the node directly bypasses parent(), so the button has no parent on record to
    // return to. Hiding then leaves the node in the tree and only stops the taps.
    engine->root()->addChild(b.node());
    b.mouseClick([&](const eng::TouchEvent&) { ++taps; });
    b.alpha(0);
    EXPECT_EQ(b.node()->parent(), engine->root().get());
    tap(0, 0);
    EXPECT_EQ(taps, 0);
    b.alpha(1);
    tap(0, 0);
    EXPECT_EQ(taps, 1);
    b.cleanUp();
}

TEST_F(ButtonsTest, MoveIndexIsReadBackFromTheTappedHitArea) {
    // Starts at -1 so that a callback that never ran cannot be mistaken for one that read an
    // index.
    int read = -1;
    PlainButton b("Bite");
    b.parent(engine->root());
    b.moveIndex(3);
    b.mouseClick([&](const eng::TouchEvent& t) { read = static_cast<int>(t.dispatcher->userData["moveIndex"].asNumber()); });
    tap(0, 0);
    EXPECT_EQ(read, 3);
    b.cleanUp();
}

TEST_F(ButtonsTest, ABareCreditsCaptionStaysWhenThePictureIsHidden) {
    int taps = 0;
    PlainButton b("CREDITS");
    b.parent(engine->root());
    b.x(0);
    b.y(200);
    b.mouseClick([&](const eng::TouchEvent&) { ++taps; });
    // With the picture hidden the caption hangs on the root, not on the button's node, so the
    // node's alpha of 0 does not reach it. Taps still count here; alpha(0) below takes the node
    // away and ends them, yet leaves the caption standing.
    b.backgroundAlpha(0);
    ASSERT_TRUE(b.caption());
    EXPECT_EQ(b.caption()->text(), "CREDITS");
    EXPECT_EQ(b.caption()->parent(), engine->root().get());
    EXPECT_EQ(b.node()->alpha, 0);
    tap(0, 200);
    EXPECT_EQ(taps, 1);
    b.alpha(0);
    EXPECT_EQ(b.node()->parent(), nullptr);
    EXPECT_EQ(b.caption()->parent(), engine->root().get());
    tap(0, 200);
    EXPECT_EQ(taps, 1);
    // Holds the caption past cleanUp(), so that its removal from the root can still be checked.
    auto caption = b.caption();
    b.cleanUp();
    EXPECT_EQ(caption->parent(), nullptr);
}

TEST_F(ButtonsTest, CleanUpTwiceIsHarmlessAndKeepsOtherButtonsWorking) {
    int taps = 0;
    PlainButton a("A");
    PlainButton b("B");
    b.parent(engine->root());
    b.mouseClick([&](const eng::TouchEvent&) { ++taps; });
    // Attached after b and at the same place, so anything a left behind in the tree could get in
    // the way of the tap meant for b.
    a.parent(engine->root());
    a.cleanUp();
    a.cleanUp();
    a.alpha(1);  // ignored
    EXPECT_EQ(a.node(), nullptr);
    tap(0, 0);
    EXPECT_EQ(taps, 1);
    // Cleaning up a must not dispose a hit area texture that b still uses.
    ASSERT_TRUE(b.hitArea()->texture());
    EXPECT_FALSE(b.hitArea()->texture()->disposed());
    b.cleanUp();
}

// Differs from PlainButton in two ways: alpha(0) does not stop the taps, and a second mouseClick()
// adds a callback instead of replacing the first, so one tap raises both counters.
TEST_F(ButtonsTest, ALongButtonAnswersAtAlphaZeroAndCallsEveryCallback) {
    int first = 0, second = 0;
    LongButton b("CONTINUE");
    b.parent(engine->root());
    b.mouseClick([&](const eng::TouchEvent&) { ++first; });
    b.mouseClick([&](const eng::TouchEvent&) { ++second; });
    b.alpha(0);
    tap(0, 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    b.cleanUp();
    b.cleanUp(false);
    EXPECT_EQ(b.node(), nullptr);
}

TEST_F(ButtonsTest, LongCaptionsAreSetSmallerToFitTheirPictureAtBothDeviceSizes) {
    Assets::registerFonts();
    for (double r : {1.0, 1.25}) {
        SCOPED_TRACE(r);
        InitGame::RESCALE = r;
        InitGame::RESCALE_REVERSE = 1 / r;
        PlainButton plain("Main Menu");
        plain.text("Check internet connection");
        // The texture width is in design units while the caption is measured at its rescaled size,
        // hence the factor r: at 1.25 both the limit and the full caption size grow by a quarter.
        const double pill = plain.node()->textureWidth() * PlainButton::PICTURE_SCALE * r;
        EXPECT_LE(plain.caption()->textWidth(), pill * PlainButton::CAPTION_FILL);
        EXPECT_LT(plain.caption()->format().size, PlainButton::CAPTION_SIZE * r);
        // The size has to be worked out afresh from CAPTION_SIZE for each new text; starting from
        // the size left by the long caption would keep "OK" small.
        plain.text("OK");
        EXPECT_DOUBLE_EQ(plain.caption()->format().size, PlainButton::CAPTION_SIZE * r) << "a short caption keeps its size";
        LongButton wide("Main Theme & Battle Music By Quillwave Audio");
        EXPECT_LE(wide.caption()->textWidth(), wide.node()->textureWidth() * LongButton::CAPTION_FILL * r);
        plain.cleanUp();
        wide.cleanUp();
    }
}

TEST_F(ButtonsTest, ALongButtonKeepsThePictureAnotherOneShows) {
    LongButton a("A"), b("B");
    a.parent(engine->root());
    b.parent(engine->root());
    // Keeps the texture object reachable after both buttons are gone. The first cleanUp(true) must
    // spare the picture because b shows it; the second, by its last user, disposes it.
    auto texture = b.node()->texture();
    a.cleanUp(true);
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->disposed());
    b.cleanUp(true);
    EXPECT_TRUE(texture->disposed());
}

// Stands in for the game's wallet. There is one listener slot for each currency, so a test can
// follow only one box of a kind at a time, and a later one takes over the slot.
class CurrencyHolderTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        auto& h = KitServices::hooks();
        h.softCurrency = [this] { return coins; };
        h.hardCurrency = [this] { return dollars; };
        h.listenCurrency = [this](const void*, bool premium, std::function<void(double)> fn) {
            (premium ? onDollars : onCoins) = std::move(fn);
        };
        // Ignores the key and empties both slots, so cleaning up one box also silences a box of
        // the other currency.
        h.unlistenCurrency = [this](const void*) { onCoins = onDollars = nullptr; };
    }
    // Stores the new balance before raising the event, which carries only the old one. For 250 to
    // 100 the listener receives 250 and has to read 100 through the hook, so the order matters.
    void change(int& balance, std::function<void(double)>& event, int to) {
        int old = balance;
        balance = to;
        if (event) event(old);
    }
    int coins = 250, dollars = 7;
    std::function<void(double)> onCoins, onDollars;
};

TEST_F(CurrencyHolderTest, StartsOnTheBalanceOfItsKind) {
    CurrencyHolder soft(false), premium(true);
    EXPECT_EQ(soft.countText()->text(), "250");
    EXPECT_EQ(premium.countText()->text(), "7");
    EXPECT_EQ(soft.countText()->cameraGroup, 2u);
    soft.cleanUp();
    premium.cleanUp();
}

TEST_F(CurrencyHolderTest, CountsDownFromThePreviousBalanceWithinASecond) {
    CurrencyHolder box(false);
    change(coins, onCoins, 100);
    EXPECT_EQ(box.countText()->text(), "250");
    step(0.5);
    EXPECT_GT(box.tallyAmount, 100);
    EXPECT_LT(box.tallyAmount, 250);
    step(0.5);
    EXPECT_EQ(box.tallyAmount, 100);
    EXPECT_EQ(box.countText()->text(), "100");
    box.cleanUp();
}

// The second count starts from 400, the balance before the change, and not from the number reached
// after 0.3 s. The twelve steps make 1.2 s, past the moment when the first count would have ended,
// so a leftover of it would show up as a wrong final number.
TEST_F(CurrencyHolderTest, ALaterChangeRestartsFromItsPreviousBalanceAndEndsOnTheLatest) {
    CurrencyHolder box(false);
    change(coins, onCoins, 400);
    step(0.3);
    change(coins, onCoins, 500);
    EXPECT_EQ(box.tallyAmount, 400);
    for (int i = 0; i < 12; ++i) step(0.1);
    EXPECT_EQ(box.tallyAmount, 500);
    EXPECT_EQ(box.countText()->text(), "500");
    box.cleanUp();
}

TEST_F(CurrencyHolderTest, ACountRunningAtCleanUpHasNoFurtherEffect) {
    CurrencyHolder box(true);
    change(dollars, onDollars, 70);
    step(0.2);
    std::int32_t shown = box.tallyAmount;
    box.cleanUp();
    EXPECT_EQ(onDollars, nullptr);
    step(1);
    // A second of stepping would have finished the count at 70; the tally must stay where
    // cleanUp() caught it.
    EXPECT_EQ(box.tallyAmount, shown);
    box.cleanUp();
}

}  // namespace

namespace {

// The vertical extent of a node's own content, in the coordinates of the tree's top node.
std::pair<double, double> verticalSpan(const eng::Node& aNode) {
    const eng::Rect b = aNode.localBounds();
    const eng::Affine m = aNode.worldTransform();
    // Taking the smaller and larger value keeps the pair in order under a vertical flip. Two
    // corners are enough only while the node is not rotated.
    const double a = m.apply(b.x, b.y).y, c = m.apply(b.x, b.y + b.h).y;
    return {std::min(a, c), std::max(a, c)};
}

TEST_F(ButtonsTest, ALeftAlignedCaptionSitsInTheMiddleOfItsPill) {
    Assets::registerFonts();
    for (double scale : {1.0, 0.6}) {
        SCOPED_TRACE(scale);
        PlainButton b("LEADERBOARD", scale);
        b.align(1);
        const auto pill = verticalSpan(*b.node());
        const auto caption = verticalSpan(*b.caption());
        EXPECT_GE(caption.first, pill.first);
        EXPECT_LE(caption.second, pill.second);
        // Its middle lies in the middle third of the pill, as a centred caption's does.
        const double middle = (caption.first + caption.second) / 2, third = (pill.second - pill.first) / 3;
        // For a pill from -30 to 30 a third is 20, so the caption's middle has to lie between -10
        // and 10.
        EXPECT_GT(middle, pill.first + third);
        EXPECT_LT(middle, pill.second - third);
        b.cleanUp();
    }
}

}  // namespace
