// The live-quest panel: its place, its line for every rule, the tap that switches the live quest,
// and the arrows it rebuilds.
#include <algorithm>

#include "game/people/PeopleTestWorld.h"
#include "maps/assets/QuestArrow.h"
#include "quests/Quest.h"
#include "utils/media/Assets.h"
#include "utils/save/GameStateUtility.h"

using namespace peopletest;

namespace {

// Runs the panel with real arrows: the hooks hand the player record an arrow factory and the
// avatar and map that the arrows belong to. Avatar and view share the point 1200,1200.
class LivePanel : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        avatar = std::make_shared<TestAvatar>();
        buildMap("Greenway", "");
        map->centerOn(1200, 1200, true);
        avatar->place(1200, 1200);
        auto& hooks = PlayerDataWithQuests::arrowHooks();
        hooks.makeArrow = [](const QuestObjective* aObjective, const std::shared_ptr<Quest>& aQuest) {
            // A null objective stands for the hand-in arrow, so it becomes an empty optional; a
            // given one is copied into the arrow.
            std::optional<QuestObjective> o;
            if (aObjective) o = *aObjective;
            return std::make_shared<QuestArrow>(o, aQuest);
        };
        // The hook passes bare pointers; the fixture keeps owning the avatar and the map.
        hooks.shownMap = [this]() -> std::pair<MapUnit*, MapWithNPCs*> { return {avatar.get(), map.get()}; };
        PlayerDataWithQuests::mapShown = [] { return true; };
    }
    // The panel's line, as one line (a long one is shown on two).
    std::string line() const {
        // The marker tells a missing text node from one that is there but empty.
        if (!player->activeQuestText()) return "<none>";
        std::string t = player->activeQuestText()->text();
        std::replace(t.begin(), t.end(), '\n', ' ');
        return t;
    }
};

}  // namespace

TEST_F(LivePanel, ThePanelItsPlaceAndTheProgressLine) {
    player->createActiveQuestSprite();
    EXPECT_FALSE(player->activeQuestSprite);  // no active quest
    player->addQuest(q(22));
    player->createActiveQuestSprite();
    auto panel = player->activeQuestSprite;
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->cameraGroup, 2u);
    EXPECT_EQ(panel->parent(), engine->root().get());
    EXPECT_EQ(std::static_pointer_cast<eng::Sprite>(panel)->texture()->id(), "interface_livequest");
    // The panel's place is that of its pivot, so the pivot is what gets converted to world
    // coordinates.
    EXPECT_EQ(panel->localToWorld(panel->pivotX, panel->pivotY).x, PlayerDataWithQuests::PANEL_X);
    EXPECT_EQ(panel->localToWorld(panel->pivotX, panel->pivotY).y, PlayerDataWithQuests::PANEL_Y);
    // The number counts the foes still to beat, and each of them has its own arrow.
    EXPECT_EQ(line(), "Do Three Foes x 3");
    EXPECT_EQ(player->questArrows().size(), 3u);
    // A defeat refreshes the line by itself, without a call to updateActiveQuestSprite.
    player->defeatNPC(4, "Greenway", "A", 0);
    EXPECT_EQ(line(), "Do Three Foes x 2");
    player->defeatNPC(5, "Greenway", "B", 0);
    player->defeatNPC(6, "Greenway", "C", 0);
    EXPECT_EQ(line(), "Do Three Foes (Complete)");
    // All met: one hand-in arrow.
    player->updateActiveQuestSpriteQuestArrows();
    ASSERT_EQ(player->questArrows().size(), 1u);
    // The hand-in arrow carries no objective, which tells it from the arrows of the foes.
    EXPECT_FALSE(std::static_pointer_cast<QuestArrow>(player->questArrows().front())->objective());
    EXPECT_EQ(player->questArrows().front()->arrowNode()->parent(), player->arrowsSprite().get());
}

TEST_F(LivePanel, AnItemStillToFindAfterTheDefeatsIsNotComplete) {
    player->addQuest(q(24));
    player->createActiveQuestSprite();
    player->defeatNPC(4, "Greenway", "A", 0);
    player->defeatNPC(5, "Greenway", "B", 0);
    player->updateActiveQuestSprite();
    // With both defeats done the line moves on to the item count. It may say complete only when
    // the items are there too.
    EXPECT_EQ(line(), "Do Dues - 0/2");
    player->myInventory()->addItem(1, 2);
    player->updateActiveQuestSprite();
    EXPECT_EQ(line(), "Do Dues (Complete)");
}

TEST_F(LivePanel, OneTextLinesTheStoryLineAndTheTimeLeft) {
    player->addQuest(q(20));
    player->createActiveQuestSprite();
    const auto texts = q(20)->objectiveCompletionAsArray(player.get(), false, true);
    // The expected line comes from the quest itself, so the test does not fix its wording; this
    // check also guards the call to front() below.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(line(), texts.front());
    // A find-item objective gets no arrow.
    player->cleanActiveQuestSprite();
    player->addQuest(q(23));
    // Adding a quest leaves the live quest where it was, so the newest one has to be chosen
    // explicitly.
    player->setActiveQuestToMostRecent();
    player->createActiveQuestSprite();
    ASSERT_EQ(player->questArrows().size(), 1u);
    EXPECT_EQ(std::static_pointer_cast<QuestArrow>(player->questArrows().front())->objective()->type, 1);
    // Ten minutes, accepted 15 seconds ago.
    player->addQuest(q(21));
    player->setActiveQuestToMostRecent();
    // 600 - 15 = 585 seconds, shown as 9:45. Another 540 seconds leave 45, and below a minute only
    // the seconds are shown.
    advance(15);
    player->updateActiveQuestSprite();
    EXPECT_NE(line().find(" (9:45)"), std::string::npos) << line();
    advance(60 * 9);
    player->updateActiveQuestSprite();
    EXPECT_EQ(line().substr(line().size() - 5), " (45)") << line();
    // Quest 17 after the story battle.
    player->addQuest(q(17), true, true);
    player->setActiveQuestToMostRecent();
    // With this set, quest 17 shows the line about leaving instead of an objective.
    player->ruvuroriDone = 1;
    player->updateActiveQuestSprite();
    EXPECT_EQ(line(), "Leave Greenway...");
}

TEST_F(LivePanel, ATapInTheSwitchAreaMovesTheLiveQuestAndStoresIt) {
    player->addQuest(q(12));
    player->addQuest(q(22));
    player->createActiveQuestSprite();
    // The quest added first stays live when a second one joins it.
    EXPECT_EQ(player->liveQuestIndex, 0);
    EXPECT_EQ(line(), q(12)->objectiveCompletionAsArray(player.get(), false, true).front());
    using P = PlayerDataWithQuests;
    tap(P::PANEL_X + 20, P::PANEL_Y + 30);
    EXPECT_EQ(player->liveQuestIndex, 1);
    // What is stored is the quest's ID, not its index in the list.
    EXPECT_EQ(GameStateUtility::liveQuest(), 22);
    EXPECT_EQ(line(), "Do Three Foes x 3");
    // With two quests the second tap wraps from index 1 back to 0.
    tap(P::PANEL_X + 20, P::PANEL_Y + 30);
    EXPECT_EQ(player->liveQuestIndex, 0);
    EXPECT_EQ(GameStateUtility::liveQuest(), 12);
    // Elsewhere on the panel: nothing.
    tap(P::PANEL_X - 100, P::PANEL_Y + 10);
    EXPECT_EQ(player->liveQuestIndex, 0);
    // Across the switch area but below it: the arrows are rebuilt, the live quest stays.
    player->onPanelTapped(20, 70);
    EXPECT_EQ(player->liveQuestIndex, 0);
}

TEST_F(LivePanel, HandingInTheLastQuestTakesThePanelAway) {
    player->addQuest(q(14));
    player->createActiveQuestSprite();
    ASSERT_TRUE(player->activeQuestSprite);
    // Handing in the quest clears the panel and its arrows on its own; no clean call is needed.
    player->setQuestComplete(q(14), now(), true);
    EXPECT_FALSE(player->activeQuestSprite);
    EXPECT_TRUE(player->questArrows().empty());
    // With the quest log open nothing shows.
    PlayerDataWithQuests::questLogOpen = [] { return true; };
    player->addQuest(q(15));
    player->createActiveQuestSprite();
    EXPECT_FALSE(player->activeQuestSprite);
    // Without the hook the quest log counts as closed, so the same call that made nothing before
    // now makes the panel.
    PlayerDataWithQuests::questLogOpen = nullptr;
    player->createActiveQuestSprite();
    EXPECT_TRUE(player->activeQuestSprite);
    player->cleanActiveQuestSprite();
    // A second clean must do no harm, as there is no panel left to take away.
    player->cleanActiveQuestSprite();
    EXPECT_FALSE(player->activeQuestSprite);
}

TEST_F(LivePanel, ALongLineIsSetSmallerToStayInsideTheBubble) {
    Assets::init();  // the panel's font, for the widths
    player->addQuest(q(12));
    player->createActiveQuestSprite();
    ASSERT_TRUE(player->activeQuestText());
    // Taken before the text changes, as the scale of a line that fits without shrinking.
    const double shortScale = player->activeQuestText()->scaleX;
    // The panel reads its line from this same quest object, so the new text shows at the next
    // update.
    q(12)->setShortDescriptionText("Say hello to Ricky by the village green, then walk all the way round it");
    player->updateActiveQuestSprite();
    auto text = player->activeQuestText();
    EXPECT_EQ(shortScale, 0.7);
    EXPECT_LT(text->scaleX, 0.7);
    // textWidth is measured before scaling, so the product is the width on screen; half a pixel is
    // left for rounding.
    EXPECT_LE(text->textWidth() * text->scaleX, PlayerDataWithQuests::LINE_WIDTH + 0.5);
    EXPECT_LE(text->textHeight() * text->scaleY, PlayerDataWithQuests::LINE_HEIGHT + 0.5);
    EXPECT_EQ(text->numLines(), 2);
    player->cleanActiveQuestSprite();
    // The font is static; dropping it lets later tests start without it.
    Assets::fontTextureAtlas = nullptr;
}
