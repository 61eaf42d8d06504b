#pragma once
// The app's main: parses the command line, opens the engine, calls startGame once the engine is
// initialised, plays the script if one is given, and runs the loop.
//   0: normal end; 1: the engine failed to start; 2: a bad option or a bad script.
#include <functional>

#include "engine/app/Engine.h"

namespace eng {

int appMain(int argc, char** argv, std::function<void(Engine&)> startGame);

}  // namespace eng
