/*
 * Bridges the bag to the store: open builds a store with currency boxes and no starting category,
 * lets showOnly choose one, and wraps it for the bag to clean up.
 */
#include "utils/startup/WorldStoreBagWindow.h"

#include "worldstore/WorldStore.h"

void WorldStoreBagWindow::cleanUp() {
    if (_store) _store->cleanUp();
}

std::shared_ptr<BagWindow> WorldStoreBagWindow::open(int aUseType, std::function<void()> aOnClose) {
    auto store = WorldStore::create(true, false);
    store->showOnly(aUseType, std::move(aOnClose));
    return std::make_shared<WorldStoreBagWindow>(store);
}

void WorldStoreBagWindow::install() { BagScreenServices::hooks().openWorldStore = &WorldStoreBagWindow::open; }
