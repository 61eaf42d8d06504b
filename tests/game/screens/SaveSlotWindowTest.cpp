// The save-slot window over real save slots: choosing a saved slot, the row restore, the two-tap
// delete and a new game through the gender and name screens into the world.
#include <SDL.h>

#include "game/screens/ScreensFixture.h"
#include "inter/EnterName.h"
#include "inter/GameSaveButton.h"
#include "inter/GenderSelectScreen.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/LongButton.h"
#include "inter/LoadGameWindow.h"
#include "inter/kit/PlainButton.h"
#include "utils/media/NativeText.h"

using namespace screenstest;
using playertest::settle;

namespace {

// Prepares slots by playing a small game into them, then opens the window and drives it by taps
// and typed text. A slot is kept in two places, its own store and a database row, and the tests
// empty or damage one of them to see which is used. Rows are read and written through the storage
// thread, so settle() marks the points where an answer may arrive, and checks made before it show
// what happens without waiting. The window reports through a callback whose codes are collected: 0
// once a game has entered the world, 10 for the main menu.
class SaveSlotWindow : public ScreensTest {
protected:
    // A game with two creatures, money, a quest and a bag in the slot; no record is left.
    void saveGame(int aSlot, const std::string& aName, const std::string& aMap) {
        // Loading an unused slot makes a fresh record, which the lines below fill.
        GameStateUtility::loadGameState(aSlot);
        // A second owner keeps the record alive until the end of the function, past the reset of
        // the shared pointer.
        auto rec = PlayerData::ref;
        ASSERT_TRUE(rec);
        rec->setName(aName);
        rec->setGender("f");
        GameStateUtility::saveGender();
        rec->setLastMap(aMap);
        rec->addCreature(creature(1, 12), true);
        rec->addCreature(creature(3, 8));
        rec->setSoftCurrency(250);
        rec->setHardCurrency(12);
        rec->myInventory()->addItem(playertest::POTION, 3);
        EXPECT_TRUE(rec->addQuest(quests->getQuestByID(12)));
        rec->saveCreatures();
        // Lets the storage thread finish writing before the record is taken down.
        settle();
        rec->cleanUp();
        PlayerData::ref.reset();
        // World entries counted during the preparation are dropped, so that a test counts from
        // zero.
        worldsEntered = 0;
    }
    void open() {
        window = std::make_unique<LoadGameWindow>([this](int code) { codes.push_back(code); });
        window->parent(KitNodes::root());
    }
    void tapSlot(int i) { tapNode(window->slot(i)->background()); }
    void tapMark(int i) { tapNode(window->slot(i)->deleteMark()); }
    // The window goes before the engine it is attached to. Tests that finished a game have already
    // had it taken down, so a repeated cleanUp() must be harmless.
    void TearDown() override {
        if (window) window->cleanUp();
        window.reset();
        ScreensTest::TearDown();
    }

    std::unique_ptr<LoadGameWindow> window;
    // Kept as a list so that a callback made twice shows up as well as a wrong code.
    std::vector<int> codes;
};

TEST_F(SaveSlotWindow, ASavedSlotShowsItsNameAndEntersTheWorldWithoutWaiting) {
    saveGame(2, "Mira", "Greenway");
    open();
    EXPECT_EQ(window->slot(2)->captionText(), "Mira - Greenway");
    EXPECT_NE(window->slot(2)->deleteMark(), nullptr);
    EXPECT_EQ(window->slot(0)->captionText(), "NEW GAME");
    EXPECT_EQ(window->slot(0)->deleteMark(), nullptr);
    shot("save-slot-window");
    tapSlot(2);
    // There is no settle() between the tap and this check: a slot whose store is filled does not
    // wait for its row.
    ASSERT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(worldsEntered, 1);
    ASSERT_TRUE(PlayerData::ref);
    EXPECT_EQ(PlayerData::ref->name(), "Mira");
    EXPECT_EQ(PlayerData::ref->creatureCount(), 2);
    EXPECT_EQ(window->background(), nullptr);  // it took itself down before passing 0
    EXPECT_EQ(GameStateUtility::lastGame(), 2);
}

TEST_F(SaveSlotWindow, ASlotWithOnlyItsRowShowsTheRowAndIsRestoredFromIt) {
    saveGame(1, "Ana", "Bowden");
    // Clears the slot's store and leaves the database row, so that what is shown and loaded later
    // can only come from the row.
    store(1).clear();
    settle();
    open();
    // Until the row has been read the slot looks unused. The settle() that follows brings the
    // answer and changes the caption.
    EXPECT_EQ(window->slot(1)->captionText(), "NEW GAME");
    settle();
    EXPECT_EQ(window->slot(1)->captionText(), "Ana - Bowden");
    ASSERT_NE(window->slot(1)->deleteMark(), nullptr);

    tapSlot(1);
    EXPECT_TRUE(codes.empty());  // waiting for the row
    EXPECT_FALSE(PlayerData::ref);
    // The row arrives here, and only then are the record built and the world entered.
    settle();
    ASSERT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(worldsEntered, 1);
    ASSERT_TRUE(PlayerData::ref);
    auto& rec = *PlayerData::ref;
    EXPECT_EQ(rec.name(), "Ana");
    EXPECT_EQ(rec.lastMap(), "Bowden");
    EXPECT_EQ(rec.gender(), "f");
    EXPECT_EQ(rec.creatureCount(), 2);
    EXPECT_EQ(rec.softCurrency(), 250);
    EXPECT_EQ(rec.hardCurrency(), 12);
    EXPECT_EQ(rec.myInventory()->hasItem(playertest::POTION), 3);
    EXPECT_TRUE(rec.questIsActive(12));
    // The name and the map were stored again in the slot's store.
    EXPECT_EQ(store(1).getString("playerName"), "Ana");
    EXPECT_EQ(store(1).getString("lastMap"), "Bowden");
}

TEST_F(SaveSlotWindow, AGameSavedBeforeItsFirstCreatureKeepsItsQuests) {
    GameStateUtility::loadGameState(2);
    auto rec = PlayerData::ref;
    ASSERT_TRUE(rec);
    rec->setName("Ana");
    rec->setLastMap("Bowden");
    // Neither a creature nor a gender is set. The quest alone must mark the slot as a game in
    // progress, or the tap would start a new one.
    EXPECT_TRUE(rec->addQuest(quests->getQuestByID(12)));
    settle();
    rec->cleanUp();
    PlayerData::ref.reset();
    store(2).clear();  // only the row is left
    settle();
    open();
    // The first wait lets the window read the row for its caption, the one after the tap lets the
    // game be restored from it.
    settle();
    tapSlot(2);
    settle();
    ASSERT_EQ(codes, std::vector<int>{0});
    ASSERT_TRUE(PlayerData::ref);
    EXPECT_EQ(PlayerData::ref->creatureCount(), 0);
    EXPECT_TRUE(PlayerData::ref->questIsActive(12));
}

TEST_F(SaveSlotWindow, ANewGameOverASavedSlotLeavesTheSaveUntilTheNameIsConfirmed) {
    saveGame(3, "Ana", "Bowden");
    store(3).clear();
    // The row's quests text of one character cannot hold a game: a new game begins in the slot.
    GameStateUtility::GAME_STATE_INDEX = 3;
    // Only the quests column is overwritten. Name, map and gender stay in the row, and those are
    // what must survive until the new name is confirmed.
    GameStateUtility::saveSQL({"quests"}, {eng::Value("x")});
    settle();
    open();
    settle();
    tapSlot(3);
    settle();
    EXPECT_TRUE(codes.empty());
    ASSERT_NE(window->genderScreen(), nullptr);
    ASSERT_TRUE(PlayerData::ref);
    EXPECT_EQ(PlayerData::ref->creatureCount(), 0);
    EXPECT_EQ(worldsEntered, 0);
    // Reads the row itself and not the slot's store or the record. A failed ASSERT leaves only the
    // lambda.
    auto rowHolds = [&](const std::string& aName, const std::string& aMap, const std::string& aGender) {
        auto rows = rowsOf(3);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["playername"], aName);
        EXPECT_EQ(rows[0]["lastMap"], aMap);
        EXPECT_EQ(rows[0]["gender"], aGender);
    };
    rowHolds("Ana", "Bowden", "f");

    // Choosing a gender stores nothing yet.
    tapNode(window->genderScreen()->maleBox());
    ASSERT_NE(window->nameScreen(), nullptr);
    // The choice is held by the record in memory, while the row checked next still says "f".
    EXPECT_EQ(PlayerData::ref->gender(), "m");
    rowHolds("Ana", "Bowden", "f");

    // The confirmed name starts the new game in the slot.
    tap(0, 165);
    // The tap on the box has cleared the default text, so the name is "Tess" and not "NameTess".
    engine->injectText("Tess");
    engine->injectKey(SDLK_RETURN);
    ASSERT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(worldsEntered, 1);
    // The new name, map and gender reach the row through the storage thread, so the row is read
    // only after this.
    settle();
    rowHolds("Tess", "Dittisham", "m");
    EXPECT_EQ(store(3).getString("playerName"), "Tess");
    EXPECT_EQ(store(3).getString("lastMap"), "Dittisham");
    // Runs what is still queued for the main thread while the window exists, before TearDown takes
    // it away.
    eng::MainQueue::instance().drain();
}

TEST_F(SaveSlotWindow, DeleteAsksOnceCancelsOnTheSlotAndEmptiesTheSlotOnTheSecondTap) {
    saveGame(0, "Mira", "Greenway");
    open();
    GameSaveButton* s = window->slot(0);
    // The question needs two lines and changes the caption's field. Height and position are
    // compared after the cancel, since the text alone would not show a field left altered.
    const int height = s->caption()->fieldHeight();
    tapMark(0);
    EXPECT_TRUE(s->deleting());
    EXPECT_EQ(s->captionText(), "Tap Delete Again \nto Confirm!");
    EXPECT_DOUBLE_EQ(s->caption()->y, 15);
    shot("save-slot-delete-question");
    tapSlot(0);  // cancels, does not choose
    EXPECT_FALSE(s->deleting());
    EXPECT_EQ(s->captionText(), "Mira - Greenway");
    EXPECT_EQ(s->caption()->fieldHeight(), height);
    EXPECT_DOUBLE_EQ(s->caption()->y, 0);
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(PlayerData::ref);

    // The cancel has forgotten the first question, so it takes two new taps: one asks, the other
    // deletes.
    tapMark(0);
    tapMark(0);
    EXPECT_EQ(s->captionText(), "NEW GAME");
    EXPECT_EQ(s->deleteMark(), nullptr);
    EXPECT_TRUE(s->isNewGame());
    EXPECT_FALSE(PlayerData::ref);  // neither tap chose the slot
    settle();
    // Both places must be empty, store and row; a row left behind would bring the game back the
    // next time the window opens.
    EXPECT_EQ(store(0).getString("lastMap"), "");
    EXPECT_TRUE(rowsOf(0).empty());

    tapSlot(0);  // now a new game
    EXPECT_NE(window->genderScreen(), nullptr);
    EXPECT_TRUE(codes.empty());
}

TEST_F(SaveSlotWindow, ANewGameGoesThroughGenderAndNameIntoTheWorldOnDittisham) {
    open();
    tapSlot(1);
    ASSERT_NE(window->genderScreen(), nullptr);
    // The window has taken its own picture down but stays alive, as it owns the gender and name
    // screens that follow.
    EXPECT_EQ(window->background(), nullptr);
    ASSERT_TRUE(PlayerData::ref);
    // The map is provisional: it changes to Dittisham only when the name is confirmed.
    EXPECT_EQ(PlayerData::ref->lastMap(), "Tutorial");
    shot("gender-screen");
    tapNode(window->genderScreen()->maleBox());
    ASSERT_NE(window->nameScreen(), nullptr);
    EXPECT_EQ(PlayerData::ref->gender(), "m");
    // In an unused slot there is no older game to protect, so the gender is stored at once.
    EXPECT_EQ(store(1).getString("gender"), "m");

    NativeText* field = window->nameScreen()->field();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "Name");
    shot("name-screen");
    // Typed text goes nowhere until the field is tapped.
    engine->injectText("xx");
    EXPECT_EQ(field->text(), "Name");
    tap(0, 165);  // the input box
    EXPECT_EQ(field->text(), "");  // the first focus clears the default
    engine->injectText("Bartholomew the Bold");  // more than the field takes
    // The field stops at 12 characters: the 11 letters and the space after them. That space is
    // part of the name and is stored with it below.
    EXPECT_EQ(field->text(), "Bartholomew ");
    // A tap elsewhere ends the entry; a tap on the field takes it up again.
    tap(0, -250);
    engine->injectText("zz");
    EXPECT_EQ(field->text(), "Bartholomew ");
    tap(0, 165);
    // Unlike the first focus, this one must keep the text; the name taken below shows that it did.
    ASSERT_TRUE(field->input()->focused());
    EXPECT_TRUE(codes.empty());
    engine->injectKey(SDLK_RETURN);
    ASSERT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(worldsEntered, 1);
    EXPECT_EQ(PlayerData::ref->name(), "Bartholomew ");
    EXPECT_EQ(PlayerData::ref->lastMap(), "Dittisham");
    settle();
    EXPECT_EQ(store(1).getString("playerName"), "Bartholomew ");
    EXPECT_EQ(store(1).getString("lastMap"), "Dittisham");
    EXPECT_EQ(window->nameScreen()->field(), nullptr);
    eng::MainQueue::instance().drain();
}

TEST_F(SaveSlotWindow, AnUntouchedNameFieldGivesTheNameNameThroughContinue) {
    open();
    tapSlot(0);
    tapNode(window->genderScreen()->femaleBox());
    ASSERT_NE(window->nameScreen(), nullptr);
    tapNode(window->nameScreen()->continueButton()->node());
    ASSERT_EQ(codes, std::vector<int>{0});
    // The default text counts as a name like one that was typed, so an untouched field is not
    // refused as empty.
    EXPECT_EQ(PlayerData::ref->name(), "Name");
    EXPECT_EQ(PlayerData::ref->gender(), "f");
    EXPECT_EQ(worldsEntered, 1);
}

TEST_F(SaveSlotWindow, AnEmptyOrBlankNameIsNotTakenAndUndrawableCharactersAreDropped) {
    open();
    tapSlot(0);
    tapNode(window->genderScreen()->femaleBox());
    NativeText* field = window->nameScreen()->field();
    ASSERT_NE(field, nullptr);
    tap(0, 165);
    ASSERT_TRUE(field->input()->focused());
    // Emoji and Chinese are not in the game's font: dropped as they are typed.
    engine->injectText("\xF0\x9F\x98\x80\xE4\xB8\xAD");
    EXPECT_EQ(field->text(), "");
    struct Case {
        const char* typed;
        bool byReturn;
    };
    // Each text is tried with both ways of confirming. Nothing is cleared between the rounds, so
    // the two blank cases together leave six spaces in the field.
    for (const Case& c : {Case{"", true}, Case{"", false}, Case{"   ", true}, Case{"   ", false}}) {
        SCOPED_TRACE(std::string("'") + c.typed + (c.byReturn ? "' by return" : "' by CONTINUE"));
        engine->injectText(c.typed);
        if (c.byReturn)
            engine->injectKey(SDLK_RETURN);
        else
            tapNode(window->nameScreen()->continueButton()->node());
        // Runs work queued by the confirmation, so that a name accepted late would show in the
        // checks below.
        eng::MainQueue::instance().drain();
        EXPECT_TRUE(codes.empty());
        EXPECT_EQ(worldsEntered, 0);
        ASSERT_NE(window->nameScreen()->field(), nullptr);
        EXPECT_TRUE(field->input()->focused()) << "the field keeps its focus";
    }
    engine->injectText("Jo");
    tapNode(window->nameScreen()->continueButton()->node());
    ASSERT_EQ(codes, std::vector<int>{0});
    // The six spaces left by the refused rounds are still in front. A name needs one visible
    // character, but it is not trimmed.
    EXPECT_EQ(PlayerData::ref->name(), "      Jo");
    eng::MainQueue::instance().drain();
}

TEST_F(SaveSlotWindow, MainMenuPassesTen) {
    open();
    tapNode(window->mainMenuButton()->node());
    EXPECT_EQ(codes, std::vector<int>{10});
    // Leaving by this button loads no slot.
    EXPECT_FALSE(PlayerData::ref);
}

}  // namespace
