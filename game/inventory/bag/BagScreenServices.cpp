/*
 * Answers the bag screen's calls through one shared table of hooks, with the current player record
 * or a fixed value behind them. A call looks its hook up at the moment it runs, so a hook filled
 * or emptied later counts from the next call on. A filled hook replaces the default altogether.
 * With neither hook nor record, the actions do nothing and the bag and team queries come back null
 * or empty.
 */
#include "inventory/bag/BagScreenServices.h"

#include "player/PlayerData.h"

BagScreenServices::Hooks& BagScreenServices::hooks() {
    // Built at the first call, so code that fills hooks during static initialisation finds a ready
    // table.
    static Hooks h;
    return h;
}

PlayerInventory* BagScreenServices::playerInventory() {
    if (auto& h = hooks().playerInventory) return h();
    return PlayerData::ref ? PlayerData::ref->myInventory().get() : nullptr;
}

std::vector<std::shared_ptr<CreatureData>> BagScreenServices::creaturesForBattle() {
    if (auto& h = hooks().creaturesForBattle) return h();
    if (!PlayerData::ref) return {};
    return PlayerData::ref->getCreaturesForBattle();
}

void BagScreenServices::saveCreatures() {
    if (auto& h = hooks().saveCreatures) return h();
    if (PlayerData::ref) PlayerData::ref->saveCreatures();
}

void BagScreenServices::xpBoost(int aPercent, int aSeconds) {
    if (auto& h = hooks().xpBoost) return h(aPercent, aSeconds);
    if (PlayerData::ref) PlayerData::ref->xpBoost(aPercent, aSeconds);
}

void BagScreenServices::shareXP(int aSeconds) {
    if (auto& h = hooks().shareXP) return h(aSeconds);
    if (PlayerData::ref) PlayerData::ref->shareXP(aSeconds);
}

void BagScreenServices::creatureRepel(int aStrength, int aSeconds) {
    if (auto& h = hooks().creatureRepel) return h(aStrength, aSeconds);
    if (PlayerData::ref) PlayerData::ref->creatureRepel(aStrength, aSeconds);
}

void BagScreenServices::cleanActiveQuestSprite() {
    if (auto& h = hooks().cleanActiveQuestSprite) return h();
    if (PlayerData::ref) PlayerData::ref->cleanActiveQuestSprite();
}

void BagScreenServices::createActiveQuestSprite() {
    if (auto& h = hooks().createActiveQuestSprite) return h();
    if (PlayerData::ref) PlayerData::ref->createActiveQuestSprite();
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
    // A null target is answered here and does not reach the hook; the default TargetInfo means no
    // side view.
    if (!h || !aTarget) return {};
    return h(aTarget);
}

void BagScreenServices::resetForTests() { hooks() = Hooks{}; }
