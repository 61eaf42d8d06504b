#pragma once
// The app's entry class: made once, its construction runs the entry steps and hands over to
// InitGame. It also reports uncaught errors to the server.
//
// Steps that belong to classes built later (the runtime's error notice, the phone game services,
// the saves database and the server link) are called through hooks(), filled by the code that owns
// each of them; a hook left empty is skipped. The audio mode and the stage alignment need nothing
// here: the mixer plays along with other sound, and the engine draws from the top left unscaled
// and scales through RESCALE itself.
#include <chrono>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/core/Value.h"
#include "utils/base/InitGame.h"

namespace eng {
class Engine;
}

class ZorodevezuvedeMobile {
public:
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    struct Hooks {
        // Step 1: hang the handler on the runtime's uncaught-error notifications (the main loop).
        std::function<void(ErrorHandler aHandler)> listenForUncaughtErrors;
        // Step 4: the phone game-services link (GameCenterHandler, else GoogleGamesHandler).
        std::function<bool()> isGameCenterSupported;
        std::function<void()> createGameCenterHandler;
        std::function<bool()> isGoogleGamesSupported;
        std::function<void()> createGoogleGamesHandler;
        // Step 5: GameStateUtility::CreateDB().
        std::function<void()> createDB;
        // The server link: Remoting::doCall(service, method, arguments) without result or failure
        // callbacks (the link's default failure tracing applies).
        std::function<void(const std::string& aService, const std::string& aMethod, const eng::ValueList& aArgs)>
            doCall;

        // What was reported in this run (kept here so that it starts afresh with the hooks).
        struct Reports {
            std::unordered_set<std::size_t> sent;          // hashes of the report texts sent
            std::deque<std::chrono::steady_clock::time_point> recent;  // the last few sent
        } reports;
    };
    static Hooks& hooks();

    // Error reports are rate-limited: a report text goes to the server once a run, and at most
    // MAX_REPORTS_PER_MINUTE reports in any minute; the rest are only traced. After
    // MAX_REPORTS_PER_RUN different texts, nothing more is sent in the run.
    static constexpr std::size_t MAX_REPORTS_PER_MINUTE = 5;
    static constexpr std::size_t MAX_REPORTS_PER_RUN = 1000;

    // Runs the entry steps, then InitGame::InitFullStageGame(aStage).
    explicit ZorodevezuvedeMobile(const InitGame::Stage& aStage);
    // The same on the app's engine, before its init(): the stage is the engine's device size, the
    // engine's uncaught errors come to uncaughtErrorHandler, and start-up goes on from the
    // engine's initialised notice with its post-update signal. Hooks already set are kept.
    explicit ZorodevezuvedeMobile(eng::Engine& aEngine);

    // Reports an uncaught error: the packed report text goes to "insertError" of "maps". An error
    // object gives its message; a thrown text gives the text; anything else "Unknown error".
    static void uncaughtErrorHandler(std::exception_ptr aError);
    // The same for an error whose stack trace text is known.
    static void uncaughtErrorHandler(const std::string& aMessage, const std::optional<std::string>& aStack);
    // The report text: the message followed directly by the stack text, when there is one.
    static std::string errorReportText(const std::string& aMessage, const std::optional<std::string>& aStack);
};
