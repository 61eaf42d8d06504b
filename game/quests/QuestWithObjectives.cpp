/*
 * Judges a quest's objectives afresh on each call, against the player passed in and the kill
 * counts the quest itself holds. objectiveMet decides a single objective and the completion check
 * follows it strictly, while the open list and the progress texts add exceptions of their own, so
 * they can disagree with it. A missing player counts as owning, holding and having defeated
 * nothing. What changes here is the quest's kill counts and the player's bag.
 */
#include "quests/QuestWithObjectives.h"

#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "inventory/Item.h"
#include "quests/IQuestPlayer.h"
#include "quests/Quest.h"
#include "quests/QuestLanguageConstants.h"
#include "quests/QuestServices.h"

namespace {
const char* ARENA_TRACE = "Objective for arena battles not included";

std::int32_t owned(const IQuestPlayer* aPlayer, std::int32_t aSpecies) {
    return aPlayer ? aPlayer->ownsCreature(aSpecies) : 0;
}
std::int32_t held(const IQuestPlayer* aPlayer, std::int32_t aItem) { return aPlayer ? aPlayer->hasItem(aItem) : 0; }
// For a defeat objective amount is text, not a count: it goes to hasDefeated unchanged, and
// getNPCSToDefeat hands out the same string as the NPC's map.
bool defeated(const IQuestPlayer* aPlayer, const QuestObjective& aObjective) {
    return aPlayer && aPlayer->hasDefeated(aObjective.value, aObjective.amount);
}
}  // namespace

bool QuestWithObjectives::objectiveMet(const QuestObjective& o, const IQuestPlayer* aPlayer) const {
    switch (o.type) {
        case QUEST_CATCH: return owned(aPlayer, o.value) >= o.amountNumber();
        case QUEST_FIND: return true;
        case QUEST_DEFEATNPC: return defeated(aPlayer, o);
        case QUEST_FINDITEM:
        case QUEST_GETITEMSFROMCREATURE: return held(aPlayer, o.value) >= o.amountNumber();
        case QUEST_ARENABATTLES: eng::trace(ARENA_TRACE); return false;
        case QUEST_TRAINPET: return aPlayer && aPlayer->hasCreatureOfAtLeastLevel(o.value);
        // Kills are counted in the quest, not in the player record, so this test works without a
        // player.
        case QUEST_KILLCREATURES: return getQuestCreaturesKilled(o.value) >= o.amountNumber();
        // The player is not asked about these kinds, so they never hold up completion; a dummy NPC
        // can still appear in the open list.
        case QUEST_DELIVERITEM:
        case QUEST_DUMMY_NPC:
        default: return true;
    }
}

bool QuestWithObjectives::objectivesComplete(const IQuestPlayer* aPlayer) const {
    if (!objectiveList()) return true;
    for (const QuestObjective& o : *objectiveList())
        if (!objectiveMet(o, aPlayer)) return false;
    return true;
}

std::vector<QuestObjective> QuestWithObjectives::uncompletedObjectivesAsArray(const IQuestPlayer* aPlayer) const {
    std::vector<QuestObjective> out;
    if (!objectiveList()) return out;
    // Once the loop has passed a defeat-NPC objective, later item objectives are not reported,
    // whether or not that NPC is beaten. With the item missing, find-item before defeat is listed,
    // but after it is not.
    bool defeatBefore = false;
    for (const QuestObjective& o : *objectiveList()) {
        bool open = false;
        switch (o.type) {
            case QUEST_CATCH:
            case QUEST_DEFEATNPC:
            case QUEST_KILLCREATURES: open = !objectiveMet(o, aPlayer); break;
            case QUEST_FINDITEM:
            case QUEST_GETITEMSFROMCREATURE: open = !defeatBefore && !objectiveMet(o, aPlayer); break;
            case QUEST_ARENABATTLES: eng::trace(ARENA_TRACE); break;
            // objectiveMet answers true for a dummy NPC, so the defeat is tested directly.
            case QUEST_DUMMY_NPC: open = !defeated(aPlayer, o); break;
            // Find, deliver and train-pet objectives are not listed. A train-pet one may still be
            // unmet, so an empty result does not prove that objectivesComplete is true.
            default: break;
        }
        if (open) out.push_back(o);
        if (o.type == QUEST_DEFEATNPC) defeatBefore = true;
    }
    return out;
}

std::vector<std::string> QuestWithObjectives::objectiveCompletionAsArray(const IQuestPlayer* aPlayer,
                                                                         bool aShowDetails,
                                                                         bool aAllowDuplicates) const {
    const std::string& shortText = shortDescriptionText();
    if (!objectiveList()) return {shortText};
    // Only a Quest is ever made, so the player can be asked for this quest's status.
    std::int32_t status = aPlayer ? aPlayer->questStatus(static_cast<const Quest&>(*this)) : STATUS_INACTIVE;
    std::int32_t tense = status == STATUS_AVAILABLE ? 0 : 1;

    std::vector<std::string> texts;
    bool hasFind = false, hasDefeat = false;
    for (const QuestObjective& o : *objectiveList()) {
        std::string text;
        switch (o.type) {
            case QUEST_CATCH:
                text = QuestLanguageConstants::QuestObjectiveCreaturesCaughtText(o.value, o.amount,
                                                                                 owned(aPlayer, o.value), tense);
                break;
            case QUEST_DEFEATNPC:
                hasDefeat = true;
                text = objectiveMet(o, aPlayer) ? "(Complete)" : shortText;
                break;
            case QUEST_FINDITEM:
                hasFind = true;
                text = shortText + " - " + std::to_string(held(aPlayer, o.value)) + "/" + o.amount;
                break;
            case QUEST_ARENABATTLES: text = "Arena Battle Objectives - Under development"; break;
            case QUEST_TRAINPET: text = objectiveMet(o, aPlayer) ? "(Complete)" : shortText; break;
            case QUEST_KILLCREATURES:
                text = QuestLanguageConstants::QuestObjectiveCreaturesKilled(o.value, o.amount,
                                                                             getQuestCreaturesKilled(o.value), tense);
                break;
            case QUEST_GETITEMSFROMCREATURE:
                text = QuestLanguageConstants::QuestObjectiveItemsFoundText(o.value, o.amount, held(aPlayer, o.value),
                                                                            tense);
                // amount3 is the species that drops the item and amount2 the chance in percent,
                // the same two fields getQuestDropItems tests.
                if (aShowDetails)
                    text += " - From " + QuestServices::species(eng::num::toInt32(o.amount3)) +
                            eng::num::toShortest(o.amount2) + " % drop chance";
                break;
            case QUEST_DELIVERITEM: text = shortText; break;
            // An empty text is skipped when the result is built, so this objective shows only when
            // QUEST_CREATOR is set.
            case QUEST_DUMMY_NPC: text = QUEST_CREATOR ? shortText : std::string(); break;
            default: break;
        }
        texts.push_back(std::move(text));
    }
    // The last text goes, whichever objective it belongs to: defeat followed by find-item leaves
    // only the defeat text.
    if (hasFind && hasDefeat && !texts.empty()) texts.pop_back();

    std::vector<std::string> out;
    std::vector<bool> gone(texts.size(), false);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (gone[i] || texts[i].empty()) continue;
        std::string text = texts[i];
        // Equal texts collapse into the place of the first: A, B, A becomes "A x 2", B. gone keeps
        // a later copy from starting a line of its own.
        if (!aAllowDuplicates) {
            std::size_t same = 1;
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                if (!gone[j] && texts[j] == texts[i]) {
                    gone[j] = true;
                    ++same;
                }
            if (same > 1) text += " x " + std::to_string(same);
        }
        out.push_back(std::move(text));
    }
    if (out.empty()) out.push_back(shortText);
    return out;
}

std::vector<std::shared_ptr<Item>> QuestWithObjectives::getQuestItems() const {
    std::vector<std::shared_ptr<Item>> out;
    if (!objectiveList()) return out;
    // An id the catalogue does not know is left out, so the result can be shorter than the number
    // of deliver objectives.
    for (const QuestObjective& o : *objectiveList())
        if (o.type == QUEST_DELIVERITEM)
            if (auto item = QuestServices::item(o.value)) out.push_back(std::move(item));
    return out;
}

std::vector<QuestWithObjectives::NPCToDefeat> QuestWithObjectives::getNPCSToDefeat() const {
    std::vector<NPCToDefeat> out;
    if (!objectiveList()) return out;
    for (const QuestObjective& o : *objectiveList())
        if (o.type == QUEST_DEFEATNPC) out.push_back({o.value, o.amount});
    return out;
}

bool QuestWithObjectives::requiresItemToComplete(std::int32_t aItemID, const IQuestPlayer* aPlayer) const {
    if (!objectiveList()) return false;
    for (const QuestObjective& o : *objectiveList())
        if (o.type == QUEST_FINDITEM && o.value == aItemID && held(aPlayer, aItemID) < o.amountNumber()) return true;
    return false;
}

// Completion is not checked here, so that is up to the caller. Deliver items are taken too,
// although objectiveMet does not look for them in the bag.
void QuestWithObjectives::removeObjectiveItemsFromPlayer(IQuestPlayer* aPlayer) const {
    if (!aPlayer) return;
    if (objectiveList())
        for (const QuestObjective& o : *objectiveList())
            if (o.type == QUEST_FINDITEM || o.type == QUEST_DELIVERITEM || o.type == QUEST_GETITEMSFROMCREATURE)
                aPlayer->consumeItem(o.value, eng::num::toInt32(o.amountNumber()));
    aPlayer->saveInventory();
}

bool QuestWithObjectives::addDefeatedCreature(std::int32_t aSpecies) {
    if (!objectiveList()) return false;
    for (const QuestObjective& o : *objectiveList()) {
        // Kills are kept per species, so objectives for the same species share one count: amounts
        // 3 and 5 are both met after five kills, not eight. Returning at once keeps one kill from
        // being counted twice.
        if (o.type == QUEST_KILLCREATURES && o.value == aSpecies &&
            o.amountNumber() > getQuestCreaturesKilled(aSpecies)) {
            addQuestCreatureKilled(aSpecies);
            return true;
        }
    }
    return false;
}

std::vector<std::int32_t> QuestWithObjectives::getQuestDropItems(
    const std::vector<std::int32_t>& aCreatureSpecies, const std::function<std::int32_t(std::int32_t)>& aBagHolds,
    eng::Random* aRandom) const {
    std::vector<std::int32_t> drops;
    if (!objectiveList()) return drops;
    eng::Random& random = aRandom ? *aRandom : eng::Random::global();
    for (const QuestObjective& o : *objectiveList()) {
        if (o.type != QUEST_GETITEMSFROMCREATURE) continue;
        for (std::int32_t species : aCreatureSpecies) {
            // The draw comes before the tests, so two objectives and three creatures use six draws
            // whatever matches or drops.
            double draw = random.next();
            std::int32_t holds = aBagHolds ? aBagHolds(o.value) : 0;
            // A chance of 25 passes a draw of 0.2 but not 0.3. holds leaves out items dropped
            // earlier in this call, so with 4 held of 5, two matching creatures can both drop one.
            if (species == o.amount3 && draw < o.amount2 / 100 && holds < o.amountNumber()) drops.push_back(o.value);
        }
    }
    return drops;
}
