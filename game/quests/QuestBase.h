#pragma once
// The root of the quest chain: reads and writes the quest record (15 comma fields, seven of them
// packed text), holds its requirement, objective and reward lists and its texts, and keeps the
// progress of an accepted quest: the kill counters and the deadline, with their text form.
//
// Only `Quest` is ever made; the layers in between have protected constructors.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Value.h"
#include "quests/QuestListEntry.h"
#include "quests/QuestObjective.h"

class QuestBase : public eng::EventDispatcher, public std::enable_shared_from_this<QuestBase> {
public:
    // Objective kinds (7 names none).
    static constexpr std::int32_t QUEST_CATCH = 1;
    static constexpr std::int32_t QUEST_FIND = 2;
    static constexpr std::int32_t QUEST_DEFEATNPC = 3;
    static constexpr std::int32_t QUEST_FINDITEM = 4;
    static constexpr std::int32_t QUEST_ARENABATTLES = 5;
    static constexpr std::int32_t QUEST_TRAINPET = 6;
    static constexpr std::int32_t QUEST_KILLCREATURES = 8;
    static constexpr std::int32_t QUEST_GETITEMSFROMCREATURE = 9;
    static constexpr std::int32_t QUEST_DELIVERITEM = 10;
    static constexpr std::int32_t QUEST_DUMMY_NPC = 11;

    // Requirement kinds.
    static constexpr std::int32_t REQ_NONE = 0;
    static constexpr std::int32_t REQ_CAUGHT_PETS = 1;
    static constexpr std::int32_t REQ_SEEN_PETS = 2;
    static constexpr std::int32_t REQ_PRIOR_QUEST = 3;
    static constexpr std::int32_t REQ_HOLDING_OBJECT = 4;
    static constexpr std::int32_t REQ_DEFEAT_NPC = 5;

    // Reward kinds.
    static constexpr std::int32_t REW_NONE = 0;
    static constexpr std::int32_t REW_PET = 1;
    static constexpr std::int32_t REW_CASH = 2;
    static constexpr std::int32_t REW_ITEM = 3;
    static constexpr std::int32_t REW_HARVESTINFO = 4;
    static constexpr std::int32_t REW_ENDSEQUENCE = 5;

    // Quest statuses (worked out by the player's quest state).
    static constexpr std::int32_t STATUS_INACTIVE = 0;
    static constexpr std::int32_t STATUS_ACTIVE = 1;
    static constexpr std::int32_t STATUS_COMPLETE = 2;
    static constexpr std::int32_t STATUS_AVAILABLE = 3;

    // The fields of the quest record.
    static constexpr std::size_t DATABASE_QUESTID_INDEX = 0;
    static constexpr std::size_t DATABASE_QUESTNAME_INDEX = 1;
    static constexpr std::size_t DATABASE_QUESTASSIGNMAP_INDEX = 2;
    static constexpr std::size_t DATABASE_QUESTASSIGNNPC_INDEX = 3;
    static constexpr std::size_t DATABASE_QUESTCOMPLETIONMAP_INDEX = 4;
    static constexpr std::size_t DATABASE_QUESTCOMPLETIONNPC_INDEX = 5;
    static constexpr std::size_t DATABASE_QUESTREQS_INDEX = 6;
    static constexpr std::size_t DATABASE_QUESTOBJECTIVES_INDEX = 7;
    static constexpr std::size_t DATABASE_QUESTREWARDS_INDEX = 8;
    static constexpr std::size_t DATABASE_QUESTPRE_INDEX = 9;
    static constexpr std::size_t DATABASE_QUESTDURING_INDEX = 10;
    static constexpr std::size_t DATABASE_QUESTTHANKS_INDEX = 11;
    static constexpr std::size_t DATABASE_QUESTFORCED_INDEX = 12;
    static constexpr std::size_t DATABASE_QUESTSHORTDESC_INDEX = 13;
    static constexpr std::size_t DATABASE_QUESTTIMED_INDEX = 14;
    static constexpr std::size_t RECORD_FIELDS = 15;

    // Set only by quest-authoring tools: dummy-NPC objectives then show the short description.
    static bool QUEST_CREATOR;

    using KillCounters = std::vector<std::pair<std::int32_t, std::int32_t>>;

    ~QuestBase() override = default;

    // Reads a quest record given as its values (numbers or texts). With aLight only fields 0 to 6
    // are read.
    void setQuestFromArray(const eng::ValueList& aRow, bool aLight = false);
    // The record as its 15 values; reading them back gives the same quest.
    eng::ValueList questToArray() const;

    // A record in its text form, split at ",".
    static eng::ValueList rowFromText(const std::string& aText);

    const std::vector<QuestListEntry>& unpackRequirementsFromString(const std::string& aPacked);
    const std::vector<QuestObjective>& unpackObjectivesFromString(const std::string& aPacked);
    const std::vector<QuestListEntry>& unpackRewardsFromString(const std::string& aPacked);

    // The written (packed) form of a list; null for an absent list.
    static eng::Value dataToString(const std::optional<std::vector<QuestListEntry>>& aList);
    static eng::Value dataToString(const std::optional<std::vector<QuestObjective>>& aList);

    // The lists, absent until read.
    const std::optional<std::vector<QuestListEntry>>& requirementList() const { return _requirements; }
    const std::optional<std::vector<QuestObjective>>& objectiveList() const { return _objectives; }
    // The quest arrow may rewrite an objective's target map.
    std::optional<std::vector<QuestObjective>>& objectiveList() { return _objectives; }
    const std::optional<std::vector<QuestListEntry>>& rewardList() const { return _rewards; }

    // The quest progress string (packed), or none while there are no kill counters and no deadline.
    std::optional<std::string> progressData() const;
    // Reads the pieces of a quest progress string that follow its id.
    void loadProgressText(const std::vector<std::string>& aPieces);

    void addQuestCreatureKilled(std::int32_t aSpecies);
    std::int32_t getQuestCreaturesKilled(std::int32_t aSpecies) const;
    std::int32_t questCreaturesKilled(std::int32_t aSpecies) const { return getQuestCreaturesKilled(aSpecies); }
    const std::optional<KillCounters>& killCounters() const { return _killCounters; }

    // The deadline check: once the deadline has passed, every call traces "Quest is failed!" and
    // raises "pe_on_quest_failed" on this quest.
    void updateTime(std::int64_t aNow);
    // Deadline minus now, in seconds.
    std::int64_t timeRemaining(std::int64_t aNow) const { return static_cast<std::int64_t>(completionTime) - aNow; }

    const std::string& name() const { return _name; }
    void setName(const std::string& aValue) { _name = aValue; }
    std::int32_t startNPC() const { return _startNPC; }
    void setStartNPC(std::int32_t aValue) { _startNPC = aValue; }
    const std::string& startMap() const { return _startMap; }
    void setStartMap(const std::string& aValue) { _startMap = aValue; }
    const std::string& finishMap() const { return _finishMap; }
    void setFinishMap(const std::string& aValue) { _finishMap = aValue; }
    std::int32_t finishNPC() const { return _finishNPC; }
    void setFinishNPC(std::int32_t aValue) { _finishNPC = aValue; }
    const std::string& preText() const { return _preText; }
    void setPreText(const std::string& aValue) { _preText = aValue; }
    const std::string& midText() const { return _midText; }
    void setMidText(const std::string& aValue) { _midText = aValue; }
    const std::string& postText() const { return _postText; }
    void setPostText(const std::string& aValue) { _postText = aValue; }
    const std::string& shortDescriptionText() const { return _shortDescriptionText; }
    void setShortDescriptionText(const std::string& aValue) { _shortDescriptionText = aValue; }

    // Sends the record to the server ("saveQuest" of "quests") and takes the id it answers. Only a
    // quest held by a shared pointer takes the answer.
    void saveQuestToServer();

    virtual void cleanUp() {}

    std::int32_t questID = 0;
    bool forced = false;
    // The time limit in minutes, 0 for none.
    std::int32_t timeToComplete = 0;
    // The deadline, whole seconds of the game clock; 0 for none.
    std::int32_t completionTime = 0;
    // The redo delay in hours; 0 for a quest done only once.
    std::int32_t redoAfter = 0;

    // Conversions of record values, as the reader applies them.
    static std::int32_t valueToInt(const eng::Value& aValue);
    static std::string valueToText(const eng::Value& aValue);

protected:
    QuestBase() = default;
    QuestBase(const eng::ValueList* aRow, bool aLight);

private:
    std::string _name;
    std::int32_t _startNPC = 0;
    std::string _startMap = "No Map";
    std::string _finishMap = "No Map";
    std::int32_t _finishNPC = 0;
    std::optional<std::vector<QuestListEntry>> _requirements;
    std::optional<std::vector<QuestListEntry>> _rewards;
    std::string _preText;
    std::string _midText;
    std::string _postText;
    std::string _shortDescriptionText;
    std::optional<std::vector<QuestObjective>> _objectives;
    std::optional<KillCounters> _killCounters;
};
