/*
 * Defines the shared battle values and routes battle draws; a scripted source, when set, leaves
 * the global generator's sequence untouched.
 */
#include "utils/base/BattleState.h"

#include "engine/core/Random.h"

bool BattleState::BATTLE_ACTIVE = false;
std::map<std::string, double> BattleState::XP_CHANGES;
std::function<double(const std::string&)> BattleState::randomSource;

double BattleState::getRandom(const std::string& aLabel) {
    if (randomSource) return randomSource(aLabel);
    return eng::Random::global().next();
}
