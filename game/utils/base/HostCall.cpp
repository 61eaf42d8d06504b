/*
 * Forwards a call to the host function, if set, so that a throwing host does not interrupt the
 * caller.
 */
#include "utils/base/HostCall.h"

std::function<void(const std::string&, const eng::Value&)> HostCall::host;

void HostCall::call(const std::string& aName, const eng::Value& aArgument) {
    if (!host) return;
    try {
        host(aName, aArgument);
    } catch (...) {
    }
}
