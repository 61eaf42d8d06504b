#pragma once
// HTTP over libcurl's multi interface, polled from the frame loop (Storage::endFrame() polls it).
// libcurl is opened at the first call (CurlLibrary); where it cannot be, every call answers with
// ok false and the reason.
// Only http and https URLs are taken; TLS peers and host names are verified; every request has a
// timeout; an answer longer than its limit (8 MiB unless set lower) is refused. Redirects are not
// followed. Answers are posted to eng::MainQueue in the order the transfers completed.
//
// At most kMaxTransfers transfers run at once; up to kMaxWaiting more wait and start as running
// ones finish (their timeout counts from their start); a request beyond those answers at once
// with ok false.
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace eng {

struct CurlLibrary;

struct HttpRequest {
    std::string url;
    std::string body;  // sent with POST
    std::string contentType = "application/octet-stream";
    long timeoutMs = 15000;
    std::size_t maxAnswerBytes = 8u << 20;
};

struct HttpResponse {
    bool ok = false;     // a complete answer with status 200
    long status = 0;     // the HTTP status, 0 when none arrived
    std::string body;
    std::string error;   // what went wrong when !ok
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    static constexpr std::size_t kMaxAnswerBytes = 8u << 20;
    static constexpr std::size_t kMaxTransfers = 8;
    static constexpr std::size_t kMaxWaiting = 32;

    static HttpClient& instance();
    // True once instance() was used (so polling an unused client costs nothing).
    static bool active();

    // Starts a POST; the callback runs later on the main thread. A refused URL answers (later)
    // with ok false.
    void post(HttpRequest request, Callback callback);
    // Moves the transfers on without blocking and posts the answers of finished ones.
    void poll();
    // Waits up to `ms` for network activity, then polls (tests and shutdown).
    void wait(int ms);
    // Transfers running or waiting to start.
    std::size_t pending() const { return _transfers.size() + _waiting.size(); }
    std::size_t running() const { return _transfers.size(); }

    static bool acceptableUrl(const std::string& url);

    ~HttpClient();

private:
    HttpClient();
    struct Transfer;
    void start(std::unique_ptr<Transfer> t);
    const CurlLibrary* _curl = nullptr;
    std::string _unavailable;  // why no calls can be made, when _multi is null
    void* _multi = nullptr;
    std::map<void*, std::unique_ptr<Transfer>> _transfers;
    std::deque<std::unique_ptr<Transfer>> _waiting;
};

}  // namespace eng
