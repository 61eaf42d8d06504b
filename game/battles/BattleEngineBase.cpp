#include "battles/BattleEngineBase.h"

#include "engine/core/Random.h"

bool BattleEngineBase::BATTLE_ACTIVE = false;
std::map<std::string, double> BattleEngineBase::XP_CHANGES;
std::function<double(const std::string&)> BattleEngineBase::randomSource;

double BattleEngineBase::getRandom(const std::string& aLabel) {
    if (randomSource) return randomSource(aLabel);
    return eng::Random::global().next();
}
