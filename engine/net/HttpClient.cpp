#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include "engine/core/MainQueue.h"

namespace eng {
namespace {
bool& activeFlag() {
    static bool a = false;
    return a;
}
}  // namespace

struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    Callback callback;
    std::string body;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {0};

    ~Transfer() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }

    static size_t onData(char* ptr, size_t size, size_t nmemb, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * nmemb;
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
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    for (auto& [easy, t] : _transfers) curl_multi_remove_handle(static_cast<CURLM*>(_multi), t->easy);
    _transfers.clear();
    _waiting.clear();
    curl_multi_cleanup(static_cast<CURLM*>(_multi));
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
    if (request.maxAnswerBytes == 0 || request.maxAnswerBytes > kMaxAnswerBytes) request.maxAnswerBytes = kMaxAnswerBytes;
    if (request.timeoutMs <= 0) request.timeoutMs = 15000;
    // Each transfer holds a connection: only a few run at once, a few more wait their turn, and
    // any beyond those fail at once, so a server that never answers cannot use up the descriptors.
    if (_transfers.size() >= kMaxTransfers && _waiting.size() >= kMaxWaiting)
        return refuse("too many calls under way (" + std::to_string(kMaxTransfers + kMaxWaiting) + ")");

    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->callback = std::move(callback);
    if (_transfers.size() >= kMaxTransfers) {
        _waiting.push_back(std::move(t));
        return;
    }
    start(std::move(t));
    poll();
}

void HttpClient::start(std::unique_ptr<Transfer> t) {
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t->request.timeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t->request.timeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->request.maxAnswerBytes));
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->request.body.size()));
    t->headers = curl_slist_append(t->headers, ("Content-Type: " + t->request.contentType).c_str());
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_multi_add_handle(static_cast<CURLM*>(_multi), e);
    _transfers.emplace(e, std::move(t));
}

void HttpClient::poll() {
    if (_transfers.empty() && _waiting.empty()) return;
    auto* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = _transfers.find(msg->easy_handle);
        if (it == _transfers.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        _transfers.erase(it);
        CURLcode code = msg->data.result;
        curl_multi_remove_handle(multi, t->easy);

        HttpResponse r;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
        if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "answer too long (over " + std::to_string(t->request.maxAnswerBytes) + " bytes)";
        } else if (code != CURLE_OK) {
            r.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
        } else if (r.status != 200) {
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
    if (started) poll();
}

void HttpClient::wait(int ms) {
    if (_transfers.empty()) return;
    int numfds = 0;
    curl_multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, ms, &numfds);
    poll();
}

}  // namespace eng
