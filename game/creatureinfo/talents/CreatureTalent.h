#pragma once
// One talent of the tree: its texts, icon, place on the tree screen, side, tier and effects.
#include <string>
#include <vector>

#include "creatureinfo/talents/CreatureTalentEffect.h"

struct TalentPoint {
    int x = 0;
    int y = 0;
};

class CreatureTalent {
public:
    CreatureTalent(int aId, std::string aName, std::string aIcon, int aMaxLevel, std::string aDescription,
                   TalentPoint aDisplayPoint, bool aIsDefence, int aPointsToUnlock);

    int id;
    std::string name;
    // The icon picture's name; the talent screens make its texture once, cached under the name.
    std::string icon;
    int maxLevel;
    std::string description;  // holds "<AMOUNTFORLEVEL>" where the strength goes
    TalentPoint displayPoint;
    bool isDefence;
    int pointsToUnlock;
    std::vector<CreatureTalentEffect> effects;

    void addEffect(int aEffect, double aAmount, double aIncreasePerLevel);
};
