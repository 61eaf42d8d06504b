// The starter choice with the game's own species and pictures over a real player record, driven by
// taps and typed keys through the engine: choosing, going back, naming (the field's limit and an
// emptied field), the starter joining the roster, and a quit while the screen is open.
#include <SDL.h>

#include <fstream>
#include <iterator>

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "engine/core/MainQueue.h"
#include "engine/gfx/TextureRegistry.h"
#include "game/ScreenLayout.h"
#include "game/screens/ScreensFixture.h"
#include "inter/GeneralInterface.h"
#include "utils/startup/HudWiring.h"
#include "inter/kit/PlainButton.h"
#include "inter/startgame/ConfirmCreature.h"
#include "inter/startgame/CreatureSelectScreen.h"
#include "library/CreatureLibrary.h"
#include "library/CreatureLibraryData.h"
#include "library/MovesLibrary.h"
#include "lib/Picture.h"
#include "moves/MoveData.h"
#include "utils/media/Assets.h"
#include "utils/media/NativeText.h"

using namespace screenstest;

namespace {

using CSS = CreatureSelectScreen;

class StarterChoice : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The game's species and moves, with their side-view pictures.
        playerLibraries.reset();
        creatures = std::make_unique<CreatureLibrary>(false, true);
        moves = std::make_unique<MovesLibrary>(false);
        ASSERT_EQ(CreatureLibrary::ref, creatures.get());
        CreatureLibraryData::sideViewSource = [](const std::string& aName) -> eng::TexturePtr {
            auto& reg = eng::Engine::current()->textures();
            if (auto t = reg.get(aName)) return t;
            std::ifstream in(Assets::root() / "creatures" / (aName + ".png"), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (bytes.empty()) return nullptr;
            return reg.createFromImage(aName, bytes.data(), bytes.size());
        };
        Assets::registerFonts();
        HudWiring::install();
        GameStateUtility::loadGameState(0);
        ASSERT_TRUE(PlayerData::ref);
        bar = std::make_unique<GeneralInterface>();
    }
    void TearDown() override {
        if (screen) screen->cleanUp();
        screen.reset();
        bar.reset();
        eng::MainQueue::instance().drain();
        HudWiring::reset();
        if (PlayerData::ref) PlayerData::ref->cleanUp();
        PlayerData::ref.reset();
        CreatureLibraryData::sideViewSource = nullptr;
        ScreensTest::TearDown();
        moves.reset();
        creatures.reset();
    }
    void open() {
        screen = std::make_unique<CSS>([this] {
            ++closes;
            refDuringClose = CSS::ref;
        });
    }
    // Tweens in frames of 1/60 s, as the app runs them.
    void step(double aSeconds) {
        for (double t = 0; t < aSeconds; t += 1.0 / 60) engine->tweens().step(1.0 / 60);
    }
    void tapStarter(int aIndex) { tap(CSS::TABLE[static_cast<std::size_t>(aIndex)].buttonX, CSS::BUTTON_Y); }
    void tapSelect() { tap(ConfirmCreature::SELECT_X, ConfirmCreature::BUTTONS_Y); }
    void tapBack() { tap(ConfirmCreature::BACK_X, ConfirmCreature::BUTTONS_Y); }
    // A tap on the name field as a player gives it (keys then go to the field).
    void focusField() {
        tap(0, ConfirmCreature::BOX_Y);
        ASSERT_TRUE(screen->confirmCreature()->nameField()->input()->focused());
    }
    // The dark pixels of the name field's text on the screen now.
    int fieldInk() {
        SDL_Surface* shot = engine->capture();
        int dark = 0;
        for (int x = -200; x < 200; ++x)
            for (int y = -195; y < -145; ++y) {
                eng::Point p = engine->designToDevice(x, y);
                const std::uint32_t c = zvtools::pixelAt(shot, static_cast<int>(p.x), static_cast<int>(p.y));
                dark += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 200;
            }
        SDL_FreeSurface(shot);
        return dark;
    }
    void clearField() {
        for (int i = 0; i < 30; ++i) engine->injectKey(SDLK_BACKSPACE);
    }
    std::shared_ptr<CreatureData> chosen(int aIndex) const { return screen->creature(aIndex)->creatureData(); }

    std::unique_ptr<CreatureLibrary> creatures;
    std::unique_ptr<MovesLibrary> moves;
    std::unique_ptr<GeneralInterface> bar;
    std::unique_ptr<CSS> screen;
    int closes = 0;
    CSS* refDuringClose = nullptr;
};

TEST_F(StarterChoice, ShowsFourStartersWithTheirButtonsOverTheBattleBackground) {
    open();
    EXPECT_EQ(CSS::ref, screen.get());
    EXPECT_EQ(bar->bar(), nullptr);  // the HUD bar is off the screen
    ASSERT_TRUE(screen->camera());
    EXPECT_EQ(screen->camera()->mask, 1u);
    EXPECT_TRUE(screen->camera()->onStage());
    ASSERT_TRUE(screen->background() && screen->background()->texture());
    EXPECT_EQ(screen->background()->texture()->id(), "battlebg");
    for (int i = 0; i < CSS::STARTERS; ++i) {
        const auto& s = CSS::TABLE[static_cast<std::size_t>(i)];
        SCOPED_TRACE(s.caption);
        ASSERT_NE(screen->button(i), nullptr);
        EXPECT_EQ(screen->button(i)->text(), s.caption);
        auto& view = screen->creature(i);
        ASSERT_TRUE(view && view->display());
        EXPECT_EQ(view->creatureData()->breed(), s.species);
        EXPECT_EQ(view->x(), screen->homeX(i));
        EXPECT_EQ(view->y(), s.y);
        // These four are drawn at two thirds of the asked scale.
        EXPECT_NEAR(view->display()->scaleX, s.mirrored ? -1 : 1, 1e-9);
        EXPECT_NEAR(view->display()->scaleY, 1, 1e-9);
    }
    shot("starter-choice");
}

// Every starter's picture inside the screen at every size; a starter that fits at its place stays there.
TEST_F(StarterChoice, EveryStarterStandsInsideTheScreenAtEverySize) {
    layout::DeviceSize device;
    for (const auto& [w, h] : layout::kAllDeviceSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        device.set(w, h);
        open();
        for (int i = 0; i < CSS::STARTERS; ++i) {
            const auto& s = CSS::TABLE[static_cast<std::size_t>(i)];
            const layout::Box picture = layout::picture(screen->creature(i)->display());
            EXPECT_TRUE(layout::inside(picture, layout::screen())) << s.caption << " " << picture;
            if (w != 960 || h != 640) EXPECT_EQ(screen->creature(i)->x(), s.x) << s.caption;
        }
        screen->cleanUp();
        screen.reset();
        eng::MainQueue::instance().drain();
    }
}

TEST_F(StarterChoice, BackReturnsEveryStarterToItsPlaceAndAnotherCanBeChosen) {
    open();
    tapStarter(2);  // DANDYLION
    ASSERT_NE(screen->confirmCreature(), nullptr);
    for (int i = 0; i < CSS::STARTERS; ++i) EXPECT_EQ(screen->button(i), nullptr);
    step(CSS::FADE_SECONDS + 0.01);
    for (int i : {0, 1, 3}) EXPECT_DOUBLE_EQ(screen->creature(i)->alpha(), 0) << i;
    step(ConfirmCreature::MOVE_SECONDS);
    EXPECT_EQ(screen->creature(2)->x(), ConfirmCreature::MOVE_X);
    EXPECT_EQ(screen->creature(2)->y(), ConfirmCreature::MOVE_Y);
    EXPECT_EQ(screen->confirmCreature()->nameField()->text(), chosen(2)->creatureLibraryData()->name);
    shot("starter-confirm");

    tapBack();
    EXPECT_EQ(screen->confirmCreature(), nullptr);
    for (int i = 0; i < CSS::STARTERS; ++i) ASSERT_NE(screen->button(i), nullptr);
    step(CSS::FADE_SECONDS + 0.01);
    for (int i = 0; i < CSS::STARTERS; ++i) {
        const auto& s = CSS::TABLE[static_cast<std::size_t>(i)];
        EXPECT_EQ(screen->creature(i)->x(), screen->homeX(i)) << i;
        EXPECT_EQ(screen->creature(i)->y(), s.y) << i;
        EXPECT_DOUBLE_EQ(screen->creature(i)->alpha(), 1) << i;
    }
    EXPECT_EQ(PlayerData::ref->creatureCount(), 0);

    tapStarter(0);  // FLOFOX
    ASSERT_NE(screen->confirmCreature(), nullptr);
    step(CSS::FADE_SECONDS + 0.01);
    EXPECT_DOUBLE_EQ(screen->creature(2)->alpha(), 0);
    EXPECT_DOUBLE_EQ(screen->creature(0)->alpha(), 1);
    EXPECT_EQ(screen->confirmCreature()->nameField()->text(), chosen(0)->creatureLibraryData()->name);
    EXPECT_EQ(closes, 0);
}

TEST_F(StarterChoice, SelectWithAnEmptiedNameGivesTheSpeciesNameAndJoinsAtLevelFive) {
    open();
    tapStarter(1);  // NIPTUNE
    auto starter = chosen(1);
    focusField();
    clearField();
    EXPECT_EQ(screen->confirmCreature()->nameField()->text(), "");
    tapSelect();

    EXPECT_EQ(closes, 1);
    EXPECT_EQ(refDuringClose, screen.get());  // the controller is told before the screen goes
    EXPECT_EQ(CSS::ref, nullptr);
    ASSERT_EQ(PlayerData::ref->creatureCount(), 1);
    auto joined = PlayerData::ref->creatures()[0];
    EXPECT_EQ(joined, starter);
    EXPECT_EQ(joined->name(), joined->creatureLibraryData()->name);
    EXPECT_EQ(joined->breed(), 10);
    EXPECT_EQ(joined->level(), 5);
    EXPECT_EQ(joined->hp(), joined->maxHP());
    EXPECT_DOUBLE_EQ(joined->getEnergyAsPercentage(), 1);
    EXPECT_TRUE(PlayerData::ref->hasOwnedCreature(10));
    // The moves: the latest the species learns by level 5, as a new creature of that level has.
    CreatureData fresh;
    fresh.setCreatureDebugData(1, 10, 5);
    ASSERT_FALSE(joined->getMoves().empty());
    ASSERT_EQ(joined->getMoves().size(), fresh.getMoves().size());
    for (std::size_t i = 0; i < fresh.getMoves().size(); ++i) EXPECT_EQ(joined->getMoves()[i]->name(), fresh.getMoves()[i]->name());

    // The HUD bar is rebuilt for the controller's next reAdd, not yet shown.
    ASSERT_NE(bar->bar(), nullptr);
    EXPECT_FALSE(bar->bar()->onStage());
    EXPECT_FALSE(screen->camera());
}

TEST_F(StarterChoice, TheFieldShowsTheSpeciesNameAndWhatIsTypedTakesItsPlace) {
    open();
    tapStarter(0);  // FLOFOX
    NativeText* field = screen->confirmCreature()->nameField();
    EXPECT_EQ(field->text(), "Flofox");
    const int shown = fieldInk();
    EXPECT_GT(shown, 100) << "the species name is drawn in the field";
    focusField();
    engine->injectText("Sparky");
    EXPECT_EQ(field->text(), "Sparky");
    const int typed = fieldInk();
    EXPECT_GT(typed, 100) << "the typed name is drawn in the field";
    EXPECT_NE(typed, shown);
    // A character the font cannot draw is not taken; Backspace and more keys go on from the caret.
    engine->injectText("\xF0\x9F\x98\x80\xE4\xB8\xAD");
    engine->injectKey(SDLK_BACKSPACE);
    engine->injectText("ie");
    EXPECT_EQ(field->text(), "Sparkie");
    tapSelect();
    ASSERT_EQ(PlayerData::ref->creatureCount(), 1);
    EXPECT_EQ(PlayerData::ref->creatures()[0]->name(), "Sparkie");
}

TEST_F(StarterChoice, ANameOfBlanksAloneGivesTheSpeciesName) {
    open();
    tapStarter(2);  // DANDYLION
    focusField();
    engine->injectText("   ");
    tapSelect();
    ASSERT_EQ(PlayerData::ref->creatureCount(), 1);
    auto joined = PlayerData::ref->creatures()[0];
    EXPECT_EQ(joined->name(), joined->creatureLibraryData()->name);
}

TEST_F(StarterChoice, TheChosenStarterMakesTheNewGameTheOneContinueOpens) {
    // A new game has no creature until the starter joins: the title's CONTINUE has nothing to open.
    EXPECT_EQ(GameStateUtility::lastGame(), -1);
    PlayerData::ref->setLastMap("Dittisham");  // the choice opens on the home village's map
    open();
    tapStarter(0);
    tapSelect();
    ASSERT_EQ(PlayerData::ref->creatureCount(), 1);
    EXPECT_EQ(GameStateUtility::lastGame(), GameStateUtility::GAME_STATE_INDEX);
}

TEST_F(StarterChoice, ANameTakesTwentyCharactersAndNoMore) {
    open();
    tapStarter(3);  // PANDEMITE
    focusField();
    clearField();
    engine->injectText("Abcdefghijklmnopqrst");
    EXPECT_EQ(screen->confirmCreature()->nameField()->text(), "Abcdefghijklmnopqrst");
    engine->injectText("U");
    EXPECT_EQ(screen->confirmCreature()->nameField()->text(), "Abcdefghijklmnopqrst");
    tapSelect();
    ASSERT_EQ(PlayerData::ref->creatureCount(), 1);
    EXPECT_EQ(PlayerData::ref->creatures()[0]->name(), "Abcdefghijklmnopqrst");
    EXPECT_EQ(PlayerData::ref->creatures()[0]->breed(), 7);
}

TEST_F(StarterChoice, QuittingWhileOpenLeavesNoScreenCameraOrField) {
    open();
    tapStarter(2);
    ASSERT_NE(screen->confirmCreature(), nullptr);
    ASSERT_TRUE(screen->confirmCreature()->nameField()->node()->onStage());
    // The controller's return to the title menu.
    ASSERT_EQ(CSS::ref, screen.get());
    CSS::ref->cleanUp();
    screen->cleanUp();
    EXPECT_EQ(CSS::ref, nullptr);
    EXPECT_FALSE(screen->camera());
    EXPECT_EQ(screen->confirmCreature(), nullptr);
    eng::MainQueue::instance().drain();
    // Only the interface camera is left (the HUD bar waits, unattached, for the controller).
    ASSERT_EQ(engine->root()->numChildren(), 1u);
    EXPECT_EQ(engine->root()->childAt(0), camera);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(PlayerData::ref->creatureCount(), 0);
}

}  // namespace
