#pragma once
// The trace log. Every line goes to the current sink (stderr by default); tests swap in a capture.
#include <functional>
#include <string>
#include <vector>

namespace eng {

void trace(const std::string& line);

using TraceSink = std::function<void(const std::string&)>;
// Replaces the sink; returns the previous one. An empty sink restores stderr.
TraceSink setTraceSink(TraceSink sink);
// Silences stderr output of the default sink (headless runs may still want it; tests often do not).
void setTraceQuiet(bool quiet);

// Collects trace lines for as long as it lives.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    const std::vector<std::string>& lines() const { return _lines; }
    bool contains(const std::string& fragment) const;
    void clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
    TraceSink _previous;
};

}  // namespace eng
