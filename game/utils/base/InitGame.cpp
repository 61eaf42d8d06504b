/*
 * Runs the start-up sequence through hooks and keeps the screen scale that other code reads. The
 * two libraries and the engine may finish in any order, so each reports to onCompleted, and the
 * last to arrive opens the title screen. The scale is set before the engine starts, so it is ready
 * for whatever the engine's notice sets off.
 */
#include "utils/base/InitGame.h"

#include "engine/core/Log.h"
#include "utils/base/TickTimer.h"

double InitGame::RESCALE = 1;
double InitGame::RESCALE_REVERSE = 1;
double InitGame::STAGE_WIDTH = 0;
double InitGame::STAGE_HEIGHT = 0;
InitGame::Stage InitGame::stage;
bool InitGame::_engineReady = false;
bool InitGame::_titleOpened = false;

InitGame::Hooks& InitGame::hooks() {
    static Hooks h;
    return h;
}

// The smaller ratio wins so that both dimensions fit: 1920 by 1080 gives 2 and 1.6875, so the
// result is 1.6875.
double InitGame::rescaleFor(double aWidth, double aHeight) {
    double rescale = aWidth / 960;
    if (rescale > aHeight / 640) rescale = aHeight / 640;
    return rescale;
}

InitGame::EngineConfig InitGame::engineConfigFor(const Stage& aStage) {
    EngineConfig c;
    c.viewportWidth = aStage.fullScreenWidth;
    c.viewportHeight = aStage.fullScreenHeight;
    return c;
}

// Half the pixel width divided by the scale gives design units: at 1920 by 1080 the left edge is
// about -568.9, beyond the design screen's own -480.
double InitGame::screenLeft() { return STAGE_WIDTH / -2 * RESCALE_REVERSE; }
double InitGame::screenRight() { return STAGE_WIDTH / 2 * RESCALE_REVERSE; }
double InitGame::screenTop() { return STAGE_HEIGHT / -2 * RESCALE_REVERSE; }
double InitGame::screenBottom() { return STAGE_HEIGHT / 2 * RESCALE_REVERSE; }
double InitGame::visibleWidth() { return STAGE_WIDTH * RESCALE_REVERSE; }
double InitGame::visibleHeight() { return STAGE_HEIGHT * RESCALE_REVERSE; }

void InitGame::InitFullStageGame(const Stage& aStage) {
    Hooks& h = hooks();
    stage = aStage;
    if (h.buildCreatureLibrary) h.buildCreatureLibrary([] { onCompleted(); });
    if (h.buildMovesLibrary) h.buildMovesLibrary([] { onCompleted(); });
    if (h.buildMovesAnimLibrary) h.buildMovesAnimLibrary();
    STAGE_WIDTH = aStage.fullScreenWidth;
    STAGE_HEIGHT = aStage.fullScreenHeight;
    RESCALE = rescaleFor(STAGE_WIDTH, STAGE_HEIGHT);
    RESCALE_REVERSE = 1 / RESCALE;
    if (h.initDecorationDefinitions) h.initDecorationDefinitions();
    if (h.startEngine)
        h.startEngine(engineConfigFor(aStage), [](eng::Signal<double>& postUpdate) { onEngineInitialised(postUpdate); });
    if (h.buildQuestDB) h.buildQuestDB();
    if (h.buildItemsManager) h.buildItemsManager();
}

void InitGame::onEngineInitialised(eng::Signal<double>& aPostUpdate) {
    eng::trace("Engine initialised");
    // The tickers start before the gate is tried, because onCompleted may open the title screen
    // within this call.
    TickTimer::StartTicking(aPostUpdate);
    _engineReady = true;
    onCompleted();
}

void InitGame::onCompleted() {
    Hooks& h = hooks();
    double moves = h.movesLibraryPercentLoaded ? h.movesLibraryPercentLoaded() : 0;
    double species = h.creatureLibraryPercentLoaded ? h.creatureLibraryPercentLoaded() : 0;
    if (moves != 100 || species != 100) return;
    // Resources and the title screen need the engine; a library that finishes first waits for it.
    if (!_engineReady || _titleOpened) return;
    // Set before the hooks run, so that a notice arriving during them cannot open a second title
    // screen.
    _titleOpened = true;
    if (h.initAssets) h.initAssets();
    if (h.openMainMenu) h.openMainMenu();
}

void InitGame::resetForTests() {
    hooks() = Hooks{};
    RESCALE = 1;
    RESCALE_REVERSE = 1;
    stage = Stage{};
    _engineReady = false;
    _titleOpened = false;
}
