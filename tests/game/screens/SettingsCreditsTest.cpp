// The settings and credits windows: toggles stored and applied, the quest table reloaded from the
// loopback server, the "Main Menu" way back, and the map gates while a window is open.
#include "game/screens/ScreensFixture.h"
#include "inter/CreditsPage.h"
#include "inter/kit/LongButton.h"
#include "inter/kit/PlainButton.h"
#include "inter/SettingsScreen.h"
#include "support/LoopbackGateway.h"
#include "utils/base/MapGate.h"
#include "utils/services/Remoting.h"
#include "utils/media/TextureManager.h"

using namespace screenstest;
using playertest::settle;

namespace {

// Opens the settings or credits window, taps its buttons and compares the captions, the stored
// settings and the counts kept by the fixture's hooks. Static flags are shared by the windows: one
// that is open marks itself so, stops the map and its input, and gives both back when it closes,
// and a second one made meanwhile stays unbuilt. Reloading quests goes to a local test server, so
// those tests create the server before they tap and pump the main loop until the status line or
// the table changes.
class SettingsWindow : public ScreensTest {
protected:
    void TearDown() override {
        // Null in the credits test and in tests that drop the window themselves.
        if (settings) settings->cleanUp();
        settings.reset();
        ScreensTest::TearDown();
    }
    // The order is that of the button indices used below: 0 music, 1 sounds, 2 reload, 3 power
    // wheel.
    std::vector<std::string> captions() const {
        std::vector<std::string> c;
        for (auto& b : settings->buttons()) c.push_back(b->text());
        return c;
    }
    std::string status() const { return settings->statusLine()->text(); }
    std::unique_ptr<SettingsScreen> settings;
    int closes = 0, mainMenus = 0;
    bool closedWithoutTap = false;
};

TEST_F(SettingsWindow, TogglesAreStoredAndAppliedAndShownAgainOnReopening) {
    settings = std::make_unique<SettingsScreen>(nullptr, [this](const eng::TouchEvent&) { ++closes; });
    EXPECT_TRUE(SettingsScreen::OPEN);
    EXPECT_FALSE(MapGate::ALLOW_INPUT);
    EXPECT_FALSE(MapBase::MAP_ACTIVE);
    EXPECT_EQ(settings->mainMenuButton(), nullptr);  // opened without a main-menu callback
    EXPECT_EQ(captions(), (std::vector<std::string>{"MUSIC: On", "SOUNDS: On", "Reload Quests", "PWR WHEEL: On"}));
    shot("settings");

    // Index 2 is left out, as a tap there would start a reload with no server running in this
    // test.
    tapNode(settings->buttons()[0]->node());
    tapNode(settings->buttons()[1]->node());
    tapNode(settings->buttons()[3]->node());
    EXPECT_EQ(captions(), (std::vector<std::string>{"MUSIC: Off", "SOUNDS: Off", "Reload Quests", "PWR WHEEL: Off"}));
    EXPECT_FALSE(GameStateUtility::music());
    EXPECT_FALSE(GameStateUtility::sounds());
    EXPECT_FALSE(GameStateUtility::powerwheel());
    // One call for one tap: opening the window must not reach the music hook.
    EXPECT_EQ(musicToggles, 1);
    EXPECT_EQ(soundsAllowed, 1);

    // A second window while one is open builds nothing.
    SettingsScreen other(nullptr, nullptr);
    EXPECT_FALSE(other.built());
    // The flag belongs to the first window, and the refused one must not clear it.
    EXPECT_TRUE(SettingsScreen::OPEN);

    tap(SettingsScreen::CLOSE_X, SettingsScreen::CLOSE_Y);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(SettingsScreen::OPEN);
    EXPECT_TRUE(MapGate::ALLOW_INPUT);
    EXPECT_TRUE(MapBase::MAP_ACTIVE);
    // The tap has taken the window's contents down although the object is still held here.
    EXPECT_EQ(settings->panel(), nullptr);

    // Nothing is carried over from the first window, so the captions can only come from the stored
    // settings.
    settings = std::make_unique<SettingsScreen>(nullptr, nullptr);
    EXPECT_EQ(captions(), (std::vector<std::string>{"MUSIC: Off", "SOUNDS: Off", "Reload Quests", "PWR WHEEL: Off"}));
}

TEST_F(SettingsWindow, MainMenuClosesWithoutATapAndThenCallsBack) {
    settings = std::make_unique<SettingsScreen>([this] { ++mainMenus; }, [this](const eng::TouchEvent& e) {
        ++closes;
        // The close callback is the same for both ways out. An event without a target tells the
        // caller that no close sign was tapped.
        closedWithoutTap = e.target == nullptr;
        // Checked inside the callback, because the order matters: the window closes first, and the
        // main menu is called afterwards.
        EXPECT_EQ(mainMenus, 0);
    });
    ASSERT_NE(settings->mainMenuButton(), nullptr);
    EXPECT_DOUBLE_EQ(settings->mainMenuButton()->y(), 80);
    shot("settings-from-world");
    tapNode(settings->mainMenuButton()->node());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(closedWithoutTap);
    EXPECT_EQ(mainMenus, 1);
    EXPECT_FALSE(SettingsScreen::OPEN);
    EXPECT_TRUE(MapBase::MAP_ACTIVE);
}

TEST_F(SettingsWindow, ReloadQuestsReplacesTheTableAndTellsHowItWent) {
    support::LoopbackGateway gw;
    // The quest must be missing beforehand, or finding it later would not prove that the table was
    // replaced.
    ASSERT_EQ(QuestDB::REF->getQuestByID(999), nullptr);
    settings = std::make_unique<SettingsScreen>(nullptr, nullptr);
    tapNode(settings->buttons()[2]->node());
    // Set by the tap itself; the answer can only come while the loop is pumped below.
    EXPECT_EQ(status(), "Connecting to Quests Server");
    ASSERT_TRUE(support::pumpUntil([&] { return status() != "Connecting to Quests Server"; }));
    EXPECT_EQ(status(), "Quests Updated!");
    ASSERT_NE(QuestDB::REF->getQuestByID(999), nullptr);
    EXPECT_EQ(QuestDB::REF->getQuestByID(999)->name(), "A New Start");

    gw.setMode("quests.loadquests", support::LoopbackGateway::Mode::Fault);
    tapNode(settings->buttons()[2]->node());
    ASSERT_TRUE(support::pumpUntil([&] { return status() == "Failed! Check internet connection and retry"; }));
    EXPECT_EQ(gw.callCount(), 2u);
    // A table the quest store refuses is no update either.
    gw.setMode("quests.loadquests", support::LoopbackGateway::Mode::Normal);
    // The call succeeds but brings an empty table, so the refusal comes from the quest store and
    // not from the connection.
    gw.setResult("quests.loadquests", eng::Value(eng::ValueList{}));
    tapNode(settings->buttons()[2]->node());
    // The text expected here is the same as after the previous failure, so the call count is
    // needed to know that this is the third answer.
    ASSERT_TRUE(support::pumpUntil([&] { return gw.callCount() == 3 && status() != "Connecting to Quests Server"; }));
    EXPECT_EQ(status(), "Failed! Check internet connection and retry");
    // The quests of the first, successful reload are still there: a refused table must not empty
    // the one in use.
    EXPECT_NE(QuestDB::REF->getQuestByID(999), nullptr);
}

TEST_F(SettingsWindow, EveryCaptionAndTheFailureLineFitAtBothDeviceSizes) {
    support::LoopbackGateway gw;
    gw.setMode("quests.loadquests", support::LoopbackGateway::Mode::Fault);
    for (double r : {1.0, 1.25}) {  // 960 x 640 and 1280 x 800
        SCOPED_TRACE(r);
        // Both factors are set before the window is built, as a matching pair: 1.25 goes with 0.8.
        InitGame::RESCALE = r;
        InitGame::RESCALE_REVERSE = 1 / r;
        settings = std::make_unique<SettingsScreen>(nullptr, nullptr);
        tapNode(settings->buttons()[3]->node());  // "PWR WHEEL: On" becomes "PWR WHEEL: Off"
        // The second tap brings the caption back to "On", so the text measured below was set by a
        // toggle and not by the building of the window.
        tapNode(settings->buttons()[3]->node());
        tapNode(settings->buttons()[2]->node());
        ASSERT_TRUE(support::pumpUntil([&] { return status() == "Failed! Check internet connection and retry"; }));
        for (auto& b : settings->buttons()) {
            // Device pixels of the caption against the pill it sits on.
            const double pill = b->node()->textureWidth() * PlainButton::PICTURE_SCALE * r;
            ASSERT_GT(pill, 0);
            // The caption may take only a set share of the pill, which leaves a margin at its
            // ends.
            EXPECT_LE(b->caption()->textWidth(), pill * PlainButton::CAPTION_FILL) << b->text();
            // The field loses a gutter on both sides; a wider text would be cut there even if the
            // pill had room.
            EXPECT_LE(b->caption()->textWidth(), b->caption()->fieldWidth() - 2 * eng::VectorText::GUTTER) << b->text();
        }
        EXPECT_EQ(captions()[3], "PWR WHEEL: On");
        auto line = settings->statusLine();
        EXPECT_LE(line->textWidth(), line->fieldWidth() - 2 * eng::VectorText::GUTTER) << "the line is not cut";
        auto panel = TextureManager::registry().get("interface_questlogbg");
        ASSERT_TRUE(panel);
        EXPECT_LE(line->textWidth() / r, panel->width() - 40) << "the line stays on the panel";
        // The status position is counted from the panel's middle. Adding half the text height
        // gives its lower edge, which must stay 10 units above the panel's.
        EXPECT_LE(SettingsScreen::STATUS_Y + line->textHeight() / r / 2, panel->height() / 2.0 - 10)
            << "above the panel's bottom edge";
        // The window must be closed before the next round, since one made while another is open
        // builds nothing.
        settings->cleanUp();
        settings.reset();
    }
}

TEST_F(SettingsWindow, OneReloadRunsAtATime) {
    support::LoopbackGateway gw;
    // The server takes the call and does not answer, so the reload stays pending until the time
    // limit ends it.
    gw.setMode("quests.loadquests", support::LoopbackGateway::Mode::Silence);
    long saved = Remoting::timeoutMs;
    // A short limit keeps the wait for the failure line brief. The value is static, so the old one
    // is put back at the end.
    Remoting::timeoutMs = 300;
    settings = std::make_unique<SettingsScreen>(nullptr, nullptr);
    // The first tap starts the call and the other 49 must be ignored while it is pending; the
    // count of 1 below proves it.
    for (int i = 0; i < 50; ++i) tapNode(settings->buttons()[2]->node());
    EXPECT_EQ(status(), "Connecting to Quests Server");
    ASSERT_TRUE(support::pumpUntil([&] { return status() == "Failed! Check internet connection and retry"; }));
    EXPECT_EQ(gw.callCount(), 1u);
    // Once the answer is in, the next tap calls again.
    gw.setMode("quests.loadquests", support::LoopbackGateway::Mode::Normal);
    tapNode(settings->buttons()[2]->node());
    ASSERT_TRUE(support::pumpUntil([&] { return status() == "Quests Updated!"; }));
    Remoting::timeoutMs = saved;
    EXPECT_EQ(gw.callCount(), 2u);
}

TEST_F(SettingsWindow, AnAnswerAfterClosingStillReplacesTheTable) {
    support::LoopbackGateway gw;
    settings = std::make_unique<SettingsScreen>(nullptr, nullptr);
    tapNode(settings->buttons()[2]->node());
    // Closed and destroyed before the answer can be handled, so the reply must do its work without
    // the window.
    tap(SettingsScreen::CLOSE_X, SettingsScreen::CLOSE_Y);
    settings.reset();
    // There is no status line left to watch, so the wait is for a quest that the server's table
    // brings.
    ASSERT_TRUE(support::pumpUntil([&] { return QuestDB::REF->getQuestByID(1000) != nullptr; }));
    EXPECT_FALSE(SettingsScreen::OPEN);
}

TEST_F(SettingsWindow, CreditsNameTheMakersAndCloseWithTheGatesBack) {
    auto credits = std::make_unique<CreditsPage>();
    EXPECT_TRUE(CreditsPage::OPEN);
    EXPECT_FALSE(MapGate::ALLOW_INPUT);
    EXPECT_FALSE(MapBase::MAP_ACTIVE);
    ASSERT_EQ(credits->headings().size(), 3u);
    EXPECT_EQ(credits->headings()[0]->text(), "Developed By");
    EXPECT_EQ(credits->headings()[1]->text(), "World Music By");
    EXPECT_EQ(credits->headings()[2]->text(), "Main Theme & Battle Music By");
    ASSERT_EQ(credits->nameButtons().size(), 3u);
    EXPECT_DOUBLE_EQ(credits->nameButtons()[0]->y(), -135);
    ASSERT_EQ(credits->roleLines().size(), 2u);
    // rfind with position 0 finds the text only at the very start, so the label is checked and the
    // name after it left open.
    EXPECT_EQ(credits->roleLines()[0]->text().rfind("Game Design: ", 0), 0u);
    EXPECT_EQ(credits->roleLines()[1]->text().rfind("Programming: ", 0), 0u);
    CreditsPage second;
    // The same rule as for the settings: while one page is open, another stays unbuilt.
    EXPECT_FALSE(second.built());
    shot("credits");
    tap(CreditsPage::CLOSE_X, CreditsPage::CLOSE_Y);
    EXPECT_FALSE(CreditsPage::OPEN);
    EXPECT_TRUE(MapGate::ALLOW_INPUT);
    EXPECT_TRUE(MapBase::MAP_ACTIVE);
    // The page has taken itself down on the tap; the object outlives its contents.
    EXPECT_EQ(credits->closeMark(), nullptr);
}

}  // namespace
