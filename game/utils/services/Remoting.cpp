/*
 * Sends remote method calls as AMF over HTTP POST and hands each answer to a result or a failure
 * callback. doCallWithArguments() gets its address from gatewayUrl(), which builds on server().
 * Refused addresses, transport errors and undecodable answers go through transportFault(), giving
 * them the fields that defaultFailure() reads. Callbacks therefore run later, not inside the call.
 */
#include "utils/services/Remoting.h"

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/net/Amf.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"

// Copied into each request as it is built, so a change affects only calls made afterwards.
long Remoting::timeoutMs = 20000;

namespace {
std::string& serverOverride() {
    static std::string s;
    return s;
}

eng::Value transportFault(const std::string& text) {
    eng::ValueMap f;
    f["faultCode"] = eng::Value("NetConnection.Call.Failed");
    f["faultString"] = eng::Value(text);
    f["description"] = eng::Value(text);
    return eng::Value(std::move(f));
}
}  // namespace

// Looks for text in a fixed order: the fault's faultString, then its description, then the fault
// itself when it is a plain string. If none is a string, the trace line ends after the prefix.
void Remoting::defaultFailure(const eng::Value& aFault) {
    const eng::Value& fs = aFault["faultString"];
    if (fs.isString()) {
        eng::trace("onFail: " + fs.asString());
        return;
    }
    const eng::Value& d = aFault["description"];
    if (d.isString()) {
        eng::trace("onFail: " + d.asString());
        return;
    }
    eng::trace("onFail: " + (aFault.isString() ? aFault.asString() : std::string()));
}

// Passing an empty string removes the override, because server() then falls back to the stored
// address.
void Remoting::setServerOverride(const std::string& aServer) { serverOverride() = aServer; }

void Remoting::storeServer(const std::string& aServer) {
    if (auto* store = eng::KeyValueStore::open("gateway")) store->set("url", eng::Value(aServer));
}

std::string Remoting::server() {
    // The override wins over the store. Both are looked up on each call, so a new address applies
    // from the next request without a restart.
    if (!serverOverride().empty()) return serverOverride();
    if (auto* store = eng::KeyValueStore::open("gateway")) return store->getString("url");
    return "";
}

bool Remoting::isAcceptableServer(const std::string& aServer) { return eng::HttpClient::acceptableUrl(aServer); }

// Trailing slashes are stripped first, so a base written with none, one or two gives the same URL.
// An address that isAcceptableServer() refuses yields an empty string, which doCallWithArguments()
// turns into a fault instead of a request.
std::string Remoting::gatewayUrl() {
    std::string base = server();
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (!isAcceptableServer(base)) return "";
    return base + GATEWAY_PATH;
}

void Remoting::doCallWithArguments(const std::string& aClass, const std::string& aMethod, ResultCallback aResult,
                                   FaultCallback aOnFailure, eng::ValueList aArguments) {
    // Each call is a connection of its own; nothing is kept between calls.
    if (!aOnFailure) aOnFailure = &Remoting::defaultFailure;
    // Class and method are joined by a dot, so "A" and "b" give "A.b"; the same text names the
    // call in traces and faults and is compared with ERROR_REPORT_TARGET below.
    const std::string target = aClass + "." + aMethod;
    const std::string url = gatewayUrl();
    if (url.empty()) {
        // The fault is posted rather than delivered here, so the caller sees the same late answer
        // as with a real request. The address is captured now, so the message describes the one in
        // force at the time of the call.
        eng::MainQueue::instance().post([onFailure = std::move(aOnFailure), server = server()] {
            eng::trace("onNetStatus");
            onFailure(transportFault(server.empty() ? "no server address is set"
                                                    : "refused server address (only http and https are used)"));
        });
        return;
    }
    eng::HttpRequest request;
    request.url = url;
    request.contentType = "application/x-amf";
    request.body = eng::amf::encodeRequest(target, aArguments);
    request.timeoutMs = timeoutMs;
    // Both callbacks are moved into this handler, which runs at most one of them. The failure
    // callback is always set by now, while the result callback may be empty, so only that one is
    // tested.
    auto handle = [target, onResult = std::move(aResult), onFailure = std::move(aOnFailure)](
                      const eng::HttpResponse& answer) {
            if (!answer.ok) {
                eng::trace("onNetStatus");
                onFailure(transportFault("call " + target + " failed: " + answer.error));
                return;
            }
            std::vector<eng::amf::Message> messages;
            std::string error;
            if (!eng::amf::decodePacket(answer.body, messages, error)) {
                eng::trace("Remoting: the answer to " + target + " does not decode: " + error);
                onFailure(transportFault("bad answer to " + target + ": " + error));
                return;
            }
            for (auto& m : messages) {
                // The first message with one of the two known targets decides the outcome;
                // messages with other targets are skipped, and if none matches the call ends as a
                // fault.
                if (m.target == "/1/onResult") {
                    if (onResult) onResult(m.body);
                    return;
                }
                if (m.target == "/1/onStatus") {
                    onFailure(m.body);
                    return;
                }
            }
            eng::trace("Remoting: the answer to " + target + " holds no result");
            onFailure(transportFault("no result in the answer to " + target));
        };
    // An error raised while handling the answer to an error report is only traced: reporting it
    // would send another report, whose answer could fail the same way, without end.
    const bool errorReport = target == ERROR_REPORT_TARGET;
    eng::HttpClient::instance().post(std::move(request), [target, errorReport, handle = std::move(handle)](
                                                             const eng::HttpResponse& answer) {
        // For ordinary calls an exception thrown by a callback leaves this function and goes on to
        // whatever ran it.
        if (!errorReport) {
            handle(answer);
            return;
        }
        try {
            handle(answer);
        } catch (const std::exception& e) {
            eng::trace("Remoting: handling the answer to " + target + " failed (not reported): " + e.what());
        } catch (...) {
            eng::trace("Remoting: handling the answer to " + target + " failed (not reported)");
        }
    });
}
