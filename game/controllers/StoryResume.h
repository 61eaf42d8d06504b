#pragma once
// Where the opening story takes up again when a game comes back from its slot.
//
// The slot is written as the story goes (every change at once), so a quit in the middle of an
// opening step leaves that step half done: Ricky's hand-in completes the first quest as his talk
// opens, Jaclyn's completes hers before the starter choice, her battle is owed until she is beaten
// and her next offer comes only in the talk after it. None of these talks, windows or battles is
// saved, and nothing on the map would lead on to them. The first map shown after entering the
// world asks step() what was left open, and the controller takes that step up again:
//
// | saved state, in the home town                        | step taken up                       |
// |------------------------------------------------------|-------------------------------------|
// | first quest done, Jaclyn's neither taken nor done    | Ricky's words after his battle,     |
// | (no creature)                                        | which give Jaclyn's quest           |
// | Jaclyn's quest done, no creature                     | the starter choice                  |
// | Jaclyn's quest done, a creature able to fight,       | Jaclyn's battle                     |
// | Jaclyn not beaten                                    |                                     |
// | Jaclyn's quest done, Jaclyn beaten                   | her talk after it (her next offer)  |
//
// Anything else (the first start itself, a quest past the opening started, another map) takes
// nothing up.
#include <cstdint>
#include <string>

class PlayerData;

class StoryResume {
public:
    enum class Step { None, RickysWords, StarterChoice, JaclynsBattle, JaclynsTalk };

    static constexpr std::int32_t FIRST_QUEST = 999;
    static constexpr std::int32_t JACLYNS_QUEST = 1000;
    static constexpr std::int32_t RICKY = 3;
    static constexpr std::int32_t JACLYN = 4;
    static constexpr const char* HOME_TOWN = "Dittisham";

    // What the step depends on, read from the player record.
    struct Facts {
        std::string map;
        bool firstQuestDone = false;
        bool jaclynsQuestTaken = false;
        bool jaclynsQuestDone = false;
        // A quest other than the opening's two is active or done.
        bool pastOpening = false;
        std::int32_t creatures = 0;
        std::int32_t ableToFight = 0;
        bool jaclynBeaten = false;
    };

    static Facts factsOf(const PlayerData& aPlayer, const std::string& aMap);
    static Step step(const Facts& aFacts);
    static const char* name(Step aStep);
};
