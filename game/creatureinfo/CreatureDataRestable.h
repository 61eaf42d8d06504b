#pragma once
#include "engine/scene/Node.h"
// Rest layer: resting creatures recover on the ten-second tickers (the one-second ones while the
// ranch or the bag shows them), catch up for the time the game was closed, and the game-wide queue
// of floating messages.
#include <string>

#include "creatureinfo/CreatureDataWithBattleEffects.h"

class CreatureDataRestable : public CreatureDataWithBattleEffects {
public:
    ~CreatureDataRestable() override;

    // Catches up healing for the time away, then hangs the 10-second rest handler on the tickers.
    void listenToClock(double aTimeAwayMs = 0);
    // The ranch or the bag shows the creature: every second heals as two would.
    void initForRanch();
    void cleanRanch();
    int getTimeTillRested() const;
    // One catch-up step; answers whether it healed (or the creature is still not healed).
    bool onSecondPast();
    // One heal tick of aSeconds.
    void onTimer(int aSeconds = 10);
    // The heal amount for aSeconds at the normal rate.
    double healAmountFor(double aSeconds) const;

    // Queues a floating message; one is shown at a time.
    static void PostMessage(const std::string& aText);
    // The queue as it stands: waiting texts and the text on screen ("" when none).
    static std::size_t waitingMessages();
    static std::string shownMessage();
    // The text node of the message on screen (null when none, or nothing can show it).
    static eng::NodePtr shownMessageNode();

    void cleanUp() override;

private:
    static void showNextMessage();
    static void dropMessages();
    void onTenSecondTick(int aSeconds);
    bool _healthWasLower = false;
};
