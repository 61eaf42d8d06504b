#pragma once
// libcurl, opened on first use rather than linked: the library and the two dozen it needs (TLS,
// Kerberos, LDAP, SSH, ...) are mapped only once the game talks to its server, so a run that never
// does starts without them. Only the calls HttpClient makes are looked up.
#include <curl/curl.h>

#include <memory>
#include <string>

namespace eng {

struct CurlLibrary {
    // The shared library's name: libcurl's ABI 4 (every 7.x and 8.x release).
    static constexpr const char* kDefaultName = "libcurl.so.4";

    CURLcode (*globalInit)(long flags) = nullptr;
    CURLM* (*multiInit)() = nullptr;
    CURLMcode (*multiCleanup)(CURLM*) = nullptr;
    CURLMcode (*multiAddHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiPerform)(CURLM*, int* running) = nullptr;
    CURLMsg* (*multiInfoRead)(CURLM*, int* left) = nullptr;
    CURLMcode (*multiPoll)(CURLM*, curl_waitfd extra[], unsigned extraCount, int timeoutMs, int* numfds) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;

    // Opens the library `name` and looks up every call, then runs its global set-up. Null, with
    // the reason in `error`, when the library or one of the calls is missing. The library stays
    // open for the rest of the process.
    static std::unique_ptr<CurlLibrary> open(const std::string& name, std::string& error);
    // The library under kDefaultName, opened at the first call; null (the reason in `error`, the
    // same at every call) when it cannot be.
    static const CurlLibrary* shared(std::string& error);
};

}  // namespace eng
