/*
 * Tests whether a crystal catches the creature and lets bait wear down its resistance. Bait comes
 * first, as lower resistance raises the test's value. The test itself leaves the creature
 * unchanged; consumeCrystal announces the catch.
 */
#include "creatureinfo/CreatureCatchable.h"

#include <algorithm>

#include "creatureinfo/CreatureServices.h"
#include "engine/core/Num.h"
#include "events/CreatureEvent.h"
#include "inventory/Item.h"
#include "library/CreatureLibraryData.h"
#include "utils/base/BattleState.h"

using eng::num::toInt32;

int CreatureCatchable::catchStatusFactor() const {
    int s = 1;
    // Truncation makes each status add exactly 1, whichever list it is in: 1 + 1.5 gives 2, then 2
    // + 1.25 gives 3. All six give 7.
    for (int bit : {STATUS_PARALYZED, STATUS_ASLEEP, STATUS_FROZEN})
        if (_statusEffects & bit) s = toInt32(s + 1.5);
    for (int bit : {STATUS_BURNED, STATUS_POISONED, STATUS_CONFUSED})
        if (_statusEffects & bit) s = toInt32(s + 1.25);
    return s;
}

bool CreatureCatchable::softConsumeCrystal(const std::shared_ptr<Item>& aCrystal, double aHealthFactor,
                                           double aResistanceFactor, double aCrystalFactor) {
    const int s = catchStatusFactor();
    auto data = aCrystal ? aCrystal->getCrystalData() : std::nullopt;
    double m = data ? data->multiplier : 1;
    if (data && data->element != -1 && data->element != type()) m = 1;
    if (type() == 4 && !CreatureServices::playerOwnsCreature(4)) m = 2147483647;
    m *= aCrystalFactor;
    const int rate = creatureLibraryData()->catchRate;
    if (rate == 1) return m > 100000;
    // Brings the 2147483647 set above down before the product is cast to int.
    m = std::min(m, 1000000.0);
    const double r = rate * m;
    // Full resistance leaves 37.5% of r and none leaves all of it: with rate 100, multiplier 1 and
    // no status, 37 against 100.
    int v = toInt32((r - 2 * _resistance * r / (3.2 * maxResistance())) * s);
    v = std::min(v, 100000);
    v = toInt32(v * aResistanceFactor);
    v = toInt32(v * aHealthFactor);
    if (v >= 230) return true;
    const int k = toInt32(BattleState::getRandom("catch") * 240);
    return v > k;
}

bool CreatureCatchable::consumeCrystal(const std::shared_ptr<Item>&) {
    send(CreatureEvent::CREATURE_CAUGHT);
    return true;
}

void CreatureCatchable::consumeBait(const std::shared_ptr<Item>& aBait) {
    auto data = aBait ? aBait->getBaitData() : std::nullopt;
    if (!data) return;
    const int amount = (*data)[1] == type() ? (*data)[0] * 2 : (*data)[0];
    setResistance(_resistance - amount);
}
