#pragma once
// The store as the bag window's store slot opens it: WorldStore(true, false) with showOnly of the
// bag filter's first use type, handed to the bag as a window it cleans up when the store's CLOSE
// calls back.
#include <functional>
#include <memory>

#include "inventory/bag/BagScreenServices.h"

class WorldStore;

class WorldStoreBagWindow : public BagWindow {
public:
    explicit WorldStoreBagWindow(std::shared_ptr<WorldStore> aStore) : _store(std::move(aStore)) {}
    void cleanUp() override;
    const std::shared_ptr<WorldStore>& store() const { return _store; }

    static std::shared_ptr<BagWindow> open(int aUseType, std::function<void()> aOnClose);
    // Fills the bag screen's openWorldStore hook with open.
    static void install();

private:
    std::shared_ptr<WorldStore> _store;
};
