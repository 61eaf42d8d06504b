#pragma once
// Start-up: builds the data libraries and tables, scales the 960 by 640 design screen to the
// device, starts the engine and opens the title screen once everything is ready.
//
// The design screen has its origin at the centre of the device's screen. RESCALE (design units to
// device pixels) is the smaller of width / 960 and height / 640, so the whole design screen is
// always visible and centred; RESCALE_REVERSE = 1 / RESCALE scales vector texts back.
//
// Steps that belong to classes built later (the libraries, the decoration definitions, the engine,
// the quest database, the item catalogue, the resources and the title screen) are called through
// hooks(), filled by the code that owns each of them; a hook left empty is skipped.
#include <functional>

#include "engine/core/Signal.h"

class InitGame {
public:
    // The root display surface: what start-up needs of it.
    struct Stage {
        double fullScreenWidth = 960;   // device pixels
        double fullScreenHeight = 640;  // device pixels
    };

    // What start-up asks of the engine.
    struct EngineConfig {
        double viewportX = 0;
        double viewportY = 0;
        double viewportWidth = 0;   // the device's full-screen width
        double viewportHeight = 0;  // the device's full-screen height
        bool baselineProfile = true;         // the most constrained GPU feature profile
        bool showStats = false;              // statistics overlay
        bool extendedStats = true;           // no effect while the overlay is off
        bool nativeTouchCapture = true;      // touches on native display content still reach the engine
        bool separateAlphaShaders = true;
        bool depthAndStencil = true;
        bool fastMemoryAccess = true;
        bool fixedTimeStep = false;          // each update reports the real elapsed time
        int antiAlias = 0;
    };

    // Called by the engine when it is initialised, with its post-update signal.
    using EngineReady = std::function<void(eng::Signal<double>& aPostUpdate)>;
    using Notice = std::function<void()>;

    // Hooks for the parts of start-up owned by later work, in the order they are called.
    struct Hooks {
        // Step 2: build CreatureLibrary (cache flag false, fast loading from the packed species
        // archive) and hang aOnComplete on its "complete" notice.
        std::function<void(Notice aOnComplete)> buildCreatureLibrary;
        // Step 3: build MovesLibrary (cache flag false) and hang aOnComplete on its "complete" notice.
        std::function<void(Notice aOnComplete)> buildMovesLibrary;
        // Step 4: build MovesAnimLibrary.
        std::function<void()> buildMovesAnimLibrary;
        // Step 7: DecorationDefinitionRecord::init().
        std::function<void()> initDecorationDefinitions;
        // Step 8: configure the engine, ask it to initialise and call aReady when it is.
        std::function<void(const EngineConfig& aConfig, EngineReady aReady)> startEngine;
        // Step 9: build QuestDB.
        std::function<void()> buildQuestDB;
        // Step 10: build ItemsManager.
        std::function<void()> buildItemsManager;
        // percentLoaded of CreatureLibrary::ref and MovesLibrary::ref; empty counts as not loaded.
        std::function<double()> creatureLibraryPercentLoaded;
        std::function<double()> movesLibraryPercentLoaded;
        // Once both libraries are loaded: Assets::init(), then a new MainMenu.
        std::function<void()> initAssets;
        std::function<void()> openMainMenu;
    };
    static Hooks& hooks();

    static double RESCALE;          // 1 until start-up sets it
    static double RESCALE_REVERSE;  // 1 until start-up sets it
    // The device's full-screen width and height in pixels (whole numbers), set once at start-up
    // (scaleToStage); every screen reads them.
    static double STAGE_WIDTH;
    static double STAGE_HEIGHT;
    static Stage stage;

    // The start-up sequence; returns before the engine is ready.
    static void InitFullStageGame(const Stage& aStage);

    // The zoom from design units to device pixels for a device of this size.
    static double rescaleFor(double aWidth, double aHeight);
    // The engine settings for a device of this size.
    static EngineConfig engineConfigFor(const Stage& aStage);

    // The screen edges and the visible size in design units (origin at the centre of the screen).
    static double screenLeft();
    static double screenRight();
    static double screenTop();
    static double screenBottom();
    static double visibleWidth();
    static double visibleHeight();

    // The engine's initialised notice: a trace line, the tickers, then the title-screen gate.
    static void onEngineInitialised(eng::Signal<double>& aPostUpdate);
    // The gate that opens the title screen: both libraries at 100 percent, the engine ready, and
    // not opened before.
    static void onCompleted();

    // Back to the state before start-up (for tests); the hooks are emptied as well.
    static void resetForTests();

private:
    static bool _engineReady;
    static bool _titleOpened;
};
