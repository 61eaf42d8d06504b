#pragma once
// The wheel that sets a crystal throw.
// Only the open flag that the tickers read is here so far; the wheel itself is filled in with the
// battle interface.
class CrystalWheel {
public:
    // True from the wheel's construction until its clean-up; the tickers count no time meanwhile.
    static bool OPEN;
};
