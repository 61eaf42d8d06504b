#include "controllers/StoryResume.h"

#include "player/PlayerData.h"
#include "quests/Quest.h"

StoryResume::Facts StoryResume::factsOf(const PlayerData& aPlayer, const std::string& aMap) {
    Facts f;
    f.map = aMap;
    f.firstQuestDone = aPlayer.questIsComplete(FIRST_QUEST);
    f.jaclynsQuestTaken = aPlayer.questIsActive(JACLYNS_QUEST);
    f.jaclynsQuestDone = aPlayer.questIsComplete(JACLYNS_QUEST);
    // Id 0 is no quest: a slot read back while its done part was empty lists it as done.
    auto opening = [](std::int32_t aId) { return aId == 0 || aId == FIRST_QUEST || aId == JACLYNS_QUEST; };
    for (const auto& q : aPlayer.activeQuests())
        if (q && !opening(q->questID)) f.pastOpening = true;
    for (const auto& q : aPlayer.completedQuests())
        if (q && !opening(q->questID)) f.pastOpening = true;
    for (std::int32_t id : aPlayer.definatelyCompleted())
        if (!opening(id)) f.pastOpening = true;
    f.creatures = aPlayer.creatureCount();
    f.ableToFight = aPlayer.getCreaturesCountForBattle(true);
    f.jaclynBeaten = aPlayer.hasDefeated(JACLYN, HOME_TOWN);
    return f;
}

StoryResume::Step StoryResume::step(const Facts& aFacts) {
    if (aFacts.map != HOME_TOWN || aFacts.pastOpening || !aFacts.firstQuestDone) return Step::None;
    if (!aFacts.jaclynsQuestDone) {
        // Ricky's hand-in (or the battle he shows) was left before his words gave Jaclyn's quest.
        if (!aFacts.jaclynsQuestTaken && aFacts.creatures == 0) return Step::RickysWords;
        return Step::None;
    }
    if (aFacts.creatures == 0) return Step::StarterChoice;
    if (aFacts.jaclynBeaten) return Step::JaclynsTalk;
    // With no creature able to fight the battle waits for a later visit (after a rest).
    return aFacts.ableToFight > 0 ? Step::JaclynsBattle : Step::None;
}

const char* StoryResume::name(Step aStep) {
    switch (aStep) {
        case Step::None: return "none";
        case Step::RickysWords: return "Ricky's words";
        case Step::StarterChoice: return "the starter choice";
        case Step::JaclynsBattle: return "Jaclyn's battle";
        case Step::JaclynsTalk: return "Jaclyn's talk";
    }
    return "none";
}
