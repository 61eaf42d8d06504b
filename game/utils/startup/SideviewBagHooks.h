#pragma once
// The bag screen's side-view hooks: how it tells a side view among its targets and makes, shows
// and cleans up a side view of a creature. The battle and the ranch both open the bag over side
// views; either wiring installs these (installing twice is harmless).
struct SideviewBagHooks {
    static void install();
    static void reset();
};
