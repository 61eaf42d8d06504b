// The battle screen driven by taps through the engine's touch input on a headless engine: the
// move buttons and the power wheel, the crystal button through the bag to the crystal wheel, the
// end screen's panels and CLOSE, the learn-move window, the caught screen and its rename.
#include "../BattleTestWorld.h"
#include "game/ScreenLayout.h"
#include "inter/kit/KitNodes.h"
#include "library/CreatureLibrary.h"
#include "library/CreatureLibraryData.h"
#include "utils/startup/BattleWiring.h"
#include "inter/kit/BarDisplay.h"
#include "creatureinfo/sideview/BattleHealthBar.h"
#include "battles/inter/BattleMovesBar.h"
#include "battles/inter/BattleStatusBar.h"
#include "ranchview/CreatureStats.h"
#include "inter/dialogs/BattleTutorialDialog.h"
#include "battles/inter/CrystalWheel.h"
#include "battles/inter/EndBattleScreenCreature.h"
#include "battles/inter/HudTweens.h"
#include "battles/inter/LearnMoveWindow.h"
#include "battles/inter/PowerWheel.h"
#include "engine/app/LayoutCheck.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/text/TextureFontText.h"
#include "inter/kit/PlainButton.h"
#include "inventory/bag/DisplayableInventory.h"
#include "inventory/bag/DisplayableInventoryItem.h"
#include "library/MoveLibraryData.h"
#include "utils/media/Assets.h"
#include "utils/save/GameStateUtility.h"
#include "utils/base/InitGame.h"
#include "utils/media/NativeText.h"

namespace battletest {
namespace {

// Creatures drawn as the game's stand, for as long as it lives: a picture whose pose point is its
// bottom middle.
struct StandingPictures {
    std::map<int, SpeciesPoint> kept;
    decltype(CreatureLibraryData::sideViewSource) source = CreatureLibraryData::sideViewSource;
    StandingPictures() {
        CreatureLibraryData::sideViewSource = [](const std::string& aName) {
            return KitNodes::solidTexture("side " + aName, 120, 100, 0xFF30A030);
        };
        for (int id : {1, 3})
            if (auto s = CreatureLibrary::ref->getCreature(id)) {
                kept[id] = s->battleTextureOffset;
                s->battleTextureOffset = {60, 100};
            }
    }
    ~StandingPictures() {
        CreatureLibraryData::sideViewSource = source;
        for (auto& [id, p] : kept) CreatureLibrary::ref->getCreature(id)->battleTextureOffset = p;
    }
};

class BattleScreenTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        BattleWiring::install();
        GameStateUtility::powerwheel(true);
    }
    void TearDown() override {
        BattleWiring::reset();
        SideviewCreatureBattle::crystalAdviceHidden = [] { return GameStateUtility::crystalAdviceGiven(); };
        BattleTest::TearDown();
    }
    void wait(double aSeconds) {
        runUntil([] { return false; }, aSeconds);
    }
    // A new wild battle laid out for a device of the given size.
    void startWildAt(const layout::DeviceSize& aDevice, int aWidth, int aHeight) {
        aDevice.set(aWidth, aHeight);
        if (battle) battle->cleanUp();
        start(wildSetup(3, 10));
    }
    // A wild battle in which the plain crystal, thrown without the wheel, catches the creature; the
    // caught screen, or none when it did not come within 8 seconds.
    CreatureCaughtScreen* caughtByCrystal() {
        own(1, 10);
        start(wildSetup(3, 10));
        wait(0.6);
        SideviewCreatureBattle::powerWheelOn = [] { return false; };
        const bool used = theirs()->consumeItem(ItemsManager::ref->getItem(CRYSTAL), player->myInventory().get());
        SideviewCreatureBattle::powerWheelOn = [] { return GameStateUtility::powerwheel(); };
        if (!used || !runUntil([&] { return battle->caughtScreen() != nullptr; }, 8)) return nullptr;
        return battle->caughtScreen().get();
    }
    void tapButton(PlainButton* aButton) {
        ASSERT_TRUE(aButton && aButton->hitArea());
        tapNode(aButton->hitArea());
    }
    // The index of the creature's first move with power.
    static int attackingMove(const CreatureData& aCreature) {
        const auto& moves = aCreature.getMoves();
        for (std::size_t i = 0; i < moves.size(); ++i)
            if (moves[i] && moves[i]->ref() && moves[i]->ref()->power > 0) return static_cast<int>(i);
        return -1;
    }
    std::shared_ptr<BattleBottom> bottom() const { return battle->battleInterface()->bottom(); }
};

TEST_F(BattleScreenTest, AMoveTapOpensThePowerWheelAndItsResultIsTheMoveChoice) {
    auto hero = own(1, 10);
    start(wildSetup(3, 10));
    wait(0.6);  // the bar comes back half a second after the start
    const int move = attackingMove(*hero);
    ASSERT_GE(move, 0);
    double power = -1, accuracy = -1;
    hero->addEventlistener(CreatureEvent::SET_MOVE, this, "probe", [&](const eng::Event&) {
        power = hero->futureMovePower();
        accuracy = hero->futureMoveAccuracy();
    });
    tapButton(bottom()->movesBar()->buttons().at(static_cast<std::size_t>(move)).get());
    ASSERT_TRUE(PowerWheel::OPEN);
    ASSERT_TRUE(bottom()->movesBar()->openWheel());
    EXPECT_FALSE(BattleBottom::ALLOWINPUT);  // the bar hides while the wheel is up
    // Half the power leg, then half the accuracy leg: power 0.5, the needles together.
    wait(0.75);
    tap(300, -250);
    wait(1.0);
    tap(300, -250);
    EXPECT_FALSE(PowerWheel::OPEN);
    EXPECT_NEAR(power, 0.5, 0.03);
    EXPECT_NEAR(accuracy, 1.0, 0.05);
    EXPECT_EQ(log.count(BattleEvent::BATTLE_QUEUE_START), 1);  // the choice started the turn
}

TEST_F(BattleScreenTest, TheCrystalButtonLeadsThroughTheBagToTheWheelAndALateThrowScoresAboveOne) {
    own(1, 10);
    player->myInventory()->addItem(CRYSTAL, 2);
    start(wildSetup(3, 10));
    wait(0.6);
    std::vector<double> values;
    auto real = SideviewCreatureBattle::openCrystalWheel;
    SideviewCreatureBattle::openCrystalWheel = [&, real](const std::shared_ptr<CreatureData>& c,
                                                         const std::shared_ptr<Item>& i, const eng::NodePtr& n,
                                                         SideviewCreatureBattle::CrystalUsed used) {
        return real(c, i, n, [&, used](const std::shared_ptr<Item>& it, double h, double r, double v) {
            values = {h, r, v};
            used(it, h, r, v);
        });
    };
    draws["catch"] = {0.999};
    tapNode(bottom()->crystalButton());
    auto* bag = bottom()->openBag();
    ASSERT_TRUE(bag);
    BattleBottom::onCloseDialog();  // the high-resistance warning over the bag
    std::shared_ptr<DisplayableInventoryItem> slot;
    for (auto& s : bag->slots())
        if (s->item() && s->item()->id == CRYSTAL) slot = s;
    ASSERT_TRUE(slot);
    tapNode(slot->node());
    tapButton(bag->useItemButton());
    ASSERT_TRUE(CrystalWheel::OPEN);
    EXPECT_EQ(player->hasItem(CRYSTAL), 1);
    // Each needle stopped at the very end of its first sweep: progress above 5/6.
    auto wild = theirs()->creatureData();
    auto legs = CrystalWheel::legDurations(wild->getHPAsPercentage(), wild->getResistanceAsPercentage(),
                                           CrystalWheel::crystalStrength(ItemsManager::ref->getItem(CRYSTAL).get()));
    for (double leg : {legs.health, legs.resistance, legs.crystal}) {
        wait(leg - 0.05);
        tap(300, -250);
    }
    ASSERT_EQ(values.size(), 3u);
    for (double v : values) EXPECT_GT(v, 1);
    EXPECT_FALSE(CrystalWheel::OPEN);
}

TEST_F(BattleScreenTest, AWonWildBattlesExperienceIsInTheSavedRosterAfterClose) {
    auto hero = own(1, 10);
    const int before = hero->xp();
    start(wildSetup(3, 2));
    ASSERT_TRUE(playUntilEnd());
    auto screen = battle->endScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->panels().size(), 1u);
    const int recorded = EndBattleScreenCreature::recordedXP(hero->id());
    ASSERT_GT(recorded, 0);
    // CLOSE only comes once the panel has applied the experience.
    EXPECT_EQ(screen->closeButton()->alpha(), 0);
    tapButton(screen->closeButton());
    EXPECT_TRUE(log.completes.empty());
    ASSERT_TRUE(runUntil([&] { return screen->closeButton()->alpha() >= 1; }, 10));
    EXPECT_EQ(hero->xp(), before + recorded);
    tapButton(screen->closeButton());
    ASSERT_EQ(log.completes.size(), 1u);
    EXPECT_TRUE(log.completes[0]["success"].asBool());
    auto* store = eng::KeyValueStore::open("save0");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getString("creatures"), player->creaturesToString());
}

TEST_F(BattleScreenTest, TheEndScreensTextsStayOnScreenAndClearOfTheirNeighbours) {
    StandingPictures pictures;
    auto hero = own(1, 10);
    own(1, 10);
    player->xpBoost(50, 3600);
    start(npcSetup("Grandmaster Bartholomew Featherstonehaugh", {{3, 2}}));
    ASSERT_TRUE(playUntilEnd());
    auto screen = battle->endScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->title()->text(), "GRANDMASTER BARTHOLOMEW FEATHERSTONEHAUGH WAS DEFEATED");
    // A long name is set smaller, not cut at the field's edges.
    const layout::Box title = layout::ink(screen->title());
    EXPECT_TRUE(layout::inside(title, layout::screen())) << title;
    EXPECT_TRUE(layout::fitsField(screen->title())) << title;
    ASSERT_TRUE(runUntil([&] { return screen->closeButton()->alpha() >= 1; }, 20));
    const auto& panel = *screen->panels().front();
    ASSERT_EQ(panel.creature()->creatureData(), hero);
    const layout::Box creature = layout::whole(panel.creature()->display());
    ASSERT_FALSE(creature.empty());
    const layout::Box xp = layout::ink(panel.xpLabel()), boost = layout::ink(panel.boostLabel());
    ASSERT_FALSE(xp.empty());
    ASSERT_FALSE(boost.empty());
    EXPECT_FALSE(layout::overlap(xp, creature)) << xp << " " << creature;
    EXPECT_FALSE(layout::overlap(boost, creature)) << boost << " " << creature;
    EXPECT_FALSE(layout::overlap(boost, xp)) << boost << " " << xp;
    // Every panel's talents badge: the words beside the star, not over it, both on screen.
    for (const auto& p : screen->panels()) {
        ASSERT_TRUE(p->talentsIcon());
        const layout::Box star = layout::picture(p->talentsIcon()), words = layout::ink(p->talentsText());
        EXPECT_FALSE(layout::overlap(words, star)) << words << " " << star;
        EXPECT_TRUE(layout::fitsField(p->talentsText()));
        EXPECT_TRUE(layout::inside(star, layout::screen())) << star;
        EXPECT_TRUE(layout::inside(words, layout::screen())) << words;
    }
    // The words of the badge take the badge's tap: the screen hides for the talent screen.
    tapNode(screen->panels().front()->talentsText());
    EXPECT_EQ(screen->title()->alpha, 0);
}

// The coin and a dropped item, whose close-up is as tall as the item pictures (128), stand on the
// bottom panel inside the screen at every size.
TEST_F(BattleScreenTest, TheDroppedItemsStandAboveTheScreensBottomEdgeAndApartFromEachOther) {
    layout::DeviceSize device;
    own(1, 30);
    auto crystal = ItemsManager::ref->getItem(CRYSTAL);
    ASSERT_TRUE(crystal);
    crystal->displayID = 9001;
    KitNodes::solidTexture("item9001", 128, 128, 0xFF3060C0);
    for (const auto& [w, h] : layout::kAllDeviceSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        device.set(w, h);
        if (battle) battle->cleanUp();
        auto setup = npcSetup("Jaclyn", {{12, 2}});
        setup->honorPoints = 40;
        setup->itemDropped = CRYSTAL;
        start(setup);
        ASSERT_TRUE(playUntilEnd());
        auto screen = battle->endScreen();
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->icons().size(), 2u);
        for (const auto& icon : screen->icons()) {
            const layout::Box b = layout::picture(icon);
            EXPECT_TRUE(layout::inside(b, layout::screen())) << b;
        }
        // A 128-unit picture fits its 80-unit step: the coin and the item share no touch.
        const layout::Box coin = layout::picture(screen->icons()[0]), item = layout::picture(screen->icons()[1]);
        EXPECT_FALSE(layout::overlap(coin, item)) << coin << " " << item;
    }
    battle->cleanUp();
    battle.reset();
}

// While a panel's learn-move window stands over the hidden end screen, the hidden dropped items
// take no taps (a tap there would open an unseen caption that shows once the screen is back), and
// the layout check finds no button over another; once the window has closed they take taps again.
TEST_F(BattleScreenTest, TheHiddenDroppedItemsTakeNoTapsUnderTheLearnMoveWindow) {
    auto species = CreatureLibrary::ref->getCreature(1);
    ASSERT_TRUE(species);
    int level = 3;
    while (level < 100 && species->getMovesLearnedAtLevel(level, false).empty()) ++level;
    ASSERT_LT(level, 100);
    auto hero = own(1, level - 1);
    while (hero->getMoves().size() < 4) hero->learnMove(2, static_cast<int>(hero->getMoves().size()));
    hero->setXp(CreatureDataBase::XPFORLEVELS_NORMAL()[static_cast<std::size_t>(level - 1)] - 1);
    ASSERT_EQ(hero->level(), level - 1);
    auto crystal = ItemsManager::ref->getItem(CRYSTAL);
    ASSERT_TRUE(crystal);
    crystal->displayID = 9001;
    KitNodes::solidTexture("item9001", 128, 128, 0xFF3060C0);
    auto setup = npcSetup("Jaclyn", {{12, 2}});
    setup->itemDropped = CRYSTAL;
    start(setup);
    ASSERT_TRUE(playUntilEnd());
    auto screen = battle->endScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->icons().size(), 1u);
    ASSERT_EQ(screen->panels().size(), 1u);
    ASSERT_TRUE(runUntil([&] { return screen->panels()[0]->openWindow() != nullptr; }, 15));
    auto* window = dynamic_cast<LearnMoveWindow*>(screen->panels()[0]->openWindow());
    ASSERT_TRUE(window);
    wait(1.1);
    const auto icon = screen->icons()[0];
    for (const auto& f : eng::checkLayout(engine->root(), 960, 640))
        EXPECT_NE(f.kind, "button-overlap") << f.text();
    // The icon's lower part lies below the forget buttons.
    const auto where = icon->localToWorld(0, 50);
    tap(where.x, where.y);
    EXPECT_FALSE(screen->caption());
    tapButton(window->closeButton());
    ASSERT_TRUE(runUntil([&] { return screen->panels()[0]->openWindow() == nullptr || icon->alpha >= 1; }, 3));
    EXPECT_EQ(icon->alpha, 1);
    tap(where.x, where.y);
    EXPECT_TRUE(screen->caption());
    battle->cleanUp();
    battle.reset();
}

// A creature that chose its move in the last turn and fainted in it is revived on the end screen,
// as on the ranch or from the bag.
TEST_F(BattleScreenTest, ACreatureFaintedInTheLastTurnIsRevivedOnTheEndScreen) {
    auto withRevive = battleCatalogue();
    withRevive.push_back(itemtest::makeItem(12, {{ItemsManager::USAGE_REVIVE, 0, 0}}, 40));
    itemtest::ScopedCatalogue items(withRevive);
    auto hero = own(1, 10);
    player->myInventory()->addItem(12, 1);
    auto view = std::make_shared<SideviewCreature>(KitNodes::root());
    view->setCreatureData(hero);
    hero->setMove(0, false, 1, 1);
    ASSERT_TRUE(view->moveSet());
    hero->setHp(0);
    hero->setResting(CreatureData::RESTING_FORCED);
    auto none = [] {};
    BattleEngineBase::XP_CHANGES[std::to_string(hero->id())] = 5;
    EndBattleScreenCreature panel(view, KitNodes::root(), 0, 150, none, none, none, true);
    ASSERT_TRUE(panel.reviveIcon());
    // The badge and its word hang below the health and experience bars, on screen.
    panel.doStartXP();
    ASSERT_TRUE(runUntil([&] { return panel.xpBar() != nullptr; }, 3));
    const layout::Box badge = layout::picture(panel.reviveIcon()), word = layout::ink(panel.reviveText());
    ASSERT_FALSE(word.empty());
    for (BarDisplay* bar : {panel.healthBar(), panel.xpBar()}) {
        const layout::Box b = layout::picture(bar->background());
        EXPECT_FALSE(layout::overlap(badge, b)) << badge << " " << b;
        EXPECT_FALSE(layout::overlap(word, b)) << word << " " << b;
    }
    EXPECT_TRUE(layout::inside(badge, layout::screen())) << badge;
    EXPECT_TRUE(layout::inside(word, layout::screen())) << word;
    panel.allowTalentsAndRevive();
    panel.onReviveClick();
    EXPECT_TRUE(runUntil([&] { return hero->hp() > 0; }, 3));
    EXPECT_FALSE(panel.reviveIcon());
    EXPECT_EQ(player->hasItem(12), 0);
    panel.cleanUp();
    view->cleanUp(true);
}

TEST_F(BattleScreenTest, AnEarlyCloseOfTheEndScreenLosesNoExperience) {
    auto a = own(1, 10), b = own(1, 10);
    start(wildSetup(3, 2));
    ASSERT_TRUE(playUntilEnd());
    // The second creature never faced the wild one; give it a share as the split would.
    BattleEngineBase::XP_CHANGES[std::to_string(b->id())] = 30;
    const int beforeB = b->xp();
    auto screen = battle->endScreen();
    ASSERT_TRUE(screen);
    battle->cleanUp();  // the world tears the battle down before the panels have run
    battle.reset();
    wait(2);
    EXPECT_EQ(b->xp(), beforeB + 30);
    (void)a;
}

TEST_F(BattleScreenTest, AFourMoveCreatureForgetsAMoveOrDeclines) {
    for (bool forget : {true, false}) {
        SCOPED_TRACE(forget ? "forget" : "decline");
        auto c = creature(1, 10);
        while (c->getMoves().size() < 4) c->learnMove(2, static_cast<int>(c->getMoves().size()));
        std::vector<int> before;
        for (auto& m : c->getMoves()) before.push_back(m->moveID);
        c->learnThisMove = 3;
        auto view = std::make_shared<SideviewCreature>(screen);
        view->setCreatureData(c);
        int called = 0;
        auto window = LearnMoveWindow::open(view, [&](int i) { called = i; }, 1);
        ASSERT_EQ(window->forgetButtons().size(), 4u);
        // Both lines of the title show, the offered move's name among them, clear of the buttons.
        ASSERT_TRUE(window->title());
        EXPECT_EQ(window->title()->numLines(), 2);
        EXPECT_GE(window->title()->fieldHeight(), window->title()->textHeight());
        EXPECT_TRUE(layout::inside(layout::ink(window->title()), layout::screen())) << layout::ink(window->title());
        for (auto& b : window->forgetButtons())
            EXPECT_FALSE(layout::overlap(layout::ink(window->title()), layout::picture(b->node())));
        tapButton(window->forgetButtons()[2].get());  // the first second takes no taps
        EXPECT_EQ(c->getMoves()[2]->moveID, before[2]);
        wait(1.1);
        if (forget) {
            tapButton(window->forgetButtons()[2].get());
            EXPECT_EQ(c->getMoves()[2]->moveID, 3);
            EXPECT_EQ(window->title()->text(), "LEARNT " + hud::upper(MovesLibrary::ref->getMove(3)->name));
            EXPECT_TRUE(window->forgetButtons().empty());
        }
        tapButton(window->closeButton());
        wait(0.6);
        EXPECT_EQ(called, 1);
        std::vector<int> after;
        for (auto& m : c->getMoves()) after.push_back(m->moveID);
        if (!forget) EXPECT_EQ(after, before);
        view->cleanUp(true);
    }
}

TEST_F(BattleScreenTest, TheCaughtScreensTextsStayOnScreenAndClearOfTheirNeighbours) {
    StandingPictures pictures;
    auto* caught = caughtByCrystal();
    ASSERT_TRUE(caught);
    // With the species' name and with the longest name the stats screen lets the player type.
    for (const std::string name : {std::string(), std::string(CreatureStats::MAX_NAME_LENGTH, 'W')}) {
        if (!name.empty()) {
            tapButton(caught->infoButton());
            auto* handle = dynamic_cast<BattleWiring::CreatureStatsScreen*>(caught->statsScreen());
            ASSERT_TRUE(handle && handle->screen);
            handle->screen->nameField()->text(name);
            tapButton(handle->screen->closeButton());
            ASSERT_EQ(caught->nameText()->text(), name);
        }
        wait(1.6);
        SCOPED_TRACE(caught->nameText()->text());
        const auto screen = layout::screen();
        const auto title = layout::ink(caught->title()), named = layout::ink(caught->nameText());
        const auto creature = layout::whole(caught->sideview() ? caught->sideview()->display() : nullptr);
        const auto info = layout::picture(caught->infoButton()->node());
        const auto board = layout::picture(caught->leaderboardButton()->node());
        const auto statBox = layout::picture(caught->statBox());
        for (const auto& b : {title, named, info, board, statBox}) EXPECT_TRUE(layout::inside(b, screen)) << b;
        EXPECT_TRUE(layout::fitsField(caught->nameText()));
        EXPECT_FALSE(layout::overlap(named, creature)) << named << " " << creature;
        EXPECT_FALSE(layout::overlap(title, creature)) << title << " " << creature;
        for (const auto& b : {title, named}) {
            EXPECT_FALSE(layout::overlap(b, info)) << b << " " << info;
            EXPECT_FALSE(layout::overlap(b, board)) << b << " " << board;
            EXPECT_FALSE(layout::overlap(b, statBox)) << b << " " << statBox;
        }
        EXPECT_FALSE(layout::overlap(info, board)) << info << " " << board;
        for (const auto& t : caught->statTexts()) EXPECT_TRUE(layout::inside(layout::ink(t), statBox)) << layout::ink(t);
    }
}

template <class T>
void textsUnder(const eng::NodePtr& aNode, std::vector<std::shared_ptr<T>>& aOut) {
    if (!aNode) return;
    if (auto t = std::dynamic_pointer_cast<T>(aNode)) aOut.push_back(t);
    for (const auto& c : aNode->children()) textsUnder(c, aOut);
}

TEST_F(BattleScreenTest, LogLinesLieInsideTheScreen) {
    Assets::init();  // the log's texture font
    ASSERT_TRUE(Assets::fontTextureAtlas);
    layout::DeviceSize device;
    own(1, 10);
    for (const auto& [w, h] : layout::kDeviceSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        startWildAt(device, w, h);
        wait(3);  // the lines of the start have faded out
        for (const char* line : {"Ana's Flofox used Steam Bath", "Steam Bath is effective vs. Chipmunkey",
                                 "Flofox Speed and Special Attack rose", "Go"})
            bottom()->logEvent(line);
        bottom()->logEvent(std::string(60, 'W'));  // wider than any screen
        std::vector<eng::TextureFontTextPtr> shown;
        textsUnder(BattleEngineBase::stageRoot(), shown);
        ASSERT_EQ(shown.size(), 5u);
        for (const auto& t : shown) {
            const auto ink = layout::picture(t);
            EXPECT_TRUE(layout::inside(ink, layout::screen())) << t->text() << " " << ink;
            EXPECT_NEAR(ink.l + ink.r, 0, 1) << t->text() << " " << ink;  // centred
        }
        EXPECT_EQ(shown[0]->scaleX, 1);  // a line that fits keeps its size
    }
    battle->cleanUp();
    battle.reset();
    Assets::fontTextureAtlas.reset();
}

// Lines that come while the ones above them are still rising and fading (a miss, the other side's
// move and its decisive blow within a second) never run into them, however the rises meet.
TEST_F(BattleScreenTest, LogLinesComingWhileTheOnesAboveRiseNeverRunIntoThem) {
    Assets::init();
    ASSERT_TRUE(Assets::fontTextureAtlas);
    layout::DeviceSize device;
    own(1, 10);
    const std::vector<std::pair<double, const char*>> lines = {
        {0, "Rook's Dandylion used Meditate"}, {1.0, "Dandylions attack missed!"},
        {1.0, "Wild Chipmunkey used Smack"}, {1.6, "Smack is not effective vs. Dandylion"}, {1.6, "Decisive Blow"},
        {2.4, "Rook's Dandylion Accuracy fell"}};
    for (const auto& [w, h] : layout::kAllDeviceSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        startWildAt(device, w, h);
        wait(3);  // the lines of the start have faded out
        engine->clock().setFixedStep(1000.0 / 60);
        std::size_t next = 0;
        int met = 0;
        // Lines that only touch do not meet.
        auto inset = [](layout::Box b) {
            b.t += 0.01, b.b -= 0.01;
            return b;
        };
        for (double t = 0; t < 5; t += 1.0 / 60) {
            while (next < lines.size() && lines[next].first <= t + 1e-9) bottom()->logEvent(lines[next++].second);
            std::vector<eng::TextureFontTextPtr> shown;
            textsUnder(BattleEngineBase::stageRoot(), shown);
            for (std::size_t i = 0; i < shown.size(); ++i)
                for (std::size_t j = i + 1; j < shown.size(); ++j)
                    if (shown[i]->alpha > 0 && shown[j]->alpha > 0 &&
                        layout::overlap(inset(layout::picture(shown[i])), inset(layout::picture(shown[j]))) && met++ < 3)
                        ADD_FAILURE() << "at " << t << " s: \"" << shown[i]->text() << "\" " << layout::picture(shown[i])
                                      << " meets \"" << shown[j]->text() << "\" " << layout::picture(shown[j]);
            CreatureTweens::advance(1.0 / 60);
            engine->clock().beginFrame();  // the log's stacking follows the frames' time
        }
    }
    battle->cleanUp();
    battle.reset();
    Assets::fontTextureAtlas.reset();
}

TEST_F(BattleScreenTest, TheUncaughtBannerStaysClearOfTheStatusBars) {
    layout::DeviceSize device;
    own(1, 10);
    for (const auto& [w, h] : layout::kDeviceSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        startWildAt(device, w, h);  // a species the player never owned
        auto bars = {battle->battleInterface()->team1StatusBar(), battle->battleInterface()->team2StatusBar()};
        std::vector<eng::VectorTextPtr> texts;
        textsUnder(engine->root(), texts);
        eng::VectorTextPtr banner;
        for (const auto& t : texts)
            if (t->text() == "Uncaught Zenthi Monster!") banner = t;
        ASSERT_TRUE(banner);
        // From its first frame through its drop and bounce.
        for (double t = 0; t < 3; t += 0.1) {
            const auto ink = layout::ink(banner);
            EXPECT_TRUE(layout::inside(ink, layout::screen())) << t << " s " << ink;
            for (auto* bar : bars) {
                const auto panel = layout::whole(bar->panel());
                EXPECT_FALSE(layout::overlap(ink, panel)) << t << " s " << ink << " " << panel;
            }
            wait(0.1);
        }
    }
}

// The lesson's power wheel on the battle: its captions under the wheel, clear of both creatures'
// status bars and the swap button, on screen, at the game's device sizes.
TEST_F(BattleScreenTest, TheWheelsCaptionsStayClearOfTheStatusBars) {
    layout::DeviceSize device;
    own(1, 10);
    for (const auto& [w, h] : layout::kDeviceSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        startWildAt(device, w, h);
        auto creature = theirs()->creatureData();
        ASSERT_TRUE(creature);
        auto wheel = std::make_unique<PowerWheel>(creature, creature->getMoves().front(), 0, KitNodes::root(),
                                                  [](const std::shared_ptr<MoveData>&, int, double, double) {});
        wheel->doTutorial();
        ASSERT_TRUE(wheel->caption());
        const layout::Box face = layout::picture(wheel->face());
        for (const char* words : {"TAP TO SET POWER", "SET ACCURACY", "MEDIUM ACCURACY!"}) {
            wheel->caption()->setText(words);
            const layout::Box ink = layout::ink(wheel->caption());
            EXPECT_TRUE(layout::inside(ink, layout::screen())) << words << " " << ink;
            EXPECT_FALSE(layout::overlap(ink, face)) << words << " " << ink << " " << face;
            for (auto* bar : {battle->battleInterface()->team1StatusBar(), battle->battleInterface()->team2StatusBar()})
                for (const layout::Box& b : {layout::whole(bar->panel()), layout::picture(bar->swapButton()),
                                             layout::picture(bar->healthBar()->healthBar()->background())})
                    EXPECT_FALSE(layout::overlap(ink, b)) << words << " " << ink << " " << b;
        }
        wheel->cleanUp();
    }
}

TEST_F(BattleScreenTest, ACatchEndsTheBattleWithSuccessAndARenameIsSaved) {
    own(1, 10);
    start(wildSetup(3, 10));
    wait(0.6);
    auto wildView = theirs();
    auto wild = wildView->creatureData();
    SideviewCreatureBattle::powerWheelOn = [] { return false; };
    ASSERT_TRUE(wildView->consumeItem(ItemsManager::ref->getItem(CRYSTAL), player->myInventory().get()));
    SideviewCreatureBattle::powerWheelOn = [] { return GameStateUtility::powerwheel(); };
    ASSERT_TRUE(runUntil([&] { return battle->caughtScreen() != nullptr; }, 8));
    auto caught = battle->caughtScreen();
    EXPECT_EQ(caught->statTexts().size(), 7u);
    EXPECT_EQ(caught->nameText()->text(), hud::upper(wild->name()));
    tapButton(caught->infoButton());
    auto* handle = dynamic_cast<BattleWiring::CreatureStatsScreen*>(caught->statsScreen());
    ASSERT_TRUE(handle && handle->screen);
    auto* stats = handle->screen.get();
    stats->nameField()->text("");
    stats->nameField()->assignFocus();
    engine->injectText("Pebble");
    tapButton(stats->closeButton());
    EXPECT_FALSE(caught->statsScreen());
    EXPECT_EQ(wild->name(), "Pebble");
    EXPECT_EQ(caught->nameText()->text(), "PEBBLE");
    tapButton(caught->closeButton());
    ASSERT_EQ(log.completes.size(), 1u);
    EXPECT_TRUE(log.completes[0]["success"].asBool());
    auto* store = eng::KeyValueStore::open("save0");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getString("creatures"), player->creaturesToString());
}

TEST_F(BattleScreenTest, TheCaughtScreensStatLinesStandOnTheStatBox) {
    auto* caught = caughtByCrystal();
    ASSERT_TRUE(caught);
    auto span = [](const eng::Node& n) {
        const eng::Rect b = n.localBounds();
        const eng::Affine m = n.worldTransform();
        const double a = m.apply(b.x, b.y).y, c = m.apply(b.x, b.y + b.h).y;
        return std::pair{std::min(a, c), std::max(a, c)};
    };
    ASSERT_TRUE(caught->statBox());
    const auto box = span(*caught->statBox());
    double above = box.first - 1;
    for (auto& line : caught->statTexts()) {
        ASSERT_TRUE(line);
        const auto s = span(*line);
        SCOPED_TRACE(line->text());
        EXPECT_GE(s.first, box.first);
        EXPECT_LE(s.second, box.second);
        EXPECT_GT(s.first, above) << "one under the other";
        above = s.first;
    }
    tapButton(caught->closeButton());
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

class BattleTutorialMenuTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        BattleWiring::install();
    }
    void TearDown() override {
        BattleWiring::reset();
        BattleTest::TearDown();
    }
    void tapButton(PlainButton* aButton) {
        ASSERT_TRUE(aButton && aButton->hitArea());
        tapNode(aButton->hitArea());
    }
    std::shared_ptr<BattleBottom> bottom() const { return battle->battleInterface()->bottom(); }
};

TEST_F(BattleTutorialMenuTest, TheCatchLessonShowsThePracticeWheelAndGradesIt) {
    own(1, 10);
    auto setup = wildSetup(3, 5);
    setup->tutorial = 2;
    start(setup);
    runUntil([] { return false; }, 0.6);
    auto* bar = bottom()->movesBar();
    ASSERT_TRUE(bar->tutorial);
    ASSERT_EQ(bar->buttons().size(), 4u);
    EXPECT_EQ(bar->buttons()[0]->text(), "CRYSTALS");
    tapButton(bar->buttons()[0].get());
    ASSERT_TRUE(BattleBottom::_tutorialDialog);
    EXPECT_EQ(BattleBottom::_tutorialDialog->lesson(), 12);  // full resistance: learn about bait first
    BattleBottom::closeTutorialDialog();
    for (int i = 0; i < 3; ++i) theirs()->creatureData()->consumeBait(ItemsManager::ref->getItem(BAIT));
    runUntil([] { return false; }, 0.5);
    ASSERT_LE(theirs()->creatureData()->getResistanceAsPercentage(), 0.5);
    tapButton(bar->buttons()[0].get());
    ASSERT_EQ(BattleBottom::_tutorialDialog->lesson(), 10);
    tapButton(BattleBottom::_tutorialDialog->button());  // "Show Me"
    ASSERT_TRUE(bottom()->practiceWheel());
    EXPECT_FALSE(CrystalWheel::OPEN);  // the practice wheel keeps the tickers going
    for (int i = 0; i < 3; ++i) {
        runUntil([] { return false; }, 0.3);
        tap(0, 0);
    }
    EXPECT_FALSE(bottom()->practiceWheel());
    ASSERT_TRUE(BattleBottom::_tutorialDialog);
    EXPECT_EQ(BattleBottom::_tutorialDialog->lesson(), 11);
    tapButton(BattleBottom::_tutorialDialog->button());  // "Ok!"
    EXPECT_FALSE(BattleBottom::_tutorialDialog);
    EXPECT_TRUE(BattleBottom::ALLOWINPUT);
}

TEST_F(BattleTutorialMenuTest, LeavingTheWatchedBattleGivesTwo) {
    auto setup = std::make_shared<BattleCreationData>(true);
    for (int breed : {162, 156}) {
        setup->entities.push_back(std::make_shared<BattleEntityCreation>());
        setup->entities.back()->addCreature(breed, 5);
    }
    setup->tutorial = 1;
    start(setup);
    runUntil([] { return false; }, 0.6);
    auto* bar = bottom()->movesBar();
    ASSERT_EQ(bar->buttons().size(), 4u);
    EXPECT_EQ(bar->buttons()[3]->text(), "LEAVE TUTORIAL");
    tapNode(bottom()->crystalButton());  // nothing to catch here
    EXPECT_FALSE(bottom()->openBag());
    tapButton(bar->buttons()[3].get());
    ASSERT_EQ(log.completes.size(), 1u);
    EXPECT_EQ(log.completes[0]["escape"].asNumber(), 2);
}

}  // namespace
}  // namespace battletest
