/*
 * Tests the quest database's choice of table: stored, built-in or sent by the server. While it is
 * being constructed, a database reads "qs2/quests"; if nothing usable is there, it works from 100
 * built-in quests and sends one request for a fresh table. A good answer is added to the table in
 * use and stored, so the next start runs on the stored records alone. In most tests FakeServices
 * plays store and server and holds back the callbacks until the test answers, so it must exist
 * before the database. The last two tests run the same path through the real store and a loopback
 * gateway.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Storage.h"
#include "support/LoopbackGateway.h"
#include "support/TempDataDir.h"
#include "game/quests/QuestTestSupport.h"
#include "quests/QuestDB.h"
#include "quests/QuestDBRecord.h"

using namespace questtest;

namespace {

// The store "qs2" and the server, as the quest database sees them.
struct FakeServices {
    std::map<std::string, eng::Value> store;  // "store/key" -> value
    // Counted apart from the content, so that a refused table can be shown to have caused no write
    // at all.
    int writes = 0;
    // Callbacks in the order of the requests. Nothing here runs them, so a request stays open
    // until the test answers it or makes it fail.
    std::vector<QuestServices::ResultFn> pendingAnswers;
    std::vector<QuestServices::ResultFn> pendingFaults;
    int calls = 0;

    // The hooks are global and capture this, so the object has to stay in place and outlive the
    // databases that use them.
    FakeServices() {
        // A key that was never written reads as a null value, which is how the store looks at a
        // first start.
        QuestServices::readStore = [this](const std::string& s, const std::string& k) {
            auto it = store.find(s + "/" + k);
            return it == store.end() ? eng::Value() : it->second;
        };
        QuestServices::writeStore = [this](const std::string& s, const std::string& k, const eng::Value& v) {
            store[s + "/" + k] = v;
            ++writes;
        };
        // The expectations sit inside the hook, so a call to another method, or one with
        // arguments, fails whichever test is running.
        QuestServices::doCall = [this](const std::string& s, const std::string& m, QuestServices::ResultFn ok,
                                       QuestServices::ResultFn fault, eng::ValueList args) {
            EXPECT_EQ(s + "." + m, "quests.loadquests");
            EXPECT_TRUE(args.empty());
            ++calls;
            pendingAnswers.push_back(ok);
            pendingFaults.push_back(fault);
        };
    }
    // Puts the game's services back; otherwise the hooks would keep a dangling this into the next
    // test.
    ~FakeServices() { QuestServices::useGameServices(); }
    // The map's index operator adds a default value under a missing key, so calling this before a
    // write gives that default instead of failing.
    const eng::Value& stored() { return store["qs2/quests"]; }
};

// A server table of n well-formed records with ids 500, 501, ...; every other one as a text.
eng::Value serverTable(int n) {
    eng::ValueList list;
    for (int i = 0; i < n; ++i) {
        RecordSpec s;
        s.id = 500 + i;
        s.startMap = "Greenway";
        eng::ValueList row = record(s);
        // Rows with an odd index travel as one comma-joined text, so serverTable(3) holds a list,
        // a text and a list, and both forms must be accepted. The join escapes nothing, so no
        // field may contain a comma.
        if (i % 2) {
            std::string text;
            for (std::size_t f = 0; f < row.size(); ++f) text += (f ? "," : "") + QuestBase::valueToText(row[f]);
            list.emplace_back(text);
        } else {
            list.emplace_back(row);
        }
    }
    return eng::Value(list);
}

}  // namespace

// Pins the size, the ends and some fields of the built-in table. Other tests lean on the same
// facts, mainly the count of 100 and the presence of quest 12, so a change to the built-in data
// reaches beyond this test.
TEST(QuestDB, BuiltInTableHasTheHundredQuests) {
    FakeServices services;
    QuestDB db;
    ASSERT_EQ(db.allQuests().size(), 100u);
    EXPECT_EQ(db.allQuests().front()->questID, 12);
    EXPECT_EQ(db.allQuests().back()->questID, 1019);
    auto q = db.getQuestByID(1014);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->startMap(), "Dittisham");
    EXPECT_EQ(q->startNPC(), 2);
    ASSERT_EQ(q->objectiveList()->size(), 1u);
    EXPECT_EQ((*q->objectiveList())[0].value, 27);
    EXPECT_TRUE(q->forced);
    EXPECT_EQ(db.getQuestByID(37)->timeToComplete, 10);
    EXPECT_EQ(db.getQuestByID(1007)->name(), "");
}

// Both starts share one store. A failed request writes nothing, so the second start finds the
// store as empty as the first did and asks again: calls goes from 1 to 2 while writes stays 0.
TEST(QuestDB, FirstStartOfflineKeepsAskingAtEveryStart) {
    FakeServices services;
    for (int start = 0; start < 2; ++start) {
        QuestDB db;
        EXPECT_EQ(QuestDB::REF, &db);
        EXPECT_EQ(db.allQuests().size(), 100u);
        ASSERT_EQ(services.calls, start + 1);
        eng::TraceCapture trace;
        // The database may pass an empty fault callback, so it is tested before it is called.
        if (services.pendingFaults.back()) services.pendingFaults.back()(eng::Value("unreachable"));
        EXPECT_EQ(services.writes, 0);
        EXPECT_EQ(db.allQuests().size(), 100u);
    }
    // Destroying a database gives up REF, which is what lets the next one register itself.
    EXPECT_EQ(QuestDB::REF, nullptr);
}

// The answer is added behind the built-in records, 100 + 3 = 103, but only the three received
// records are stored. The next start therefore has 3 quests, and quest 12, which was only in the
// built-in table, is no longer found.
TEST(QuestDB, FirstStartWithAnAnswerOfNRecords) {
    FakeServices services;
    {
        QuestDB db;
        services.pendingAnswers.back()(serverTable(3));
        EXPECT_EQ(db.allQuests().size(), 103u);
        EXPECT_EQ(services.writes, 1);
        EXPECT_TRUE(services.stored().isList());
        EXPECT_EQ(services.stored().asList().size(), 3u);  // stored exactly as received
        EXPECT_TRUE(services.stored().asList()[1].isString());
        EXPECT_EQ(db.getQuestByID(12)->name(), "Special Delivery");  // the built-in record answers first
        ASSERT_TRUE(db.getQuestByID(501));
        EXPECT_EQ(db.getQuestByID(501)->startMap(), "Greenway");
    }
    QuestDB next;
    EXPECT_EQ(next.allQuests().size(), 3u);
    EXPECT_EQ(services.calls, 1);  // a stored table asks nothing
    EXPECT_FALSE(next.getQuestByID(12));
}

TEST(QuestDB, AStoredTableThatIsNoQuestTableFallsBackToTheBuiltInOne) {
    const eng::Value cases[] = {
        eng::Value(eng::ValueList{}),
        eng::Value(eng::ValueList{eng::Value(1), eng::Value(2), eng::Value(3)}),
        eng::Value(eng::ValueList{eng::Value("12,a,b")}),
        eng::Value("a text"),
    };
    for (const eng::Value& stored : cases) {
        FakeServices services;
        services.store["qs2/quests"] = stored;
        // Must start before the database is made, because the complaint is traced during
        // construction.
        eng::TraceCapture trace;
        QuestDB db;
        EXPECT_EQ(db.allQuests().size(), 100u);
        EXPECT_TRUE(db.getQuestByID(12));
        EXPECT_TRUE(trace.contains("Stored quest table"));
        EXPECT_EQ(services.calls, 1);  // and a fresh one is asked for
    }
}

// Each bad answer goes both ways into the database: through the request's handler, which only
// traces the refusal, and through the forced update, which also returns false. One bad record
// spoils the whole table: the case pairing a good record with the number 42 adds nothing.
TEST(QuestDB, ServerAnswersAreCheckedBeforeUseOrStorage) {
    FakeServices services;
    QuestDB db;
    eng::ValueList shortRecord = record(RecordSpec{});
    shortRecord.pop_back();
    eng::ValueList badID = record(RecordSpec{});
    // Starts with a valid number, so a parser that stops at the first letter would wrongly read it
    // as 12.
    badID[0] = eng::Value("12abc");
    const eng::Value bad[] = {
        eng::Value(),
        eng::Value("12,a,b"),
        eng::Value(eng::ValueList{}),
        eng::Value(eng::ValueList{eng::Value(shortRecord)}),
        eng::Value(eng::ValueList{eng::Value(badID)}),
        eng::Value(eng::ValueList{eng::Value(record(RecordSpec{})), eng::Value(42)}),
        eng::Value(eng::ValueList{eng::Value("1,2,3")}),
    };
    eng::TraceCapture trace;
    for (const auto& answer : bad) {
        db.onQuestsLoaded(answer);
        EXPECT_FALSE(db.doForceQuestUpdate(answer));
    }
    EXPECT_EQ(db.allQuests().size(), 100u);
    EXPECT_EQ(services.writes, 0);
    EXPECT_TRUE(trace.contains("Quest table from the server ignored"));
    EXPECT_TRUE(trace.contains("Quest table update refused"));
}

// Packed texts that unpack far past what a quest needs: one text over the bound, and one text
// within it repeated in every record (on the wire, one string and many references) until the table
// passes its total. Neither table is used or stored.
TEST(QuestDB, TablesWhoseTextsUnpackPastTheBoundsAreRefused) {
    // A run of one letter packs very small, so the excess shows only in the unpacked length.
    RecordSpec bomb;
    bomb.pre = std::string(QuestDB::MAX_TEXT_BYTES + 1, 'a');
    RecordSpec big;
    big.pre = std::string(QuestDB::MAX_TEXT_BYTES, 'b');
    eng::ValueList manyBig;
    // The <= makes one record more than the quotient, which carries the total past its bound. If
    // the table bound were ten times the text bound, i would run from 0 to 10 and give 11 records.
    for (std::size_t i = 0; i <= QuestDB::MAX_TABLE_TEXT_BYTES / QuestDB::MAX_TEXT_BYTES; ++i)
        manyBig.emplace_back(record(big));
    struct Case {
        const char* what;
        eng::Value table;
        const char* why;
    };
    // The oversized text is in the second record and is reported as record 1, so the message
    // counts records from 0.
    const Case cases[] = {
        {"one text past the bound", eng::Value(eng::ValueList{eng::Value(record(RecordSpec{})), eng::Value(record(bomb))}),
         "record 1 field 9 unpacks to more than"},
        {"a text within the bound, repeated", eng::Value(manyBig), "the texts of the table unpack to more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServices services;
        QuestDB db;
        std::string why;
        EXPECT_FALSE(QuestDB::isWellFormedTable(c.table, &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        eng::TraceCapture trace;
        db.onQuestsLoaded(c.table);
        EXPECT_FALSE(db.doForceQuestUpdate(c.table));
        EXPECT_EQ(db.allQuests().size(), 100u);
        EXPECT_EQ(services.writes, 0);
        // A stored table of that kind is not used either.
        services.store["qs2/quests"] = c.table;
        // A database made while another is registered stays empty, which would hide what this test
        // looks for. Clearing REF lets next load as at a real start.
        QuestDB::REF = nullptr;
        QuestDB next;
        EXPECT_EQ(next.allQuests().size(), 100u);
        // Registers db again while both still exist; next, declared later, is destroyed first.
        QuestDB::REF = &db;
    }
    // Within both bounds the table is taken.
    manyBig.resize(QuestDB::MAX_TABLE_TEXT_BYTES / QuestDB::MAX_TEXT_BYTES - 1);
    // One record fewer than the quotient leaves a whole text's worth of room for the other texts
    // that each record carries.
    EXPECT_TRUE(QuestDB::isWellFormedTable(eng::Value(manyBig)));
}

TEST(QuestDB, BuiltInTableIsWellWithinTheBounds) {
    FakeServices services;
    QuestDB db;
    std::size_t longest = 0, total = 0;
    eng::ValueList table;
    for (auto& r : db.allQuests()) {
        table.emplace_back(r->values());
        for (std::size_t f = QuestBase::DATABASE_QUESTREQS_INDEX; f <= QuestBase::DATABASE_QUESTSHORTDESC_INDEX; ++f) {
            // This field lies between the packed texts but holds a plain flag, so there is nothing
            // to unpack.
            if (f == QuestBase::DATABASE_QUESTFORCED_INDEX) continue;
            std::size_t n = Compressor::UnCompress(QuestBase::valueToText(r->values()[f])).size();
            longest = std::max(longest, n);
            total += n;
        }
    }
    // The factor of four keeps a margin: a longest text of 1000 bytes would need a bound above
    // 4000. Growing built-in texts fail here long before the database would refuse them.
    EXPECT_LT(longest * 4, QuestDB::MAX_TEXT_BYTES) << longest;
    EXPECT_LT(total * 4, QuestDB::MAX_TABLE_TEXT_BYTES) << total;
    EXPECT_TRUE(QuestDB::isWellFormedTable(eng::Value(table)));
}

// A forced update replaces the table where an ordinary answer extends it, so two records leave 2
// quests and not 102.
TEST(QuestDB, ForcedUpdateReplacesTheTable) {
    FakeServices services;
    QuestDB db;
    auto old = db.getQuestByID(12);
    ASSERT_TRUE(db.doForceQuestUpdate(serverTable(2)));
    EXPECT_EQ(db.allQuests().size(), 2u);
    EXPECT_EQ(services.writes, 1);
    EXPECT_FALSE(db.getQuestByID(12));
    EXPECT_EQ(old->questID, 12);  // a quest already handed out stays usable
}

// Results follow the table and not the request: 12, "999", 12 comes back as 12, 12, 999. Ids that
// were found are removed from the caller's vector, so whatever remains in it, like 98 below, has
// no quest.
TEST(QuestDB, GetQuestByIDs) {
    FakeServices services;
    QuestDB db;
    std::vector<eng::Value> ids{eng::Value(12), eng::Value("999"), eng::Value(12)};
    auto quests = db.getQuestByIDs(ids);
    ASSERT_EQ(quests.size(), 3u);
    EXPECT_EQ(quests[0]->questID, 12);
    EXPECT_EQ(quests[1]->questID, 12);
    EXPECT_EQ(quests[2]->questID, 999);
    EXPECT_EQ(quests[0], quests[1]);  // one shared object
    EXPECT_TRUE(ids.empty());

    std::vector<std::int32_t> missing{98};
    EXPECT_TRUE(db.getQuestByIDs(missing).empty());
    EXPECT_EQ(missing, std::vector<std::int32_t>{98});
    EXPECT_FALSE(db.getQuestByID(98));
    EXPECT_FALSE(db.getQuestByID());
}

// Repeated lookups share one quest object until getCreatedQuests hands over the objects built so
// far and the records let go of them. The next lookup builds a fresh quest without progress, so
// kills survive only in the returned objects.
TEST(QuestDB, CreatedQuestsAreDroppedAndBuiltAnew) {
    FakeServices services;
    QuestDB db;
    auto first = db.getQuestByID(12);
    first->addQuestCreatureKilled(81);
    first->completionTime = 99;
    EXPECT_EQ(db.getQuestByID(12), first);
    db.getQuestByID(999);
    auto created = db.getCreatedQuests();
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0]->questID, 12);  // table order
    EXPECT_EQ(created[1]->questID, 999);
    // questObjectOnly looks without building; calling quest() here would create the very object
    // whose absence is checked.
    for (const auto& r : db.allQuests()) EXPECT_FALSE(r->questObjectOnly());
    auto again = db.getQuestByID(12);
    // first still keeps the old object alive, so the new one cannot reuse its address and the
    // comparison is meaningful.
    EXPECT_NE(again, first);
    EXPECT_FALSE(again->progressData().has_value());
}

TEST(QuestDB, QuestsRelatedToAMap) {
    FakeServices services;
    QuestDB db;
    auto related = db.getQuestsRelatedToMap("Greenway");
    ASSERT_FALSE(related.empty());
    bool sawOtherEnd = false;
    std::int32_t last = 0;
    for (const auto& r : related) {
        EXPECT_TRUE(r->startMapName == "Greenway" || r->finishMapName == "Greenway");
        if (r->startMapName != r->finishMapName) sawOtherEnd = true;
        // Strictly rising ids also rule out duplicates: a quest that both starts and finishes on
        // the map is listed once.
        EXPECT_GT(r->questID, last);  // table order
        last = r->questID;
    }
    EXPECT_TRUE(sawOtherEnd);  // quest 12 comes from Dittisham
    EXPECT_EQ(related.front()->questID, 12);
    EXPECT_TRUE(db.getQuestsRelatedToMap("Nowhere").empty());
}

// Only the database that holds REF loads a table and asks the server, so calls stays at 1 with two
// databases alive.
TEST(QuestDB, ASecondDatabaseStaysEmpty) {
    FakeServices services;
    QuestDB db;
    QuestDB second;
    EXPECT_EQ(QuestDB::REF, &db);
    EXPECT_TRUE(second.allQuests().empty());
    EXPECT_EQ(services.calls, 1);
}

TEST(QuestDBRecord, IndexFieldsAndTheBuiltQuest) {
    QuestDBRecord r(QuestBase::rowFromText("7,Name,Bowden,3,Salcombe,4"));
    EXPECT_EQ(r.questID, 7);
    EXPECT_EQ(r.startMapName, "Bowden");
    EXPECT_EQ(r.startNPCID, 3);
    EXPECT_EQ(r.finishMapName, "Salcombe");
    EXPECT_EQ(r.finishNPCID, 4);
    // The record fills its index fields at once but builds the quest only when quest() is first
    // called.
    EXPECT_FALSE(r.questObjectOnly());
    auto q = r.quest();
    EXPECT_EQ(r.quest(), q);
    EXPECT_EQ(q->name(), "Name");
    r.setQuest(q);  // any write drops it
    EXPECT_FALSE(r.questObjectOnly());
}

// The same start-up through the real store "qs2" and the server link, against the loopback gateway.
TEST(QuestDBOverTheServerLink, AnswerIsStoredForTheNextStart) {
    support::TempDataDir data;
    support::LoopbackGateway gateway;
    QuestServices::useGameServices();
    {
        QuestDB db;
        EXPECT_EQ(db.allQuests().size(), 100u);
        ASSERT_TRUE(support::pumpUntil([&] { return db.allQuests().size() == 103u; }));
        EXPECT_EQ(db.getQuestByID(999)->name(), "A Friendly Face");  // the built-in record answers first
        // All three server records touch Dittisham, so the result less 3 must equal a count by
        // hand over the first 100 records, the built-in ones.
        EXPECT_EQ(db.getQuestsRelatedToMap("Dittisham").size() - 3,
                  [&] {
                      std::size_t n = 0;
                      for (std::size_t i = 0; i < 100; ++i)
                          n += db.allQuests()[i]->startMapName == "Dittisham" ||
                               db.allQuests()[i]->finishMapName == "Dittisham";
                      return n;
                  }());
    }
    // Waits for the pending write, so that the next database finds the stored table.
    eng::Storage::flush();
    EXPECT_EQ(gateway.callCount(), 1u);
    QuestDB next;
    ASSERT_EQ(next.allQuests().size(), 3u);
    EXPECT_EQ(next.getQuestByID(1000)->name(), "Meet the Professor");
    EXPECT_EQ(gateway.callCount(), 1u);
}

TEST(QuestDBOverTheServerLink, GarbledOrFailedAnswersChangeNothing) {
    for (auto mode : {support::LoopbackGateway::Mode::Garbage, support::LoopbackGateway::Mode::Fault}) {
        support::TempDataDir data;
        support::LoopbackGateway gateway;
        gateway.setMode("quests.loadquests", mode);
        QuestServices::useGameServices();
        eng::TraceCapture trace;
        QuestDB db;
        // The gateway counts the call before the client has dealt with the reply, so the wait also
        // needs a trace line.
        ASSERT_TRUE(support::pumpUntil([&] { return gateway.callCount() == 1u && !trace.lines().empty(); }));
        // The condition never holds, so this pumps for the whole time limit and gives a late
        // change the chance to show up.
        support::pumpUntil([] { return false; }, 200);
        EXPECT_EQ(db.allQuests().size(), 100u);
        eng::Storage::flush();
        EXPECT_TRUE(eng::KeyValueStore::open("qs2")->get("quests").isNull());
    }
    {
        // A well-formed transport answer that is no quest table is refused and not stored.
        support::TempDataDir data;
        support::LoopbackGateway gateway;
        gateway.setResult("quests.loadquests", eng::Value(eng::ValueList{eng::Value("1,2,3")}));
        QuestServices::useGameServices();
        eng::TraceCapture trace;
        QuestDB db;
        ASSERT_TRUE(support::pumpUntil([&] { return trace.contains("Quest table from the server ignored"); }));
        EXPECT_EQ(db.allQuests().size(), 100u);
        eng::Storage::flush();
        EXPECT_TRUE(eng::KeyValueStore::open("qs2")->get("quests").isNull());
    }
}
