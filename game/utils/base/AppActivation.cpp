/*
 * Stops the engine's automatic updates when the app goes to the background and, on return, hands
 * the measured absence to TickTimer before they resume. gAway pairs the two notices, so a repeated
 * or unmatched one does nothing, and gLeftAt has meaning only while gAway is true.
 */
#include "utils/base/AppActivation.h"

#include <limits>

#include "engine/app/Engine.h"
#include "engine/core/Clock.h"
#include "utils/base/TickTimer.h"

std::function<std::int64_t()> AppActivation::clock;

namespace {
constexpr const char* kTag = "AppActivation";
bool gAway = false;
std::int64_t gLeftAt = 0;
int gCatchUps = 0;

std::int64_t nowMs() {
    if (AppActivation::clock) return AppActivation::clock();
    if (auto* e = eng::Engine::current()) return static_cast<std::int64_t>(e->clock().wallMs());
    return eng::Clock::systemWallMs();
}
}  // namespace

void AppActivation::install(eng::Engine& aEngine) {
    gAway = false;
    // The address of gAway together with kTag is the key by which uninstall removes both handlers.
    aEngine.onDeactivate().add(&gAway, kTag, [] { onDeactivate(); });
    aEngine.onActivate().add(&gAway, kTag, [] { onActivate(); });
}

void AppActivation::uninstall() {
    if (auto* e = eng::Engine::current()) {
        e->onDeactivate().remove(&gAway, kTag);
        e->onActivate().remove(&gAway, kTag);
    }
    gAway = false;
    gCatchUps = 0;
    clock = nullptr;
}

void AppActivation::onDeactivate() {
    if (gAway) return;
    gAway = true;
    gLeftAt = nowMs();
    if (auto* e = eng::Engine::current()) e->setAutoUpdate(false);
}

void AppActivation::onActivate() {
    if (!gAway) return;
    gAway = false;
    std::int64_t away = nowMs() - gLeftAt;
    // A clock set back while away counts as no absence, and the cap keeps the 32-bit cast in
    // range: 30 days, 2,592,000,000 ms, becomes 2,147,483,647.
    if (away < 0) away = 0;
    if (away > std::numeric_limits<std::int32_t>::max()) away = std::numeric_limits<std::int32_t>::max();
    // Before the next frame, which reports the whole pause once more: the tickers count it once.
    ++gCatchUps;
    TickTimer::handleReactivation(static_cast<std::int32_t>(away));
    if (auto* e = eng::Engine::current()) e->setAutoUpdate(true);
}

int AppActivation::catchUps() { return gCatchUps; }
