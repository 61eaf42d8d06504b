/*
 * Connects the bag screen and the HUD bar through hooks that look up the current bar or ranch flag
 * when called, so install() may run before either exists. With no bar, the two bag hooks do
 * nothing.
 */
#include "utils/startup/HudWiring.h"

#include "inter/GeneralInterface.h"
#include "inter/kit/KitNodes.h"
#include "inventory/bag/BagScreenServices.h"
#include "ranchview/ChangeLineup.h"
#include "ranchview/Ranchview.h"

namespace {

// The lineup screen as the bar holds it.
class LineupWindow : public GeneralInterface::Window {
public:
    LineupWindow() : _screen(KitNodes::root(), nullptr, nullptr, nullptr) { _screen.showBackground(); }
    void cleanUp() override { _screen.cleanUp(); }

private:
    ChangeLineup _screen;
};

GeneralInterface* bar() { return GeneralInterface::REF; }

}  // namespace

void HudWiring::install() {
    auto& bag = BagScreenServices::hooks();
    bag.removeWorldBar = [] {
        if (bar()) bar()->cleanUp();
    };
    bag.reAddWorldBar = [] {
        if (bar()) bar()->reAdd();
    };

    auto& hud = GeneralInterface::hooks();
    // Each call builds a new lineup window, which shows its background at once and belongs to the
    // caller.
    hud.openLineup = []() -> std::shared_ptr<GeneralInterface::Window> { return std::make_shared<LineupWindow>(); };
    hud.ranchOpen = [] { return Ranchview::OPEN; };
}

void HudWiring::reset() {
    auto& bag = BagScreenServices::hooks();
    bag.removeWorldBar = nullptr;
    bag.reAddWorldBar = nullptr;
    // Assigning a fresh Hooks clears the whole table, including hooks set elsewhere.
    GeneralInterface::hooks() = GeneralInterface::Hooks{};
}
