// The quest arrows: the screen hold, the angle in map mode and in the lessons, the banner, and the
// targets of every kind of arrow.
#include <cmath>

#include "game/people/PeopleTestWorld.h"
#include "game/ScreenLayout.h"
#include "library/CreatureLibrary.h"
#include "maps/assets/QuestArrow.h"
#include "quests/Quest.h"

using namespace peopletest;

namespace {

class Arrows : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        avatar = std::make_shared<TestAvatar>();
    }
    QuestObjective objective(int aQuest, std::size_t aIndex = 0) { return q(aQuest)->uncompletedObjectivesAsArray(player.get())[aIndex]; }
    // The direction the picture points in at its rotation (it points toward negative x at 0).
    static eng::Point pointing(double aRotation) { return {-std::cos(aRotation), -std::sin(aRotation)}; }
};

}  // namespace

TEST_F(Arrows, TheScreenHoldAndTheAngleInMapMode) {
    struct Case {
        double dx, dy;  // the target from the view centre
        double x, y;    // where the arrow stands
    };
    // The 64-unit arrow, pointing sideways, reaches 32 from its centre: held 4 inside the edge at 480.
    const Case cases[] = {
        {444, 0, 444, 0},     {445, 0, 444, 0},      {-444, 0, -444, 0},   {-471, 0, -444, 0},
        {0, 288, 0, 288},     {0, 289, 0, 220},      {0, -120, 0, -120},   {0, -121, 0, -110},
        {600, 500, 480 - 4 - 32 * (std::cos(std::atan2(500, 600)) + std::sin(std::atan2(500, 600))), 220},
        {100, -50, 100, -50},
    };
    buildMap("Dittisham", "", "", "", 256, 256);
    // Kind 8 at tile (100, 100): the target is the tile's centre (8040, 8040).
    QuestObjective o;
    o.type = 8, o.xCoOrd = 100, o.yCoOrd = 100, o.targetMap = "Dittisham", o.arrowBehaviour = 1;
    for (const Case& c : cases) {
        QuestArrow arrow(o, q(21));
        map->centerOn(8040 - c.dx, 8040 - c.dy, true);
        avatar->place(8040 - c.dx, 8040 - c.dy);
        arrow.updateArrow(avatar.get(), map.get());
        EXPECT_NEAR(arrow.sprite()->x, c.x, 1e-9) << c.dx << "," << c.dy;
        EXPECT_DOUBLE_EQ(arrow.sprite()->y, c.y) << c.dx << "," << c.dy;
        // The angle is taken before the hold: the arrow points from the avatar at the target.
        const double len = std::hypot(c.dx, c.dy);
        const eng::Point dir = pointing(arrow.sprite()->rotation);
        EXPECT_NEAR(dir.x, c.dx / len, 1e-9) << c.dx << "," << c.dy;
        EXPECT_NEAR(dir.y, c.dy / len, 1e-9) << c.dx << "," << c.dy;
        EXPECT_EQ(arrow.sprite()->cameraGroup, 2u);
        arrow.cleanUp();
        arrow.cleanUp();
    }
}

// A held arrow's whole turned picture stays on screen, at every device size and in every direction.
TEST_F(Arrows, AHeldArrowStaysWholeOnScreen) {
    buildMap("Dittisham", "", "", "", 256, 256);
    QuestObjective o;
    o.type = 8, o.xCoOrd = 100, o.yCoOrd = 100, o.targetMap = "Dittisham", o.arrowBehaviour = 1;
    layout::DeviceSize device;
    for (const auto& [w, h] : layout::kAllDeviceSizes) {
        device.set(w, h);
        for (int k = 0; k < 16; ++k) {
            const double a = k * 3.14159265358979 / 8, dx = 3000 * std::cos(a), dy = 3000 * std::sin(a);
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " direction " + std::to_string(k));
            QuestArrow arrow(o, q(21));
            ASSERT_GT(arrow.sprite()->textureWidth(), 0);
            map->centerOn(8040 - dx, 8040 - dy, true);
            avatar->place(8040 - dx, 8040 - dy);
            arrow.updateArrow(avatar.get(), map.get());
            const auto box = layout::picture(arrow.sprite());
            EXPECT_TRUE(layout::inside(box, layout::screen())) << box << " in " << layout::screen();
            arrow.cleanUp();
        }
    }
}

TEST_F(Arrows, TheBareArrowOfTheLessonsPointsAwayFromTheCentre) {
    struct Case {
        double x, y;
    };
    for (const Case& c : {Case{-50, -200}, Case{-200, -200}, Case{-75, 220}, Case{25, -200}, Case{0, -10}}) {
        QuestArrow arrow;
        EXPECT_EQ(arrow.sprite()->parent(), engine->root().get());
        arrow.pointArrowToTarget({c.x, c.y}, nullptr, false, true);
        EXPECT_DOUBLE_EQ(arrow.sprite()->x, c.x);
        EXPECT_DOUBLE_EQ(arrow.sprite()->y, c.y);
        const double len = std::hypot(c.x, c.y);
        const eng::Point dir = pointing(arrow.sprite()->rotation);
        EXPECT_NEAR(dir.x, c.x / len, 1e-9);
        EXPECT_NEAR(dir.y, c.y / len, 1e-9);
    }
    // (-50, -200): up and slightly left.
    QuestArrow arrow;
    arrow.pointArrowToTarget({-50, -200}, nullptr, false, true);
    const eng::Point dir = pointing(arrow.sprite()->rotation);
    EXPECT_LT(dir.y, -0.9);
    EXPECT_LT(dir.x, 0);
    // Held, a bare arrow keeps to the screen as well.
    arrow.pointArrowToTarget({0, 400}, nullptr, false, false);
    EXPECT_DOUBLE_EQ(arrow.sprite()->y, 220);
    // Camera group 1 for the ranch lesson.
    arrow.camera(1);
    EXPECT_EQ(arrow.sprite()->cameraGroup, 1u);
}

TEST_F(Arrows, AFindingObjectiveOnScreenGivesWayToTheBanner) {
    buildMap("Dittisham", "", "", "", 60, 60);
    player->addQuest(q(20));
    QuestArrow arrow(objective(20), q(20));
    // Kind 1 aims at the corner of tile (5, 5), (400, 400).
    map->centerOn(600, 500, true);
    avatar->place(600, 500);
    arrow.updateArrow(avatar.get(), map.get());
    EXPECT_DOUBLE_EQ(arrow.sprite()->x, 400 - map->viewCoOrds().x);
    EXPECT_EQ(arrow.sprite()->alpha, 0);
    ASSERT_TRUE(arrow.banner());
    const std::string name = CreatureLibrary::ref->getCreature(3)->name;
    EXPECT_EQ(arrow.banner()->text(), QuestArrow::bannerText(name));
    EXPECT_DOUBLE_EQ(arrow.banner()->y, 260);
    EXPECT_DOUBLE_EQ(arrow.questIcon()->x, -250);
    EXPECT_DOUBLE_EQ(arrow.banner()->alpha, 0);
    step(0.6);
    EXPECT_DOUBLE_EQ(arrow.banner()->alpha, 1);
    // Walking until the tile leaves the screen brings the arrow back and lets the banner go.
    map->centerOn(2400, 2400, true);
    avatar->place(2400, 2400);
    arrow.updateArrow(avatar.get(), map.get());
    EXPECT_EQ(arrow.sprite()->alpha, 1);
    EXPECT_FALSE(arrow.banner());
    // The same objective with arrow behaviour 1 never shows a banner.
    QuestObjective quiet = objective(20);
    quiet.arrowBehaviour = 1;
    QuestArrow other(quiet, q(20));
    map->centerOn(600, 500, true);
    avatar->place(600, 500);
    other.updateArrow(avatar.get(), map.get());
    EXPECT_FALSE(other.banner());
    EXPECT_EQ(other.sprite()->alpha, 1);
}

TEST_F(Arrows, TheBannerLiesOnScreenBesideItsIconAtBothSizes) {
    buildMap("Dittisham", "", "", "", 60, 60);
    player->addQuest(q(20));
    auto species = CreatureLibrary::ref->getCreature(3);
    const std::string kept = species->name;
    layout::DeviceSize device;
    for (const std::string name : {"Moxtail", "Grandmoxtailkin Rex"}) {
        species->name = name;
        for (const auto& [w, h] : layout::kDeviceSizes) {
            SCOPED_TRACE(name + " at " + std::to_string(w) + "x" + std::to_string(h));
            device.set(w, h);
            QuestArrow arrow(objective(20), q(20));
            map->centerOn(600, 500, true);
            avatar->place(600, 500);
            arrow.updateArrow(avatar.get(), map.get());
            ASSERT_TRUE(arrow.banner());
            const auto ink = layout::ink(arrow.banner()), icon = layout::picture(arrow.questIcon());
            EXPECT_TRUE(layout::fitsField(arrow.banner()));
            EXPECT_TRUE(layout::inside(ink, layout::screen())) << ink;
            EXPECT_TRUE(layout::inside(icon, layout::screen())) << icon;
            EXPECT_FALSE(layout::overlap(ink, icon)) << ink << " " << icon;
            EXPECT_NEAR(ink.l + ink.r, 0, 1) << ink;  // centred
        }
    }
    species->name = kept;
}

TEST_F(Arrows, BannerTexts) {
    EXPECT_EQ(QuestArrow::bannerText("Fox"), "SEARCH AREA FOR FOXS");
    EXPECT_EQ(QuestArrow::bannerText("Moss"), "SEARCH AREA FOR MOSS'S");
    EXPECT_EQ(QuestArrow::bannerText("MosS"), "SEARCH AREA FOR MOSS'S");
}

TEST_F(Arrows, HandInArrowsLeadToTheFinishNPCOrItsDoorway) {
    NPCSpec finisher;
    finisher.id = 6, finisher.x = 12, finisher.y = 9;
    buildMap("Dittisham", npcField({npcRecord(finisher)}), "0,3,1,2,Greenway,5,5|");
    player->addQuest(q(14));  // no objectives: complete at once; finished by NPC 6 of Dittisham
    map->centerOn(1000, 800, true);
    avatar->place(1000, 800);
    QuestArrow arrow(std::nullopt, q(14));
    arrow.updateArrow(avatar.get(), map.get());
    EXPECT_DOUBLE_EQ(arrow.sprite()->x, 12 * 80 + 40 - 1000);
    EXPECT_DOUBLE_EQ(arrow.sprite()->y, 9 * 80 + 80 - 800);
    EXPECT_EQ(arrow.sprite()->alpha, 1);
    // Quest 12 is taken back on Greenway: this map's doorway there is the target.
    map->centerOn(480, 400, true);
    avatar->place(480, 400);
    QuestArrow toDoor(std::nullopt, q(12));
    toDoor.updateArrow(avatar.get(), map.get());
    // The doorway lies 40 inside the screen's left edge: the turned arrow is held a little further in.
    EXPECT_NEAR(toDoor.sprite()->x, 0 * 80 + 40 - 480, 2);
    EXPECT_TRUE(layout::inside(layout::picture(toDoor.sprite()), layout::screen()));
    EXPECT_DOUBLE_EQ(toDoor.sprite()->y, 3 * 80 + 80 - 400);
    map->cleanUp();
    // A map without that doorway: the hand-in arrow turns transparent.
    buildMap("Kingsbridge", "");
    QuestArrow lost(std::nullopt, q(12));
    lost.updateArrow(avatar.get(), map.get());
    EXPECT_EQ(lost.sprite()->alpha, 0);
}

TEST_F(Arrows, QuestSeventeenLeadsToTheDocksBeforeTheStoryBattle) {
    buildMap("Greenway", "", "20,0,2,1,Greenway Docks,5,5|");
    map->centerOn(1600, 400, true);
    avatar->place(1600, 400);
    QuestArrow arrow(std::nullopt, q(17));
    arrow.updateArrow(avatar.get(), map.get());
    EXPECT_DOUBLE_EQ(arrow.sprite()->x, 20 * 80 + 80 - 1600);
    EXPECT_DOUBLE_EQ(arrow.sprite()->y, 40 - 400 < -120 ? -110 : 40 - 400);
}

TEST_F(Arrows, ObjectiveArrowsOnOtherMaps) {
    buildMap("Greenway", "", "4,0,1,1,Dittisham,5,5|");
    map->centerOn(1600, 800, true);
    avatar->place(1600, 800);
    player->addQuest(q(20));
    player->addQuest(q(21));
    // A catch elsewhere: the arrow is released and pointing it again fails quietly.
    QuestArrow catchArrow(objective(20), q(20));
    catchArrow.updateArrow(avatar.get(), map.get());
    EXPECT_FALSE(catchArrow.sprite());
    EXPECT_FALSE(catchArrow.pointArrowToTarget({0, 0}, avatar.get(), false));
    // Another kind: the doorway toward the target map, or hidden for good without one.
    map->centerOn(480, 320, true);
    avatar->place(480, 320);
    QuestArrow killArrow(objective(21), q(21));
    killArrow.updateArrow(avatar.get(), map.get());
    EXPECT_DOUBLE_EQ(killArrow.sprite()->x, 4 * 80 + 40 - 480);
    EXPECT_DOUBLE_EQ(killArrow.sprite()->y, QuestArrow::HELD_MIN_Y);
    EXPECT_TRUE(killArrow.sprite()->visible);
    map->cleanUp();
    buildMap("Kingsbridge", "");
    QuestArrow hidden(objective(21), q(21));
    hidden.updateArrow(avatar.get(), map.get());
    EXPECT_FALSE(hidden.sprite()->visible);
}

TEST_F(Arrows, ADefeatObjectiveHoldsItsNPCUntilBeaten) {
    NPCSpec foe;
    foe.id = 4, foe.x = 14, foe.y = 8, foe.battle = battleString(0);
    buildMap("Greenway", npcField({npcRecord(foe)}));
    map->centerOn(1200, 700, true);
    avatar->place(1200, 700);
    player->addQuest(q(22));
    QuestArrow arrow(objective(22), q(22));
    arrow.updateArrow(avatar.get(), map.get());
    EXPECT_DOUBLE_EQ(arrow.sprite()->x, 14 * 80 + 40 - 1200);
    EXPECT_DOUBLE_EQ(arrow.sprite()->y, 8 * 80 + 80 - 700);
    // Beaten: the arrow stays where it stood.
    player->defeatNPC(4, "Greenway", "Foe", 0);
    map->centerOn(1300, 700, true);
    avatar->place(1300, 700);
    arrow.updateArrow(avatar.get(), map.get());
    EXPECT_DOUBLE_EQ(arrow.sprite()->x, 14 * 80 + 40 - 1200);
}
