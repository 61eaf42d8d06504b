/*
 * Drives the encyclopedia screen by taps in design units and checks which species its boxes list,
 * how filters and pages select them, and how the detail view opens and closes. The base fixture
 * supplies a headless engine and a player record; most tests first mark species as seen or owned
 * there and then build the book, which reads that state. Time moves only through step(), so fades
 * and the delayed detail view are under the test's control. The layout tests repeat the
 * measurements at every device size, and closing is checked for leftovers in the scene and in
 * static state.
 */
#include <gtest/gtest.h>

#include "game/ScreenLayout.h"
#include "game/worldstore/StoreTestWorld.h"
#include "inter/kit/StoreScreenServices.h"
#include "inter/varadidaver/VaradidaverBox.h"
#include "library/CreatureLibraryData.h"
#include "utils/media/Assets.h"
#include "utils/base/ZipArchiveReader.h"

#include <fstream>
#include "inter/GeneralInterface.h"
#include "inter/varadidaver/Varadidaver.h"
#include "library/CreatureLibrary.h"
#include "worldstore/WorldStore.h"

using namespace storetest;

namespace {

// Tap points of the page arrows, in design units from the middle of the screen, where x runs from
// -480 to 480.
constexpr double LEFT_X = -245, RIGHT_X = 370, ARROW_Y = 45;
// Filter buttons, ALL .. WATER.
double filterY(int i) { return -100 + 41 * i; }

// The test library: species 1, 2, 3 (air), 4 (fire), 5, 10 (water, ice second), 12, 20-29 (fire),
// 30-34 (water), behind the placeholder records.
class Encyclopedia : public StoreTest {
protected:
    // The book and the shop are closed first, while the engine and the player record they work on
    // still exist. Tests may have closed them already, so cleanUp must bear a second call. The
    // static flags are cleared in case a test ended early.
    void TearDown() override {
        if (book) book->cleanUp();
        book.reset();
        if (shop) shop->cleanUp();
        shop.reset();
        VaradidaverBase::OPEN = false;
        StoreScreenServices::STORE_OPEN = false;
        StoreTest::TearDown();
    }
    // A box without a creature is listed as 0 instead of being skipped, so a stray empty box makes
    // the comparison fail.
    std::vector<int> shownIds() const {
        std::vector<int> ids;
        for (auto& b : book->boxes()) ids.push_back(b->creature() ? b->creature()->id : 0);
        return ids;
    }
    // Three columns 180 apart and rows 150 apart, with k / 3 as an integer division: box 4 is
    // column 1, row 1, at (60, 110).
    static std::pair<double, double> boxAt(int k) { return {-120.0 + 180 * (k % 3), -40.0 + 150 * (k / 3)}; }
    void tapFilter(int i) { tap(-395, filterY(i)); }
    // at() throws on a missing box, so a short page fails the test instead of reading past the
    // end.
    const VaradidaverBox& box(int k) const { return *book->boxes().at(k); }

    std::unique_ptr<Varadidaver> book;
    std::shared_ptr<WorldStore> shop;
};

TEST_F(Encyclopedia, AllStartsWithTheLowestSpeciesAndLeavesTheLibraryAlone) {
    // Taken before the book opens and compared after it closes, to show that building the
    // selection adds nothing to the library and removes nothing from it.
    const auto length = CreatureLibrary::ref->creatures().size();
    book = std::make_unique<Varadidaver>();
    EXPECT_TRUE(VaradidaverBase::OPEN);
    EXPECT_EQ(shownIds(), (std::vector<int>{1, 2, 3, 4, 5, 10}));
    for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(box(k).node()->x, boxAt(k).first);
    EXPECT_DOUBLE_EQ(book->leftButton()->alpha, 0.5);
    EXPECT_DOUBLE_EQ(book->rightButton()->alpha, 1);
    // 22 species: pages of 6, 6, 6, 4.
    for (int page = 1; page < 4; ++page) tap(RIGHT_X, ARROW_Y);
    EXPECT_EQ(book->pageIndex(), 3);
    EXPECT_EQ(shownIds(), (std::vector<int>{31, 32, 33, 34}));
    EXPECT_DOUBLE_EQ(book->rightButton()->alpha, 0.5);
    // The arrow is dimmed on the last page, and a tap on it must not move past page 3.
    tap(RIGHT_X, ARROW_Y);
    EXPECT_EQ(book->pageIndex(), 3);
    tap(LEFT_X, ARROW_Y);
    EXPECT_EQ(book->pageIndex(), 2);
    book->cleanUp();
    EXPECT_FALSE(VaradidaverBase::OPEN);
    EXPECT_EQ(CreatureLibrary::ref->creatures().size(), length);
}

TEST_F(Encyclopedia, BoxesMarkUnseenSeenAndOwnedSpecies) {
    // Species 1 is left untouched, 2 is only seen and 3 is owned, which gives boxes 0, 1 and 2 the
    // three states of the cases below.
    record->seenCreature(2);
    record->addCreature(creature(3, 5));
    book = std::make_unique<Varadidaver>();
    struct Case {
        int k;
        const char* name;
        bool black, crystal;
    } cases[] = {{0, "????", true, false}, {1, "seen", false, false}, {2, nullptr, false, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.k);
        const auto& b = box(c.k);
        ASSERT_TRUE(b.picture()) << "the species picture is read from the packed pictures";
        // With all three colour factors at zero the picture is drawn as a black silhouette that
        // keeps its shape.
        EXPECT_EQ(b.picture()->red == 0 && b.picture()->green == 0 && b.picture()->blue == 0, c.black);
        EXPECT_EQ(static_cast<bool>(b.crystal()), c.crystal);
        if (c.name && std::string(c.name) == "????") EXPECT_EQ(b.nameText()->text(), "????");
        else EXPECT_EQ(b.nameText()->text(), b.creature()->name);
    }
}

TEST_F(Encyclopedia, FiltersSelectCaughtSeenAndElements) {
    record->seenCreature(4);
    record->seenCreature(21);
    // Owning a creature also counts as having seen it: 10 turns up under SEEN below although
    // seenCreature is not called for it.
    record->addCreature(creature(10, 5));
    book = std::make_unique<Varadidaver>();
    struct Case {
        int filter;
        std::vector<int> ids;
    } cases[] = {
        {1, {10}},                        // CAUGHT
        {2, {4, 10, 21}},                 // SEEN
        {3, {3}},                         // AIR
        {4, {}},                          // ARCANE: none
        {8, {10}},                        // ICE: a secondary type counts
        {9, {10, 30, 31, 32, 33, 34}},    // WATER
        {7, {4, 20, 21, 22, 23, 24}},     // FIRE, first page
    };
    // The same book goes through the cases in order, and each filter tap must return to page 0.
    // FIRE has to stay last, since the check after the loop looks at its right arrow.
    for (auto& c : cases) {
        tapFilter(c.filter);
        EXPECT_EQ(shownIds(), c.ids) << "filter " << c.filter;
        EXPECT_EQ(book->pageIndex(), 0);
    }
    EXPECT_DOUBLE_EQ(book->rightButton()->alpha, 1);  // fire runs to a second page
    tapFilter(9);  // exactly six: one page
    EXPECT_DOUBLE_EQ(book->rightButton()->alpha, 0.5);
    EXPECT_FALSE(book->rightButton()->touchable);
    tapFilter(8);
    EXPECT_EQ(box(0).nameText()->text(), box(0).creature()->name);
    tapFilter(3);  // the air species is unseen
    EXPECT_EQ(box(0).nameText()->text(), "????");
}

TEST_F(Encyclopedia, CaughtIsEmptyBeforeAnySpeciesIsOwned) {
    book = std::make_unique<Varadidaver>();
    tapFilter(1);
    // An empty selection is a valid state: no boxes, and both arrows dimmed.
    EXPECT_TRUE(book->boxes().empty());
    EXPECT_DOUBLE_EQ(book->leftButton()->alpha, 0.5);
    EXPECT_DOUBLE_EQ(book->rightButton()->alpha, 0.5);
}

TEST_F(Encyclopedia, ACreatureBoughtInTheStoreShowsUnderCaughtWithTheCrystal) {
    // Exactly the price of the creature item, which stands for species 4.
    record->setHardCurrency(5);
    shop = WorldStore::create();
    tap(-400, -95);  // MONSTERS
    // Lets the fades of the category change finish, so that the next tap meets only the new boxes.
    step(1);
    tap(-120, -40);
    tap(380, 280);  // BUY
    // The store is closed and its fades are run out before the book opens, so that the taps below
    // reach the book alone.
    shop->cleanUp();
    shop.reset();
    step(1);
    book = std::make_unique<Varadidaver>();
    tapFilter(1);
    ASSERT_EQ(shownIds(), (std::vector<int>{4}));
    EXPECT_TRUE(box(0).crystal());
}

TEST_F(Encyclopedia, OnlySeenSpeciesOpenTheDetailViewHalfASecondLater) {
    record->seenCreature(2);
    book = std::make_unique<Varadidaver>();
    tap(-120, -40);  // species 1, unseen
    EXPECT_EQ(book->boxes().size(), 6u);
    EXPECT_FALSE(book->displayPending());
    // A tap on a seen species removes the boxes at once, but the view follows later. Between the
    // two the book is pending, with neither boxes nor a view.
    tap(60, -40);  // species 2, seen
    EXPECT_TRUE(book->boxes().empty());
    EXPECT_TRUE(book->displayPending());
    EXPECT_EQ(book->monsterDisplay(), nullptr);
    // Hidden controls take no taps while waiting.
    tapFilter(3);
    tap(RIGHT_X, ARROW_Y);
    EXPECT_TRUE(book->boxes().empty());
    // Exactly the length of the delay, so the view must already be there when the time is reached.
    step(0.5);
    ASSERT_NE(book->monsterDisplay(), nullptr);
    EXPECT_EQ(book->monsterDisplay()->creature()->id, 2);
    EXPECT_TRUE(book->monsterDisplay()->picture());
    // The filters stay without effect while the view is open too.
    tapFilter(0);
    EXPECT_TRUE(book->boxes().empty());
    tap(400, 260);  // the close sign
    EXPECT_EQ(book->monsterDisplay(), nullptr);
    EXPECT_EQ(shownIds(), (std::vector<int>{1, 2, 3, 4, 5, 10}));
    EXPECT_DOUBLE_EQ(book->leftButton()->alpha, 0.5);
}

TEST_F(Encyclopedia, ClosingTheDetailViewShowsTheSamePageOfTheSameFilter) {
    // FIRE lists 4 and 20 to 29, eleven species, so its second page starts with 25. That one must
    // have been seen, or the tap on the first box would open nothing.
    for (int id : {20, 21, 22, 23, 24, 25, 26}) record->seenCreature(id);
    book = std::make_unique<Varadidaver>();
    tapFilter(7);  // FIRE
    tap(RIGHT_X, ARROW_Y);
    EXPECT_EQ(shownIds(), (std::vector<int>{25, 26, 27, 28, 29}));
    tap(-120, -40);
    step(0.6);
    ASSERT_NE(book->monsterDisplay(), nullptr);
    tap(400, 260);
    EXPECT_EQ(book->pageIndex(), 1);
    EXPECT_EQ(shownIds(), (std::vector<int>{25, 26, 27, 28, 29}));
    EXPECT_DOUBLE_EQ(book->leftButton()->alpha, 1);
}

TEST_F(Encyclopedia, ClosingWhileTheDetailViewIsPendingLeavesNothing) {
    record->seenCreature(1);
    book = std::make_unique<Varadidaver>();
    tap(-120, -40);
    ASSERT_TRUE(book->displayPending());
    // Closed twice while the opening is still waiting. The step that follows is longer than the
    // half-second delay, so an opening that was not cancelled would show up.
    book->cleanUp();
    book->cleanUp();
    step(1);
    EXPECT_EQ(book->monsterDisplay(), nullptr);
    // Counting the root's children finds nodes left behind by the book; the one that remains was
    // added by the fixture.
    EXPECT_EQ(engine->root()->numChildren(), 1u) << "only the camera is left";
}

TEST_F(Encyclopedia, PlaceholdersAreDroppedFromTheSelection) {
    book = std::make_unique<Varadidaver>();
    auto all = CreatureLibrary::ref->allCreatures();
    std::vector<VaradidaverBox::Record> tail;  // the library's placeholders only
    for (auto& r : all)
        if (r->id == 0) tail.push_back(r);
    // Without placeholders in the library the last check of this test would prove nothing.
    ASSERT_FALSE(tail.empty());
    auto extra = CreatureLibrary::ref->getCreature(5);
    std::vector<VaradidaverBox::Record> mixed = {extra};
    // Seven records with only one real among them. If placeholders counted, they would need a
    // second page of six and the right arrow would stay lit.
    for (int i = 0; i < 6; ++i) mixed.push_back(std::make_shared<CreatureLibraryData>());  // id 0
    book->showCreaturesInArray(mixed);
    EXPECT_EQ(shownIds(), (std::vector<int>{5}));
    EXPECT_EQ(book->selection().size(), 1u);
    EXPECT_DOUBLE_EQ(book->rightButton()->alpha, 0.5);
    book->showCreaturesInArray(tail);
    EXPECT_TRUE(book->boxes().empty());
}

TEST_F(Encyclopedia, OpeningHangsTheCloseMarkOnItsIconAndClosingTakesItOff) {
    // The bar has to exist before the book, because opening the book is what hangs the mark on its
    // icon. An index of -1 means that no icon carries the mark.
    GeneralInterface bar;
    book = std::make_unique<Varadidaver>();
    EXPECT_EQ(bar.closeButtonIndex(), GeneralInterface::ENCYCLOPEDIA);
    ASSERT_NE(bar.closeMark(), nullptr);
    EXPECT_EQ(bar.closeMark()->parent(), bar.icon(GeneralInterface::ENCYCLOPEDIA).get());
    book->cleanUp();
    EXPECT_EQ(bar.closeButtonIndex(), -1);
    EXPECT_EQ(bar.closeMark(), nullptr);
}

TEST_F(Encyclopedia, TheDetailCreatureStandsOnItsOffsetPointInsideTheScreen) {
    // The species' battle offset is the point of its picture (from the top left) that stands on
    // the detail view's spot: here the middle of its feet.
    auto species = CreatureLibrary::ref->getCreature(2);
    // Set before the tap, since the view places its picture by this offset when it opens.
    species->battleTextureOffset = {128, 240};
    record->seenCreature(2);
    book = std::make_unique<Varadidaver>();
    tap(60, -40);
    step(0.6);
    ASSERT_NE(book->monsterDisplay(), nullptr);
    auto pic = book->monsterDisplay()->picture();
    ASSERT_TRUE(pic && pic->texture());
    const eng::Rect b = pic->localBounds();
    // The offset is measured from the picture's top left corner, which need not be its local
    // origin, hence the added bounds. Both points are compared in world units, so scaling by the
    // parents does not matter.
    const eng::Point feet = pic->localToWorld(b.x + 128, b.y + 240);
    const eng::Point spot = pic->parentPtr()->localToWorld(-320, 160);
    EXPECT_NEAR(feet.x, spot.x, 1e-6);
    EXPECT_NEAR(feet.y, spot.y, 1e-6);
    const eng::Point topLeft = pic->localToWorld(b.x, b.y), bottomRight = pic->localToWorld(b.x + b.w, b.y + b.h);
    // The limits are half of the 960 x 640 design area, as the origin lies in the middle.
    EXPECT_GE(topLeft.x, -480);
    EXPECT_GE(topLeft.y, -320);
    EXPECT_LE(bottomRight.x, 480);
    EXPECT_LE(bottomRight.y, 320);
}

// Every species of the content, and a name of 20 letters, on a box at every device size: the name
// and the habitat inside the box, the habitat on at most two lines of a readable size.
TEST_F(Encyclopedia, EveryBoxKeepsItsNameAndHabitatInside) {
    // The reference is static and a second library is built below, so the test's own is remembered
    // and put back at the end.
    CreatureLibrary* const testSpecies = CreatureLibrary::ref;
    std::vector<CreatureLibrary::Record> all;
    std::unique_ptr<CreatureLibrary> content;
    {
        std::ifstream in(std::filesystem::path(ZV_BUILD_ASSETS_DIR) / Assets::CREATURES_ZIP_PATH, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        content = std::make_unique<CreatureLibrary>(
            false, true, std::make_shared<ZipArchiveReader>(std::make_shared<const std::string>(std::move(bytes)),
                                                            Assets::CREATURES_ZIP_PATH));
        for (const auto& s : content->allCreatures())
            if (s && s->id > 0) all.push_back(content->getCreature(s->id));
    }
    // Too few records would let the loops below pass without proving much.
    ASSERT_GT(all.size(), 100u);
    // A copy, so the long name does not change the library's own record. The name is the widest
    // case for the box.
    auto longName = std::make_shared<CreatureLibraryData>(*all.front());
    longName->name = "Electrosaurusmonstro";  // 20 letters
    all.push_back(longName);
    layout::DeviceSize device;
    for (const auto& [w, h] : layout::kAllDeviceSizes) {
        device.set(w, h);
        for (const auto& s : all) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + s->name);
            record->seenCreature(s->id);
            // The box is built on its own, without a book, and hung on the root to be measured
            // there.
            VaradidaverBox box(s, 0, nullptr);
            box.parent(engine->root());
            const auto card = layout::picture(box.node()), name = layout::ink(box.nameText()),
                       habitat = layout::ink(box.habitatText());
            EXPECT_EQ(box.nameText()->text(), s->name);
            EXPECT_TRUE(layout::inside(name, card)) << name << " in " << card;
            EXPECT_EQ(box.nameText()->cutEdges(), 0);  // no letter cut by its own field
            EXPECT_EQ(box.habitatText()->cutEdges(), 0);
            // An empty habitat leaves no text to measure.
            if (!s->habitat.empty()) {
                EXPECT_TRUE(layout::inside(habitat, card)) << habitat << " in " << card;
                EXPECT_LE(box.habitatText()->numLines(), 2);
                EXPECT_GE(box.habitatText()->format().size, 10);
                EXPECT_FALSE(layout::overlap(name, habitat)) << name << " " << habitat;
            }
            box.cleanUp();
        }
    }
    // The content library goes first and the reference is restored after it, so that nothing its
    // destructor may do to the reference can undo the restore.
    content.reset();
    CreatureLibrary::ref = testSpecies;
}

// The page arrows keep their size and places beside the boxes at every size, however wide the
// background is stretched: inside the screen, clear of the filter buttons and of the boxes.
TEST_F(Encyclopedia, ThePageArrowsStayBesideTheBoxesAndClearOfTheFiltersAtEverySize) {
    layout::DeviceSize device;
    for (const auto& [w, h] : layout::kAllDeviceSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        device.set(w, h);
        // A new book for each size, so that it is laid out for that size from the start.
        book = std::make_unique<Varadidaver>();
        step(1);
        for (const auto& arrow : {book->leftButton(), book->rightButton()}) {
            const layout::Box a = layout::picture(arrow);
            // A width equal to the texture's means a scale of 1, so the stretch of the background
            // has not reached the arrows.
            EXPECT_NEAR(a.r - a.l, arrow->textureWidth(), 1e-6) << a;
            EXPECT_TRUE(layout::inside(a, layout::screen())) << a;
            for (int i = 0; i < VaradidaverBase::FILTER_COUNT; ++i) {
                const layout::Box f = layout::picture(book->filterButton(i)->node());
                EXPECT_FALSE(layout::overlap(a, f)) << i << " " << a << " " << f;
            }
            for (const auto& b : book->boxes()) {
                const layout::Box box = layout::picture(b->node());
                EXPECT_FALSE(layout::overlap(a, box)) << a << " " << box;
            }
        }
        // The transformed point (0, 0) is the arrow's origin in world units, which tests its final
        // place whatever its parents do.
        EXPECT_NEAR(book->leftButton()->worldTransform().apply(0, 0).x, VaradidaverBase::LEFT_ARROW_X, 1e-6);
        EXPECT_NEAR(book->rightButton()->worldTransform().apply(0, 0).x, VaradidaverBase::RIGHT_ARROW_X, 1e-6);
        book->cleanUp();
        book.reset();
        // Runs out the closing fades, so that nodes of this book cannot be on the screen at the
        // next size.
        step(1);
    }
}

// Writes two pictures for viewing and checks only that they could be written. Species 2 is marked
// as seen because its box is tapped to open the detail view.
TEST_F(Encyclopedia, Screenshots) {
    record->seenCreature(2);
    record->addCreature(creature(3, 5));
    record->addCreature(creature(10, 5));
    book = std::make_unique<Varadidaver>();
    shot("encyclopedia_all");
    tap(60, -40);
    step(0.6);
    shot("encyclopedia_detail");
}

}  // namespace
