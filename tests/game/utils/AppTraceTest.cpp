/*
 * Checks that debug messages reach the trace with or without a console, and that the pause flag
 * follows its two setters. Both classes keep their state outside the tests, so the first test
 * takes its console off again and the second allows pausing before it ends.
 */
#include "utils/base/AppTrace.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "utils/base/LastMouseAction.h"

namespace {

struct FakeConsole : AppTrace::DebugConsole {
    std::vector<std::pair<std::string, std::uint32_t>> lines;
    void send(const std::string& line, std::uint32_t colour) override { lines.emplace_back(line, colour); }
};

TEST(AppTrace, DbgWritesTheTraceAndTheConsole) {
    eng::TraceCapture capture;
    AppTrace::dbg("Loading moves library");  // no console: the trace only
    // The test keeps its own share of the console, so the recorded lines can still be read after
    // setDebugConsole(nullptr).
    auto console = std::make_shared<FakeConsole>();
    AppTrace::setDebugConsole(console);
    int caller = 0;
    AppTrace::dbg("Loading creature library", &caller);
    AppTrace::setDebugConsole(nullptr);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Loading moves library", "Loading creature library"}));
    ASSERT_EQ(console->lines.size(), 1u);
    EXPECT_EQ(console->lines[0].first, "Loading creature library");
    EXPECT_EQ(console->lines[0].second, 0xFFCCCCu);
}

TEST(LastMouseAction, PauseFlagAndStamp) {
    std::int64_t stamp = LastMouseAction::timeUpdated();
    LastMouseAction::forbidPause();
    EXPECT_TRUE(LastMouseAction::pauseForbidden());
    LastMouseAction::update();
    LastMouseAction::allowPause();
    EXPECT_FALSE(LastMouseAction::pauseForbidden());
    EXPECT_GE(stamp, 0);
    EXPECT_EQ(LastMouseAction::timeUpdated(), stamp);
}

}  // namespace
