#pragma once
// Debug lines: to the trace log and to the remote debug console, when one is connected.
#include <cstdint>
#include <memory>
#include <string>

class AppTrace {
public:
    // A client of the remote debug console; it receives each debug line with a colour (0xRRGGBB).
    class DebugConsole {
    public:
        virtual ~DebugConsole() = default;
        virtual void send(const std::string& aLine, std::uint32_t aColour) = 0;
    };

    static constexpr std::uint32_t DEBUG_COLOUR = 0xFFCCCC;

    // Writes aMessage to the trace log and sends it to the debug console in DEBUG_COLOUR.
    // aCaller is ignored.
    static void dbg(const std::string& aMessage, const void* aCaller = nullptr);

    // The debug console; none (the default) keeps the lines local, in the trace log only.
    static void setDebugConsole(std::shared_ptr<DebugConsole> aConsole);
};
