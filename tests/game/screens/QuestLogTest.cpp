// The quest log over a real player record: the list grouped by hand-in map, the shown quest's
// progress, description and rewards, dragging with the edge fade, and map input while open.
#include "game/screens/ScreensFixture.h"
#include "game/ScreenLayout.h"
#include "inventory/Item.h"
#include "inter/questlog/QuestDisplay.h"
#include "inter/questlog/QuestList.h"
#include "inter/questlog/QuestLog.h"
#include "utils/base/MapGate.h"

using namespace screenstest;
using playertest::settle;

namespace {

// Puts a table of five made-up quests in place of the stored one, loads slot 0 and lets the player
// take four of them, with one objective of quest 41 already met. A test then builds the log, which
// reads the record as it stands at that moment, and compares the list on the left and the quest
// shown on the right with worked-out texts and positions. Changes to the record therefore come
// before the log is built. Opening the log sets shared flags that block map input, and its
// cleanUp() gives them back.
class QuestLogScreen : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        using questtest::RecordSpec;
        // The defaults give each quest a single objective that stays unmet; quest 41 gets its own
        // below.
        auto questRow = [](int id, const char* name, const char* town) {
            RecordSpec s;
            s.id = id, s.name = name, s.finishMap = town, s.objectives = "3,9,Greenway";
            return s;
        };
        std::vector<RecordSpec> questRecords = {questRow(40, "Find the Golden Acorn", "Greenway"),
                                         questRow(41, "Bridge", "Dittisham"), questRow(42, "Exactly Eighteen!!", "Bowden"),
                                         questRow(39, "Ale", "Bowden"),
                                         questRow(43, "WWWWWWWWWWWWWWWWWW", "Bowden")};  // the widest 18 letters
        // Two objectives, of which the defeat recorded at the end of SetUp meets the first. One is
        // left, which the display later shows as "x 1".
        questRecords[1].objectives = "3,4,Greenway|3,5,Greenway";
        questRecords[1].summary = "Cross the bridge";
        // Holds both spellings of the name mark and two carets, which must come out as line
        // breaks.
        questRecords[1].pre = "Hello <PlayerName>!^Go, <PlayersName>.^Bye <PlayerName>";
        questRecords[1].rewards = "2,500,0,0,0|3,1,1,0,0";
        eng::ValueList rows;
        for (auto& s : questRecords) rows.emplace_back(questtest::record(s));
        storedQuestTable = eng::Value(rows);
        // The old table goes first, so that two never exist at once; the assignment alone would
        // build the new one before dropping the old. The stored rows must be in place by now,
        // because the constructor is what picks them up.
        quests.reset();
        quests = std::make_unique<QuestDB>();
        // Makes sure the new rows were accepted before the record takes quests from them.
        ASSERT_NE(quests->getQuestByID(41), nullptr);
        GameStateUtility::loadGameState(0);
        ASSERT_TRUE(PlayerData::ref);
        PlayerData::ref->setName("Kit");
        // 41 is taken first and is the active quest that the log opens on. 39 is taken after 42
        // but listed before it, so the list does not follow the order of taking. 43 is left for
        // the layout test.
        for (int id : {41, 40, 42, 39}) ASSERT_TRUE(PlayerData::ref->addQuest(quests->getQuestByID(id)));
        PlayerData::ref->defeatNPC(4, "Greenway", "Tom", 0);
    }
    void TearDown() override {
        if (log) log->cleanUp();
        log.reset();
        ScreensTest::TearDown();
    }
    // Headings and quests share one sequence of lines, so an index counts both: 0 is the heading
    // "Bowden" and 1 the quest "Ale".
    std::vector<std::string> listTexts() const {
        std::vector<std::string> t;
        for (auto& l : log->list()->lines()) t.push_back(l.text->text());
        return t;
    }
    void drag(double fromY, double toY) {
        auto [x, y] = designPos(log->leftPanel());
        // Only the panel's position is converted; the two offsets are added afterwards and are
        // therefore device pixels.
        eng::Point p = engine->designToDevice(x, y);
        engine->injectTouch(eng::TouchPhase::Began, p.x, p.y + fromY);
        engine->injectTouch(eng::TouchPhase::Moved, p.x, p.y + toY);
        engine->injectTouch(eng::TouchPhase::Ended, p.x, p.y + toY);
    }

    std::unique_ptr<QuestLog> log;
    int closes = 0;
};

TEST_F(QuestLogScreen, ListsActiveQuestsUnderTheirHandInTownsAndShowsTheLiveQuest) {
    // Kept to show at the end that opening, browsing and closing leave the player's quests as they
    // were.
    const auto before = PlayerData::ref->activeQuests();
    log = std::make_unique<QuestLog>([this](const eng::TouchEvent&) { ++closes; });
    EXPECT_TRUE(QuestLog::QUESTLOGOPEN);
    EXPECT_FALSE(MapGate::ALLOW_INPUT);
    // Towns come in alphabetical order. "Find the Golden Acorn" has 21 characters and is cut to 15
    // plus three dots, while the 18 of "Exactly Eighteen!!" stay whole.
    EXPECT_EQ(listTexts(), (std::vector<std::string>{"Bowden", "Ale", "Exactly Eighteen!!", "Dittisham", "Bridge",
                                                     "Greenway", "Find the Golden..."}));
    // A heading is followed by a gap of 90 and a quest by one of 50: -170 + 90 = -80, then -30,
    // then 20 for the next town.
    const std::vector<double> ys = {-170, -80, -30, 20, 110, 160, 250};
    for (std::size_t i = 0; i < ys.size(); ++i) {
        EXPECT_DOUBLE_EQ(log->list()->lines()[i].text->y, ys[i]) << i;
        EXPECT_DOUBLE_EQ(log->list()->lines()[i].text->alpha, 1) << i;  // no fade before the first drag
    }

    QuestDisplay* d = log->display();
    EXPECT_EQ(d->title()->text(), "Bridge");
    // The summary replaces the single objectives when a quest has several, followed by the number
    // still open.
    EXPECT_EQ(d->objective()->text(), "Cross the bridge x 1");
    EXPECT_EQ(d->descriptionText()->text(), "Hello Kit!\nGo, Kit.\nBye Kit");
    ASSERT_EQ(d->rewardPictures().size(), 2u);
    // Pictures start at -200 and stand 80 apart.
    EXPECT_DOUBLE_EQ(d->rewardPictures()[0]->x, -200);
    EXPECT_DOUBLE_EQ(d->rewardPictures()[1]->x, -120);
    EXPECT_DOUBLE_EQ(d->rewardPictures()[0]->y, QuestDisplay::REWARD_Y);
    // Two rewards but one amount: the item carries no number.
    ASSERT_EQ(d->amountTexts().size(), 1u);
    EXPECT_EQ(d->amountTexts()[0]->text(), "500");
    shot("quest-log");

    // A tap on a line shows that quest.
    tapNode(log->list()->lines()[1].text);
    EXPECT_EQ(d->title()->text(), "Ale");
    // Quest 39 has no rewards, so the pictures and the amount of "Bridge" must be gone, not merely
    // covered.
    EXPECT_TRUE(d->amountTexts().empty());
    EXPECT_TRUE(d->rewardPictures().empty());

    tapNode(log->closeMark());
    EXPECT_EQ(closes, 1);
    log->cleanUp();
    EXPECT_FALSE(QuestLog::QUESTLOGOPEN);
    EXPECT_TRUE(MapGate::ALLOW_INPUT);
    EXPECT_EQ(PlayerData::ref->activeQuests(), before);
    // Tapping "Ale" only changed what is shown; the active quest is still the first one.
    EXPECT_EQ(PlayerData::ref->getActiveQuest()->questID, 41);
}

TEST_F(QuestLogScreen, DraggingMovesTheLinesAgainstTheFingerAndFadesThemAtTheEdges) {
    log = std::make_unique<QuestLog>(nullptr);
    drag(0, -40);  // 40 device pixels up
    const auto& lines = log->list()->lines();
    // The finger goes up by 40 and the lines go down by 40: -170 + 40 = -130, and the last one 250
    // + 40 = 290.
    EXPECT_DOUBLE_EQ(lines[0].text->y, -130);
    EXPECT_DOUBLE_EQ(lines[6].text->y, 290);
    // 290 lies beyond the lower edge, where lines vanish. The same line was fully visible at 250
    // before, because the fade is worked out only on a drag.
    EXPECT_DOUBLE_EQ(lines[6].text->alpha, 0);
    EXPECT_DOUBLE_EQ(lines[5].text->alpha, 1);  // y 200 lies inside
    drag(0, 50);  // the heading from -130 to -180
    // The second drag goes on from where the first left the lines; counted from the first layout
    // it would give -220.
    EXPECT_DOUBLE_EQ(lines[0].text->y, -180);
    EXPECT_DOUBLE_EQ(lines[0].text->alpha, 0.5);
    shot("quest-log-dragged");
}

// These are static functions, so neither an engine nor a record is needed.
TEST(QuestLogRules, EdgeFadeNamesAndObjectiveLines) {
    EXPECT_DOUBLE_EQ(QuestList::alphaForY(-170), 1);
    EXPECT_DOUBLE_EQ(QuestList::alphaForY(-180), 0.5);
    EXPECT_DOUBLE_EQ(QuestList::alphaForY(-195), 0);
    EXPECT_DOUBLE_EQ(QuestList::alphaForY(210), 1);
    // The fade goes in steps. An even slope from 1 at 210 to 0 at 230 would give about 0.47 here,
    // not 0.5.
    EXPECT_DOUBLE_EQ(QuestList::alphaForY(220.7), 0.5);
    EXPECT_DOUBLE_EQ(QuestList::alphaForY(230), 0);
    EXPECT_EQ(QuestList::lineCaption("Nineteen characters"), "Nineteen charac...");
    EXPECT_EQ(QuestList::lineCaption("Exactly Eighteen!!"), "Exactly Eighteen!!");
    const std::string c = "(Complete)";
    // Met objectives are dropped from the count. One of two left gives the summary "x 1", none
    // left gives "(Complete)", and a quest with a single open objective shows that objective's own
    // text.
    EXPECT_EQ(QuestDisplay::objectiveLine({c, "Beat Tom"}, "Win"), "Win x 1");
    EXPECT_EQ(QuestDisplay::objectiveLine({c, c}, "Win"), "Win (Complete)");
    EXPECT_EQ(QuestDisplay::objectiveLine({c}, "Win"), "Win (Complete)");
    EXPECT_EQ(QuestDisplay::objectiveLine({"Beat Tom x 2"}, "Win"), "Beat Tom x 2");
    std::string d = QuestDisplay::description("<PlayerName>^^<PlayerName>^^^<PlayerName>^^^", "Jo");
    // The carets are 2 + 3 + 3 = 8, and each becomes one line break. Runs are not merged and those
    // at the end are not trimmed.
    EXPECT_EQ(std::count(d.begin(), d.end(), '\n'), 8);
    EXPECT_EQ(d, "Jo\n\nJo\n\n\nJo\n\n\n");
}

TEST_F(QuestLogScreen, WithoutActiveQuestsTheLogShowsTheSearchHint) {
    // The record is taken down before its slot is deleted; loading the emptied slot then gives a
    // new record without the four quests of SetUp.
    PlayerData::ref->cleanUp();
    PlayerData::ref.reset();
    GameStateUtility::deleteGameState(0);
    GameStateUtility::loadGameState(0);
    ASSERT_TRUE(PlayerData::ref);
    log = std::make_unique<QuestLog>(nullptr);
    EXPECT_TRUE(log->list()->lines().empty());
    EXPECT_EQ(log->display()->title()->text(), "No Quests Active");
    EXPECT_EQ(log->display()->objective()->text(), "");
    EXPECT_EQ(log->display()->descriptionText()->text(), QuestDisplay::SEARCH_HINT);
    // The heading stays even when there is nothing under it.
    EXPECT_EQ(log->display()->rewardsLabel()->text(), "REWARDS");
    EXPECT_TRUE(log->display()->rewardPictures().empty());
    shot("quest-log-empty");
}

}  // namespace

// Every heading and line inside the left panel's sides, the widest 18-letter name too; the
// reward pictures (a coin and a 128-unit item picture) inside the right panel, under "REWARDS",
// with the coin's amount on the coin.
TEST_F(QuestLogScreen, ListAndRewardsStayInsideTheirPanels) {
    // The fifth quest has to be taken before the log is built, since the list is made from the
    // record at that point.
    ASSERT_TRUE(PlayerData::ref->addQuest(quests->getQuestByID(43)));
    // A missing picture would have no size to measure, so plain squares stand in; pictures that
    // are already loaded are kept.
    if (!engine->textures().get("icon_coin")) engine->textures().createSolid("icon_coin", 48, 48, 0xFFE0B030);
    for (const auto& item : quests->getQuestByID(41)->rewards())
        if (item && item->displayID != 0 && !engine->textures().get("item" + std::to_string(item->displayID)))
            engine->textures().createSolid("item" + std::to_string(item->displayID), 128, 128, 0xFF808080);
    log = std::make_unique<QuestLog>(nullptr);
    const auto left = layout::picture(log->leftPanel()), right = layout::picture(log->rightPanel());
    for (const auto& l : log->list()->lines()) {
        SCOPED_TRACE(l.text->text());
        // Measures the painted letters, not the text field, which may be wider than what it shows.
        const auto ink = layout::ink(l.text);
        EXPECT_GE(ink.l, left.l) << ink << " in " << left;
        EXPECT_LE(ink.r, left.r) << ink << " in " << left;
    }
    QuestDisplay* d = log->display();
    // The pictures prepared above belong to quest 41, so that must be the quest on show.
    ASSERT_EQ(d->title()->text(), "Bridge");
    const auto label = layout::ink(d->rewardsLabel());
    EXPECT_TRUE(layout::inside(label, right)) << label << " in " << right;
    int shown = 0;
    for (const auto& p : d->rewardPictures()) {
        const auto b = layout::picture(p);
        // A reward without a picture has no box to compare. The count of at least one below keeps
        // the loop from passing with nothing measured.
        if (b.empty()) continue;
        ++shown;
        EXPECT_TRUE(layout::inside(b, right)) << b << " in " << right;
        EXPECT_GE(b.t, label.b) << b << " under " << label;
    }
    EXPECT_GE(shown, 1);
    ASSERT_EQ(d->amountTexts().size(), 1u);
    const auto coin = layout::picture(d->rewardPictures()[0]), amount = layout::ink(d->amountTexts()[0]);
    // Compares the vertical middles, with 3 units of play for the shape of the digits.
    EXPECT_NEAR((amount.t + amount.b) / 2, (coin.t + coin.b) / 2, 3) << amount << " on " << coin;
    shot("quest-log-rewards");
}
