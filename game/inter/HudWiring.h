#pragma once
// Links the HUD bar with the screens that reach it from below (the bag screen takes it off and puts
// it back; the store and the encyclopedia hang the close mark and show the battle currency boxes)
// and gives the bar what it opens of the ranch above it (the lineup screen, the ranch's open flag).
// The start-up wiring calls install(); reset() empties the same hooks (tests).
class HudWiring {
public:
    static void install();
    static void reset();
};
