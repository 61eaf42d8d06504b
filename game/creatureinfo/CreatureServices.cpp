#include "creatureinfo/CreatureServices.h"

std::function<double()> CreatureServices::attackBoost;
std::function<double()> CreatureServices::defenceBoost;
std::function<double()> CreatureServices::xpBoost;
std::function<bool(int)> CreatureServices::ownsCreature;
std::function<bool()> CreatureServices::moveQueueActive;

void CreatureServices::reset() {
    attackBoost = nullptr;
    defenceBoost = nullptr;
    xpBoost = nullptr;
    ownsCreature = nullptr;
    moveQueueActive = nullptr;
}
