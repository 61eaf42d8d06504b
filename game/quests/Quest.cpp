/*
 * Chooses which quest texts and which status an NPC shows, from the status the player reports for
 * the quest. Without a player the quest counts as inactive. The three queries share statusFor and
 * hold no state of their own.
 */
#include "quests/Quest.h"

#include "quests/IQuestPlayer.h"

// Always gives at least one page: an empty text is one empty page, and "a^^b" gives "a", "" and
// "b".
std::vector<std::string> Quest::pages(const std::string& aText) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t at = aText.find('^', start);
        if (at == std::string::npos) {
            out.push_back(aText.substr(start));
            return out;
        }
        out.push_back(aText.substr(start, at - start));
        start = at + 1;
    }
}

std::int32_t Quest::statusFor(const IQuestPlayer* aPlayer) const {
    return aPlayer ? aPlayer->questStatus(*this) : STATUS_INACTIVE;
}

std::optional<std::vector<std::string>> Quest::getTexts(const IQuestPlayer* aPlayer, std::int32_t aNPCID,
                                                        const std::string& aMapName) const {
    std::int32_t status = statusFor(aPlayer);
    // Must come before the next test, which also accepts a completed quest: any other NPC still
    // shows the in-progress text.
    if (isCompletionNPC(aNPCID, aMapName) && status == STATUS_COMPLETE) return pages(postText());
    if (status == STATUS_ACTIVE || status == STATUS_COMPLETE) return pages(midText());
    if (status == STATUS_AVAILABLE) return pages(preText());
    return std::nullopt;
}

std::int32_t Quest::getQuestStatusForNPC(const IQuestPlayer* aPlayer, std::int32_t aNPCID,
                                         const std::string& aMapName) const {
    std::int32_t status = statusFor(aPlayer);
    if (isCompletionNPC(aNPCID, aMapName) && status == STATUS_COMPLETE) return STATUS_COMPLETE;
    if (status == STATUS_ACTIVE || status == STATUS_COMPLETE) return STATUS_ACTIVE;
    if (status == STATUS_AVAILABLE) return STATUS_AVAILABLE;
    return STATUS_INACTIVE;
}

std::vector<std::string> Quest::textsForQuestStatus(const IQuestPlayer* aPlayer) const {
    std::int32_t status = statusFor(aPlayer);
    // Without a player this case applies too; an available quest falls through to the empty list.
    if (status == STATUS_INACTIVE) return {postText(), preText(), midText()};
    if (status == STATUS_ACTIVE || status == STATUS_COMPLETE) return {preText(), midText()};
    return {};
}
