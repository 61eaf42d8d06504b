// The common main body of the content tools; kept apart from the error types so that only the
// tool programs, not the tests that use the library, carry the sanitizer defaults below.
#include <cstdio>

#include "lib/ContentError.h"

namespace zvtools {

int runTool(const std::string& toolName, const std::function<void()>& body) {
    try {
        body();
        return 0;
    } catch (const ContentError& e) {
        std::fprintf(stderr, "%s: error: %s\n", toolName.c_str(), e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: error: %s\n", toolName.c_str(), e.what());
    }
    return 1;
}

}  // namespace zvtools

// Sanitizer builds of the content tools: SDL2_image 2.6 keeps a small block when an SVG document
// fails to parse, which a tool hits on its error path. Tools are short-lived, so the slower exact
// unwinding that lets the suppression find the library frame costs nothing worth noting.
extern "C" const char* __lsan_default_suppressions() { return "leak:IMG_LoadSizedSVG_RW\n"; }
extern "C" const char* __lsan_default_options() { return "fast_unwind_on_malloc=0"; }
