#pragma once
// What the battle's own screens open of the screens above them (the ranch's talent and creature
// stats screens, the world store). The start-up wiring fills each entry; an empty one opens
// nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Node.h"

class CreatureData;
class SideviewCreature;

class BattleScreenServices {
public:
    // A screen opened through a hook: the opener cleans it up (a second call does no harm).
    class Screen {
    public:
        virtual ~Screen() = default;
        virtual void cleanUp() = 0;
        // The current text of the screen's name field (the creature stats screen), else "".
        virtual std::string creatureName() const { return ""; }
    };
    using ScreenPtr = std::shared_ptr<Screen>;

    struct Hooks {
        // TalentScreen(parent, creature, close callback).
        std::function<ScreenPtr(const eng::NodePtr& aParent, const std::shared_ptr<CreatureData>& aCreature,
                                std::function<void()> aOnClose)>
            openTalentScreen;
        // WorldStore(false, false) then showReviveOnly().
        std::function<void()> openReviveStore;
        // CreatureStats(background, side view, closed callback, from battle).
        std::function<ScreenPtr(const eng::NodePtr& aBackground, const std::shared_ptr<SideviewCreature>& aView,
                                std::function<void()> aOnClosed, bool aFromBattle)>
            openCreatureStats;
    };
    static Hooks& hooks() {
        static Hooks h;
        return h;
    }
    static void resetForTests() { hooks() = Hooks{}; }
};
