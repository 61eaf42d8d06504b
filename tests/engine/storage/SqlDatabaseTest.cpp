/*
 * Issues statements to a database that works asynchronously and collects the answers through
 * callbacks. Results are posted to the main queue, so no callback runs until the test drains it.
 * The callbacks capture locals by reference, which is why each test settles before it reads them
 * and again after close, while they are still alive.
 */
#include "engine/storage/SqlDatabase.h"

#include <gtest/gtest.h>

#include "engine/core/MainQueue.h"
#include "engine/storage/Storage.h"
#include "support/TempDataDir.h"

namespace {
// The order matters: flush lets the queued statements finish and post their answers, and drain
// then runs the callbacks. Draining first could miss answers not yet posted.
void settle() {
    eng::Storage::flush();
    eng::MainQueue::instance().drain();
}
}  // namespace

TEST(SqlDatabase, AnswersComeBackOnTheMainQueueInTheOrderIssued) {
    support::TempDataDir dir;
    auto db = eng::SqlDatabase::create();
    std::vector<std::string> order;
    db->open(dir.file("t.db"), [&](const eng::SqlResult& r) { order.push_back(r.ok ? "open" : "open failed"); });
    db->execute("CREATE TABLE t (k INTEGER, v TEXT)", {}, [&](const eng::SqlResult& r) { order.push_back(r.ok ? "create" : r.error); });
    for (int i = 0; i < 20; ++i)
        db->execute("INSERT INTO t VALUES (:k, :v)", {{"k", eng::Value(i)}, {"v", eng::Value("v" + std::to_string(i))}},
                    [&, i](const eng::SqlResult& r) { order.push_back(r.ok ? std::to_string(i) : r.error); });
    std::vector<eng::Value> rows;
    db->execute("SELECT * FROM t WHERE k >= :k ORDER BY k", {{"k", eng::Value(18)}},
                [&](const eng::SqlResult& r) { rows = r.rows; });
    EXPECT_TRUE(order.empty());  // nothing answers before the queue is drained
    settle();
    // One open, one create and 20 inserts make 22; the SELECT callback fills rows and adds nothing
    // to order.
    ASSERT_EQ(order.size(), 22u);
    EXPECT_EQ(order[0], "open");
    EXPECT_EQ(order[1], "create");
    for (int i = 0; i < 20; ++i) EXPECT_EQ(order[2 + i], std::to_string(i));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]["v"].asString(), "v19");
    EXPECT_EQ(rows[1]["k"].asNumber(), 19);
    db->close();
    settle();
}

TEST(SqlDatabase, ValuesAreBoundNeverJoinedIntoTheStatement) {
    support::TempDataDir dir;
    auto db = eng::SqlDatabase::create();
    db->open(dir.file("t.db"));
    db->execute("CREATE TABLE t (v TEXT)");
    const std::string hostile = "x'); DROP TABLE t; --";
    db->execute("INSERT INTO t VALUES (:v)", {{"v", eng::Value(hostile)}});
    eng::SqlResult two, missing, count;
    db->execute("SELECT 1; DROP TABLE t", {}, [&](const eng::SqlResult& r) { two = r; });
    // The statement needs :v but is given a value for another name, so it must fail and not run
    // with an unbound parameter.
    db->execute("SELECT * FROM t WHERE v = :v", {{"nope", eng::Value(1)}}, [&](const eng::SqlResult& r) { missing = r; });
    db->execute("SELECT v FROM t", {}, [&](const eng::SqlResult& r) { count = r; });
    settle();
    EXPECT_FALSE(two.ok);
    EXPECT_NE(two.error.find("one statement"), std::string::npos);
    EXPECT_FALSE(missing.ok);
    ASSERT_TRUE(count.ok);
    // One row with the text unchanged shows that the table outlived both the quoted DROP and the
    // refused second statement.
    ASSERT_EQ(count.rows.size(), 1u);
    EXPECT_EQ(count.rows[0]["v"].asString(), hostile);
    db->close();
    settle();
}
