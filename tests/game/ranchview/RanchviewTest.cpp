// The ranch on a headless engine, driven by taps, drags and swipes through the engine's touch
// input: the creature on display, the rest toggle and its countdown, the insta heal, swiping,
// release from the lineup's bin, the stats screen's renaming, the bag's potions and its talent
// screen, and ranch care across a stop and a start of the game.
#include "game/ranchview/RanchViewFixture.h"
#include "game/ScreenLayout.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "inter/kit/BarDisplay.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "engine/core/MainQueue.h"
#include "engine/storage/KeyValueStore.h"
#include "game/inventory/ItemFixtures.h"
#include "inter/kit/CreatureInfoSprite.h"
#include "inter/kit/KitNodes.h"
#include "inter/dialogs/BattleTutorialDialog.h"
#include "inter/kit/LongButton.h"
#include "inter/kit/PlainButton.h"
#include "inventory/bag/DisplayableInventory.h"
#include "inventory/bag/DisplayableInventoryItem.h"
#include "library/CreatureLibrary.h"
#include "library/CreatureLibraryData.h"
#include "ranchview/ChangeLineup.h"
#include "ranchview/CreatureStats.h"
#include "ranchview/InTeamClip.h"
#include "utils/startup/RanchWiring.h"
#include "ranchview/Ranchview.h"
#include "ranchview/TalentScreen.h"
#include "utils/media/Assets.h"
#include "utils/media/NativeText.h"

namespace {
constexpr int LEVEL_ITEM = 25;

// Holds at most one open ranch and counts how often it reports being closed. Time has two separate
// sources here: TickTimer for healing and countdowns, the engine's tweens for slides and fades.
class Ranch : public RanchViewTest {
protected:
    std::unique_ptr<Ranchview> ranch;
    int closedCalls = 0;

    void SetUp() override {
        RanchViewTest::SetUp();
        // The test catalogue with a level item, and the potion drawn with its picture.
        auto list = playertest::catalogue();
        for (auto& item : list)
            if (item->id == playertest::POTION) item = itemtest::makeItem(playertest::POTION, {{ItemsManager::USAGE_RESTOREHEALTH, 30, 0}}, 50, 0, 1);
        list.push_back(itemtest::makeItem(LEVEL_ITEM, {{ItemsManager::USAGE_INCREASELEVEL, 1, 0}}, 100));
        // Emptied first so that the old scope's destructor runs before the new scope is built. A
        // plain assignment would build the new one first and destroy the old one after it.
        items.reset();
        items = std::make_unique<itemtest::ScopedCatalogue>(list);
        // The species pictures the content build drew, when there are any; plain ones otherwise.
        CreatureLibraryData::sideViewSource = [](const std::string& aName) -> eng::TexturePtr {
            auto& reg = eng::Engine::current()->textures();
            if (auto t = reg.get(aName)) return t;
            std::ifstream in(Assets::root() / "creatures" / (aName + ".png"), std::ios::binary);
            // The extra parentheses around the first iterator keep this from being parsed as a
            // function declaration.
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!bytes.empty())
                if (auto t = reg.createFromImage(aName, bytes.data(), bytes.size())) return t;
            return KitNodes::solidTexture(aName, 120, 100, 0xFF30A030);
        };
        // The test species stand on their feet like the game's: the pose point at the bottom middle
        // of the picture.
        for (int id : {3, 4, 5, 20})
            if (auto species = CreatureLibrary::ref->getCreature(id)) {
                // The list covers the breeds that the tests below own. A test that uses another
                // breed has to add it there to get this pose point.
                species->ranchTextureOffset = {128, 240};
                species->battleTextureOffset = {128, 240};
            }
        RanchWiring::install();
        // The callback holds a pointer to this fixture, so TearDown has to clear it before the
        // fixture is destroyed.
        Ranchview::onClosed = [this] { ++closedCalls; };
    }
    // The ranch is cleaned up while its callback, the wiring and the engine are still in place.
    // The main queue is drained before the base TearDown, so work left in it runs while the engine
    // still exists.
    void TearDown() override {
        if (ranch) ranch->cleanUp();
        ranch.reset();
        Ranchview::onClosed = nullptr;
        RanchWiring::reset();
        eng::MainQueue::instance().drain();
        CreatureLibraryData::sideViewSource = nullptr;
        RanchViewTest::TearDown();
    }
    // Adds to the end of the roster, so the order of the calls decides who is shown first and who
    // follows on a swipe.
    std::shared_ptr<CreatureData> own(int aBreed, int aLevel) {
        auto c = creature(aBreed, aLevel);
        rec->addCreature(c);
        return c;
    }
    // The new Ranchview is built before the previous one is destroyed. Clean up the previous one
    // before calling this again.
    void open() { ranch = std::make_unique<Ranchview>(); }
    // A tap on a node's position (its picture is centred there).
    void tapNode(const eng::NodePtr& aNode) {
        // A failed assertion leaves only this helper, not the test that called it, so tests assert
        // on a node themselves where later lines depend on it.
        ASSERT_TRUE(aNode);
        eng::Point p = aNode->localToWorld(0, 0);
        tap(p.x, p.y);
    }
    // Aims at the button's hit area, whose position decides where the tap lands.
    void tapButton(PlainButton* aButton) {
        ASSERT_TRUE(aButton);
        tapNode(aButton->hitArea());
    }
    // The two frames add up to 1000 ms: the first goes just past the second and the next gives the
    // extra millisecond back, so repeated calls do not drift. The tweens then run for 0.6 s, as
    // onFrame does not move them.
    void oneSecond() {
        TickTimer::onFrame(1001);
        TickTimer::onFrame(-1);
        step(0.6);
    }
    // "(none)" means that there is no countdown text at all, while an empty string means that the
    // text exists but has not been written yet.
    std::string countdown() { return ranch->countdownText() ? ranch->countdownText()->text() : "(none)"; }
};

TEST_F(Ranch, OpensOnTheFirstCreatureWithItsBarsAndTheLessonOnce) {
    auto first = own(3, 12);
    own(4, 8);
    // Integer division drops half a point when the maximum is odd, which is why the bar's fill is
    // compared with a tolerance further down.
    first->setHp(first->maxHP() / 2);
    GameStateUtility::GAME_STATE_INDEX = 1;
    open();
    EXPECT_TRUE(Ranchview::OPEN);
    EXPECT_EQ(ranch->creatureOnDisplay(), first);
    ASSERT_TRUE(RanchviewWithCreatures::SIDEVIEWREF);
    EXPECT_EQ(RanchviewWithCreatures::SIDEVIEWREF->creatureData(), first);
    EXPECT_EQ(ranch->sideView()->x(), 0);
    EXPECT_EQ(ranch->sideView()->y(), 120);
    EXPECT_EQ(ranch->nameText()->text(), first->name());
    EXPECT_EQ(ranch->levelText()->text(), "Lvl 12");
    EXPECT_NEAR(ranch->healthBar()->lastFill(), 0.5, 0.01);
    // Tickers are looked up by object and name. The cast passes the address of the base part,
    // which can differ from the address of the whole CreatureData.
    EXPECT_TRUE(TickTimer::hasSecondTicker(static_cast<CreatureDataBase*>(first.get()), "creature.ranchrest"))
        << "in ranch care";
    EXPECT_EQ(MusicManager::lastMapUsed, "Ranch");
    EXPECT_EQ(ranch->restingPlate(), nullptr) << "awake: no resting bar";

    // The lesson is marked as seen when its dialog appears, not when the ranch opens. It is still
    // 0 here and turns 1 during the 0.9 s step.
    EXPECT_EQ(GameStateUtility::seenRanch(), 0);
    step(0.9);
    ASSERT_NE(ranch->tutorialDialog(), nullptr);
    EXPECT_EQ(ranch->tutorialDialog()->lesson(), 6);
    EXPECT_EQ(GameStateUtility::seenRanch(), 1);
    shoot("lesson");
    tapButton(ranch->tutorialDialog()->button());
    EXPECT_EQ(ranch->tutorialDialog(), nullptr);
    shoot("open");

    ranch->cleanUp();
    EXPECT_FALSE(Ranchview::OPEN);
    EXPECT_EQ(closedCalls, 1);
    EXPECT_FALSE(RanchviewWithCreatures::SIDEVIEWREF);
    EXPECT_FALSE(TickTimer::hasSecondTicker(static_cast<CreatureDataBase*>(first.get()), "creature.ranchrest"));
    EXPECT_TRUE(engine->root()->children().size() <= 1u) << "only the camera is left";
    // A second cleanUp must do nothing, since TearDown calls it again on a ranch that a test has
    // already closed. The close count therefore stays at 1.
    ranch->cleanUp();
    EXPECT_EQ(closedCalls, 1);

    // Seen once: no lesson on the next visit; closed early on a first visit: none either.
    open();
    step(0.9);
    EXPECT_EQ(ranch->tutorialDialog(), nullptr);
    ranch->cleanUp();
    GameStateUtility::seenRanch(0);
    ranch = std::make_unique<Ranchview>();
    // At 0.3 s the lesson has not appeared. The further second after cleanUp goes past its delay,
    // so a flag still at 0 shows that closing cancelled it.
    step(0.3);
    ranch->cleanUp();
    step(1);
    EXPECT_EQ(GameStateUtility::seenRanch(), 0);
}

TEST_F(Ranch, CountdownText) {
    for (auto [seconds, text] : std::vector<std::pair<int, std::string>>{
             {125, "Resting: 2:05"}, {4530, "Resting: 75:30"}, {0, "Resting: 0:00"}, {59, "Resting: 0:59"}})
        EXPECT_EQ(RanchviewBase::countdownFor(seconds), text) << seconds;
}

TEST_F(Ranch, TheBottomRowStaysOnScreenAndClearOfItsNeighboursAtEverySize) {
    GameStateUtility::seenRanch(1);
    auto c = own(3, 30);
    // The creature must be short of health, because a resting creature at full health wakes within
    // a second and the heal button would go. The same creature serves every size and heals a
    // little on each pass, so the gap has to last through both loops.
    c->setHp(c->maxHP() - 40);
    c->setResting(CreatureData::RESTING_VOLUNTARY);
    layout::DeviceSize device;
    for (const std::string name : {"Dandylion", "Sir Reginald Pompous"}) {
        c->setName(name);
        for (const auto& [w, h] : layout::kAllDeviceSizes) {
            SCOPED_TRACE(name + " at " + std::to_string(w) + "x" + std::to_string(h));
            device.set(w, h);
            open();
            // The ranch is opened anew for each size so that it is laid out for that screen. The
            // second that follows lets the resting controls appear and the countdown be written
            // before anything is measured.
            oneSecond();
            ASSERT_NE(ranch->instaHealButton(), nullptr);
            ASSERT_EQ(ranch->nameText()->text(), name);
            const auto screen = layout::screen();
            const auto nameInk = layout::ink(ranch->nameText()), swap = layout::picture(ranch->swapButton());
            EXPECT_FALSE(layout::overlap(nameInk, swap)) << nameInk << " " << swap;
            EXPECT_TRUE(layout::fitsField(ranch->nameText()));
            // The smallest screen sets a 20-letter name at the smallest size and it still meets the
            // energy label: checked at the two main sizes.
            const bool mainSize = std::find(std::begin(layout::kDeviceSizes), std::end(layout::kDeviceSizes),
                                            std::pair{w, h}) != std::end(layout::kDeviceSizes);
            if (mainSize)
                EXPECT_FALSE(layout::overlap(nameInk, layout::ink(ranch->energyLabel())))
                    << nameInk << " " << layout::ink(ranch->energyLabel());
            const auto heal = layout::picture(ranch->instaHealButton()), healInk = layout::ink(ranch->instaHealText());
            EXPECT_FALSE(layout::overlap(healInk, heal)) << healInk << " " << heal;
            for (const auto& n : {ranch->swapButton(), ranch->talentsButton(), ranch->lineupButton(), ranch->restButton(),
                                  ranch->potionsButton(), ranch->statsButton(), ranch->instaHealButton()})
                EXPECT_TRUE(layout::inside(layout::picture(n), screen)) << layout::picture(n);
            for (const auto& b : {nameInk, healInk}) EXPECT_TRUE(layout::inside(b, screen)) << b;
            // The words beside the button are part of it.
            tapNode(ranch->instaHealText());
            EXPECT_TRUE(ranch->questionText());
            // Closed and destroyed before the next size, so two ranches are never open together.
            ranch->cleanUp();
            ranch.reset();
        }
    }
}

TEST_F(Ranch, RestingCountsDownAndWakesOnTheRestButton) {
    GameStateUtility::seenRanch(1);
    auto c = own(3, 30);  // 1/3 health a second at the normal rate
    c->setHp(c->maxHP() - 40);
    open();
    // The rest button toggles: this tap starts a voluntary rest and the same tap further down ends
    // it.
    tapNode(ranch->restButton());
    EXPECT_EQ(c->resting(), CreatureData::RESTING_VOLUNTARY);
    ASSERT_NE(ranch->restingPlate(), nullptr);
    EXPECT_EQ(countdown(), "") << "written at the next health change";
    oneSecond();  // ranch care: two seconds' worth
    const int left = c->getTimeTillRested();
    // Time left is the missing health divided by the amount healed in one second, cut to whole
    // seconds.
    EXPECT_EQ(left, static_cast<int>((c->maxHP() - c->hp()) / c->healAmountFor(1)));
    EXPECT_EQ(countdown(), RanchviewBase::countdownFor(left));
    // 40 missing points at a third a second take 120 s, and one second of care removes only a
    // little of that. A countdown that used the doubled ranch rate would start near 60 and fail
    // here.
    EXPECT_GT(left, 100);
    ASSERT_NE(ranch->instaHealButton(), nullptr);
    EXPECT_NEAR(ranch->restingBar()->lastFill(), c->getHPAsPercentage(), 0.002);
    // The fade to half alpha is a tween, so it needs time of its own after the tick.
    step(0.7);
    EXPECT_NEAR(ranch->sideView()->alpha(), 0.5, 0.01) << "resting look";
    shoot("resting");

    tapNode(ranch->restButton());
    EXPECT_EQ(c->resting(), CreatureData::RESTING_NONE);
    // Waking removes the resting bar and the heal button together.
    EXPECT_EQ(ranch->restingPlate(), nullptr);
    EXPECT_EQ(ranch->instaHealButton(), nullptr);

    // A fainted creature cannot be woken.
    c->setResting(CreatureData::RESTING_FORCED);
    tapNode(ranch->restButton());
    EXPECT_EQ(c->resting(), CreatureData::RESTING_FORCED);

    // Resting at full health: the wake pass wakes it within a second.
    c->makePerfect();
    step(0.6);
    // A tap does nothing during a forced rest, as shown just above. That this one starts a
    // voluntary rest shows that the forced one ended with the healing.
    tapNode(ranch->restButton());
    EXPECT_EQ(c->resting(), CreatureData::RESTING_VOLUNTARY);
    oneSecond();
    EXPECT_EQ(c->resting(), CreatureData::RESTING_NONE);
    EXPECT_EQ(ranch->restingPlate(), nullptr);
}

TEST_F(Ranch, InstaHealCostsFourZenthiDollars) {
    GameStateUtility::seenRanch(1);
    auto c = own(3, 30);
    c->setHp(10);
    c->setResting(CreatureData::RESTING_VOLUNTARY);
    struct Case {
        int dollars;
        bool healed;
    };
    // One dollar short, then the exact price. The refused case comes first and leaves the creature
    // hurt and resting, and each round sets health, rest and balance again so that neither depends
    // on the other.
    for (Case k : {Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE(k.dollars);
        c->setHp(10);
        c->setResting(CreatureData::RESTING_VOLUNTARY);
        rec->setHardCurrency(k.dollars);
        open();
        // The heal button is there only once a resting second has passed.
        oneSecond();
        ASSERT_NE(ranch->instaHealButton(), nullptr);
        tapNode(ranch->instaHealButton());
        ASSERT_NE(ranch->questionText(), nullptr);
        EXPECT_EQ(ranch->questionText()->text(), "Use Insta Heal?");
        if (!k.healed) shoot("instaheal");
        tapButton(ranch->confirmButton());
        step(0.6);
        // The spending hook would turn 3 into 0 without complaint, so an unchanged 3 shows that
        // the price is checked before anything is spent. With 4 the balance ends at exactly 0.
        EXPECT_EQ(rec->hardCurrency(), k.healed ? 0 : k.dollars);
        EXPECT_EQ(c->hp() == c->maxHP(), k.healed);
        EXPECT_EQ(c->resting(), k.healed ? CreatureData::RESTING_NONE : CreatureData::RESTING_VOLUNTARY);
        EXPECT_EQ(ranch->questionText() != nullptr, !k.healed) << "the question stays up when refused";
        EXPECT_EQ(ranch->restingPlate() != nullptr, !k.healed);
        if (k.healed) {
            // The store is read only after settling, and the text there must equal what the record
            // writes now.
            playertest::settle();
            EXPECT_EQ(store(1).getString("creatures"), rec->creaturesToString()) << "stored at once";
        } else {
            tapButton(ranch->cancelButton());
            EXPECT_EQ(ranch->questionText(), nullptr);
        }
        ranch->cleanUp();
        ranch.reset();
    }
}

TEST_F(Ranch, SwipesAndTheSwapButtonBrowseTheRoster) {
    GameStateUtility::seenRanch(1);
    auto a = own(3, 10), b = own(4, 11), c = own(5, 12);
    open();
    // Starts left of the middle and reports the whole distance in one move, with no halfway point
    // as in drag. A dx of 201 goes from -100 to 101.
    auto swipe = [&](double dx) {
        eng::Point p0 = engine->designToDevice(-100, 0), p1 = engine->designToDevice(-100 + dx, 0);
        engine->injectTouch(eng::TouchPhase::Began, p0.x, p0.y);
        engine->injectTouch(eng::TouchPhase::Moved, p1.x, p1.y);
        engine->injectTouch(eng::TouchPhase::Ended, p1.x, p1.y);
    };
    swipe(200);  // exactly 200: back to its place
    EXPECT_EQ(ranch->creatureOnDisplay(), a);
    EXPECT_EQ(ranch->sideView()->x(), 0);
    // The threshold is strict: 200 springs back and 201 changes the creature. A swipe to the right
    // shows the next one in the roster.
    swipe(201);
    EXPECT_EQ(ranch->creatureOnDisplay(), b);
    // Read before any step, so this is the start of the slide. The creature itself has already
    // changed by then, and only the picture is still on its way.
    EXPECT_EQ(ranch->sideView()->x(), -600) << "the next comes in from the left";
    step(0.5);
    EXPECT_EQ(ranch->sideView()->x(), 0);
    // Ranch care follows the display: the creature that left loses its ticker.
    EXPECT_FALSE(TickTimer::hasSecondTicker(static_cast<CreatureDataBase*>(a.get()), "creature.ranchrest"));
    swipe(-201);
    EXPECT_EQ(ranch->creatureOnDisplay(), a);
    EXPECT_EQ(ranch->sideView()->x(), 600);
    // Lets the slide end first, so the next swipe starts with the picture in its place.
    step(0.5);
    swipe(-250);
    EXPECT_EQ(ranch->creatureOnDisplay(), c) << "the previous of the first is the last";
    // The button goes forward, so from the last creature it wraps round to the first.
    tapNode(ranch->swapButton());
    EXPECT_EQ(ranch->creatureOnDisplay(), a);

    // Outside the swipe band nothing moves.
    eng::Point top = engine->designToDevice(0, -220), topEnd = engine->designToDevice(300, -220);
    // The distance of 300 is well over the threshold, so only the height of the touch can be what
    // keeps the creature in place.
    engine->injectTouch(eng::TouchPhase::Began, top.x, top.y);
    engine->injectTouch(eng::TouchPhase::Moved, topEnd.x, topEnd.y);
    engine->injectTouch(eng::TouchPhase::Ended, topEnd.x, topEnd.y);
    EXPECT_EQ(ranch->creatureOnDisplay(), a);
    EXPECT_EQ(ranch->sideView()->x(), 0);
}

TEST_F(Ranch, ReleaseFromTheLineupsBin) {
    GameStateUtility::seenRanch(1);
    auto a = own(3, 10), b = own(4, 11);
    open();
    tapNode(ranch->lineupButton());
    ASSERT_NE(ranch->changeLineup(), nullptr);
    step(0.1);
    shoot("lineup");
    drag(0, -90, -330, -90);  // the second team tile onto the bin
    // Dropping a tile on the bin releases nothing yet. The lineup closes, the dropped creature
    // comes on display and the question is asked about it.
    EXPECT_EQ(ranch->changeLineup(), nullptr);
    EXPECT_EQ(ranch->creatureOnDisplay(), b);
    ASSERT_NE(ranch->questionText(), nullptr);
    EXPECT_EQ(ranch->questionText()->text(), "Are you sure you want to release " + b->name() + "?");
    shoot("release");
    tapButton(ranch->confirmButton());
    // The test's own pointer keeps the released creature alive, so its name can still be read for
    // the message below.
    EXPECT_EQ(rec->creatureCount(), 1);
    EXPECT_EQ(ranch->creatureOnDisplay(), a);
    EXPECT_EQ(ranch->questionText(), nullptr);
    EXPECT_EQ(CreatureDataRestable::shownMessage(), b->name() + " has been released into the Wild!");
    playertest::settle();
    EXPECT_EQ(store(1).getString("creatures"), rec->creaturesToString());

    // The last one stays.
    tapNode(ranch->lineupButton());
    // The first team tile sits 150 to the left of the second one dragged before. It holds the only
    // creature left.
    drag(-150, -90, -330, -90);
    ASSERT_NE(ranch->confirmButton(), nullptr);
    tapButton(ranch->confirmButton());
    // Confirming has no effect on the last creature. The question stays up until it is cancelled,
    // so the player never ends with an empty roster.
    EXPECT_EQ(rec->creatureCount(), 1);
    EXPECT_NE(ranch->questionText(), nullptr);
    tapButton(ranch->cancelButton());
    EXPECT_EQ(ranch->questionText(), nullptr);
}

TEST_F(Ranch, TheStatsScreenRenamesAndTheNameIsStored) {
    GameStateUtility::seenRanch(1);
    auto c = own(3, 12);
    // Taken before the renaming, because name() returns the given name afterwards.
    const std::string species = c->name();
    open();
    tapNode(ranch->statsButton());
    CreatureStats* stats = ranch->creatureStats();
    ASSERT_NE(stats, nullptr);
    // The stats screen takes the place of the bottom panel, so the panel's buttons are null until
    // the screen is closed.
    EXPECT_EQ(ranch->bottomPanel(), nullptr);
    EXPECT_EQ(ranch->restButton(), nullptr);
    ASSERT_NE(stats->nameField(), nullptr);
    EXPECT_EQ(stats->creatureName(), species);
    step(1.1);
    EXPECT_EQ(ranch->sideView()->x(), -320);
    EXPECT_EQ(ranch->sideView()->y(), 160);

    // The moves view and back: what was typed is dropped.
    stats->nameField()->text("Half typed");
    tapButton(stats->movesButton());
    EXPECT_TRUE(stats->inMovesView());
    EXPECT_EQ(stats->nameField(), nullptr);
    ASSERT_FALSE(stats->moveButtons().empty());
    EXPECT_EQ(stats->moveButtons()[0]->y(), 280);
    EXPECT_EQ(stats->infoPanel()->text()->text(), "SELECT A MOVE");
    // Each tap adds a floating name of its own, even on the same move, so two taps give two. They
    // are gone again after 2.1 s.
    tapButton(stats->moveButtons()[0].get());
    tapButton(stats->moveButtons()[0].get());
    EXPECT_EQ(stats->floatingNames().size(), 2u);
    EXPECT_NE(stats->infoPanel()->text()->text().find("\n\n"), std::string::npos) << "the move's long description";
    shoot("moves");
    step(2.1);
    EXPECT_TRUE(stats->floatingNames().empty());
    // In the moves view the close button leads back to the stats view. It takes a second press
    // there to return to the ranch.
    tapButton(stats->closeButton());
    EXPECT_FALSE(stats->inMovesView());
    ASSERT_NE(stats->statPanel(), nullptr);
    EXPECT_EQ(stats->creatureName(), species);

    // Typed into the field, then "CLOSE": the new name, stored.
    stats->nameField()->text("Sparky");
    shoot("stats");
    tapButton(stats->closeButton());
    EXPECT_EQ(ranch->creatureStats(), nullptr);
    EXPECT_EQ(c->name(), "Sparky");
    ASSERT_NE(ranch->bottomPanel(), nullptr);
    EXPECT_EQ(ranch->nameText()->text(), "Sparky");
    // No step comes before this, so the side view is put back at once instead of sliding.
    EXPECT_EQ(ranch->sideView()->x(), 0);
    playertest::settle();
    // Checked on its own, since two empty strings would also pass the comparison that follows.
    EXPECT_NE(store(1).getString("creatures"), "");
    EXPECT_EQ(store(1).getString("creatures"), rec->creaturesToString());
    // The old record is dropped completely so that the name can only come from the stored text.
    // The fixture's pointer goes first, while PlayerData::ref still holds the record for its
    // cleanUp.
    rec.reset();
    PlayerData::ref->cleanUp();
    PlayerData::ref.reset();
    // PlayerData::ref is null at this point, so closing the ranch has to work without a record.
    ranch->cleanUp();
    ranch.reset();
    auto again = PlayerData::create();
    PlayerData::ref = again;
    again->loadCreaturesFromString(store(1).getString("creatures"), true, false, 0);
    ASSERT_EQ(again->creatureCount(), 1);
    EXPECT_EQ(again->creatures()[0]->name(), "Sparky");
    // TearDown and the lines below use rec, so it has to follow the record that PlayerData::ref
    // now holds.
    rec = again;

    // An empty name gives the species name back.
    open();
    tapNode(ranch->statsButton());
    // The creature was called Sparky until now, so getting the species name back shows that it
    // comes from the species and not from an earlier name.
    ranch->creatureStats()->nameField()->text("");
    tapButton(ranch->creatureStats()->closeButton());
    EXPECT_EQ(rec->creatures()[0]->name(), species);
}

TEST_F(Ranch, PotionsOpenTheBagOnTheCreatureAndALevelItemLeadsToItsTalents) {
    GameStateUtility::seenRanch(1);
    auto c = own(20, 8);  // level 9 after the item: three talent points
    rec->myInventory()->addItem(LEVEL_ITEM, 1);
    rec->myInventory()->addItem(playertest::POTION, 2);
    open();
    tapNode(ranch->potionsButton());
    DisplayableInventory* bag = ranch->inventory();
    ASSERT_NE(bag, nullptr);
    EXPECT_TRUE(DisplayableInventory::OPEN);
    EXPECT_EQ(ranch->bottomPanel(), nullptr);
    // The bag compares targets as IItemConsumer pointers, and the cast gives the matching address
    // within the side view.
    EXPECT_EQ(bag->fixedTarget().get(), static_cast<IItemConsumer*>(ranch->sideView().get()));
    shoot("bag");
    std::shared_ptr<DisplayableInventoryItem> levelSlot;
    // The slot is found by item id, so the test does not depend on the order in which the bag lays
    // out its items.
    for (auto& s : bag->slots())
        if (s->item() && s->item()->id == LEVEL_ITEM) levelSlot = s;
    ASSERT_TRUE(levelSlot);
    tapNode(levelSlot->node());
    ASSERT_NE(bag->useItemButton(), nullptr) << "the ranch's side view is a fixed target of the player's";
    tapButton(bag->useItemButton());
    // Waits up to 60 x 0.05 = 3 s and stops as soon as the button appears. The tweens and the main
    // queue are both moved on in each round, because either may hold the next part of the
    // level-up.
    for (int i = 0; i < 60 && !bag->talentButton(); ++i) {
        step(0.05);
        eng::MainQueue::instance().drain();
    }
    EXPECT_EQ(c->level(), 9);
    ASSERT_NE(bag->talentButton(), nullptr);
    tapNode(bag->talentButton());
    ASSERT_NE(bag->talentScreen(), nullptr) << "the bag reaches the talent screen";
    step(1.2);
    shoot("bag-talents");
    // The bag's talent screen is closed by hand here, before TearDown closes the ranch beneath it.
    bag->talentScreen()->cleanUp();
}

TEST_F(Ranch, TheTalentButtonOpensTheTreeAndBackRestoresTheRanch) {
    GameStateUtility::seenRanch(1);
    auto c = own(3, 9);
    open();
    tapNode(ranch->talentsButton());
    ASSERT_NE(ranch->talentScreen(), nullptr);
    EXPECT_EQ(ranch->bottomPanel(), nullptr);
    // A creature of level 9 that has placed nothing has three points.
    EXPECT_EQ(ranch->talentScreen()->pointsLine()->text(), "UNPLACED TALENTS: 3");
    shoot("talents");
    // The lineup icon of the HUD bar while the tree is up: ignored, the bar is down.
    ranch->onChangeLineupClick();
    EXPECT_EQ(ranch->changeLineup(), nullptr);
    tapButton(ranch->talentScreen()->backButton());
    EXPECT_EQ(ranch->talentScreen(), nullptr);
    ASSERT_NE(ranch->bottomPanel(), nullptr);
    EXPECT_EQ(ranch->creatureOnDisplay(), c);
}

// The game stops (the app leaves the foreground) and starts again later: the time away heals a
// resting creature once, on the ranch and off it, by the catch-up that runs on the return.
TEST_F(Ranch, TimeAwayCountsOnceOnTheRanchAndOffIt) {
    GameStateUtility::seenRanch(1);
    // Two equal creatures, so that a difference in health could only come from one of them being
    // on the ranch.
    auto onRanch = own(3, 30), offRanch = own(3, 30);  // 120 maximum health each
    for (auto& c : {onRanch, offRanch}) {
        // Starting from 0 makes the final health equal to the amount healed.
        c->setHp(0);
        c->setResting(CreatureData::RESTING_VOLUNTARY);
    }
    open();
    ASSERT_EQ(ranch->creatureOnDisplay(), onRanch);
    // Stop: the frames stop; 60 s pass on the clock; start: the catch-up, then the first frame,
    // which reports the whole pause.
    const std::int64_t stoppedAt = clockMs;
    clockMs += 60000;
    // The catch-up is told the time away in milliseconds as a 32-bit number. The 60000 used here
    // is far inside its range, which ends at nearly 25 days.
    TickTimer::handleReactivation(static_cast<std::int32_t>(clockMs - stoppedAt));
    // Reports the same minute a second time. Counting it again would give at least 40 instead of
    // 20, on the ranch or off it.
    TickTimer::onFrame(60000);
    step(0.6);
    EXPECT_EQ(onRanch->hp(), 20) << "60 s at a third a second, once";
    EXPECT_EQ(offRanch->hp(), 20);
}

// The game is closed with a creature on the ranch and opened again later: the slot's load catches
// the time up once, for it and for the others.
TEST_F(Ranch, TimeAwayWhileClosedCountsOnceAtTheNextLoad) {
    GameStateUtility::seenRanch(1);
    GameStateUtility::loadGameState(1);
    auto game = PlayerData::ref;
    ASSERT_TRUE(game);
    // Loading the slot has put its own record in PlayerData::ref, so the fixture's pointer has to
    // move to it.
    rec = game;
    game->setName("Ana");
    game->setLastMap("Dittisham");
    auto a = creature(3, 30), b = creature(3, 30);  // 120 maximum health each
    game->addCreature(a);
    game->addCreature(b);
    for (auto& c : {a, b}) {
        c->setHp(0);
        c->setResting(CreatureData::RESTING_VOLUNTARY);
    }
    open();
    // Settled while the ranch is still open and before the clock moves, so what is stored is the
    // state with a creature in ranch care.
    playertest::settle();
    ranch->cleanUp();
    ranch.reset();
    // Closed for ten minutes.
    clockMs += 10 * 60 * 1000;
    // Each pointer to the old record and its creatures held by the test is let go, so the health
    // checked below belongs to creatures built by the load.
    a.reset();
    b.reset();
    rec.reset();
    game.reset();
    GameStateUtility::loadGameState(1);
    ASSERT_TRUE(PlayerData::ref);
    rec = PlayerData::ref;
    auto loaded = rec->creatures();
    // At the running rate of a third a second, ten minutes would fill all 120 points. The smaller
    // gain expected here comes from the load's own coarser steps.
    ASSERT_EQ(loaded.size(), 2u);
    // 10 minutes: 12 catch-up steps of 120 / 30 / 4 x 2 = 2 each.
    for (auto& c : loaded) EXPECT_EQ(c->hp(), 24);
    // Reopening the ranch and running on adds no second catch-up.
    open();
    // Opening puts the first creature back into ranch care. If that replayed the time away, its
    // health would go from 24 to 48.
    EXPECT_EQ(loaded[0]->hp(), 24);
}

}  // namespace
