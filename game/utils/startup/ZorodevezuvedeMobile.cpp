#include "utils/startup/ZorodevezuvedeMobile.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "utils/base/Compressor.h"
#include "utils/base/TickTimer.h"

ZorodevezuvedeMobile::Hooks& ZorodevezuvedeMobile::hooks() {
    static Hooks h;
    return h;
}

ZorodevezuvedeMobile::ZorodevezuvedeMobile(const InitGame::Stage& aStage) {
    Hooks& h = hooks();
    // 1. Uncaught errors, from the runtime and from the tickers.
    ErrorHandler handler = [](std::exception_ptr e) { uncaughtErrorHandler(e); };
    TickTimer::setErrorReporter(handler);
    if (h.listenForUncaughtErrors) h.listenForUncaughtErrors(handler);
    // 2. and 3. The audio mode and the root display surface are as the engine sets them up.
    // 4. Phone game services; the game runs without them when they cannot be set up.
    try {
        if (h.isGameCenterSupported && h.isGameCenterSupported()) {
            if (h.createGameCenterHandler) h.createGameCenterHandler();
        } else if (h.isGoogleGamesSupported && h.isGoogleGamesSupported()) {
            if (h.createGoogleGamesHandler) h.createGoogleGamesHandler();
        }
    } catch (...) {
    }
    // 5. The saves database; it opens asynchronously and nothing here waits for it.
    if (h.createDB) h.createDB();
    // 6. The rest of start-up.
    InitGame::InitFullStageGame(aStage);
}

namespace {
// Fills the hooks that the engine itself answers, unless they are set already.
InitGame::Stage bindEngine(eng::Engine& engine) {
    auto& h = ZorodevezuvedeMobile::hooks();
    if (!h.listenForUncaughtErrors) {
        h.listenForUncaughtErrors = [&engine](ZorodevezuvedeMobile::ErrorHandler handler) {
            engine.setErrorHandler([handler](const std::string&, std::exception_ptr e) { handler(e); });
        };
    }
    auto& start = InitGame::hooks().startEngine;
    if (!start) {
        // The engine is configured from the command line (size, headless, fixed step); start-up
        // only waits for its initialised notice.
        start = [&engine](const InitGame::EngineConfig&, InitGame::EngineReady ready) {
            engine.onInitialised().add(&InitGame::hooks(), "InitGame.onEngineInitialised",
                                       [&engine, ready] { ready(engine.onPostUpdate()); });
        };
    }
    return InitGame::Stage{static_cast<double>(engine.deviceWidth()), static_cast<double>(engine.deviceHeight())};
}
}  // namespace

ZorodevezuvedeMobile::ZorodevezuvedeMobile(eng::Engine& aEngine) : ZorodevezuvedeMobile(bindEngine(aEngine)) {}

std::string ZorodevezuvedeMobile::errorReportText(const std::string& aMessage,
                                                  const std::optional<std::string>& aStack) {
    return aStack ? aMessage + *aStack : aMessage;
}

void ZorodevezuvedeMobile::uncaughtErrorHandler(const std::string& aMessage,
                                                const std::optional<std::string>& aStack) {
    std::string report = errorReportText(aMessage, aStack);
    // The local trace first: the report may never reach the server.
    eng::trace("Uncaught error: " + report);
    auto& doCall = hooks().doCall;
    if (!doCall) return;
    // An error that repeats (a ticker failing every second) is sent once, and a run of different
    // ones only a few a minute.
    auto& reports = hooks().reports;
    const std::size_t hash = std::hash<std::string>{}(report);
    if (reports.sent.count(hash)) return;
    const auto now = std::chrono::steady_clock::now();
    while (!reports.recent.empty() && now - reports.recent.front() >= std::chrono::minutes(1))
        reports.recent.pop_front();
    if (reports.recent.size() >= MAX_REPORTS_PER_MINUTE || reports.sent.size() >= MAX_REPORTS_PER_RUN) {
        eng::trace("Error report not sent: too many reports");
        return;
    }
    reports.sent.insert(hash);
    reports.recent.push_back(now);
    try {
        doCall("maps", "insertError", eng::ValueList{eng::Value(Compressor::Compress(report))});
    } catch (const std::exception& e) {
        eng::trace(std::string("Error report failed: ") + e.what());
    } catch (...) {
        eng::trace("Error report failed");
    }
}

void ZorodevezuvedeMobile::uncaughtErrorHandler(std::exception_ptr aError) {
    std::string message;
    try {
        if (aError) std::rethrow_exception(aError);
        message = "Unknown error";
    } catch (const std::exception& e) {
        message = e.what();
    } catch (const std::string& s) {
        message = s;
    } catch (const char* s) {
        message = s ? s : "";
    } catch (...) {
        message = "Unknown error";
    }
    uncaughtErrorHandler(message, std::nullopt);
}
