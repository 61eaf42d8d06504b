/*
 * Gives the bag screen functions to recognise, build, show and clean up creature side views. They
 * keep no state of their own: the view is passed in or returned on each call, and whoever holds
 * the shared pointer keeps it alive.
 */
#include "utils/startup/SideviewBagHooks.h"

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "inventory/bag/BagScreenServices.h"

void SideviewBagHooks::install() {
    auto& bag = BagScreenServices::hooks();
    bag.describeTarget = [](IItemConsumer* aTarget) {
        BagScreenServices::TargetInfo info;
        // The cast yields null for a null target or another kind of consumer, and the info then
        // keeps its defaults.
        if (auto* view = dynamic_cast<SideviewCreature*>(aTarget)) {
            info.sideView = true;
            // Either flag is enough: a view with isWild false whose creature data says true still
            // counts as wild.
            info.wild = view->isWild || (view->creatureData() && view->creatureData()->isWild);
            info.creature = view->creatureData();
        }
        return info;
    };
    bag.makeSideView = [](const std::shared_ptr<CreatureData>& aCreature) {
        auto view = std::make_shared<SideviewCreature>();
        view->setCreatureData(aCreature);
        return view;
    };
    bag.sideViewDisplay = [](const std::shared_ptr<SideviewCreature>& aView) -> eng::SpritePtr {
        return aView ? aView->display() : nullptr;
    };
    bag.cleanUpSideView = [](const std::shared_ptr<SideviewCreature>& aView, bool aFull) {
        if (aView) aView->cleanUp(aFull);
    };
}

void SideviewBagHooks::reset() {
    auto& bag = BagScreenServices::hooks();
    bag.describeTarget = nullptr;
    bag.makeSideView = nullptr;
    bag.sideViewDisplay = nullptr;
    bag.cleanUpSideView = nullptr;
}
