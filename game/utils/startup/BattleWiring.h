#pragma once
// What the battle fills in at start-up: the bag screen's window, tutorial and side-view hooks,
// the side view's crystal wheel, and the battle screens' ways to the ranch and store screens.
#include <memory>
#include <string>

#include "battles/inter/BattleScreenServices.h"

class CreatureStats;

class BattleWiring {
public:
    static void install();
    static void reset();

    // The ranch's creature stats screen as the caught screen opens it. The opener may drop this
    // from inside the screen's own close callback: the screen itself is released a frame later.
    class CreatureStatsScreen : public BattleScreenServices::Screen {
    public:
        ~CreatureStatsScreen() override;
        void cleanUp() override;
        std::string creatureName() const override;
        std::shared_ptr<CreatureStats> screen;
    };
};
