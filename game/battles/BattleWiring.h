#pragma once
// What the battle fills in at start-up: the bag screen's window, tutorial and side-view hooks,
// the side view's crystal wheel, and the battle screens' ways to the ranch and store screens.
class BattleWiring {
public:
    static void install();
    static void reset();
};
