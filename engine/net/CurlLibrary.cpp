/*
 * Binds libcurl at run time: open() loads the shared library, fills a table of function pointers
 * by name and runs the global set-up before anything else is called through the table. shared()
 * does this once per process and gives every caller the same table, or the same stored reason for
 * failing. A table is handed out only with all its pointers filled, so callers need no null check
 * on a single call.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <memory>
#include <mutex>

#include "engine/core/RuntimeSymbol.h"

namespace eng {

namespace {

// Fn comes from the slot's declaration in the header, which has to match libcurl's own signature,
// since a symbol carries no type to check against.
template <typename Fn>
bool lookUp(void* handle, const char* symbol, Fn& slot, std::string& error) {
    return lookUpSymbol(handle, symbol, "libcurl", slot, error);
}

}  // namespace

std::unique_ptr<CurlLibrary> CurlLibrary::open(const std::string& name, std::string& error) {
    void* handle = openRuntimeLibrary(name, error);
    if (!handle) return nullptr;
    auto lib = std::make_unique<CurlLibrary>();
    bool ok = lookUp(handle, "curl_global_init", lib->globalInit, error) &&
              lookUp(handle, "curl_multi_init", lib->multiInit, error) &&
              lookUp(handle, "curl_multi_cleanup", lib->multiCleanup, error) &&
              lookUp(handle, "curl_multi_add_handle", lib->multiAddHandle, error) &&
              lookUp(handle, "curl_multi_remove_handle", lib->multiRemoveHandle, error) &&
              lookUp(handle, "curl_multi_perform", lib->multiPerform, error) &&
              lookUp(handle, "curl_multi_info_read", lib->multiInfoRead, error) &&
              lookUp(handle, "curl_multi_poll", lib->multiPoll, error) &&
              lookUp(handle, "curl_easy_init", lib->easyInit, error) &&
              lookUp(handle, "curl_easy_cleanup", lib->easyCleanup, error) &&
              lookUp(handle, "curl_easy_setopt", lib->easySetopt, error) &&
              lookUp(handle, "curl_easy_getinfo", lib->easyGetinfo, error) &&
              lookUp(handle, "curl_easy_strerror", lib->easyStrerror, error) &&
              lookUp(handle, "curl_slist_append", lib->slistAppend, error) &&
              lookUp(handle, "curl_slist_free_all", lib->slistFreeAll, error);
    if (!ok) {
        // Closing is still possible here because no libcurl function has been called yet.
        dlclose(handle);
        return nullptr;
    }
    if (lib->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        error = "libcurl's global set-up failed";
        // Left open: a failed set-up may have started threads or handlers of its own.
        return nullptr;
    }
    return lib;
}

const CurlLibrary* CurlLibrary::shared(std::string& error) {
    static std::once_flag once;
    static std::unique_ptr<CurlLibrary> lib;
    static std::string why;
    // Threads that arrive during the first call wait here, so `lib` and `why` can be read below
    // without a lock.
    std::call_once(once, [] { lib = open(kDefaultName, why); });
    error = why;
    return lib.get();
}

}  // namespace eng
