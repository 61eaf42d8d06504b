// The shell as a player meets it, on the real start-up: leaving the game, the name entry at every
// screen size, windows that take every tap, trips to the background, the messages on screen, a
// data folder that cannot be made, a damaged saves file and the built-in quests of a copied game.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "creatureinfo/CreatureData.h"
#include "inter/EnterName.h"
#include "inter/LoadGameWindow.h"
#include "inter/MainMenu.h"
#include "inter/SettingsScreen.h"
#include "inter/CreditsPage.h"
#include "inter/kit/ForcedDialog.h"
#include "player/PlayerData.h"
#include "quests/QuestDB.h"
#include "tests/game/shell/ShellFixture.h"
#include "utils/base/AppActivation.h"
#include "utils/media/Assets.h"
#include "utils/base/InitGame.h"
#include "utils/media/NativeText.h"
#include "utils/services/RatingPrompt.h"
#include "inter/kit/SavingWarning.h"

using namespace shelltest;
namespace fs = std::filesystem;

namespace {

std::string fileText(const fs::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A slot that holds a game with two creatures (the e2e tests use the same file).
void seedSlotWithCreatures(const std::string& aDir) {
    fs::copy_file(fs::path(ZV_SOURCE_DIR) / "tests/e2e/fixtures/slot_with_creatures.json", fs::path(aDir) / "save0.json",
                  fs::copy_options::overwrite_existing);
}

TEST_F(ShellTest, LeavingALoadedGameTakesTheRecordAndItsTickersDownBeforeExit) {
    seedSlotWithCreatures(dir.path());
    start();
    tap(PLAY_X, PLAY_Y);
    tap(SLOT_X, slotY(0));
    ASSERT_TRUE(PlayerData::ref);
    EXPECT_EQ(PlayerData::ref->creatureCount(), 2);
    EXPECT_GT(TickTimer::tenSecondTickerCount(), 0u);
    StartupWiring::shutdown();
    EXPECT_FALSE(PlayerData::ref);
    EXPECT_EQ(TickTimer::secondTickerCount(), 0u);
    EXPECT_EQ(TickTimer::tenSecondTickerCount(), 0u);
}

TEST_F(ShellTest, ARecordOrCreatureDroppedWithoutItsCleanUpLeavesNoTickerBehind) {
    start();
    {
        auto rec = PlayerData::create();
        auto creature = std::make_shared<CreatureData>();
        creature->setCreatureDebugData(1, 1, 5);
        creature->listenToClock();
        EXPECT_EQ(TickTimer::tenSecondTickerCount(), 1u);
        EXPECT_EQ(TickTimer::secondTickerCount(), 2u);  // the record's two
        PlayerData::ref.reset();
    }
    // Nothing reached the ticker lists from a destructor; the dead tickers drop themselves.
    TickTimer::onFrame(10001);
    TickTimer::onFrame(1001);
    EXPECT_EQ(TickTimer::tenSecondTickerCount(), 0u);
    EXPECT_EQ(TickTimer::secondTickerCount(), 0u);
    TickTimer::handleReactivation(60000);
}

TEST_F(ShellTest, TheNameFieldIsTypedThroughTapsAtItsPlaceAtEverySize) {
    struct Size { int w, h; };
    for (Size s : {Size{960, 640}, Size{1280, 800}, Size{1136, 640}, Size{1024, 768}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        start(s.w, s.h);
        tap(PLAY_X, PLAY_Y);
        tap(SLOT_X, slotY(1));
        tap(MALE_X, BOX_Y);
        LoadGameWindow* window = StartupWiring::titleScreen()->loadGameWindow();
        ASSERT_TRUE(window && window->nameScreen());
        NativeText* field = window->nameScreen()->field();
        ASSERT_TRUE(field && field->input() && field->inputLayer());
        // The input, drawn through the interface camera, lies over the name box: 460 wide,
        // centred, its top 140 below the centre.
        const auto& layer = *field->inputLayer();
        const double left = layer.x + field->input()->x * layer.scaleX;
        const double top = layer.y + field->input()->y * layer.scaleY;
        EXPECT_NEAR(left, -230, 1);
        EXPECT_NEAR(top, 140, 1);
        EXPECT_NEAR(field->input()->viewPort().w * layer.scaleX, 460, 1);
        EXPECT_EQ(layer.cameraGroup, 2u);

        tap(0, NAME_FIELD_Y);
        ASSERT_TRUE(field->input()->focused());
        engine->injectText("Ana");
        frames(1);
        EXPECT_EQ(field->text(), "Ana");
        engine->injectKey(SDLK_RETURN);
        frames(2);
        ASSERT_TRUE(PlayerData::ref);
        EXPECT_EQ(PlayerData::ref->name(), "Ana");
        EXPECT_EQ(PlayerData::ref->lastMap(), "Dittisham");
        StartupWiring::shutdown();
        entry.reset();
        engine.reset();
        StartupWiring::reset();
        TickTimer::resetForTests();
    }
}

TEST_F(ShellTest, WhileAWindowOrDialogIsUpOnlyItTakesTaps) {
    start();
    auto title = StartupWiring::titleScreen();
    // Settings over the title: PLAY under it does nothing.
    tap(SETTINGS_X, SETTINGS_Y);
    ASSERT_TRUE(SettingsScreen::OPEN);
    tap(PLAY_X, PLAY_Y);
    EXPECT_EQ(title->loadGameWindow(), nullptr);
    EXPECT_NE(title->playButton(), nullptr);
    tap(SettingsScreen::CLOSE_X, SettingsScreen::CLOSE_Y);
    EXPECT_FALSE(SettingsScreen::OPEN);
    // The credits over the title: SETTINGS under them does nothing.
    tap(CREDITS_X, CREDITS_Y);
    ASSERT_TRUE(CreditsPage::OPEN);
    tap(SETTINGS_X, SETTINGS_Y);
    EXPECT_FALSE(SettingsScreen::OPEN);
    tap(CreditsPage::CLOSE_X, CreditsPage::CLOSE_Y);
    EXPECT_FALSE(CreditsPage::OPEN);
    // A message box over the title: PLAY under it does nothing until the box is closed.
    std::optional<ForcedDialog::CloseValue> closed;
    auto box = std::make_shared<ForcedDialog>("Note", "A message", nullptr,
                                              [&](const ForcedDialog::CloseValue& v) { closed = v; });
    tap(PLAY_X, PLAY_Y);
    EXPECT_EQ(title->loadGameWindow(), nullptr);
    tap(DialogBase::CLOSE_X, DialogBase::CLOSE_Y);
    EXPECT_TRUE(closed.has_value());
    tap(PLAY_X, PLAY_Y);
    EXPECT_NE(title->loadGameWindow(), nullptr);
}

TEST_F(ShellTest, ATripToTheBackgroundStopsTheFramesAndCatchesTheTickersUpOnce) {
    start();
    std::int64_t now = 1'000'000;
    AppActivation::clock = [&] { return now; };
    std::vector<std::optional<int>> calls;
    TickTimer::add10SecondTicker(this, "probe", [&](std::optional<int> s) { calls.push_back(s); });
    const int launches = RatingPrompt::launches;
    engine->setActive(false);
    EXPECT_FALSE(engine->autoUpdate());
    now += 65'000;
    engine->setActive(false);  // a second notice changes nothing
    engine->setActive(true);
    EXPECT_TRUE(engine->autoUpdate());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], 65);
    EXPECT_EQ(AppActivation::catchUps(), 1);
    EXPECT_EQ(RatingPrompt::launches, launches + 1) << "the title screen tells the prompt of the launch";
    frames(3);
    EXPECT_EQ(calls.size(), 1u);
    TickTimer::remove10SecondTicker(this, "probe");
}

TEST_F(ShellTest, MessagesShowOnTheInterfaceAfterStartUp) {
    start();
    CreatureDataRestable::PostMessage("Pip has now recovered and is ready in your ranch.");
    eng::NodePtr shown = CreatureDataRestable::shownMessageNode();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->parent(), engine->root().get());
    EXPECT_EQ(shown->cameraGroup, 2u);
    frames(60);
    EXPECT_GT(shown->y, -320) << "it falls";
}

TEST_F(ShellTest, ADataFolderThatCannotBeMadeIsToldOnceInADialog) {
    // A data folder inside a plain file cannot be made.
    const std::string blocked = dir.file("plain") + "/saves";
    std::ofstream(dir.file("plain")) << "x";
    start(960, 640, blocked);
    auto box = SavingWarning::dialog();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->titleText()->text(), SavingWarning::TITLE);
    tap(DialogBase::CLOSE_X, DialogBase::CLOSE_Y);
    EXPECT_FALSE(SavingWarning::dialog());
    EXPECT_FALSE(SavingWarning::showIfSavingImpossible()) << "once a run";
    // The game goes on: a new slot still opens the new-game screens.
    tap(PLAY_X, PLAY_Y);
    tap(SLOT_X, slotY(0));
    EXPECT_TRUE(PlayerData::ref);
}

TEST_F(ShellTest, ADamagedSavesFileDoesNotStopTheStartUp) {
    std::ofstream(dir.file("zmdb5.db"), std::ios::binary) << std::string(4096, '\x5a') << "not a database";
    start();
    settle();
    ASSERT_TRUE(StartupWiring::titleScreen());
    EXPECT_FALSE(SavingWarning::dialog()) << "the stores still keep the progress";
    tap(PLAY_X, PLAY_Y);
    settle();
    EXPECT_NE(StartupWiring::titleScreen()->loadGameWindow(), nullptr);
}

TEST(BuiltInQuests, AreReadFromTheAssetsFolderTheGameRunsWith) {
    support::TempDataDir copy;
    const fs::path assets = fs::path(copy.path()) / "assets";
    fs::create_directories(assets);
    const std::string table = fileText(fs::path(ZV_BUILD_ASSETS_DIR) / Assets::QUESTS_FILE_PATH);
    ASSERT_FALSE(table.empty());
    std::ofstream(assets / Assets::QUESTS_FILE_PATH, std::ios::binary) << table;
    Assets::setRoot(assets);
    EXPECT_EQ(QuestDB::builtInQuestTable(), table);
    fs::remove(assets / Assets::QUESTS_FILE_PATH);
    EXPECT_EQ(QuestDB::builtInQuestTable(), "") << "not read from the build folder behind the registry's back";
    Assets::setRoot({});
}

}  // namespace
