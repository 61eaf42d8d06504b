#pragma once
// A shared library the game opens at run time (dlopen) rather than links, and its functions.
#include <dlfcn.h>

#include <string>

namespace eng {

// Opens the shared library aName for the run; null, with the reason in aError, when it cannot be
// loaded.
inline void* openRuntimeLibrary(const std::string& aName, std::string& aError) {
    void* handle = dlopen(aName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        aError = "cannot load " + aName + (why ? std::string(": ") + why : std::string());
    }
    return handle;
}

// Puts the library's function aSymbol into aSlot; false, with the reason in aError, when the
// library has no such function.
template <typename Fn>
bool lookUpSymbol(void* aHandle, const char* aSymbol, const char* aLibrary, Fn& aSlot, std::string& aError) {
    void* p = dlsym(aHandle, aSymbol);
    if (!p) {
        aError = std::string("no ") + aSymbol + " in " + aLibrary;
        return false;
    }
    aSlot = reinterpret_cast<Fn>(p);
    return true;
}

}  // namespace eng
