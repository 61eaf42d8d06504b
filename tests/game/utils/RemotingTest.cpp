/*
 * Tests remote calls end to end over real HTTP to a gateway on the loopback address, which can
 * answer, fault, send damaged data or stay silent. doCall returns at once; the answer arrives
 * later through the main queue and ends in the result or the failure callback, so tests pump with
 * pumpUntil until an Outcome is marked done. The timeout and the server override are static, and
 * tests that change them put them back. The last tests cover errors thrown by a callback and the
 * limit on calls under way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/net/HttpClient.h"
#include "support/LoopbackGateway.h"
#include "support/TempDataDir.h"
#include "utils/services/Remoting.h"

using support::LoopbackGateway;
using support::pumpUntil;

namespace {
// What one call ended in. A fault sets done as well as failed, so waiting on done covers both
// endings.
struct Outcome {
    bool done = false;
    bool failed = false;
    eng::Value value;
};
Remoting::ResultCallback onResult(Outcome& o) {
    // Holds a reference, so the Outcome must stay in place until the call has ended.
    return [&o](const eng::Value& v) {
        o.done = true;
        o.value = v;
    };
}
Remoting::FaultCallback onFault(Outcome& o) {
    return [&o](const eng::Value& v) {
        o.done = o.failed = true;
        o.value = v;
    };
}
}  // namespace

TEST(Remoting, EachServiceAnswersThroughTheGateway) {
    support::TempDataDir dir;
    LoopbackGateway gw;
    Outcome quests, map, error;
    Remoting::doCall("quests", "loadquests", onResult(quests), onFault(quests));
    Remoting::doCall("maps", "loadMap", onResult(map), onFault(map), "Greenway");
    Remoting::doCall("maps", "insertError", onResult(error), onFault(error), std::string("packed report"));
    // The three calls are under way together, so the wait is for all of them and not for one at a
    // time.
    ASSERT_TRUE(pumpUntil([&] { return quests.done && map.done && error.done; }));
    EXPECT_FALSE(quests.failed);
    ASSERT_EQ(quests.value.asList().size(), 3u);
    EXPECT_EQ(quests.value.asList()[0].asList().size(), 15u);
    EXPECT_EQ(quests.value.asList()[0].asList()[0].asNumber(), 999);
    EXPECT_FALSE(map.failed);
    EXPECT_EQ(map.value.asList()[1].asString(), "Greenway");
    EXPECT_EQ(map.value.asList()[7].asString(), "map text of Greenway");
    EXPECT_FALSE(error.failed);

    auto calls = gw.calls();
    ASSERT_EQ(calls.size(), 3u);
    // The calls may reach the gateway in a different order than they were made, so they are looked
    // up by "service.method" instead of by index.
    std::map<std::string, eng::ValueList> byTarget;
    for (auto& c : calls) byTarget[c.target] = c.arguments;
    EXPECT_TRUE(byTarget.at("quests.loadquests").empty());
    ASSERT_EQ(byTarget.at("maps.loadMap").size(), 1u);
    EXPECT_EQ(byTarget.at("maps.loadMap")[0].asString(), "Greenway");
    EXPECT_EQ(byTarget.at("maps.insertError")[0].asString(), "packed report");
}

TEST(Remoting, SendsEveryArgumentInOrder) {
    support::TempDataDir dir;
    LoopbackGateway gw;
    gw.setResult("maps.echo", eng::Value(1));
    Outcome o;
    // Mixes an int, a C string and a list to show that each keeps its type and place; the int
    // arrives as a number and the list stays nested.
    Remoting::doCall("maps", "echo", onResult(o), onFault(o), 1, "two", eng::ValueList{eng::Value(3)});
    ASSERT_TRUE(pumpUntil([&] { return o.done; }));
    auto args = gw.calls().at(0).arguments;
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0].asNumber(), 1);
    EXPECT_EQ(args[1].asString(), "two");
    EXPECT_EQ(args[2].asList()[0].asNumber(), 3);
}

TEST(Remoting, AGatewayFaultGoesToTheFailureCallbackOrIsTracedOnce) {
    support::TempDataDir dir;
    LoopbackGateway gw;
    eng::ValueMap fault;
    fault["faultString"] = eng::Value("Quest table unavailable");
    gw.setFault("quests.loadquests", eng::Value(fault));
    Outcome o, r;
    Remoting::doCall("quests", "loadquests", onResult(o), onFault(o));
    ASSERT_TRUE(pumpUntil([&] { return o.done; }));
    EXPECT_TRUE(o.failed);
    EXPECT_EQ(o.value["faultString"].asString(), "Quest table unavailable");

    eng::TraceCapture trace;
    // Without a failure callback the fault goes to the default one, which writes the trace line
    // checked below.
    Remoting::doCall("quests", "loadquests", onResult(r), nullptr);
    // Waiting for the trace alone would stop at its first line. With the transfers and the queue
    // also empty, a second line would already be there, so the count of 1 below means something.
    ASSERT_TRUE(pumpUntil([&] { return gw.callCount() == 2 && eng::HttpClient::instance().pending() == 0 &&
                                       eng::MainQueue::instance().pending() == 0 && !trace.lines().empty(); }));
    EXPECT_FALSE(r.done);
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_EQ(trace.lines()[0], "onFail: Quest table unavailable");
}

TEST(Remoting, DefaultFailureFallsBackToTheDescription) {
    eng::TraceCapture trace;
    eng::ValueMap f;
    // No faultString is set, so the description is used in its place. The handler is called
    // directly, without a gateway.
    f["description"] = eng::Value("Connection lost");
    Remoting::defaultFailure(eng::Value(f));
    EXPECT_EQ(trace.lines().at(0), "onFail: Connection lost");
}

TEST(Remoting, DamagedAnswersEndInTheFailureCallback) {
    support::TempDataDir dir;
    LoopbackGateway gw;
    // Each mode breaks the answer in a different way, and the text is the part of the faultString
    // that tells which check caught it.
    const std::pair<LoopbackGateway::Mode, const char*> modes[] = {
        {LoopbackGateway::Mode::Garbage, "bad answer"},
        {LoopbackGateway::Mode::Truncated, "truncated"},
        {LoopbackGateway::Mode::TooDeep, "nested too deeply"},
        {LoopbackGateway::Mode::BadReference, "reference out of range"},
        {LoopbackGateway::Mode::TooLong, "too long"},
    };
    for (auto& [mode, text] : modes) {
        gw.setMode("quests.loadquests", mode);
        // A fresh Outcome for each mode; a done flag left from the previous one would end the wait
        // at once.
        Outcome o;
        eng::TraceCapture trace;
        Remoting::doCall("quests", "loadquests", onResult(o), onFault(o));
        ASSERT_TRUE(pumpUntil([&] { return o.done; })) << text;
        EXPECT_TRUE(o.failed) << text;
        EXPECT_NE(o.value["faultString"].asString().find(text), std::string::npos)
            << text << ": " << o.value["faultString"].asString();
    }
}

TEST(Remoting, SilenceEndsInTheFailureCallbackAfterTheTimeout) {
    support::TempDataDir dir;
    LoopbackGateway gw;
    gw.setMode("maps.loadMap", LoopbackGateway::Mode::Silence);
    long saved = Remoting::timeoutMs;
    // Long enough for the other call to be answered first on a slow machine or under the sanitizers.
    Remoting::timeoutMs = 2000;
    Outcome silent, other;
    eng::TraceCapture trace;
    Remoting::doCall("maps", "loadMap", onResult(silent), onFault(silent), "Nowhere");
    Remoting::doCall("quests", "loadquests", onResult(other), onFault(other));
    // The second call does not wait for the first.
    ASSERT_TRUE(pumpUntil([&] { return other.done; }));
    // The silent call must still be open here, which shows that the other answer came while it was
    // waiting.
    EXPECT_FALSE(silent.done);
    ASSERT_TRUE(pumpUntil([&] { return silent.done; }));
    // Restored only after the silent call has ended, so that both calls run under the short
    // timeout.
    Remoting::timeoutMs = saved;
    EXPECT_TRUE(silent.failed);
    EXPECT_TRUE(trace.contains("onNetStatus"));
}

TEST(Remoting, NoServerOrAnUnsafeOneFailsWithoutTraffic) {
    support::TempDataDir dir;
    // No server, schemes other than HTTP, and an HTTP address without a host.
    for (const char* server : {"", "ftp://example.org", "file:///etc/passwd", "http://", "gopher://x"}) {
        Remoting::setServerOverride(server);
        Outcome o;
        Remoting::doCall("maps", "insertError", onResult(o), onFault(o), "x");
        // A single drain is enough because the failure is already queued when doCall returns; no
        // network wait is involved.
        eng::MainQueue::instance().drain();
        EXPECT_TRUE(o.failed) << server;
    }
    // The override is cleared so that the stored server is used. Its trailing slash must not be
    // doubled when the gateway path is added.
    Remoting::setServerOverride("");
    Remoting::storeServer("https://game.example.org/");
    EXPECT_EQ(Remoting::gatewayUrl(), "https://game.example.org/zorodevezuvede/remoting/gateway.php");
}

TEST(Remoting, AnUnreachableGatewayEndsInTheFailureCallback) {
    support::TempDataDir dir;
    int port;
    {
        // The gateway is opened only to learn a free port and closed at the end of the block, so
        // the call below goes to a port where nothing is listening.
        LoopbackGateway gw(false);
        port = gw.port();
    }
    Remoting::setServerOverride("http://127.0.0.1:" + std::to_string(port));
    Outcome o;
    Remoting::doCall("quests", "loadquests", onResult(o), onFault(o));
    ASSERT_TRUE(pumpUntil([&] { return o.done; }));
    Remoting::setServerOverride("");
    EXPECT_TRUE(o.failed);
    EXPECT_EQ(o.value["faultCode"].asString(), "NetConnection.Call.Failed");
}

TEST(Remoting, AnErrorWhileHandlingAnErrorReportsAnswerIsTracedNotRaised) {
    support::TempDataDir dir;
    LoopbackGateway gw;
    eng::TraceCapture trace;
    bool answered = false;
    Remoting::doCall(
        "maps", "insertError",
        [&](const eng::Value&) {
            answered = true;
            throw std::runtime_error("the answer cannot be used");
        },
        nullptr, std::string("packed report"));
    // Counts exceptions that escape from a queued job. The callback's own error must be caught and
    // traced before it gets that far, hence the 0 below.
    int raised = 0;
    // Pumped by hand because drain needs the counting handler. 400 rounds of up to 10 ms give the
    // answer about 4 s.
    for (int i = 0; i < 400 && !answered; ++i) {
        eng::HttpClient::instance().wait(10);
        eng::MainQueue::instance().drain([&](std::exception_ptr) { ++raised; });
    }
    ASSERT_TRUE(answered);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(trace.contains("(not reported)"));
}


// A server that never answers: only a few calls hold a connection at once, a few more wait for
// one, and calls beyond those fail at once instead of opening more connections.
TEST(Remoting, CallsInFlightAreCappedWhileTheServerIsSilent) {
    support::TempDataDir dir;
    LoopbackGateway gw;
    gw.setMode("quests.loadquests", LoopbackGateway::Mode::Silence);
    long saved = Remoting::timeoutMs;
    Remoting::timeoutMs = 300;
    auto& http = eng::HttpClient::instance();
    // Three times what the client accepts, so two thirds must be refused. If the limits were 4 and
    // 8, this would make 36 calls, 12 accepted and 24 refused.
    const std::size_t calls = 3 * (eng::HttpClient::kMaxTransfers + eng::HttpClient::kMaxWaiting);
    // Sized once and never grown: the callbacks hold references to the elements, and a
    // reallocation would leave them dangling.
    std::vector<Outcome> outcomes(calls);
    std::size_t mostRunning = 0;
    eng::TraceCapture trace;
    for (auto& o : outcomes) {
        Remoting::doCall("quests", "loadquests", onResult(o), onFault(o));
        // Sampled after each call, as the highest number of connections may be reached in the
        // middle of the loop.
        mostRunning = std::max(mostRunning, http.running());
    }
    EXPECT_LE(mostRunning, eng::HttpClient::kMaxTransfers);
    // pending counts running and waiting calls together, and both are full at this point.
    EXPECT_EQ(http.pending(), eng::HttpClient::kMaxTransfers + eng::HttpClient::kMaxWaiting);
    // The calls beyond those fail at once, without a connection.
    ASSERT_TRUE(pumpUntil([&] {
        // The refused calls are all those not pending. The cast matches the signed count that
        // count_if returns.
        return std::count_if(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.done; }) >=
               static_cast<long>(calls - http.pending());
    }));
    EXPECT_TRUE(std::any_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) {
        return o.failed && o.value["faultString"].asString().find("too many calls under way") != std::string::npos;
    }));
    // The waiting ones get their turn as the running ones time out; every call ends in a fault.
    ASSERT_TRUE(pumpUntil([&] {
        // Sampled again here, because the limit must also hold while waiting calls take over freed
        // connections.
        mostRunning = std::max(mostRunning, http.running());
        return std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.done; });
    }, 20000));
    // Restored after the last call has ended, so that the waiting ones also start with the short
    // timeout.
    Remoting::timeoutMs = saved;
    EXPECT_LE(mostRunning, eng::HttpClient::kMaxTransfers);
    EXPECT_TRUE(std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.failed; }));
    // Refused calls must not reach the gateway, so it sees no more than the accepted ones.
    EXPECT_LE(gw.callCount(), eng::HttpClient::kMaxTransfers + eng::HttpClient::kMaxWaiting);
}
