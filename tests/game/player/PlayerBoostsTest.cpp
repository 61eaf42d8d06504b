// Timed boosts: their rules, their place in the roster save string and their icons on the map.
#include "engine/app/Engine.h"
#include "game/ScreenLayout.h"
#include "support/HeadlessOptions.h"
#include "utils/media/Assets.h"
#include "game/player/PlayerTestWorld.h"
#include "utils/base/Compressor.h"

using namespace playertest;

namespace {

// Exercises the timed boosts of one player record against a clock that the tests move with
// advance(). Boosts are kept as absolute expiry seconds, and the getters compare these with the
// clock at the moment of the call. Drawing icons, refreshing their texts and clearing ended boosts
// is the work of onTimerCreatures(), so a test has to call it after moving the time, with
// MAP_ACTIVE set if icons are expected. A touch on an icon brings up its text, and hideBoosts()
// and cleanAllBoosts() take the pictures away without ending the boosts.
class Boosts : public PlayerTest {
protected:
    std::shared_ptr<PlayerData> rec;
    void SetUp() override {
        PlayerTest::SetUp();
        rec = PlayerData::create();
        rec->loadCreaturesFromString("", true, false, 0);
        rec->addCreature(creature(1, 5));
    }
    void TearDown() override {
        rec.reset();
        PlayerTest::TearDown();
    }
    // A fresh record read from this one's roster save string.
    std::shared_ptr<PlayerData> reloaded() {
        // The string has to be taken before the old record is cleaned up. The new record also
        // replaces rec, so TearDown releases the right one.
        const std::string roster = rec->creaturesToString();
        rec->cleanUp();
        rec = PlayerData::create();
        rec->loadCreaturesFromString(roster, false, false, 0);
        return rec;
    }
};

}  // namespace

TEST_F(Boosts, XPBoostExtendsOnlyTheSamePercent) {
    rec->xpBoost(10, 3600);
    advance(3000);
    rec->xpBoost(10, 3600);
    // After 3000 of the first 3600 seconds 600 are left, and the same percent adds to them: 600 +
    // 3600 = 4200 from now.
    EXPECT_EQ(rec->xpBoostExpiry(), now() + 600 + 3600);
    EXPECT_DOUBLE_EQ(rec->getXPBoost(), 1.1);
    // Another percent replaces the running boost, and the 4200 seconds still left are lost rather
    // than carried over.
    rec->xpBoost(20, 3600);
    EXPECT_EQ(rec->xpBoostExpiry(), now() + 3600);
    EXPECT_DOUBLE_EQ(rec->getXPBoost(), 1.2);
    EXPECT_EQ(rec->xpBoostName(), "20% XP Boost");
}

TEST_F(Boosts, RepellentsReplaceAndAreNamedByStrength) {
    rec->creatureRepel(10, 600);
    // The newer repellent wins even though it ends sooner: 60 seconds take the place of 600.
    rec->creatureRepel(40, 60);
    EXPECT_EQ(rec->repelExpiry(), now() + 60);
    EXPECT_EQ(rec->repellant(), 40);
    // The values 29 and 30 lie on both sides of a limit: 30 is the first strength called strong.
    // The name comes from the strength alone, so no repellent has to be running.
    for (auto [strength, name] : std::vector<std::pair<int, std::string>>{
             {10, "Weak"}, {29, "Moderate Repel"}, {30, "Strong Repel"}, {50, "Very Strong Repel"}})
        EXPECT_EQ(PlayerDataWithCreatures::repelNameFor(strength), name) << strength;
}

TEST_F(Boosts, AtTheSecondOfExpiry) {
    rec->creatureRepel(30, 100);
    rec->xpBoost(10, 100);
    rec->shareXP(100);
    rec->statBoost(1, 100);
    rec->statBoost(2, 100);
    // Puts the clock exactly on all five expiries. The repellent and the XP boost still count in
    // that second, while the XP share and both stat boosts are already over.
    advance(100);
    EXPECT_EQ(rec->repellant(), 30);
    EXPECT_DOUBLE_EQ(rec->getXPBoost(), 1.1);
    EXPECT_FALSE(rec->sharingXP());
    EXPECT_EQ(rec->getAttackBoost(), 0);
    EXPECT_EQ(rec->getDefenceBoost(), 0);
    // Going back one second brings the share and the stat boosts back, because reading them only
    // compares times and no tick has run to clear anything.
    advance(-1);
    EXPECT_TRUE(rec->sharingXP());
    EXPECT_EQ(rec->getAttackBoost(), 20);
    EXPECT_EQ(rec->getDefenceBoost(), 20);
    EXPECT_DOUBLE_EQ(CreatureServices::getXPBoost(), 1.1);  // the creatures see the record's boosts
    EXPECT_EQ(CreatureServices::getAttackBoost(), 20);
}

TEST_F(Boosts, StoredExpiriesComeBackAsStored) {
    // The same argument takes a duration or a point in time: 3600 is counted from now, while a
    // value as large as a timestamp is kept as the expiry itself.
    rec->xpBoost(10, now() - 2 * 86400);          // an expiry two days ago
    rec->shareXP(now() + 3 * 86400);              // three days ahead: cut to 48 hours
    EXPECT_EQ(rec->xpShareExpiry(), now() + 172800);
    rec->statBoost(1, 7200);
    rec->creatureRepel(30, 600);
    auto r = reloaded();
    // Loading does not zero an expiry that has passed. The boost is still without effect, since
    // getXPBoost() gives the neutral factor 1.
    EXPECT_EQ(r->xpBoostExpiry(), now() - 2 * 86400);
    EXPECT_DOUBLE_EQ(r->getXPBoost(), 1);
    EXPECT_EQ(r->xpShareExpiry(), now() + 172800);
    EXPECT_EQ(r->attackBoostExpiry(), now() + 7200);
    EXPECT_EQ(r->getAttackBoost(), 20);
    EXPECT_EQ(r->repellant(), 30);
    EXPECT_EQ(r->repelName(), "Strong Repel");
    MapBase::MAP_ACTIVE = true;
    r->onTimerCreatures();
    EXPECT_EQ(r->xpBoostExpiry(), 0);  // the first tick on a map clears the ended boost
}

TEST_F(Boosts, TimeTexts) {
    // 247 seconds are 4 * 60 + 7, and the seconds are padded to two digits.
    EXPECT_EQ(PlayerDataWithCreatures::boostTimeText("XP Share", 247), "XP Share (4:07)");
    EXPECT_EQ(PlayerDataWithCreatures::boostTimeText("Strong Repel", 3599), "Strong Repel (59:59)");
    // From 3600 seconds on the text changes to hours, with the same word for one hour as for
    // several; the 5 odd seconds of the next case are not shown.
    EXPECT_EQ(PlayerDataWithCreatures::boostTimeText("Strong Repel", 3600), "Strong Repel (1 hours)");
    EXPECT_EQ(PlayerDataWithCreatures::boostTimeText("Weak", 3 * 3600 + 5), "Weak (3 hours)");
}

TEST_F(Boosts, IconsShowOnAMapAndTextsOnATouch) {
    rec->xpBoost(10, 600);
    rec->creatureRepel(30, 60);
    rec->onTimerCreatures();
    EXPECT_EQ(rec->boostIcon(ItemsManager::USAGE_BOOSTXP), nullptr);  // no map: nothing drawn
    MapBase::MAP_ACTIVE = true;
    rec->onTimerCreatures();
    auto xpIcon = rec->boostIcon(ItemsManager::USAGE_BOOSTXP);
    ASSERT_NE(xpIcon, nullptr);
    EXPECT_EQ(xpIcon->parent(), screen.get());
    EXPECT_EQ(xpIcon->y, 0);
    ASSERT_NE(rec->boostIcon(ItemsManager::USAGE_REPELCREATURES), nullptr);
    // Each kind has a fixed place in the column. No XP share is running, yet the repellent stays
    // at 160 and does not move up into the gap.
    EXPECT_EQ(rec->boostIcon(ItemsManager::USAGE_REPELCREATURES)->y, 160);
    EXPECT_EQ(rec->boostIcon(ItemsManager::USAGE_XPSHARE), nullptr);  // not running

    int routeClears = 0;
    PlayerDataWithCreatures::clearAvatarRoute = [&] { ++routeClears; };
    rec->onBoostIconTouched(ItemsManager::USAGE_BOOSTXP);
    ASSERT_NE(rec->boostText(ItemsManager::USAGE_BOOSTXP), nullptr);
    EXPECT_EQ(rec->boostText(ItemsManager::USAGE_BOOSTXP)->text(), "10% XP Boost (10:00)");
    runDelayed();
    // A single touch has cleared the avatar's route twice by the time the delayed calls have run.
    EXPECT_EQ(routeClears, 2);

    advance(60);  // the repellent ends; the XP boost and its text stay
    // The clock now stands on the repellent's expiry. repellant() would still count that second,
    // but the tick treats it as ended and resets both expiry and name. The XP boost has 600 - 60 =
    // 540 seconds left, shown as 9:00.
    rec->onTimerCreatures();
    EXPECT_EQ(rec->boostIcon(ItemsManager::USAGE_REPELCREATURES), nullptr);
    EXPECT_EQ(rec->repelExpiry(), 0);
    EXPECT_EQ(rec->repelName(), "");
    EXPECT_EQ(rec->boostText(ItemsManager::USAGE_BOOSTXP)->text(), "10% XP Boost (9:00)");

    rec->hideBoosts();  // the world map opens; the boost ends meanwhile
    EXPECT_EQ(rec->boostIcon(ItemsManager::USAGE_BOOSTXP), nullptr);
    EXPECT_EQ(screen->numChildren(), 0u);
    advance(600);
    rec->onTimerCreatures();
    // While the boosts are hidden a tick leaves even an ended one alone; the first tick after
    // unhideBoosts() clears it.
    EXPECT_NE(rec->xpBoostExpiry(), 0);
    rec->unhideBoosts();
    rec->onTimerCreatures();
    EXPECT_EQ(rec->xpBoostExpiry(), 0);
    EXPECT_DOUBLE_EQ(rec->getXPBoost(), 1);
}

TEST_F(Boosts, CleanAllBoostsSwitchesTextsOffAndTheNextTickBringsIconsBack) {
    MapBase::MAP_ACTIVE = true;
    rec->shareXP(600);
    rec->onTimerCreatures();
    rec->onBoostIconTouched(ItemsManager::USAGE_XPSHARE);
    ASSERT_NE(rec->boostText(ItemsManager::USAGE_XPSHARE), nullptr);
    EXPECT_EQ(rec->boostText(ItemsManager::USAGE_XPSHARE)->text(), "XP Share (10:00)");
    // Only the pictures go; the share itself keeps running. The next tick therefore draws its icon
    // again, but the text waits for a new touch.
    rec->cleanAllBoosts();
    EXPECT_EQ(screen->numChildren(), 0u);
    rec->onTimerCreatures();
    EXPECT_NE(rec->boostIcon(ItemsManager::USAGE_XPSHARE), nullptr);
    EXPECT_EQ(rec->boostText(ItemsManager::USAGE_XPSHARE), nullptr);
    rec->cleanUp();
    EXPECT_EQ(screen->numChildren(), 0u);
}

// The three icons in their column, each whole inside its own 80-unit step and on screen, and a
// shown time text starting right of its icon, at every device size.
TEST_F(Boosts, IconsKeepToTheirStepsAndTheTextsStartBesideThem) {
    layout::DeviceSize device;
    MapBase::MAP_ACTIVE = true;
    // The boxes are measured from real textures, so this test needs a running engine of its own,
    // which the other tests here do without.
    eng::Engine engine(headlessOptions());
    ASSERT_TRUE(engine.init());
    Assets::registerFonts();
    Assets::init();
    // Declared after the engine and so destroyed before it: the static font atlas is let go while
    // the engine still exists, also when an ASSERT leaves the test early.
    struct FontGoes {
        ~FontGoes() { Assets::fontTextureAtlas = nullptr; }
    } fontGoes;
    for (const std::int32_t display : {101, 102, 103})  // the catalogue's pictures are 128 units square
        engine.textures().createSolid("item" + std::to_string(display), 128, 128, 0xFF808080);
    for (const auto& [w, h] : layout::kAllDeviceSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        device.set(w, h);
        // The clock stands still between sizes, so from the second size on this extends the boost,
        // first to 600 + 600 = 1200 seconds, and its text grows with it.
        rec->xpBoost(10, 600);
        rec->shareXP(600);
        rec->creatureRepel(30, 600);
        rec->onTimerCreatures();
        const std::int32_t uses[] = {ItemsManager::USAGE_BOOSTXP, ItemsManager::USAGE_XPSHARE,
                                     ItemsManager::USAGE_REPELCREATURES};
        std::vector<layout::Box> icons;
        for (std::int32_t use : uses) {
            SCOPED_TRACE(use);
            auto icon = rec->boostIcon(use);
            ASSERT_NE(icon, nullptr);
            // An empty picture would pass the screen and overlap checks without proving anything.
            ASSERT_GT(icon->textureWidth(), 0);
            rec->onBoostIconTouched(use);
            auto text = rec->boostText(use);
            ASSERT_NE(text, nullptr);
            const layout::Box pic = layout::picture(icon), words = layout::picture(text);
            EXPECT_TRUE(layout::inside(pic, layout::screen())) << pic;
            EXPECT_GT(pic.b - pic.t, 50) << pic;  // still big enough to tell apart
            EXPECT_LE(pic.b - pic.t, 80) << pic;
            EXPECT_GE(words.l, pic.r) << words << " " << pic;
            EXPECT_TRUE(layout::inside(words, layout::screen())) << words;
            // Comparing with the icons gathered so far covers every pair once.
            for (const auto& other : icons) EXPECT_FALSE(layout::overlap(pic, other)) << pic << " " << other;
            icons.push_back(pic);
        }
        // Removes this size's icons and texts, so the next size draws its own and the touch starts
        // from no text.
        rec->cleanAllBoosts();
    }
}
