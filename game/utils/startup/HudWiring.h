#pragma once
// Links the HUD bar with the bag screen below it, which takes the bar off the screen and puts it
// back, and gives the bar what it opens of the ranch above it (the lineup screen, the ranch's open
// flag).
// The start-up wiring calls install(); reset() empties the same hooks (tests).
class HudWiring {
public:
    static void install();
    static void reset();
};
