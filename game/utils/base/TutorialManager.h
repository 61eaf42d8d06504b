#pragma once
// The tutorial click gate: while a lesson waits for one particular control, every other gated
// control refuses its taps. The gate is global and outlives the lessons.
class TutorialManager {
public:
    // The id of the only control that may be tapped; 0 lets every control through.
    static int WANTED_CLICK;

    static constexpr int BUTTON_BAIT = 1;
    static constexpr int BUTTON_INVENTORY = 2;
    static constexpr int BUTTON_ESCAPE = 3;
    static constexpr int BUTTON_MOVE = 4;
    static constexpr int BUTTON_CRYSTAL = 5;
    static constexpr int BUTTON_INVENTORY_ITEM = 6;
    static constexpr int BUTTON_WORLD_STORE = 7;
    static constexpr int BUTTON_INVENTORY_CLOSE = 8;

    // Asked by each gated control when tapped: true when nothing is wanted or this control is
    // (the wanted tap opens the gate for everything again), false otherwise.
    static bool allowClick(int aControl);
};
