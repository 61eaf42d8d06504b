/*
 * Runs POST requests through one libcurl multi handle without holding up the frame loop. post()
 * checks a request, then starts it or lines it up; poll() drives the running transfers, turns
 * finished ones into responses and refills the free places. Each Transfer owns the buffers libcurl
 * points into and stays in _transfers, keyed by its easy handle, until it finishes. Callbacks go
 * through MainQueue, for refusals as well as answers. Nothing here takes a lock, so all calls have
 * to come from one thread.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/net/CurlLibrary.h"

namespace eng {
namespace {
// Kept outside the client so that active() can be asked without constructing it, which would open
// libcurl.
bool& activeFlag() {
    static bool a = false;
    return a;
}
}  // namespace

struct HttpClient::Transfer {
    const CurlLibrary* curl = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    Callback callback;
    std::string body;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {0};

    // This body runs before the members are destroyed, so the error buffer and request body still
    // exist while libcurl cleans up. The handle must already be off the multi handle.
    ~Transfer() {
        if (headers) curl->slistFreeAll(headers);
        if (easy) curl->easyCleanup(easy);
    }

    static size_t onData(char* ptr, size_t size, size_t nmemb, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * nmemb;
        // A chunk that would pass the limit is dropped whole: with a limit of 100 and 90 bytes
        // held, 10 more are taken but 20 more abort.
        if (t->body.size() + n > t->request.maxAnswerBytes) {
            t->tooLarge = true;
            return 0;  // aborts the transfer
        }
        t->body.append(ptr, n);
        return n;
    }
};

HttpClient& HttpClient::instance() {
    static HttpClient client;
    activeFlag() = true;
    return client;
}

bool HttpClient::active() { return activeFlag(); }

HttpClient::HttpClient() {
    _curl = CurlLibrary::shared(_unavailable);
    if (_curl) _multi = _curl->multiInit();
    if (_curl && !_multi) _unavailable = "libcurl made no transfer set";
    if (!_multi) trace("HttpClient: no server calls can be made: " + _unavailable);
}

// The order matters: easy handles leave the multi handle, then are freed with their Transfers, and
// the multi handle goes last. Callbacks of unfinished calls are dropped without being run.
HttpClient::~HttpClient() {
    for (auto& [easy, t] : _transfers) _curl->multiRemoveHandle(static_cast<CURLM*>(_multi), t->easy);
    _transfers.clear();
    _waiting.clear();
    if (_multi) _curl->multiCleanup(static_cast<CURLM*>(_multi));
    activeFlag() = false;
}

bool HttpClient::acceptableUrl(const std::string& url) {
    auto rest = [&](const char* prefix) -> std::string {
        std::string p(prefix);
        return url.compare(0, p.size(), p) == 0 ? url.substr(p.size()) : std::string("\x01");
    };
    std::string after = rest("http://");
    if (after == "\x01") after = rest("https://");
    if (after == "\x01" || after.empty()) return false;
    if (after[0] == '/' || after[0] == ':' || after[0] == '@') return false;
    // Spaces, control characters (line breaks among them) and non-ASCII bytes have to be
    // percent-encoded by the caller.
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

void HttpClient::post(HttpRequest request, Callback callback) {
    auto refuse = [&callback](std::string why) {
        HttpResponse r;
        r.error = std::move(why);
        MainQueue::instance().post([cb = std::move(callback), r] {
            if (cb) cb(r);
        });
    };
    if (!acceptableUrl(request.url)) return refuse("refused URL (only http and https are used)");
    if (!_multi) return refuse("no HTTP library: " + _unavailable);
    if (request.maxAnswerBytes == 0 || request.maxAnswerBytes > kMaxAnswerBytes) request.maxAnswerBytes = kMaxAnswerBytes;
    if (request.timeoutMs <= 0) request.timeoutMs = 15000;
    // Each transfer holds a connection: only a few run at once, a few more wait their turn, and
    // any beyond those fail at once, so a server that never answers cannot use up the descriptors.
    if (_transfers.size() >= kMaxTransfers && _waiting.size() >= kMaxWaiting)
        return refuse("too many calls under way (" + std::to_string(kMaxTransfers + kMaxWaiting) + ")");

    auto t = std::make_unique<Transfer>();
    t->curl = _curl;
    t->request = std::move(request);
    t->callback = std::move(callback);
    if (_transfers.size() >= kMaxTransfers) {
        _waiting.push_back(std::move(t));
        return;
    }
    start(std::move(t));
    // Gets the new transfer going now instead of at the next frame's poll.
    poll();
}

void HttpClient::start(std::unique_ptr<Transfer> t) {
    t->easy = _curl->easyInit();
    CURL* e = t->easy;
    if (!e) {
        HttpResponse r;
        r.error = "libcurl made no transfer";
        MainQueue::instance().post([cb = std::move(t->callback), r] {
            if (cb) cb(r);
        });
        return;
    }
    auto setopt = _curl->easySetopt;
    setopt(e, CURLOPT_URL, t->request.url.c_str());
    setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    setopt(e, CURLOPT_NOSIGNAL, 1L);
    setopt(e, CURLOPT_TIMEOUT_MS, t->request.timeoutMs);
    setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t->request.timeoutMs);
    // Stops an answer early when the server declares its length; onData() enforces the same limit
    // on the bytes that arrive.
    setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->request.maxAnswerBytes));
    setopt(e, CURLOPT_POST, 1L);
    // libcurl keeps this pointer and does not copy the body. Moving the unique_ptr into the map
    // below leaves the Transfer at its address, so this and the pointers set further down stay
    // valid.
    setopt(e, CURLOPT_POSTFIELDS, t->request.body.data());
    setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->request.body.size()));
    t->headers = _curl->slistAppend(t->headers, ("Content-Type: " + t->request.contentType).c_str());
    // An empty value removes the "Expect: 100-continue" header libcurl may add to larger POSTs,
    // and with it the wait for the server's go-ahead.
    t->headers = _curl->slistAppend(t->headers, "Expect:");
    setopt(e, CURLOPT_HTTPHEADER, t->headers);
    setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    setopt(e, CURLOPT_WRITEDATA, t.get());
    setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    _curl->multiAddHandle(static_cast<CURLM*>(_multi), e);
    _transfers.emplace(e, std::move(t));
}

void HttpClient::poll() {
    if (_transfers.empty() && _waiting.empty()) return;
    auto* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    _curl->multiPerform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = _curl->multiInfoRead(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = _transfers.find(msg->easy_handle);
        if (it == _transfers.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        _transfers.erase(it);
        // Read before the handle is removed, because removal invalidates `msg`.
        CURLcode code = msg->data.result;
        _curl->multiRemoveHandle(multi, t->easy);

        HttpResponse r;
        _curl->easyGetinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
        // Tested before `code`, since an abort by onData() would otherwise be reported as a plain
        // write error.
        if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "answer too long (over " + std::to_string(t->request.maxAnswerBytes) + " bytes)";
        } else if (code != CURLE_OK) {
            r.error = t->errorBuffer[0] ? t->errorBuffer : _curl->easyStrerror(code);
        } else if (r.status != 200) {
            // Any other status counts as a failure, even 204 or an unfollowed 302; its body is
            // dropped but r.status keeps the number.
            r.error = "HTTP status " + std::to_string(r.status);
        } else {
            r.ok = true;
            r.body = std::move(t->body);
        }
        MainQueue::instance().post([cb = std::move(t->callback), r = std::move(r)] {
            if (cb) cb(r);
        });
    }
    // Finished transfers make room for waiting ones.
    bool started = false;
    while (_transfers.size() < kMaxTransfers && !_waiting.empty()) {
        start(std::move(_waiting.front()));
        _waiting.pop_front();
        started = true;
    }
    // Gives the newly started transfers their first push. The recursion ends because each round
    // takes at least one entry off _waiting and poll() adds none.
    if (started) poll();
}

void HttpClient::wait(int ms) {
    // Nothing can be waiting here either: requests line up only while all places are taken, and
    // poll() refills places as they come free.
    if (_transfers.empty()) return;
    int numfds = 0;
    _curl->multiPoll(static_cast<CURLM*>(_multi), nullptr, 0, ms, &numfds);
    poll();
}

}  // namespace eng
