/*
 * Gives the bag screen the ranch's current side view and a way to open the talent tree. The tree
 * comes wrapped in a BagWindow that owns it and delays its release through the main queue, because
 * the bag closes it from the tree's own tap callback.
 */
#include "utils/startup/RanchWiring.h"

#include "utils/startup/SideviewBagHooks.h"

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "engine/core/MainQueue.h"
#include "inventory/bag/BagScreenServices.h"
#include "ranchview/RanchviewWithCreatures.h"
#include "ranchview/TalentScreen.h"

namespace {

// The talent tree as the bag screen holds it.
class BagTalentScreen : public BagWindow {
public:
    BagTalentScreen(const eng::NodePtr& aParent, const std::shared_ptr<CreatureData>& aCreature,
                    std::function<void()> aOnBack)
        : _screen(std::make_shared<TalentScreen>(aParent, aCreature, [fn = std::move(aOnBack)](const eng::TouchEvent&) {
              if (fn) fn();
          })) {}
    // Covers a window dropped without being closed; after an earlier cleanUp() the pointer is null
    // and nothing runs twice.
    ~BagTalentScreen() override { cleanUp(); }
    void cleanUp() override {
        if (!_screen) return;
        // The bag cleans the tree up from inside its "BACK" tap: drop it after that tap.
        std::shared_ptr<TalentScreen> screen = std::move(_screen);
        screen->cleanUp();
        // The queued empty function holds a reference, so the tree outlives the tap that closed
        // it.
        eng::MainQueue::instance().post([screen] {});
    }

private:
    std::shared_ptr<TalentScreen> _screen;
};

}  // namespace

void RanchWiring::install() {
    auto& bag = BagScreenServices::hooks();
    // BattleWiring installs the same hooks, so the order of the two wirings does not matter for
    // them.
    SideviewBagHooks::install();
    bag.ranchSideView = [] { return RanchviewWithCreatures::SIDEVIEWREF; };
    bag.openTalentScreen = [](const eng::NodePtr& aParent, const std::shared_ptr<CreatureData>& aCreature,
                              std::function<void()> aOnBack) -> std::shared_ptr<BagWindow> {
        return std::make_shared<BagTalentScreen>(aParent, aCreature, std::move(aOnBack));
    };
}

void RanchWiring::reset() {
    auto& bag = BagScreenServices::hooks();
    SideviewBagHooks::reset();
    bag.ranchSideView = nullptr;
    bag.openTalentScreen = nullptr;
}
