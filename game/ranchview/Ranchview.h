#pragma once
// The ranch: the owned creatures one at a time, resting, healing, potions, stats and talents.
class Ranchview {
public:
    // True while the ranch is open.
    static bool OPEN;

    // Opens the ranch; the roster holds at least one creature.
    Ranchview();
    virtual ~Ranchview();
    // Opens the lineup screen over the ranch, or closes it when it is open.
    void onChangeLineupClick();
    virtual void cleanUp();
};
