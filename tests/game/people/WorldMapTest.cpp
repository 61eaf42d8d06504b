// The world map, by taps: towns unlocked by their quests, the locked mark, the travel cost, the
// marker moved at once and the HUD bar's close mark.
#include "game/people/PeopleTestWorld.h"
#include "game/ScreenLayout.h"
#include "inter/kit/PlainButton.h"
#include "inter/worldmap/WorldMap.h"
#include "utils/base/InitGame.h"

using namespace peopletest;

namespace {

// Opens the world map for a player whose last map is Dittisham and who has completed quest 27,
// then drives it through taps on its icons. The hooks are static and capture the fixture, and they
// write the window's calls on the HUD's close mark into hud as text, so a test can compare both
// the calls and their order. Cleaning the window up calls these hooks, so TearDown does that
// first, then puts empty hooks back. Tests that need more towns complete further quests before
// they build the window.
class WorldMapWindow : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        auto& h = WorldMap::hooks();
        h.showCloseBtn = [this](int i) { hud.push_back("show " + std::to_string(i)); };
        h.hideCloseFrom = [this](int i) { hud.push_back("hideFrom " + std::to_string(i)); };
        h.hideCloseBtn = [this] { hud.push_back("hide"); };
        player->setLastMap("Dittisham");
        complete(27);
    }
    void TearDown() override {
        if (window) window->cleanUp();
        window.reset();
        WorldMap::hooks() = WorldMapHooks{};
        PeopleTest::TearDown();
    }
    // Throws on an unknown name, so a misspelt town fails the test instead of dereferencing
    // nothing. The reference points into the window's own icons, so it must not be kept past that
    // window.
    WorldMapIcon& icon(const std::string& aMap) {
        for (auto& i : window->icons())
            if (i->thisMap() == aMap) return *i;
        throw std::runtime_error("no icon " + aMap);
    }
    std::unique_ptr<WorldMap> window;
    std::vector<std::string> hud;
};

}  // namespace

TEST_F(WorldMapWindow, UnlockedTownsAndTheLockedMark) {
    window = std::make_unique<WorldMap>();
    // Building the window is enough to ask for close mark 3; no tap or frame is needed.
    EXPECT_EQ(hud, (std::vector<std::string>{"show 3"}));
    EXPECT_EQ(window->icons().size(), 24u);
    EXPECT_EQ(window->background()->parent(), engine->root().get());
    EXPECT_EQ(engine->root()->childIndex(window->background().get()), 0);
    EXPECT_TRUE(icon("Dittisham").hasPlayer);
    EXPECT_DOUBLE_EQ(window->playerX(), -318);
    ASSERT_TRUE(window->pulse());
    EXPECT_DOUBLE_EQ(window->pulse()->x, -318);
    auto& bowden = icon("Bowden");
    EXPECT_TRUE(bowden.canFlyTo());
    EXPECT_EQ(bowden.quickMove()->texture()->id(), "map_flyto");
    ASSERT_TRUE(bowden.label());
    EXPECT_EQ(bowden.label()->texture()->id(), "map_bowden");
    EXPECT_DOUBLE_EQ(bowden.label()->y, -65);
    auto& salcombe = icon("Salcombe");
    // With only quest 27 completed Salcombe stays locked: it has no label, and a tap on its
    // question mark opens nothing. Completing quest 37 as well unlocks it in a later test.
    EXPECT_FALSE(salcombe.canFlyTo());
    EXPECT_EQ(salcombe.quickMove()->texture()->id(), "map_questionmark");
    EXPECT_FALSE(salcombe.label());
    tapNode(salcombe.quickMove());
    EXPECT_FALSE(salcombe.open());
    // The pulse: twice the size and transparent after 2 s, then again from the start.
    step(1.0);
    // One second is half of the two-second pulse from scale 1 to 2, hence 1.5; the tolerance
    // leaves room for how the frames fall.
    EXPECT_NEAR(window->pulse()->scaleX, 1.5, 0.3);
    window->cleanUp();
    EXPECT_EQ(hud, (std::vector<std::string>{"show 3", "hideFrom 3", "hide"}));
    // A second clean-up must be harmless, since TearDown cleans up the same window once more.
    window->cleanUp();
}

TEST_F(WorldMapWindow, TravelCostsAHundredCoinsAndMovesTheMarkerAtOnce) {
    // Enough for one trip and not for two: 150 - 100 leaves 50, which is below the fare of the
    // second attempt.
    player->setSoftCurrency(150);
    window = std::make_unique<WorldMap>();
    auto& bowden = icon("Bowden");
    tapNode(bowden.quickMove());
    ASSERT_TRUE(bowden.open());
    EXPECT_EQ(bowden.travelButton()->text(), "Travel 100");
    tapNode(bowden.travelButton()->hitArea());
    EXPECT_EQ(player->softCurrency(), 50);
    EXPECT_EQ(player->lastMap(), "Bowden");
    EXPECT_TRUE(icon("Bowden").hasPlayer);
    EXPECT_FALSE(icon("Dittisham").hasPlayer);
    // The pulse has already left Dittisham's -318 for Bowden's place, with no frame stepped since
    // the tap.
    EXPECT_DOUBLE_EQ(window->pulse()->x, -251);
    EXPECT_DOUBLE_EQ(window->pulse()->y, 20);
    step(0.02);
    // Now 50 coins: the flight is neither paid nor made.
    auto& again = icon("Bowden");
    tapNode(again.quickMove());
    // The first trip left Bowden as the last map, so a second one there would change nothing
    // visible. Setting Dittisham again lets the last check tell a refused trip from one made for
    // free.
    player->setLastMap("Dittisham");
    tapNode(again.travelButton()->hitArea());
    EXPECT_EQ(player->softCurrency(), 50);
    EXPECT_EQ(player->lastMap(), "Dittisham");
}

TEST_F(WorldMapWindow, TwoTapsOpenAndCloseAndAnotherTownClosesTheFirst) {
    complete(37);
    window = std::make_unique<WorldMap>();
    auto& bowden = icon("Bowden");
    auto& salcombe = icon("Salcombe");
    ASSERT_TRUE(salcombe.canFlyTo());
    EXPECT_DOUBLE_EQ(salcombe.label()->x, -70);
    tapNode(bowden.quickMove());
    EXPECT_TRUE(bowden.open());
    tapNode(bowden.quickMove());
    EXPECT_FALSE(bowden.open());
    tapNode(salcombe.quickMove());
    ASSERT_TRUE(salcombe.open());
    // One tap does both jobs: it closes Salcombe's travel row and opens Bowden's, so two rows are
    // not open together.
    tapNode(bowden.quickMove());
    EXPECT_FALSE(salcombe.open());
    ASSERT_TRUE(bowden.open());
    tapNode(bowden.cancelButton()->hitArea());
    EXPECT_FALSE(bowden.open());
}

TEST_F(WorldMapWindow, TheCartelFloorsShareOneMarkerAndUnknownMapsHaveNone) {
    player->setLastMap("Cartel Floor Two");
    window = std::make_unique<WorldMap>();
    EXPECT_DOUBLE_EQ(window->playerX(), -44);
    EXPECT_DOUBLE_EQ(window->playerY(), 30);
    window->cleanUp();
    // The name must match as a whole: this map does not borrow Bowden's marker at -251, but leaves
    // the position at 0 and creates no pulse.
    player->setLastMap("Bowden Colosseum");
    window = std::make_unique<WorldMap>();
    EXPECT_DOUBLE_EQ(window->playerX(), 0);
    EXPECT_FALSE(window->pulse());
}

TEST_F(WorldMapWindow, EveryTownsTravelRowLiesOnScreenAtBothSizes) {
    // Together with quest 27 from SetUp, these make all seven towns listed below open to travel.
    for (int quest : {37, 43, 51, 60, 66, 70}) complete(quest);
    for (const auto& [w, h] : {std::pair{960, 640}, std::pair{1280, 800}}) {
        // The size is set before the window is built, so anything laid out during construction
        // already sees it. RESCALE_REVERSE is the reciprocal of RESCALE and has to be worked out
        // after it.
        InitGame::STAGE_WIDTH = w;
        MapBase::STAGE_HEIGHT = h;
        InitGame::RESCALE = InitGame::rescaleFor(w, h);
        InitGame::RESCALE_REVERSE = 1 / InitGame::RESCALE;
        window = std::make_unique<WorldMap>();
        for (const char* town : {"Bowden", "Salcombe", "Ashburton", "Kingsbridge", "Alvington", "Blackhawton", "Long Reach"}) {
            SCOPED_TRACE(std::string(town) + " at " + std::to_string(w) + "x" + std::to_string(h));
            auto& i = icon(town);
            ASSERT_TRUE(i.canFlyTo());
            tapNode(i.quickMove());
            ASSERT_TRUE(i.open());
            const auto travel = layout::picture(i.travelButton()->node()), cancel = layout::picture(i.cancelButton()->node());
            const auto coin = layout::picture(i.coinIcon());
            // Each of the three pictures is held against the screen first, then every pair of them
            // is checked for overlap.
            for (const auto& b : {travel, coin, cancel}) EXPECT_TRUE(layout::inside(b, layout::screen())) << b;
            EXPECT_FALSE(layout::overlap(coin, travel)) << coin << " " << travel;
            EXPECT_FALSE(layout::overlap(coin, cancel)) << coin << " " << cancel;
            EXPECT_FALSE(layout::overlap(travel, cancel)) << travel << " " << cancel;
            // Closing the row here starts the next town from a closed map, and also shows that the
            // cancel button can be tapped where it lies.
            tapNode(i.cancelButton()->hitArea());
            EXPECT_FALSE(i.open());
        }
        window->cleanUp();
        // Emptying the pointer makes TearDown skip a window that is already cleaned up.
        window.reset();
    }
}
