#pragma once
// The game's one way to its server: AMF remoting calls over HTTP POST to the gateway
// "<server>/zorodevezuvede/remoting/gateway.php".
//
//   Remoting::doCall("quests", "loadquests", onResult, onFailure);
//   Remoting::doCall("maps", "loadMap", onResult, nullptr, mapName);
//
// doCall returns at once; the result or the fault arrives later on the main thread (through the
// main-thread queue, after eng::HttpClient::poll() has seen the answer). A missing result callback
// drops the answer; a missing failure callback traces "onFail: " and the fault's faultString (or
// its description). A call that cannot reach the gateway, times out, or gets an answer that does
// not decode ends in the failure callback with a fault record {faultCode, faultString,
// description}. Nothing is retried.
//
// The server's address is the setting "url" of the store "gateway" (scheme and host, optionally a
// port, for example "https://game.example.org"); the command line's --gateway overrides it for the
// run. Only http and https are accepted. With no server set every call fails at once.
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Value.h"

class Remoting {
public:
    using ResultCallback = std::function<void(const eng::Value& aResult)>;
    using FaultCallback = std::function<void(const eng::Value& aFault)>;

    static constexpr const char* GATEWAY_PATH = "/zorodevezuvede/remoting/gateway.php";
    // The call that reports uncaught errors.
    static constexpr const char* ERROR_REPORT_TARGET = "maps.insertError";

    // Any number of further arguments, each anything eng::Value can be made from.
    template <class... Args>
    static void doCall(const std::string& aClass, const std::string& aMethod, ResultCallback aResult,
                       FaultCallback aOnFailure, Args&&... aArgs) {
        doCallWithArguments(aClass, aMethod, std::move(aResult), std::move(aOnFailure),
                            eng::ValueList{eng::Value(std::forward<Args>(aArgs))...});
    }
    static void doCallWithArguments(const std::string& aClass, const std::string& aMethod,
                                    ResultCallback aResult, FaultCallback aOnFailure,
                                    eng::ValueList aArguments);

    // The default failure handling: one trace line "onFail: <faultString or description>".
    static void defaultFailure(const eng::Value& aFault);

    // Server address. setServerOverride("") removes the override.
    static void setServerOverride(const std::string& aServer);
    static void storeServer(const std::string& aServer);
    static std::string server();
    // The full gateway URL, or "" when no usable server is set.
    static std::string gatewayUrl();
    // True for an http or https URL with a host.
    static bool isAcceptableServer(const std::string& aServer);

    // Per-call transport limits.
    static long timeoutMs;
};
