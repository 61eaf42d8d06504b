#pragma once
// The world's part of the start-up wiring: entering the world from the save slots, and what the
// player record asks of the shown map. install() fills the hooks; reset() empties them and takes
// the world down (tests).
namespace eng {
class Engine;
}

class WorldWiring {
public:
    static void install(eng::Engine& aEngine);
    static void reset();
};
