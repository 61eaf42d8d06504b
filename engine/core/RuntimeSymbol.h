#pragma once
// A function of a shared library the game opens at run time (dlopen) rather than links.
#include <dlfcn.h>

#include <string>

namespace eng {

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
