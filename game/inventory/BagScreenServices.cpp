/*
 * Passes the bag screen's questions on to functions installed from outside in one shared set of
 * hooks. A hook that is not set gives a neutral answer: no inventory, no creatures, 0, or a click
 * that is allowed.
 */
#include "inventory/BagScreenServices.h"

BagScreenServices::Hooks& BagScreenServices::hooks() {
    static Hooks h;
    return h;
}

PlayerInventory* BagScreenServices::playerInventory() {
    auto& h = hooks().playerInventory;
    return h ? h() : nullptr;
}

std::vector<std::shared_ptr<CreatureData>> BagScreenServices::creaturesForBattle() {
    auto& h = hooks().creaturesForBattle;
    return h ? h() : std::vector<std::shared_ptr<CreatureData>>{};
}

int BagScreenServices::wantedClick() {
    auto& h = hooks().wantedClick;
    return h ? h() : 0;
}

bool BagScreenServices::allowClick(int aButton) {
    auto& h = hooks().allowClick;
    return h ? h(aButton) : true;
}

BagScreenServices::TargetInfo BagScreenServices::describeTarget(IItemConsumer* aTarget) {
    auto& h = hooks().describeTarget;
    // A null target never reaches the hook, so hooks need not check for it.
    if (!h || !aTarget) return {};
    return h(aTarget);
}

void BagScreenServices::resetForTests() { hooks() = Hooks{}; }
