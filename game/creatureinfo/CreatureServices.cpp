#include "creatureinfo/CreatureServices.h"

std::function<double()> CreatureServices::attackBoost;
std::function<double()> CreatureServices::defenceBoost;
std::function<double()> CreatureServices::xpBoost;
std::function<bool(int)> CreatureServices::ownsCreature;
std::function<void()> CreatureServices::userActivity;
std::function<bool()> CreatureServices::moveQueueActive;
std::function<std::shared_ptr<CreatureData>(const std::shared_ptr<SideviewCreature>&)> CreatureServices::recordOfView;
std::function<std::shared_ptr<ToastDisplay>(const std::string&)> CreatureServices::createToast;

void CreatureServices::reset() {
    attackBoost = nullptr;
    defenceBoost = nullptr;
    xpBoost = nullptr;
    ownsCreature = nullptr;
    userActivity = nullptr;
    moveQueueActive = nullptr;
    recordOfView = nullptr;
    createToast = nullptr;
}
