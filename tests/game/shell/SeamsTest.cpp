// After the full start-up every seam (a hook a lower folder calls a higher one through) is set.
// One row per seam: add a row with every new hook. Seams that only later work fills stand in the
// pending set: the test names the empty ones there instead of failing, and a pending seam that is
// set already is named too, so that it can move to the asserted rows.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "creatureinfo/CreatureServices.h"
#include "battles/inter/BattleScreenServices.h"
#include "creatureinfo/sideview/SideviewCreatureBattle.h"
#include "inter/GeneralInterface.h"
#include "inter/dialogs/NPCDialog.h"
#include "inter/worldmap/WorldMap.h"
#include "library/CreatureLibrary.h"
#include "library/CreatureLibraryData.h"
#include "player/PlayerDataWithCreatures.h"
#include "player/PlayerDataWithQuests.h"
#include "utils/media/CleaningUtils.h"
#include "utils/media/MusicManager.h"
#include "utils/media/SoundManager.h"
#include "utils/base/TickTimer.h"
#include "inter/kit/KitServices.h"
#include "inventory/bag/BagScreenServices.h"
#include "quests/QuestServices.h"
#include "tests/game/shell/ShellFixture.h"
#include "utils/save/GameStateHooks.h"
#include "utils/base/InitGame.h"
#include "utils/services/LocalGameServices.h"

using namespace shelltest;

namespace {

// One row of the table: the label used in messages and set look-ups, and a check that can be run
// later. The hook itself is not held here, so rows can be built for hooks of different signatures.
struct Seam {
    // Written as "Class.hook". It has to match the entries of kPending and kDirectWhenEmpty letter
    // for letter, as the test finds a row's special treatment by this text alone.
    std::string name;
    // Looks at the hook when called, not when the row is made, so the answer is the state at that
    // moment.
    std::function<bool()> isSet;
};

// Turns a hook of whatever callable type into a check with one common signature. The hook is taken
// by reference and not copied: it must outlive the returned function, so pass a lasting object and
// never a temporary.
template <class F>
std::function<bool()> set(const F& aHook) {
    // The capture refers to the hook itself, not to the parameter, and so stays good after this
    // function returns. The cast is needed because std::function converts to bool only explicitly;
    // an empty one gives false.
    return [&aHook] { return static_cast<bool>(aHook); };
}

// Builds the table afresh on each call. Only references to the hooks go into the rows, so a hook
// filled or cleared after this call still shows its current state when its row is checked.
std::vector<Seam> allSeams() {
    // These four must stay references. With plain auto each would be a local copy, and the rows
    // would point into objects that are gone once the function returns.
    auto& kit = KitServices::hooks();
    auto& bag = BagScreenServices::hooks();
    auto& init = InitGame::hooks();
    auto& entry = ZorodevezuvedeMobile::hooks();
    // The vector copies its rows out of the braced list; that does no harm, as a copied check
    // still refers to the same hook.
    return {
        {"KitServices.setCrystalAdviceGiven", set(kit.setCrystalAdviceGiven)},
        {"KitServices.loadGameState", set(kit.loadGameState)},
        {"KitServices.playerExists", set(kit.playerExists)},
        {"KitServices.playerName", set(kit.playerName)},
        {"KitServices.hardCurrency", set(kit.hardCurrency)},
        {"KitServices.softCurrency", set(kit.softCurrency)},
        {"KitServices.spendHardCurrency", set(kit.spendHardCurrency)},
        {"KitServices.listenCurrency", set(kit.listenCurrency)},
        {"KitServices.unlistenCurrency", set(kit.unlistenCurrency)},
        {"KitServices.cleanActiveQuestSprite", set(kit.cleanActiveQuestSprite)},
        {"KitServices.setFreezeMouse", set(kit.setFreezeMouse)},
        {"KitServices.startSmoke", set(kit.startSmoke)},

        {"LocalGameServices.show", set(LocalGameServices::instance().show)},

        {"GameStateHooks.currentRecord", set(GameStateHooks::currentRecord)},
        {"GameStateHooks.cleanUpRecord", set(GameStateHooks::cleanUpRecord)},
        {"GameStateHooks.createRecord", set(GameStateHooks::createRecord)},
        {"GameStateHooks.enterWorld", set(GameStateHooks::enterWorld)},
        {"GameStateHooks.toggleMusic", set(GameStateHooks::toggleMusic)},
        {"GameStateHooks.setSoundsAllowed", set(GameStateHooks::setSoundsAllowed)},
        {"GameStateHooks.delayedCall", set(GameStateHooks::delayedCall)},
        {"GameStateHooks.wallClockMs", set(GameStateHooks::wallClockMs)},

        {"CreatureServices.attackBoost", set(CreatureServices::attackBoost)},
        {"CreatureServices.defenceBoost", set(CreatureServices::defenceBoost)},
        {"CreatureServices.xpBoost", set(CreatureServices::xpBoost)},
        {"CreatureServices.ownsCreature", set(CreatureServices::ownsCreature)},
        {"CreatureServices.moveQueueActive", set(CreatureServices::moveQueueActive)},

        {"BagScreenServices.playerInventory", set(bag.playerInventory)},
        {"BagScreenServices.creaturesForBattle", set(bag.creaturesForBattle)},
        {"BagScreenServices.saveCreatures", set(bag.saveCreatures)},
        {"BagScreenServices.xpBoost", set(bag.xpBoost)},
        {"BagScreenServices.shareXP", set(bag.shareXP)},
        {"BagScreenServices.creatureRepel", set(bag.creatureRepel)},
        {"BagScreenServices.cleanActiveQuestSprite", set(bag.cleanActiveQuestSprite)},
        {"BagScreenServices.createActiveQuestSprite", set(bag.createActiveQuestSprite)},
        {"BagScreenServices.removeWorldBar", set(bag.removeWorldBar)},
        {"BagScreenServices.reAddWorldBar", set(bag.reAddWorldBar)},
        {"BagScreenServices.wantedClick", set(bag.wantedClick)},
        {"BagScreenServices.allowClick", set(bag.allowClick)},
        {"BagScreenServices.closeTutorialDialog", set(bag.closeTutorialDialog)},
        {"BagScreenServices.closeHighResistanceWarning", set(bag.closeHighResistanceWarning)},
        {"BagScreenServices.openWorldStore", set(bag.openWorldStore)},
        {"BagScreenServices.describeTarget", set(bag.describeTarget)},
        {"BagScreenServices.ranchSideView", set(bag.ranchSideView)},
        {"BagScreenServices.makeSideView", set(bag.makeSideView)},
        {"BagScreenServices.sideViewDisplay", set(bag.sideViewDisplay)},
        {"BagScreenServices.cleanUpSideView", set(bag.cleanUpSideView)},
        {"BagScreenServices.openEvolveWindow", set(bag.openEvolveWindow)},
        {"BagScreenServices.openLearnMoveWindow", set(bag.openLearnMoveWindow)},
        {"BagScreenServices.openTalentScreen", set(bag.openTalentScreen)},

        {"QuestServices.getItem", set(QuestServices::getItem)},
        {"QuestServices.speciesName", set(QuestServices::speciesName)},
        {"QuestServices.doCall", set(QuestServices::doCall)},
        {"QuestServices.readStore", set(QuestServices::readStore)},
        {"QuestServices.writeStore", set(QuestServices::writeStore)},


        {"InitGame.buildCreatureLibrary", set(init.buildCreatureLibrary)},
        {"InitGame.buildMovesLibrary", set(init.buildMovesLibrary)},
        {"InitGame.buildMovesAnimLibrary", set(init.buildMovesAnimLibrary)},
        {"InitGame.initDecorationDefinitions", set(init.initDecorationDefinitions)},
        {"InitGame.startEngine", set(init.startEngine)},
        {"InitGame.buildQuestDB", set(init.buildQuestDB)},
        {"InitGame.buildItemsManager", set(init.buildItemsManager)},
        {"InitGame.creatureLibraryPercentLoaded", set(init.creatureLibraryPercentLoaded)},
        {"InitGame.movesLibraryPercentLoaded", set(init.movesLibraryPercentLoaded)},
        {"InitGame.initAssets", set(init.initAssets)},
        {"InitGame.openMainMenu", set(init.openMainMenu)},

        {"ZorodevezuvedeMobile.listenForUncaughtErrors", set(entry.listenForUncaughtErrors)},
        {"ZorodevezuvedeMobile.isGameCenterSupported", set(entry.isGameCenterSupported)},
        {"ZorodevezuvedeMobile.createGameCenterHandler", set(entry.createGameCenterHandler)},
        {"ZorodevezuvedeMobile.isGoogleGamesSupported", set(entry.isGoogleGamesSupported)},
        {"ZorodevezuvedeMobile.createGoogleGamesHandler", set(entry.createGoogleGamesHandler)},
        {"ZorodevezuvedeMobile.createDB", set(entry.createDB)},
        {"ZorodevezuvedeMobile.doCall", set(entry.doCall)},

        {"GeneralInterface.openLineup", set(GeneralInterface::hooks().openLineup)},
        {"GeneralInterface.ranchOpen", set(GeneralInterface::hooks().ranchOpen)},
        {"NPCDialog.openStarterChoice", set(NPCDialog::hooks().openStarterChoice)},
        {"NPCDialog.clearWorld", set(NPCDialog::hooks().clearWorld)},
        {"NPCDialog.restartWorld", set(NPCDialog::hooks().restartWorld)},
        {"TickTimer.ticksHeld", set(TickTimer::ticksHeld)},
        {"WorldMap.showCloseBtn", set(WorldMap::hooks().showCloseBtn)},
        {"WorldMap.hideCloseFrom", set(WorldMap::hooks().hideCloseFrom)},
        {"WorldMap.hideCloseBtn", set(WorldMap::hooks().hideCloseBtn)},
        {"BattleScreenServices.openTalentScreen", set(BattleScreenServices::hooks().openTalentScreen)},
        {"BattleScreenServices.openReviveStore", set(BattleScreenServices::hooks().openReviveStore)},
        {"BattleScreenServices.openCreatureStats", set(BattleScreenServices::hooks().openCreatureStats)},
        {"SideviewCreatureBattle.openCrystalWheel", set(SideviewCreatureBattle::openCrystalWheel)},
        {"PlayerDataWithQuests.makeArrow", set(PlayerDataWithQuests::arrowHooks().makeArrow)},
        {"PlayerDataWithQuests.shownMap", set(PlayerDataWithQuests::arrowHooks().shownMap)},
        {"PlayerDataWithQuests.mapShown", set(PlayerDataWithQuests::mapShown)},
        {"PlayerDataWithCreatures.clearAvatarRoute", set(PlayerDataWithCreatures::clearAvatarRoute)},
        {"CreatureLibraryData.sideViewSource", set(CreatureLibraryData::sideViewSource)},
        {"MusicManager.readMusicSetting", set(MusicManager::readMusicSetting)},
        {"SoundManager.readSoundSetting", set(SoundManager::readSoundSetting)},
    };
}

// Filled by the world, battle and ranch wiring, which land separately: reported, not asserted.
// Seams that later work fills stand here until it lands: reported, not asserted. None today.
const std::set<std::string> kPending = {};

// Left empty on purpose: the bag screen reaches the player record (its own level) directly when
// they are; the tests use them to stand in for the record. Reported, not asserted.
const std::set<std::string> kDirectWhenEmpty = {
    "BagScreenServices.playerInventory",        "BagScreenServices.creaturesForBattle",
    "BagScreenServices.saveCreatures",          "BagScreenServices.xpBoost",
    "BagScreenServices.shareXP",                "BagScreenServices.creatureRepel",
    "BagScreenServices.cleanActiveQuestSprite", "BagScreenServices.createActiveQuestSprite",
};

// Starts the game once, then walks the table: each row's name is recorded, its hook is checked,
// and the name decides whether an empty hook fails the test, goes into the printed report or is
// passed over.
TEST_F(ShellTest, EverySeamIsSetAfterTheFullStartUp) {
    // Runs the wiring and the first three frames. The fixture puts its own do-nothing doCall into
    // ZorodevezuvedeMobile after the wiring, so that row sees the fixture's function.
    start();
    // An ASSERT that fails inside start() leaves only start(), not this test. Without a title
    // screen the test ends here instead of going on to the table.
    ASSERT_TRUE(StartupWiring::titleScreen());
    std::vector<std::string> pendingEmpty, pendingSet;
    // Collects the row names for two uses: finding a name listed twice, and checking afterwards
    // that the entries of both exception sets belong to a real row.
    std::set<std::string> names;
    for (const Seam& s : allSeams()) {
        // insert() gives false in its second part when the name is already there. This comes
        // before the branches below, so skipped rows are recorded and checked for doubles too.
        EXPECT_TRUE(names.insert(s.name).second) << "row twice: " << s.name;
        const bool isSet = s.isSet();
        // Pending is looked up first, so a name in both sets would count as pending. While
        // kPending is empty this branch is not entered.
        if (kPending.count(s.name)) {
            (isSet ? pendingSet : pendingEmpty).push_back(s.name);
            // Leaves out the assertion below: a pending row cannot fail for being empty or for
            // being set.
            continue;
        }
        // Passes over the eight listed bag hooks whatever their state, with no entry in the
        // report. Other bag rows, such as BagScreenServices.removeWorldBar, go on to the
        // assertion.
        if (kDirectWhenEmpty.count(s.name)) continue;
        // EXPECT and not ASSERT, so one run names all the empty seams instead of stopping at the
        // first.
        EXPECT_TRUE(isSet) << "empty seam after start-up: " << s.name;
    }
    // Catches an entry left behind when its row was renamed or removed, or one misspelt from the
    // start. With an empty set the loop does nothing.
    for (const std::string& p : kPending) EXPECT_TRUE(names.count(p)) << "pending seam without a row: " << p;
    // Same guard for the second set. If only the row of BagScreenServices.shareXP were renamed,
    // the old name would fail here and the new one would be asserted above.
    for (const std::string& d : kDirectWhenEmpty) EXPECT_TRUE(names.count(d)) << "seam without a row: " << d;
    // The heading is printed even when no name follows it, as happens while kPending is empty.
    std::string report = "pending seams, still empty:";
    for (auto& n : pendingEmpty) report += " " + n;
    // The second line appears only when there is something to move. With "A.x" set and "B.y"
    // empty, B.y ends the first line and A.x follows the second heading.
    if (!pendingSet.empty()) {
        report += "\npending seams already set (move them to the asserted rows):";
        for (auto& n : pendingSet) report += " " + n;
    }
    // For the reader only; the printed text has no effect on the result. The "%s" keeps a percent
    // sign in a name from being taken as a format.
    std::printf("%s\n", report.c_str());
}

}  // namespace
