#pragma once
// One quest, built from a quest record: the class of the chain that is made. Adds the texts and
// status an NPC would show.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "quests/QuestWithRequirements.h"

class Quest : public QuestWithRequirements {
public:
    Quest() = default;
    explicit Quest(const eng::ValueList& aRow, bool aLight = false) : QuestWithRequirements(&aRow, aLight) {}

    // The pages of what the NPC (its id and map) says of this quest now: the thanks text at the
    // completion NPC once the objectives are met, else the in-progress text while active, the offer
    // while available; none while inactive.
    std::optional<std::vector<std::string>> getTexts(const IQuestPlayer* aPlayer, std::int32_t aNPCID,
                                                     const std::string& aMapName) const;
    // 2 at the completion NPC once the objectives are met; else 1 while active, 3 while available, 0.
    std::int32_t getQuestStatusForNPC(const IQuestPlayer* aPlayer, std::int32_t aNPCID,
                                      const std::string& aMapName) const;
    // The texts that fit the status: all three once done, offer and in-progress while active.
    std::vector<std::string> textsForQuestStatus(const IQuestPlayer* aPlayer) const;

    // A text split into its pages at "^".
    static std::vector<std::string> pages(const std::string& aText);

private:
    bool isCompletionNPC(std::int32_t aNPCID, const std::string& aMapName) const {
        return aNPCID == finishNPC() && aMapName == finishMap();
    }
    std::int32_t statusFor(const IQuestPlayer* aPlayer) const;
};
