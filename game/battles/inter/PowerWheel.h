#pragma once
// The timing wheel that sets the power and accuracy of the player's move.
// Only the open flag that the tickers read is here so far; the wheel itself is filled in with the
// battle interface.
class PowerWheel {
public:
    // True from the wheel's construction until its clean-up; the tickers count no time meanwhile.
    static bool OPEN;
};
