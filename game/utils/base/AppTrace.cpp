#include "utils/base/AppTrace.h"

#include "engine/core/Log.h"

namespace {
std::shared_ptr<AppTrace::DebugConsole>& console() {
    static std::shared_ptr<AppTrace::DebugConsole> c;
    return c;
}
}  // namespace

void AppTrace::dbg(const std::string& aMessage, const void*) {
    eng::trace(aMessage);
    if (auto c = console()) {
        try {
            c->send(aMessage, DEBUG_COLOUR);
        } catch (...) {
            // a debug console that fails must not disturb the game
        }
    }
}

void AppTrace::setDebugConsole(std::shared_ptr<DebugConsole> aConsole) { console() = std::move(aConsole); }
