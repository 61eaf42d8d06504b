// Battle counters, the stats save string, ranks, and the achievement table.
#include "achievements/AchievementItem.h"
#include "events/PlayerEvent.h"
#include "game/player/PlayerTestWorld.h"
#include "utils/services/GameCenterHandler.h"
#include "utils/services/GoogleGamesHandler.h"
#include "utils/services/LocalGameServices.h"

using namespace playertest;

namespace {

// Tests battle counters and what follows from them: the base-36 stats text, streak and win events,
// ranks and achievement unlocks. Small counts are reached by calling the counting methods, large
// ones by unpacking a prepared text whose field positions are the indexes of statValues(). Unlocks
// for the Google link are read from trace lines, so the sign-in has to come before the counting.
// The service backend and both handlers are shared between tests, so SetUp signs out and TearDown
// resets the handlers.
class Stats : public PlayerTest {
protected:
    std::shared_ptr<PlayerData> rec;
    std::vector<std::string> events;
    void SetUp() override {
        PlayerTest::SetUp();
        rec = PlayerData::create();
        rec->loadCreaturesFromString("", true, false, 0);
        for (const char* t : {PlayerEvent::PLAYER_STAT_WINS_CHANGE, PlayerEvent::PLAYER_STAT_PVP_WINS_CHANGE,
                              PlayerEvent::PLAYER_STAT_NEW_MAX_CONSEC_WINS, PlayerEvent::PLAYER_STAT_NEW_MAX_CONSEC_WINS_NPC,
                              PlayerEvent::PLAYER_STAT_NEW_MAX_CONSEC_WINS_WILD, PlayerEvent::PLAYER_STAT_NEW_MAX_CONSEC_WINS_PVP})
            rec->addEventListener(t, this, "log", [this](const eng::Event& e) { events.push_back(e.type); });
        auto& backend = LocalGameServices::instance();
        // The backend is a single shared object, so its switches are set for each test instead of
        // being taken as the last one left them.
        backend.available = backend.signInWorks = true;
        backend.signOut();
    }
    void TearDown() override {
        rec->removeListenersOf(this);
        rec.reset();
        GameCenterHandler::reset();
        GoogleGamesHandler::reset();
        PlayerTest::TearDown();
    }
    // Puts a comma after each value, the last included, because the record writes its stats that
    // way.
    static std::string fields(const std::vector<std::string>& aValues) {
        std::string t;
        for (auto& v : aValues) t += v + ",";
        return t;
    }
    // Play-games link, signed in.
    void signIn() {
        GoogleGamesHandler::create()->signIn();
        // The sign-in is completed by pending work, so the state is checked after that has run.
        settle();
        ASSERT_TRUE(GoogleGamesHandler::ref->signedIn());
    }
    std::vector<std::string> unlocks(const eng::TraceCapture& aTrace) {
        std::vector<std::string> out;
        // Keeps lines that begin with the prefix. The prefix is 25 characters long, so cutting
        // there leaves the bare id.
        for (auto& l : aTrace.lines())
            if (l.rfind("Unlocking achievement id ", 0) == 0) out.push_back(l.substr(25));
        return out;
    }
    // The Google id of a row by name (the first of that name).
    static std::string idOf(const std::string& aName) {
        // Needs a live record, since cleaning one up empties this table; the search would then end
        // in "?".
        for (auto& r : PlayerDataWithAchievements::achievementsList())
            if (r->name == aName) return r->googleID;
        return "?";
    }
};

}  // namespace

TEST_F(Stats, TheStatsStringWritesAndReadsBack) {
    rec->addToNPCBattlesWon();
    rec->addToWildBattlesWon();
    rec->addToWildBattlesWon();
    // NPC wins are field 1 and wild wins field 3; the remaining fields up to 24 stay zero.
    std::vector<std::string> expected = {"0", "1", "0", "2"};
    expected.resize(24, "0");
    EXPECT_EQ(rec->statsToString(), fields(expected));
    // The counting methods have already stored the text, with no separate save call.
    EXPECT_EQ(GameStateUtility::stats(), fields(expected));
    // 35 is the highest value with one digit in base 36, "z". One more makes 36 and carries over
    // to "10", so reading it as decimal would be noticed.
    for (int i = 0; i < 35; ++i) rec->addToPotionsUsed();
    rec->addToPotionsUsed();
    expected[11] = "10";  // 36 in base 36
    EXPECT_EQ(GameStateUtility::stats(), fields(expected));

    PlayerData::ref.reset();
    auto other = PlayerData::create();
    other->unpackStatsFromString(GameStateUtility::stats());
    // The whole array is compared, so a field that moved to another position would show up.
    EXPECT_EQ(other->statValues(), rec->statValues());
    other->cleanUp();
    PlayerData::ref = rec;
}

TEST_F(Stats, NullFieldsReadZeroAndShortTextsNothing) {
    // Five fields are accepted although a full text has 24. The "a" is base 36 for 10.
    rec->unpackStatsFromString("null,null,5,a,0");
    auto v = rec->statValues();
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], 5);
    EXPECT_EQ(v[3], 10);
    // Four fields are too few, so the text is ignored as a whole and the earlier values stay.
    rec->unpackStatsFromString("1,2,3,4");
    EXPECT_EQ(rec->statValues(), v);
    rec->unpackStatsFromString("");
    EXPECT_EQ(rec->statValues(), v);
    rec->unpackStatsFromString("1,zzzzzzzzzzzzzzzzzz,#,-3,0");  // huge, no number, negative
    v = rec->statValues();
    EXPECT_EQ(v[0], 1);
    // A field that is no number counts as zero and does not stop the ones after it: the next still
    // reads -3.
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(v[3], -3);
}

TEST_F(Stats, TheFirstNPCWinAsThePostBattleScreenCountsIt) {
    rec->addToNPCBattlesWon();
    rec->addToNPCBattlesWonInARow();
    // The win itself raises the first event. The streak call then raises the overall and NPC
    // records and the wins event once more, so one victory announces wins twice.
    EXPECT_EQ(events, (std::vector<std::string>{PlayerEvent::PLAYER_STAT_WINS_CHANGE, PlayerEvent::PLAYER_STAT_NEW_MAX_CONSEC_WINS,
                                                PlayerEvent::PLAYER_STAT_NEW_MAX_CONSEC_WINS_NPC,
                                                PlayerEvent::PLAYER_STAT_WINS_CHANGE}));
    events.clear();
    rec->clearNPCBattlesWonInARow();
    // After the clearing the streak climbs from 0 to 1, which equals the best so far. Only a
    // higher value is a new record.
    rec->addToNPCBattlesWonInARow();  // level with the best streak: no streak event
    EXPECT_EQ(events, (std::vector<std::string>{PlayerEvent::PLAYER_STAT_WINS_CHANGE}));
    events.clear();
    rec->addToWildBattlesWonInARow();  // no wins event for wild streaks
    // The overall streak becomes 2, one NPC and one wild win, and beats the best of 1; the wild
    // streak beats 0.
    EXPECT_EQ(events, (std::vector<std::string>{PlayerEvent::PLAYER_STAT_NEW_MAX_CONSEC_WINS,
                                                PlayerEvent::PLAYER_STAT_NEW_MAX_CONSEC_WINS_WILD}));
    EXPECT_EQ(rec->totalBattlesWonInARow(), 2);
}

TEST_F(Stats, RanksFromZeroToFullCounters) {
    // Wins, rank number, rank name and next name. The cases sit on both sides of a step: 4051 wins
    // are still rank 54 and 4052 are rank 55. The highest rank has no next name, and the largest
    // 32-bit count stays there.
    const std::vector<std::tuple<int, int, std::string, std::string>> cases = {
        {0, 0, "Sparring Partner I", "Sparring Partner II"}, {1, 0, "Sparring Partner I", "Sparring Partner II"},
        {2, 1, "Sparring Partner II", "Sparring Partner III"}, {6, 1, "Sparring Partner II", "Sparring Partner III"},
        {3913, 54, "Grandmaster V", "Champion"}, {4051, 54, "Grandmaster V", "Champion"},
        {4052, 55, "Champion", ""}, {2147483647, 55, "Champion", ""}};
    for (auto& [wins, rank, name, next] : cases) {
        std::vector<std::string> f(24, "0");
        // The wins go into field 5 alone, in base 36 as the reader expects.
        f[5] = eng::num::toBase36(wins);
        rec->unpackStatsFromString(fields(f));
        EXPECT_EQ(rec->rankid(), rank) << wins;
        EXPECT_EQ(rec->rankname(), name) << wins;
        EXPECT_EQ(rec->nextrank(), next) << wins;
    }
    EXPECT_EQ(PlayerDataWithStats::RANK_NAMES()[5], "Scrapper I");
    EXPECT_EQ(PlayerDataWithStats::getRankImage(3), "");
}

TEST_F(Stats, TheAchievementTableWithZeroAndFullCounters) {
    const auto& table = PlayerDataWithAchievements::achievementsList();
    ASSERT_EQ(table.size(), 46u);
    EXPECT_EQ(table[0]->description, "Win your first Zenthi Monster Battle");
    EXPECT_EQ(table[6]->description, "Win 1,000 Zenthi Monster Battles");
    EXPECT_EQ(table[8]->description, "Win 20 Zenthi Monster Battles vs Wild Zorode Vezuvede");
    EXPECT_EQ(table[13]->description, "Defeat 10 AI Characters");
    EXPECT_EQ(table[45]->description, "Catch 25 Electric Zorode Vezuvede");
    EXPECT_EQ(table[0]->rewards, "2|0");
    // With zero counters no row may count as reached, which rules out a target met from the start.
    for (auto& row : table) EXPECT_FALSE(rec->hasAchieved(*row)) << row->name;

    std::vector<std::string> full(24, "0");
    // Raises eight counters to 5000, enough for the battle rows, and leaves the others at zero.
    for (int i : {1, 3, 5, 9, 20, 21, 22, 23}) full[static_cast<std::size_t>(i)] = eng::num::toBase36(5000);
    rec->unpackStatsFromString(fields(full));
    for (int species : {1, 2, 3, 4, 5, 10, 12}) rec->addCreature(creature(species, 5));
    for (auto& row : table) {
        const bool battle = row->type <= 8;
        EXPECT_EQ(rec->hasAchieved(*row), battle) << row->name;  // the catch rows need 5 species of an element
    }
    // Type 3 has five rows and 0 brings in the whole table of 46. The two results are joined
    // without removing repeats, which gives 51.
    EXPECT_EQ(rec->getAchievementsOfType({3, 0}).size(), 5u + 46u);
}

TEST_F(Stats, WinRowsAreReportedOnceAtTheirCount) {
    signIn();
    eng::TraceCapture trace;
    // Stops one short of 20, and the trace is cleared, so earlier unlocks do not mix with the one
    // under test.
    for (int i = 0; i < 19; ++i) rec->addToWildBattlesWon();
    trace.clear();
    rec->addToWildBattlesWon();
    rec->addToWildBattlesWon();
    // The 20th win unlocks the row and the 21st does not: the count has to equal the target, not
    // merely reach past it.
    EXPECT_EQ(unlocks(trace), (std::vector<std::string>{idOf("Win 20 Battles")}));
    trace.clear();
    // An NPC win counted by the post-battle screen raises the wins event twice.
    std::vector<std::string> f(24, "0");
    // Replaces the 21 wild wins with 49 NPC wins, so the next win makes 50 in total.
    f[1] = eng::num::toBase36(49);
    rec->unpackStatsFromString(fields(f));
    rec->addToNPCBattlesWon();
    rec->addToNPCBattlesWonInARow();
    // The streak call adds no win, so both events find a total of 50 and the row is reported
    // twice.
    EXPECT_EQ(unlocks(trace), (std::vector<std::string>{idOf("Win 50 Battles"), idOf("Win 50 Battles")}));
}

TEST_F(Stats, GameCenterGetsTheNamesAndTheScore) {
    GameCenterHandler::create()->authenticateUser();
    settle();
    eng::TraceCapture trace;
    rec->addToWildBattlesWon();
    rec->addWildCreature(creature(1, 5));
    settle();
    // Here the unlock goes by the row's name, where the Google link uses the row's own id.
    EXPECT_TRUE(LocalGameServices::instance().unlocked("First Win"));
    EXPECT_EQ(LocalGameServices::instance().bestScore(GameCenterHandler::LEADERBOARD_CATEGORY), 1);
}

TEST_F(Stats, ElementCatchRowsAreAwardedOnceEachInOrder) {
    signIn();
    for (int id = 20; id < 24; ++id) rec->addCreature(creature(id, 5));  // four fire species
    eng::TraceCapture trace;
    rec->addWildCreature(creature(24, 5));
    // The fifth fire species is the one that completes this row.
    EXPECT_EQ(unlocks(trace), (std::vector<std::string>{idOf("Heatwave Hoarder")}));
    EXPECT_EQ(rec->statValues()[14], 2);  // bit 2 of the fire mask
    trace.clear();
    // Brings the fire species to nine. The repeat of species 20 leaves it at nine, so the row for
    // ten has to wait for species 29.
    for (int id = 25; id < 29; ++id) rec->addWildCreature(creature(id, 5));
    rec->addWildCreature(creature(20, 5));  // a species already owned counts nothing
    EXPECT_EQ(unlocks(trace), std::vector<std::string>{});
    rec->addWildCreature(creature(29, 5));  // the tenth
    EXPECT_EQ(unlocks(trace), (std::vector<std::string>{idOf("Blaze Builder")}));

    // A player who already owns 12 water species gets both water rows, one per catch.
    trace.clear();
    for (int id = 30; id < 34; ++id) rec->addCreature(creature(id, 5));
    rec->addCreature(creature(10, 5));  // five water species (10 and 30 to 33)
    // The first catch makes six water species and the second repeats it, so a row already marked
    // is not reported again.
    for (int i = 0; i < 2; ++i) rec->addWildCreature(creature(34, 5));
    EXPECT_EQ(unlocks(trace), (std::vector<std::string>{idOf("Cove Collector")}));  // six species: 5 only
    // The masks travel with the stats string: a reloaded record awards nothing again.
    const std::string stats = rec->statsToString();
    PlayerData::ref.reset();
    auto other = PlayerData::create();
    other->unpackStatsFromString(stats);
    // The bits of the two fire rows give 2 + 8 = 10, which travels as "a" in the text and comes
    // back unchanged.
    EXPECT_EQ(other->statValues()[14], 2 | 8);
    other->cleanUp();
    PlayerData::ref = rec;
}
