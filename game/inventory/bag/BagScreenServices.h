#pragma once
// What the bag screen needs of classes that live elsewhere in the game: the player record, the
// in-world bar, the battle bar and its tutorial, the world store, the ranch's side view and the
// windows that follow a level or evolution item (evolution, learn-move, talent screen). Each
// entry is filled by the code that owns the answer; an entry left empty falls back to the default
// written next to it: the player record entries to the current record (PlayerData::ref), the
// others to quiet defaults (no bar, no tutorial, no window) until their subsystems fill them.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class CreatureData;
class IItemConsumer;
class PlayerInventory;
class SideviewCreature;

// A window the bag screen opens and later cleans up (the world store, the evolution window, the
// learn-move window, the talent screen).
class BagWindow {
public:
    virtual ~BagWindow() = default;
    // A second call does no harm.
    virtual void cleanUp() = 0;
};

// The button numbers of the tutorial that the bag screen asks about.
struct BagTutorialButtons {
    static constexpr int BUTTON_INVENTORY_ITEM = 6;
    static constexpr int BUTTON_WORLD_STORE = 7;
    static constexpr int BUTTON_INVENTORY_CLOSE = 8;
};

class BagScreenServices {
public:
    // What the screen knows of its fixed target.
    struct TargetInfo {
        bool sideView = false;                   // a creature's side view (battle or ranch)
        bool wild = false;                       // of a wild creature
        std::shared_ptr<CreatureData> creature;  // the creature it shows
    };

    struct Hooks {
        // ---- the player record (PlayerData::ref) ----
        // The record's bag (myInventory). Empty: the current record's bag, none without a record.
        std::function<PlayerInventory*()> playerInventory;
        // getCreaturesForBattle(): the team slots 0 to 2 in order, empty slots as null.
        std::function<std::vector<std::shared_ptr<CreatureData>>()> creaturesForBattle;
        // saveCreatures().
        std::function<void()> saveCreatures;
        // xpBoost(percent, seconds), shareXP(seconds), creatureRepel(strength, seconds), saving.
        std::function<void(int aPercent, int aSeconds)> xpBoost;
        std::function<void(int aSeconds)> shareXP;
        std::function<void(int aStrength, int aSeconds)> creatureRepel;
        // The live-quest panel and quest arrows (cleanActiveQuestSprite, createActiveQuestSprite).
        std::function<void()> cleanActiveQuestSprite;
        std::function<void()> createActiveQuestSprite;

        // ---- the in-world bar (GeneralInterface::REF) ----
        std::function<void()> removeWorldBar;  // cleanUp of the bar
        std::function<void()> reAddWorldBar;   // reAdd of the bar

        // ---- the tutorial (TutorialManager) and the battle bar (BattleBottom) ----
        // WANTED_CLICK. Empty: 0, any click allowed.
        std::function<int()> wantedClick;
        // allowClick(button). Empty: true.
        std::function<bool(int aButton)> allowClick;
        // Cleans up and forgets BattleBottom::_tutorialDialog when one is open.
        std::function<void()> closeTutorialDialog;
        // BattleBottom::onCloseDialog(): closes the high-resistance warning when it is open.
        std::function<void()> closeHighResistanceWarning;

        // ---- the world store ----
        // A WorldStore(true, false) asked to showOnly(aUseType, aOnClose). Empty: no store opens.
        std::function<std::shared_ptr<BagWindow>(int aUseType, std::function<void()> aOnClose)> openWorldStore;

        // ---- side views ----
        // What a fixed target is. Empty: not a side view (details only).
        std::function<TargetInfo(IItemConsumer* aTarget)> describeTarget;
        // RanchviewWithCreatures::SIDEVIEWREF, or null away from the ranch.
        std::function<std::shared_ptr<SideviewCreature>()> ranchSideView;
        // A new SideviewCreature bound to the creature. Empty: the view shows no creature.
        std::function<std::shared_ptr<SideviewCreature>(const std::shared_ptr<CreatureData>&)> makeSideView;
        // The picture sprite of a side view (`display`).
        std::function<eng::SpritePtr(const std::shared_ptr<SideviewCreature>&)> sideViewDisplay;
        // cleanUp(full) of a side view.
        std::function<void(const std::shared_ptr<SideviewCreature>&, bool aFull)> cleanUpSideView;

        // ---- the windows that follow a level or evolution item ----
        // CreatureEvolveWindow(side view, callback, index); the opener cleans it up.
        std::function<std::shared_ptr<BagWindow>(const std::shared_ptr<SideviewCreature>&,
                                                 std::function<void(int)> aCallback, int aIndex)>
            openEvolveWindow;
        // LearnMoveWindow(side view, callback, index); it cleans itself up.
        std::function<std::shared_ptr<BagWindow>(const std::shared_ptr<SideviewCreature>&,
                                                 std::function<void(int)> aCallback, int aIndex)>
            openLearnMoveWindow;
        // TalentScreen(parent, creature, callback); the opener cleans it up in the callback.
        std::function<std::shared_ptr<BagWindow>(const eng::NodePtr& aParent, const std::shared_ptr<CreatureData>&,
                                                 std::function<void()> aCallback)>
            openTalentScreen;
    };
    static Hooks& hooks();

    // The calls with their defaults.
    static PlayerInventory* playerInventory();
    static std::vector<std::shared_ptr<CreatureData>> creaturesForBattle();
    static void saveCreatures();
    static void xpBoost(int aPercent, int aSeconds);
    static void shareXP(int aSeconds);
    static void creatureRepel(int aStrength, int aSeconds);
    static void cleanActiveQuestSprite();
    static void createActiveQuestSprite();
    static int wantedClick();
    static bool allowClick(int aButton);
    static TargetInfo describeTarget(IItemConsumer* aTarget);
    static void call(const std::function<void()>& aHook) {
        if (aHook) aHook();
    }

    // Back to empty hooks (tests).
    static void resetForTests();
};
