/*
 * Runs a small HTTP server on its own thread that decodes each AMF request, records it and answers
 * according to the mode set for its target. The server's threads and the test share the modes,
 * results, faults, raw bytes and call list, all guarded by _mutex. On the test's side, pumpUntil()
 * alternates between the HTTP client and the main queue until the awaited condition holds.
 */
#include "support/LoopbackGateway.h"

#include <httplib.h>

#include "engine/core/MainQueue.h"
#include "engine/net/Amf.h"
#include "engine/net/HttpClient.h"
#include "utils/services/Remoting.h"

namespace support {

namespace {
// Fills six fields, with map and npc entered twice, then pads with nine empty strings to reach 15.
eng::ValueList questRecord(int id, const std::string& name, const std::string& map, int npc) {
    eng::ValueList r;
    r.emplace_back(id);
    r.emplace_back(name);
    r.emplace_back(map);
    r.emplace_back(npc);
    r.emplace_back(map);
    r.emplace_back(npc);
    while (r.size() < 15) r.emplace_back("");
    return r;
}
}  // namespace

eng::Value LoopbackGateway::fixtureQuestTable() {
    eng::ValueList table;
    table.emplace_back(questRecord(999, "A New Start", "Dittisham", 1));
    table.emplace_back(questRecord(1000, "Meet the Professor", "Dittisham", 3));
    table.emplace_back(questRecord(18, "First Challenge", "Dittisham", 25));
    return eng::Value(std::move(table));
}

eng::Value LoopbackGateway::fixtureMapRow(const std::string& mapName) {
    // A row as the server sends it: the second field is the map's name, the eighth its text.
    eng::ValueList row;
    row.emplace_back(1);
    row.emplace_back(mapName);
    // Five blanks fill indexes 2 to 6, which puts the text at index 7.
    for (int i = 2; i < 7; ++i) row.emplace_back("");
    row.emplace_back("map text of " + mapName);
    return eng::Value(std::move(row));
}

LoopbackGateway::LoopbackGateway(bool pointRemoting) : _server(std::make_unique<httplib::Server>()) {
    _results["quests.loadquests"] = fixtureQuestTable();
    _results["maps.insertError"] = eng::Value(true);
    _server->Post(Remoting::GATEWAY_PATH, [this](const httplib::Request& req, httplib::Response& res) {
        std::vector<eng::amf::Message> messages;
        std::string error;
        Call call;
        // A packet that decodes but does not hold exactly one message takes the else branch too,
        // so it is still recorded and answered.
        if (eng::amf::decodePacket(req.body, messages, error) && messages.size() == 1) {
            call.target = messages[0].target;
            call.arguments = messages[0].body.asList();
        } else {
            call.target = "(undecodable request: " + error + ")";
        }
        {
            // This lock must end before answerFor(), which takes the same non-recursive mutex and
            // would otherwise deadlock.
            std::lock_guard<std::mutex> lock(_mutex);
            _calls.push_back(call);
        }
        bool silent = false;
        std::string body = answerFor(call, silent);
        if (silent) {
            std::unique_lock<std::mutex> lock(_mutex);
            // Waiting releases the mutex, so other requests are still served. The request stays
            // open until the destructor sets _stopping.
            _wake.wait(lock, [this] { return _stopping; });
            res.status = 503;
            return;
        }
        res.set_content(body, "application/x-amf");
    });
    _server->set_keep_alive_max_count(1);  // one request per connection: stop() need not wait
    // The system picks a free port. Binding before the thread starts means _port is settled before
    // serverUrl() is used.
    _port = _server->bind_to_any_port("127.0.0.1");
    // The loop after this holds the constructor until the server runs, so a test can send requests
    // at once.
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (pointRemoting) {
        Remoting::setServerOverride(serverUrl());
        _pointed = true;
    }
}

LoopbackGateway::~LoopbackGateway() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the lock, so a handler that has just found it false cannot miss the
        // notification below.
        _stopping = true;
    }
    // Must come before the join: the listening thread waits for its handlers to finish, and a
    // silent one would keep it waiting forever.
    _wake.notify_all();
    _server->stop();
    if (_thread.joinable()) _thread.join();
    if (_pointed) Remoting::setServerOverride("");
}

std::string LoopbackGateway::serverUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

void LoopbackGateway::setMode(const std::string& target, Mode mode) {
    std::lock_guard<std::mutex> lock(_mutex);
    _modes[target] = mode;
}

void LoopbackGateway::setResult(const std::string& target, eng::Value result) {
    std::lock_guard<std::mutex> lock(_mutex);
    _results[target] = std::move(result);
    // An entry for the target itself beats "*". After setMode("*", Mode::Silence), setting a
    // result for "maps.loadMap" makes that one target answer again.
    _modes[target] = Mode::Normal;
}

void LoopbackGateway::setFault(const std::string& target, eng::Value fault) {
    std::lock_guard<std::mutex> lock(_mutex);
    _faults[target] = std::move(fault);
    _modes[target] = Mode::Fault;
}

void LoopbackGateway::setRaw(const std::string& target, std::string bytes) {
    std::lock_guard<std::mutex> lock(_mutex);
    _raw[target] = std::move(bytes);
    _modes[target] = Mode::Raw;
}

std::vector<LoopbackGateway::Call> LoopbackGateway::calls() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // Returns a copy made under the lock, so the caller can walk it while the server adds more
    // calls.
    return _calls;
}

std::size_t LoopbackGateway::callCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _calls.size();
}

std::string LoopbackGateway::answerFor(const Call& call, bool& silent) {
    std::lock_guard<std::mutex> lock(_mutex);
    Mode mode = Mode::Normal;
    // The target's own mode is looked up first, and "*" counts only when there is none.
    if (auto it = _modes.find(call.target); it != _modes.end())
        mode = it->second;
    else if (auto all = _modes.find("*"); all != _modes.end())
        mode = all->second;

    // The "/1" is fixed and not taken from the request, since Call keeps only the target and the
    // arguments.
    auto result = [&](const eng::Value& v) { return eng::amf::encodePacket({{"/1/onResult", "null", v}}); };
    auto fault = [&](const eng::Value& v) { return eng::amf::encodePacket({{"/1/onStatus", "null", v}}); };
    auto defaultFault = [&](const std::string& text) {
        eng::ValueMap f;
        f["faultCode"] = eng::Value("Server.Error");
        f["faultString"] = eng::Value(text);
        return fault(eng::Value(std::move(f)));
    };

    switch (mode) {
        case Mode::Fault: {
            auto it = _faults.find(call.target);
            // Mode::Fault set through setMode() alone has no stored fault, so a default one naming
            // the target is sent.
            return it != _faults.end() ? fault(it->second) : defaultFault("fault of " + call.target);
        }
        case Mode::Garbage:
        {
            static const char junk[] = "\x00\x03\x00\x00\x00\x01garbage\xff\xfe\x00 not a packet";
            // The length is given explicitly because the bytes contain zeros, at which a plain C
            // string would end; the minus 1 drops the terminator.
            return std::string(junk, sizeof junk - 1);
        }
        case Mode::Truncated: {
            // Cuts the encoded quest table in half, whichever target was called.
            std::string full = result(fixtureQuestTable());
            return full.substr(0, full.size() / 2);
        }
        case Mode::Silence:
            silent = true;
            return "";
        case Mode::TooLong:
            // 8,388,608 + 1,024 = 8,389,632 bytes, 1 KiB over 8 MiB.
            return std::string((8u << 20) + 1024, 'x');
        case Mode::TooDeep: {
            eng::Value v("bottom");
            // Each pass wraps the value in one more list, so the string ends up under 200 of them.
            for (int i = 0; i < 200; ++i) v = eng::Value(eng::ValueList{v});
            return result(v);
        }
        case Mode::BadReference: {
            // A list whose second element refers to object 7 of a table holding two.
            static const char value[] = "\x11\x09\x05\x01\x09\x01\x01\x0a\x0e";
            static const char head[] = "\x00\x03\x00\x00\x00\x01\x00\x0b/1/onResult\x00\x04null\x00\x00\x00";
            std::string packet(head, sizeof head - 1);
            // The length of value, 9 here, is added as a single byte, so value must stay below 256
            // bytes.
            packet.push_back(static_cast<char>(sizeof value - 1));
            return packet + std::string(value, sizeof value - 1);
        }
        case Mode::Raw:
            // Without bytes from setRaw(), this gives an empty body.
            return _raw[call.target];
        case Mode::Normal:
            break;
    }
    // A stored result wins; otherwise the row is built from the first argument, so "Greenway" gets
    // the text "map text of Greenway".
    if (call.target == "maps.loadMap") {
        if (auto it = _results.find(call.target); it != _results.end()) return result(it->second);
        std::string name = call.arguments.empty() ? "" : call.arguments[0].asString();
        return result(fixtureMapRow(name));
    }
    if (auto it = _results.find(call.target); it != _results.end()) return result(it->second);
    return defaultFault("no method " + call.target);
}

bool pumpUntil(const std::function<bool()>& done, int maxMs) {
    int waited = 0;
    for (;;) {
        // Drained before done() is asked, so callbacks already queued count. Even with maxMs 0
        // there is one drain and one check.
        eng::MainQueue::instance().drain();
        if (done()) return true;
        if (waited >= maxMs) return false;
        auto& http = eng::HttpClient::instance();
        if (http.pending() == 0 && eng::MainQueue::instance().pending() == 0) {
            // Nothing in flight: give other threads (the storage thread) a moment.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            waited += 1;
        } else {
            http.wait(20);
            // Counts the full 20 even if wait() returns sooner, so maxMs limits the sum of nominal
            // waits and not clock time: 10000 allows 500 of these.
            waited += 20;
        }
        // Polled after the wait; whatever this queues is run by the drain at the top of the next
        // round.
        http.poll();
    }
}

}  // namespace support
