/*
 * Passes trace lines to one process-wide sink, or to stderr when none is set and quiet is off. A
 * capture installs itself as the sink and puts the previous one back when destroyed, so nested
 * captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
TraceSink& currentSink() {
    static TraceSink s;
    return s;
}
bool& quietFlag() {
    static bool q = false;
    return q;
}
}  // namespace

void trace(const std::string& line) {
    TraceSink sink;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        // The sink is copied under the lock and called outside it, so it may itself trace or
        // replace the sink without deadlock.
        sink = currentSink();
    }
    if (sink) {
        sink(line);
        return;
    }
    if (!quietFlag()) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
}

TraceSink setTraceSink(TraceSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    TraceSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void setTraceQuiet(bool quiet) { quietFlag() = quiet; }

TraceCapture::TraceCapture() {
    // The sink holds this object's address, so the capture must stay in place while installed.
    _previous = setTraceSink([this](const std::string& line) { _lines.push_back(line); });
}

TraceCapture::~TraceCapture() { setTraceSink(std::move(_previous)); }

bool TraceCapture::contains(const std::string& fragment) const {
    for (auto& l : _lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace eng
