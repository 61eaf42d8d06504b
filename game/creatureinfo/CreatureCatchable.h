#pragma once
// Catch layer: the crystal catch test and bait against a wild creature.
#include <memory>

#include "creatureinfo/CreatureDataRestable.h"

class Item;

class CreatureCatchable : public CreatureDataRestable {
public:
    // The catch test with the crystal wheel's health, resistance and crystal factors.
    bool softConsumeCrystal(const std::shared_ptr<Item>& aCrystal, double aHealthFactor, double aResistanceFactor,
                            double aCrystalFactor);
    // The throw of a successful test has ended: sends "ce_creaturecaught".
    bool consumeCrystal(const std::shared_ptr<Item>& aCrystal);
    // Lowers the catch resistance by the bait's amount (twice for the creature's element).
    void consumeBait(const std::shared_ptr<Item>& aBait);
    // The status factor of the catch test.
    int catchStatusFactor() const;
};
