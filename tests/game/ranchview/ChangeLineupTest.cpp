// The lineup screen driven by drags: tiles laid out and paged, exchanged between the team and
// the ranch rows with the roster stored, and dropped on the ranch's bottom bar and bin.
#include "game/ranchview/RanchViewFixture.h"
#include "game/ScreenLayout.h"

#include "inter/kit/KitNodes.h"
#include "library/CreatureLibraryData.h"
#include "ranchview/ChangeLineup.h"
#include "ranchview/InTeamClip.h"
#include "ranchview/RanchPictures.h"
#include "inter/kit/BarDisplay.h"
#include "creatureinfo/sideview/BattleHealthBar.h"
#include "library/CreatureLibrary.h"
#include "library/MovesLibrary.h"
#include "utils/base/MapGate.h"
#include "utils/media/Assets.h"
#include "utils/base/ZipArchiveReader.h"

#include <fstream>

namespace {

// Fixture that owns the screen under test and the two nodes it is placed on. The callbacks given
// to the lineup write into picked and buttons, so a test drags first and then reads what was
// reported.
class Lineup : public RanchViewTest {
protected:
    eng::SpritePtr background, bottomBar;
    std::unique_ptr<ChangeLineup> lineup;
    std::vector<std::pair<std::string, bool>> picked;
    std::vector<bool> buttons;

    void SetUp() override {
        RanchViewTest::SetUp();
        // The side view source is static and would outlive the test, which is why TearDown clears
        // it. A plain texture for any name lets tiles be built without picture files.
        CreatureLibraryData::sideViewSource = [](const std::string&) {
            return KitNodes::solidTexture("test_sideview", 120, 100, 0xFF30A030);
        };
        background = eng::Sprite::create(KitNodes::solidTexture("test_ranchbg", 960, 640, 0xFF406030));
        background->cameraGroup = 2;
        engine->root()->addChild(background);
        bottomBar = eng::Sprite::create(KitNodes::solidTexture("test_bottombar", 960, 80, 0xFF202020));
        bottomBar->cameraGroup = 2;
        // The drop tests aim at this height: a tile released at y 280 lands on the bar.
        bottomBar->y = 280;
        background->addChild(bottomBar);
    }
    void TearDown() override {
        // The lineup goes before the base fixture takes down what it is attached to. Some tests
        // have already cleaned it up by then, so cleanUp must bear a second call.
        if (lineup) lineup->cleanUp();
        lineup.reset();
        CreatureLibraryData::sideViewSource = nullptr;
        RanchViewTest::TearDown();
    }
    // Levels start at 3 and rise by one, so a level identifies a creature in the roster lists
    // below.
    void own(int aCount) {
        for (int i = 0; i < aCount; ++i) rec->addCreature(creature(1, 3 + i));
    }
    void openRanchMode() {
        lineup = std::make_unique<ChangeLineup>(
            background, bottomBar,
            [this](const std::shared_ptr<CreatureData>& c, bool release) {
                picked.emplace_back(c->name() + " L" + std::to_string(c->level()), release);
                // Runs inside a call made by the lineup itself, so it must only clean up.
                // Resetting the pointer here would destroy the object whose code is still running;
                // the tests reset it afterwards.
                lineup->cleanUp();  // as the ranch does
            },
            [this](bool on) { buttons.push_back(on); });
    }
    // Selects a row by its exact home height, -90 for the team and 110 for the ranch, but returns
    // the current x, so the tiles should be at rest.
    std::vector<double> rowX(double aY) {
        std::vector<double> xs;
        for (auto& t : lineup->tiles())
            if (t->originalY == aY) xs.push_back(t->x());
        return xs;
    }
    // An empty slot gives 0, which cannot be mistaken for a creature because the levels start at
    // 3.
    std::vector<int> levels() {
        std::vector<int> out;
        for (auto& c : rec->getCreaturesAndSlots()) out.push_back(c ? c->level() : 0);
        return out;
    }
};

TEST_F(Lineup, RowsAndPagingFollowTheRosterSize) {
    struct Case {
        int creatures;
        std::vector<double> ranchRow;
        bool rightOn;
    };
    // In these cases the roster has two slots more than creatures, the first three being the team.
    // Eight creatures make ten slots, seven of them in the ranch. The row shows six, 130 apart
    // from -320 to 330, so one is left over and the right arrow lights up. With two ranch slots
    // the row starts at -160 instead.
    for (const Case& c : {Case{1, {}, false}, Case{3, {-160, -30}, false}, Case{4, {-320, -190, -60}, false},
                          Case{8, {-320, -190, -60, 70, 200, 330}, true}}) {
        SCOPED_TRACE(c.creatures);
        // Each case gets a new player, and rec and the static ref are changed together so that the
        // test and the screen work on the same roster.
        if (PlayerData::ref) PlayerData::ref->cleanUp();
        rec = PlayerData::create();
        PlayerData::ref = rec;
        rec->loadCreaturesFromString("", true, false, 0);
        own(c.creatures);
        openRanchMode();
        EXPECT_EQ(rowX(-90), (std::vector<double>{-150, 0, 150}));
        EXPECT_EQ(rowX(110), c.ranchRow);
        // Half transparent marks an arrow that has nowhere to go; at offset 0 that is the left one
        // in every case.
        EXPECT_EQ(lineup->leftArrow()->alpha, 0.5);
        EXPECT_EQ(lineup->rightArrow()->alpha, c.rightOn ? 1 : 0.5);
        if (c.creatures == 1) {
            EXPECT_NE(lineup->tiles()[0]->creatureData(), nullptr);
            EXPECT_EQ(lineup->tiles()[1]->creatureData(), nullptr);
            EXPECT_EQ(lineup->tiles()[0]->levelText()->text(), "    Lvl: 3");
        }
        lineup->cleanUp();
        lineup.reset();
    }
    // n = 10: the right arrow moves the row one slot at a time until it shows slots 6 to 9.
    openRanchMode();
    std::vector<int> offsets;
    // One press more than there are steps: the fourth finds the row at its end and leaves the
    // offset at 3.
    for (int i = 0; i < 4; ++i) {
        lineup->onGoRightPage();
        offsets.push_back(lineup->pageOffset());
    }
    EXPECT_EQ(offsets, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(lineup->rightArrow()->alpha, 0.5);
    // Tiles 0 to 2 are the team, so tile 3 is the first of the ranch and shows slot 3 + offset 3 =
    // 6. From there four slots remain, and the row gets shorter instead of showing blanks past
    // slot 9.
    EXPECT_EQ(lineup->tiles()[3]->index, 6);
    EXPECT_EQ(lineup->tiles().back()->index, 9);
    // The tap lands on the left arrow and goes one slot back, from 3 to 2.
    tap(-420, 105);
    EXPECT_EQ(lineup->pageOffset(), 2);
}

TEST_F(Lineup, HeadingsSitOnTheirStripsAndEverythingLiesOnScreenAtEverySize) {
    // Enough creatures to fill the ranch row, so its outermost tile is measured against the screen
    // edge too.
    own(9);
    for (int i = 1; i <= 150; ++i) rec->seenCreature(i);  // a long caught-and-seen line
    layout::DeviceSize device;  // the sizes before come back at the end
    for (const auto& [w, h] : layout::kAllDeviceSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The size is set before the lineup is built, and each size gets a new lineup, so every
        // layout is measured as it is first made.
        device.set(w, h);
        background->scaleX = InitGame::visibleWidth() / 960;  // stretched to the width, as the ranch does
        openRanchMode();
        const auto screen = layout::screen();
        for (const auto& [heading, strip] : {std::pair{lineup->lineupHeading(), lineup->lineupStrip()},
                                             std::pair{lineup->ranchHeading(), lineup->ranchStrip()}}) {
            const auto ink = layout::ink(heading), band = layout::picture(strip);
            EXPECT_GE(ink.l, band.l) << ink << " on " << band;
            EXPECT_LE(ink.r, band.r) << ink << " on " << band;
            // Sideways the whole heading has to fit its strip; in height it is enough that its
            // middle lies inside.
            const double middle = (ink.t + ink.b) / 2;
            EXPECT_TRUE(middle > band.t && middle < band.b) << ink << " on " << band;
            EXPECT_TRUE(layout::inside(band, screen)) << band;
        }
        // Each heading starts where its row of tiles starts.
        for (const auto& [heading, first] : {std::pair{lineup->lineupHeading(), lineup->tiles()[0]->sprite()},
                                             std::pair{lineup->ranchHeading(), lineup->tiles()[3]->sprite()}}) {
            const auto ink = layout::ink(heading), tile = layout::picture(first);
            // The heading may start up to 12 units to either side of the tile's left edge.
            EXPECT_NEAR(ink.l, tile.l, 12) << ink << " over " << tile;
        }
        const auto caught = layout::ink(lineup->caughtAndSeen());
        EXPECT_TRUE(layout::inside(caught, screen)) << caught;
        EXPECT_FALSE(layout::overlap(caught, layout::ink(lineup->lineupHeading()))) << caught;
        for (const auto& n : {lineup->leftArrow(), lineup->rightArrow(), lineup->bin()})
            EXPECT_TRUE(layout::inside(layout::picture(n), screen)) << layout::picture(n);
        for (const auto& t : lineup->tiles()) {
            const auto tile = layout::picture(t->sprite());
            EXPECT_TRUE(layout::inside(tile, screen)) << tile;
            EXPECT_FALSE(layout::overlap(tile, caught)) << tile << " " << caught;
        }
        lineup->cleanUp();
        lineup.reset();
    }
}

TEST_F(Lineup, DraggingARanchTileOntoTheTeamExchangesAndStoresTheRoster) {
    own(5);  // team 3,4,5; ranch 6,7 after the two empty slots' place
    openRanchMode();
    auto before = levels();
    InTeamClip* ranchTile = nullptr;
    // Looks for the first ranch tile that holds a creature, so the test does not depend on where
    // the empty slots lie.
    for (std::size_t i = 3; i < lineup->tiles().size() && !ranchTile; ++i)
        if (lineup->tiles()[i]->creatureData()) ranchTile = lineup->tiles()[i].get();
    ASSERT_NE(ranchTile, nullptr);
    InTeamClip* teamTile = lineup->tiles()[1].get();
    // The slot numbers are copied now because the drop lays the tiles out again; after it the two
    // tile pointers are no longer used.
    const int from = ranchTile->index, to = teamTile->index;
    ASSERT_NE(ranchTile->creatureData(), nullptr);
    const int movedLevel = ranchTile->creatureData()->level();

    eng::Point start{ranchTile->x(), ranchTile->y()};
    // Touches are injected in device coordinates, while tiles are placed in design coordinates.
    // The phases are sent one by one instead of through drag() so that the state in the middle of
    // the drag can be checked.
    eng::Point a = engine->designToDevice(start.x, start.y), b = engine->designToDevice(0, -90);
    engine->injectTouch(eng::TouchPhase::Began, a.x, a.y);
    EXPECT_EQ(lineup->movingTile(), ranchTile);
    // The ranch's buttons are reported off as soon as a tile is held and on again at its release,
    // which gives {false, true} in the end.
    EXPECT_EQ(buttons, std::vector<bool>({false}));
    EXPECT_FALSE(lineup->leftArrow()->touchable);
    engine->injectTouch(eng::TouchPhase::Moved, b.x, b.y);
    EXPECT_TRUE(teamTile->highlighted());
    EXPECT_EQ(bottomBar->red, 1.5) << "the bar is marked as a drop target";
    shoot("lineup-drag");
    engine->injectTouch(eng::TouchPhase::Ended, b.x, b.y);
    EXPECT_EQ(buttons, std::vector<bool>({false, true}));

    auto after = before;
    // The expected roster is the old one with exactly these two slots exchanged; any other slot
    // that moved would fail the comparison.
    std::swap(after[static_cast<std::size_t>(from)], after[static_cast<std::size_t>(to)]);
    EXPECT_EQ(levels(), after);
    EXPECT_EQ(rec->getCreaturesAndSlots()[1]->level(), movedLevel);
    playertest::settle();
    EXPECT_EQ(store(1).getString("creatures"), rec->creaturesToString()) << "stored at once";

    // Laid out again from the roster: each creature's tile glides from where it stood to the
    // home of the slot it now holds, with that row's scale.
    auto tileOf = [&](const std::shared_ptr<CreatureData>& c) -> InTeamClip* {
        for (auto& t : lineup->tiles())
            if (t->creatureData() == c) return t.get();
        return nullptr;
    };
    auto moved = rec->getCreaturesAndSlots()[static_cast<std::size_t>(to)];
    auto displaced = rec->getCreaturesAndSlots()[static_cast<std::size_t>(from)];
    InTeamClip* movedTile = tileOf(moved);
    InTeamClip* displacedTile = tileOf(displaced);
    ASSERT_TRUE(movedTile && displacedTile);
    EXPECT_EQ(movedTile->index, to);
    EXPECT_EQ(displacedTile->index, from);
    EXPECT_NE(displacedTile->x(), start.x) << "still on its way";
    // Half a second is enough for the glide to end, so the positions after it can be compared
    // exactly.
    step(0.5);
    EXPECT_EQ(movedTile->x(), 0);
    EXPECT_EQ(movedTile->y(), -90);
    // The scale belongs to the row: 1.5 in the team, 1.25 in the ranch. A creature changing rows
    // takes on the scale of its new one.
    EXPECT_EQ(movedTile->scaleY(), 1.5);
    EXPECT_EQ(displacedTile->x(), start.x);
    EXPECT_EQ(displacedTile->scaleY(), 1.25);
    for (auto& t : lineup->tiles()) EXPECT_FALSE(t->highlighted());
    shoot("lineup");

    // Dropped over nothing: home again, the roster as it was.
    auto now = levels();
    // This drop exchanges nothing, so the test relies on movedTile still being the tile of that
    // slot afterwards.
    drag(0, -90, 400, -250);
    step(0.5);
    EXPECT_EQ(levels(), now);
    EXPECT_EQ(movedTile->x(), 0);
    EXPECT_EQ(movedTile->y(), -90);
}

// Every drop on a tile exchanges through the roster and lays the tiles out again, so each tile
// names the slot it shows and a later drag exchanges the right slots, also when the roster did
// more than swap (a gap in the team closed, the only creature kept in the team).
TEST_F(Lineup, ExchangesFollowTheRosterAndTheNextDragUsesTheNewLayout) {
    // The expected lists show the roster after each drag. In the second case {3, 4, 0, 0} with
    // slots 0 and 2 exchanged would be {0, 4, 3, 0}; closing the gap in front makes it {4, 3, 0,
    // 0}. The second drag then swaps slots 0 and 1 to {3, 4, 0, 0}, which works only if the tiles
    // already show the closed-up order.
    struct Case {
        const char* what;
        int creatures;
        int fromTile, toTile;  // tiles in layout order
        std::vector<int> afterFirst;
        int secondFrom, secondTo;
        std::vector<int> afterSecond;
    };
    // Levels 3, 4, 5... in roster order; 0 is an empty slot.
    const Case cases[] = {
        {"a plain swap in the team", 3, 0, 2, {5, 4, 3, 0, 0}, 0, 1, {4, 5, 3, 0, 0}},
        {"a team creature onto an empty ranch slot: the team closes up", 2, 0, 2, {4, 3, 0, 0}, 0, 1, {3, 4, 0, 0}},
        {"the only creature: kept in front, also when dragged to the third team slot", 1, 0, 1, {3, 0, 0}, 0, 2, {3, 0, 0}},
        {"a ranch creature into the team", 4, 3, 1, {3, 6, 5, 4, 0, 0}, 1, 3, {3, 4, 5, 6, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The screen is taken down before the player whose creatures it shows.
        if (lineup) lineup->cleanUp();
        lineup.reset();
        if (PlayerData::ref) PlayerData::ref->cleanUp();
        rec = PlayerData::create();
        PlayerData::ref = rec;
        rec->loadCreaturesFromString("", true, false, 0);
        own(c.creatures);
        openRanchMode();
        // Looks the tiles up anew on every call, since an exchange may have replaced them, and
        // drags from home to home. The step lets the glides end, so that the next drag finds the
        // tiles where it aims.
        auto dragTiles = [&](int aFrom, int aTo) {
            auto* a = lineup->tiles()[static_cast<std::size_t>(aFrom)].get();
            auto* b = lineup->tiles()[static_cast<std::size_t>(aTo)].get();
            drag(a->originalX, a->originalY, b->originalX, b->originalY);
            step(0.5);
        };
        auto tilesMatchRoster = [&] {
            auto& slots = rec->getCreaturesAndSlots();
            for (auto& t : lineup->tiles()) {
                // Guards the index used on the next line. In a lambda a failed ASSERT leaves just
                // the lambda, so the test goes on with its next drag.
                ASSERT_LT(t->index, static_cast<int>(slots.size()));
                EXPECT_EQ(t->creatureData(), slots[static_cast<std::size_t>(t->index)]) << "tile of slot " << t->index;
            }
        };
        dragTiles(c.fromTile, c.toTile);
        EXPECT_EQ(levels(), c.afterFirst);
        tilesMatchRoster();
        dragTiles(c.secondFrom, c.secondTo);
        EXPECT_EQ(levels(), c.afterSecond);
        tilesMatchRoster();
    }
}

TEST_F(Lineup, DropsOnTheBottomBarAndTheBinHandTheCreatureToTheRanch) {
    own(2);
    openRanchMode();
    EXPECT_FALSE(bottomBar->touchable);
    EXPECT_EQ(lineup->caughtAndSeen()->text().find("Creatures Caught: "), 0u);
    // Builds the same form of name and level that the callback records. It has to be called before
    // the drag, because the callback cleans up the lineup.
    auto name = [&](int i) {
        auto c = lineup->tiles()[static_cast<std::size_t>(i)]->creatureData();
        return c->name() + " L" + std::to_string(c->level());
    };
    const std::string first = name(0);
    auto before = levels();
    drag(-150, -90, -150, 280);
    ASSERT_EQ(picked.size(), 1u);
    // False stands for a drop on the bar, true for one on the bin. Either way the lineup hands the
    // creature over and leaves the roster alone, as the unchanged levels show.
    EXPECT_EQ(picked[0], std::make_pair(first, false));
    EXPECT_EQ(levels(), before);
    // The callback has already cleaned up, so dropping the object is all that is left to do.
    lineup.reset();

    openRanchMode();
    const std::string second = name(1);
    drag(0, -90, -330, -90);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[1], std::make_pair(second, true));

    // An empty tile dropped on the bar only goes home.
    lineup.reset();
    picked.clear();
    openRanchMode();
    // Two creatures leave the third team slot empty, and its tile can still be dragged.
    ASSERT_EQ(lineup->tiles()[2]->creatureData(), nullptr);
    drag(150, -90, 150, 280);
    EXPECT_TRUE(picked.empty());
}

TEST_F(Lineup, MapModeShowsOnlyTheTeamRow) {
    own(5);
    // The constructor with a parent alone gives the map's form: no bar, bin or callbacks, so a
    // drag can just exchange team tiles or go home.
    lineup = std::make_unique<ChangeLineup>(engine->root());
    lineup->showBackground();
    EXPECT_FALSE(MapGate::ALLOW_INPUT);
    EXPECT_EQ(lineup->tiles().size(), 3u);
    EXPECT_EQ(lineup->bin(), nullptr);
    EXPECT_EQ(lineup->ranchHeading(), nullptr);
    ASSERT_NE(lineup->backdrop(), nullptr);
    auto before = levels();
    drag(-150, -90, 0, -90);  // onto another team tile: exchanged
    EXPECT_NE(levels(), before);
    auto now = levels();
    drag(0, -90, 0, 250);  // anywhere else: home
    EXPECT_EQ(levels(), now);
    shoot("lineup-map");
    lineup->cleanUp();
    // Whatever the lineup had added to the root, backdrop included, is gone again.
    EXPECT_EQ(engine->root()->numChildren(), 2u) << "the camera and the ranch background";
}

}  // namespace

// Every species of the content in a team tile, with its own picture and pose: the drawn creature
// (not its clear margins) big enough to tell apart, below the bars and inside the tile's backdrop.
TEST_F(Lineup, EverySpeciesStandsBigAndWholeInItsTile) {
    // Kept to be put back at the end, because the libraries built from the real content below live
    // only within the inner scope and must not stay behind in the static refs.
    CreatureLibrary* const testSpecies = CreatureLibrary::ref;
    MovesLibrary* const testMoves = MovesLibrary::ref;
    // Reads the whole file into memory that the archive shares. A file that cannot be opened gives
    // empty bytes here and no error of its own.
    auto archive = [](const char* aRel) {
        std::ifstream in(std::filesystem::path(ZV_BUILD_ASSETS_DIR) / aRel, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return std::make_shared<ZipArchiveReader>(std::make_shared<const std::string>(std::move(bytes)), aRel);
    };
    int checked = 0;
    {
        CreatureLibrary species(false, true, archive(Assets::CREATURES_ZIP_PATH));
        MovesLibrary moves(false, archive(Assets::MOVES_ZIP_PATH));
        CreatureLibraryData::sideViewSource = [this](const std::string& aName) -> eng::TexturePtr {
            auto& reg = engine->textures();
            // Asks the registry first, so a picture used at several sizes and scales is loaded
            // from disk once.
            if (auto t = reg.get(aName)) return t;
            std::ifstream in(std::filesystem::path(ZV_BUILD_ASSETS_DIR) / "creatures" / (aName + ".png"), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A missing picture gives null, which the checks on the miniature then report under
            // the species' name.
            return bytes.empty() ? nullptr : reg.createFromImage(aName, bytes.data(), bytes.size());
        };
        layout::DeviceSize device;  // the sizes before come back at the end
        for (const auto& [w, h] : layout::kAllDeviceSizes)
        for (const auto& s : species.allCreatures()) {
            if (!s || s->id <= 0) continue;
            // This stands in the inner loop and runs for every species, so the size is set only
            // when it differs from the current one.
            if (InitGame::STAGE_WIDTH != w || InitGame::STAGE_HEIGHT != h) device.set(w, h);
            auto c = make(1, s->id, 5);
            SCOPED_TRACE(c->creatureLibraryData()->name + " at " + std::to_string(w) + "x" + std::to_string(h));
            // The scales of the team row and the ranch row, so a species has to fit both kinds of
            // tile.
            for (const double scale : {1.5, 1.25}) {
                InTeamClip tile(background, scale, 0, -90, 0);
                tile.creatureData(c);
                ASSERT_NE(tile.miniature(), nullptr);
                ASSERT_GT(tile.miniature()->textureWidth(), 0);
                const auto drawn = layout::onStage(*tile.miniature(), RanchPictures::drawnPart(*tile.miniature()));
                const auto backdrop = layout::picture(tile.sprite()->children().front());
                // The box grows to cover the energy bar when there is one. Its lower edge is then
                // the ceiling for the creature; y grows downwards, so the creature's top must be
                // at least that value.
                layout::Box bars = layout::picture(tile.healthBar()->healthBar()->background());
                if (tile.healthBar()->energyBar()) bars.add(layout::picture(tile.healthBar()->energyBar()->background()));
                EXPECT_TRUE(layout::inside(drawn, backdrop)) << drawn << " in " << backdrop;
                EXPECT_GE(drawn.t, bars.b) << drawn << " under " << bars;
                // The level text's glyphs start right of the tile's middle, after its leading blanks.
                const double middle = tile.sprite()->localToWorld(0, 0).x;
                EXPECT_LE(drawn.r, middle) << drawn;
                // As tall or as wide as the room below the bars, left of the middle, nearly allows.
                const bool tall = drawn.b - drawn.t >= 0.85 * (backdrop.b - bars.b);
                // Either measure will do, because a long, low creature runs out of width before it
                // fills the height. With 60 units between the bars and the backdrop's lower edge,
                // a creature 51 units tall passes as tall.
                const bool wide = drawn.r - drawn.l >= 0.85 * (middle - backdrop.l);
                EXPECT_TRUE(tall || wide) << drawn << " in " << backdrop << " under " << bars;
                // The name, on the frame's top edge, stays between its drawn sides however long.
                const auto frame = layout::onStage(*tile.sprite(), RanchPictures::drawnPart(*tile.sprite()));
                const auto name = layout::ink(tile.nameText());
                EXPECT_TRUE(name.l >= frame.l && name.r <= frame.r) << name << " on " << frame;
                tile.cleanUp(false);
            }
            // Cleaned up after both tiles that showed it.
            c->cleanUp();
            ++checked;
        }
        CreatureLibraryData::sideViewSource = nullptr;
    }
    // Done after the scope has closed, when the content libraries no longer exist.
    CreatureLibrary::ref = testSpecies;
    MovesLibrary::ref = testMoves;
    // Catches a run in which the content could not be read and the loops had nothing to check. The
    // count goes up once per species and size, so it is not the number of species.
    EXPECT_GT(checked, 100);
}
