#pragma once
// Calls to the page hosting the game (for example "ogc" with a caught species' id). There is no
// host here unless one is set: without it a call does nothing, and whatever the host throws is
// dropped.
#include <functional>
#include <string>

#include "engine/core/Value.h"

class HostCall {
public:
    static void call(const std::string& aName, const eng::Value& aArgument);
    static std::function<void(const std::string&, const eng::Value&)> host;
};
