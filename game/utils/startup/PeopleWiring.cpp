/*
 * Fills the hooks through which the quest layer, the NPC dialog and the world map reach the map,
 * the starter choice and the HUD bar. The lambdas read the current map and bar at each call, so
 * both may come and go after install(). The starter choice is owned by a static here, because its
 * hook returns nothing to the dialog.
 */
#include "utils/startup/PeopleWiring.h"

#include <memory>

#include "inter/GeneralInterface.h"
#include "inter/dialogs/NPCDialog.h"
#include "inter/startgame/CreatureSelectScreen.h"
#include "inter/worldmap/WorldMap.h"
#include "maps/MapWithUnits.h"
#include "maps/assets/QuestArrow.h"
#include "maps/units/Player.h"
#include "player/PlayerDataWithQuests.h"
#include "utils/records/DecorationDefinitionRecord.h"

namespace {
// The starter choice lives on after the dialog that opened it.
std::shared_ptr<CreatureSelectScreen>& starterChoice() {
    static std::shared_ptr<CreatureSelectScreen> s;
    return s;
}
}  // namespace

void PeopleWiring::install() {
    DecorationDefinitionRecord::init();

    // The panel waits while someone talks: the world shows it again when the talk ends.
    PlayerDataWithQuests::mapShown = [] { return MapWithUnits::REF != nullptr && !NPCDialog::DIALOG_OPEN; };
    auto& arrows = PlayerDataWithQuests::arrowHooks();
    arrows.makeArrow = [](const QuestObjective* aObjective,
                          const std::shared_ptr<Quest>& aQuest) -> std::shared_ptr<LiveQuestArrow> {
        // A null objective becomes an empty optional; otherwise the arrow is given a copy rather
        // than the caller's pointer.
        std::optional<QuestObjective> objective;
        if (aObjective) objective = *aObjective;
        return std::make_shared<QuestArrow>(objective, aQuest);
    };
    arrows.shownMap = []() -> std::pair<MapUnit*, MapWithNPCs*> {
        MapWithUnits* map = MapWithUnits::REF;
        // Both pointers are borrowed, not owned, and both are null while no map is shown.
        return {map ? map->playerUnit().get() : nullptr, map};
    };

    NPCDialog::hooks().openStarterChoice = [](std::function<void()> aOnClose) {
        // Opening a second choice releases the reference to the first.
        starterChoice() = std::make_shared<CreatureSelectScreen>(std::move(aOnClose));
    };

    auto& hud = WorldMap::hooks();
    hud.showCloseBtn = [](int aIndex) {
        // With no bar up, the request is dropped, not kept for a later one.
        if (GeneralInterface::REF) GeneralInterface::REF->showCloseBtn(aIndex);
    };
    hud.hideCloseFrom = [](int aIndex) {
        if (GeneralInterface::REF) GeneralInterface::REF->hideCloseFrom(aIndex);
    };
    hud.hideCloseBtn = [] {
        if (GeneralInterface::REF) GeneralInterface::REF->hideCloseBtn();
    };
}

void PeopleWiring::reset() {
    PlayerDataWithQuests::mapShown = nullptr;
    PlayerDataWithQuests::arrowHooks() = PlayerDataWithQuests::ArrowHooks{};
    NPCDialog::hooks() = NPCDialogHooks{};
    WorldMap::hooks() = WorldMapHooks{};
    starterChoice().reset();
}
