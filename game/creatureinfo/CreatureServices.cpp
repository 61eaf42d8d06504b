#include "creatureinfo/CreatureServices.h"

std::function<double()> CreatureServices::attackBoost;
std::function<double()> CreatureServices::defenceBoost;
std::function<double()> CreatureServices::xpBoost;
std::function<bool(int)> CreatureServices::ownsCreature;
std::function<bool()> CreatureServices::moveQueueActive;
std::function<std::shared_ptr<CreatureData>(const std::shared_ptr<SideviewCreature>&)> CreatureServices::recordOfView;

void CreatureServices::reset() {
    attackBoost = nullptr;
    defenceBoost = nullptr;
    xpBoost = nullptr;
    ownsCreature = nullptr;
    moveQueueActive = nullptr;
    recordOfView = nullptr;
}
