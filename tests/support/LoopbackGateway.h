#pragma once
// A remoting gateway on 127.0.0.1 for tests (cpp-httplib, on its own thread). It answers
// "quests.loadquests", "maps.loadMap" and "maps.insertError" from built-in fixtures, any other
// method with a fault, and can be told to answer a method with a fault, garbage, a truncated
// packet, a packet that is too long or too deep, bytes of your own, or silence.
//
//   LoopbackGateway gw;                 // starts listening; Remoting is pointed at it
//   gw.setResult("maps.loadMap", row);  // replace a fixture
//   Remoting::doCall("maps", "loadMap", onResult, onFault, "Greenway");
//   support::pumpUntil([&] { return done; });
//
// The destructor stops the server, wakes silent answers and removes the server override.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Value.h"

namespace httplib {
class Server;
}

namespace support {

class LoopbackGateway {
public:
    enum class Mode { Normal, Fault, Garbage, Truncated, Silence, TooLong, TooDeep, BadReference, Raw };

    struct Call {
        std::string target;
        eng::ValueList arguments;
    };

    // With pointRemoting, Remoting's server override is set to this gateway.
    explicit LoopbackGateway(bool pointRemoting = true);
    ~LoopbackGateway();
    LoopbackGateway(const LoopbackGateway&) = delete;
    LoopbackGateway& operator=(const LoopbackGateway&) = delete;

    int port() const { return _port; }
    std::string serverUrl() const;  // "http://127.0.0.1:<port>"

    // How to answer a target ("service.method"); "*" sets the mode of every target.
    void setMode(const std::string& target, Mode mode);
    void setResult(const std::string& target, eng::Value result);
    void setFault(const std::string& target, eng::Value fault);
    void setRaw(const std::string& target, std::string bytes);

    std::vector<Call> calls() const;
    std::size_t callCount() const;

    // The fixtures the gateway starts with.
    static eng::Value fixtureQuestTable();
    static eng::Value fixtureMapRow(const std::string& mapName);

private:
    std::string answerFor(const Call& call, bool& silent);

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    bool _pointed = false;
    std::map<std::string, Mode> _modes;
    std::map<std::string, eng::Value> _results;
    std::map<std::string, eng::Value> _faults;
    std::map<std::string, std::string> _raw;
    std::vector<Call> _calls;
};

// Polls the HTTP client and drains the main-thread queue until `done` holds or about `maxMs` of
// waiting on the network have passed. Answers true when `done` held.
bool pumpUntil(const std::function<bool()>& done, int maxMs = 10000);

}  // namespace support
