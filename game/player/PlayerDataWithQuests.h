#pragma once
// The quest layer of the player record: the quests the player accepted (active) and handed in
// (completed), the status questions of NPCs, maps, battles and screens, accepting, handing in,
// failing at the deadline, releasing repeatable quests after their redo delay, kill counting and
// the quests save string. Its one-second ticker `onTimer` drives the deadlines and the redo.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "player/PlayerDataWithCreatures.h"

class Item;
class MapUnit;
class MapWithNPCs;
class Quest;
struct QuestObjective;

// What the quest layer asks of a quest arrow; the world's arrows (QuestArrow) answer it.
class LiveQuestArrow {
public:
    virtual ~LiveQuestArrow() = default;
    virtual eng::NodePtr arrowNode() const = 0;
    // Re-aims the arrow for the map shown, from the avatar.
    virtual void updateArrow(MapUnit* aAvatar, MapWithNPCs* aMap) = 0;
    virtual void cleanUp() = 0;
};

class PlayerDataWithQuests : public PlayerDataWithCreatures {
public:
    // Key items given back on load for a completed quest when the bag holds none.
    static const std::vector<std::pair<std::int32_t, std::int32_t>>& KEY_ITEMS();

    // Whether a map is shown (the world fills it); the panel is refreshed on acceptance only then.
    static std::function<bool()> mapShown;
    // The arrows are the world's: it makes them and tells which map and avatar are shown.
    struct ArrowHooks {
        // An arrow for the objective of the quest (no objective: the hand-in arrow).
        std::function<std::shared_ptr<LiveQuestArrow>(const QuestObjective* aObjective, const std::shared_ptr<Quest>& aQuest)>
            makeArrow;
        // The shown map and its avatar; either is null when there is none.
        std::function<std::pair<MapUnit*, MapWithNPCs*>()> shownMap;
    };
    static ArrowHooks& arrowHooks();
    // The live-quest panel's place (design units, from the screen centre) and its switch area,
    // measured from that place.
    static constexpr double PANEL_X = 170;
    static constexpr double PANEL_Y = -170;
    static constexpr double SWITCH_WIDTH = 55;
    static constexpr double SWITCH_HEIGHT = 65;
    // The room the panel's bubble gives its line, left of the switch, and the smallest scale a
    // line is set at.
    static constexpr double LINE_WIDTH = 400, LINE_HEIGHT = 58, LINE_MIN_SCALE = 0.5;
    // Sets a line into the panel's text as the panel shows it; gives the scale.
    static double setPanelLine(eng::TextureFontText& aText, const std::string& aLine);
    // Whether the quest log is open (the quest log fills it).
    static std::function<bool()> questLogOpen;

    ~PlayerDataWithQuests() override;

    // ---- status questions
    // 1 or 2 while active, 0 once handed in, else the quest's canStart (3 or 0).
    std::int32_t questStatus(const Quest& aQuest) const override;
    bool questIsActive(std::int32_t aQuestID) const;
    bool questIsComplete(std::int32_t aQuestID) const;
    bool hasCompletedQuest(std::int32_t aQuestID) const override;

    // ---- changes
    bool addQuest(const std::shared_ptr<Quest>& aQuest, bool aSave = true, bool aForce = false);
    void setQuestComplete(const std::shared_ptr<Quest>& aQuest, std::int64_t aCompletionTime, bool aSave);
    void addWildCreatureDefeat(std::int32_t aSpecies);
    void loadQuestsFromString(const std::string& aString) override;
    // Writes the quests save string, stores it and answers it (packed).
    std::string saveQuests();
    // The unpacked quests save string as saveQuests would write it.
    std::string questsToText() const;

    // ---- queries no game flow calls
    std::shared_ptr<Quest> getQuestByID(std::int32_t aQuestID) const;
    std::shared_ptr<Quest> getQuestByName(const std::string& aName) const;
    bool hasStartedQuest(std::int32_t aQuestID) const;
    bool hasQuestOpen(std::int32_t aQuestID) const { return questIsActive(aQuestID); }
    void setQuestToActive(std::int32_t aQuestID);
    std::string getTimeTillReAttemptQuest(std::int32_t aQuestID) const;
    bool canSeeItem(const Item& aItem) const;
    bool canSeeItem(const std::string& aItemRecord) const;

    // ---- the lists
    const std::vector<std::shared_ptr<Quest>>& activeQuests() const { return _activeQuests; }
    const std::vector<std::shared_ptr<Quest>>& completedQuests() const { return _completedQuests; }
    const std::vector<std::int32_t>& definatelyCompleted() const { return _definateCompleted; }
    // The completion time recorded for a quest id, if any (the first recorded).
    std::optional<std::int64_t> completionTimeOf(std::int32_t aQuestID) const;

    // ---- the live quest
    std::int32_t liveQuestIndex = 0;
    // The active quest at the live-quest index, or none (the index then goes back to 0 and the
    // first active quest's id is stored as the live quest).
    std::shared_ptr<Quest> getActiveQuest();
    void setActiveQuestToMostRecent();
    // The live-quest panel ("interface_livequest" on the interface camera) and the arrows of the
    // live quest: shown in front of the scene, refreshed, removed.
    void createActiveQuestSprite();
    void cleanActiveQuestSprite();
    void updateActiveQuestSprite();
    // Rebuilds the arrows for the live quest and aims them.
    void updateActiveQuestSpriteQuestArrows();
    // Re-aims every arrow; a missing avatar or map takes the last pair given.
    void updateQuestArrows(MapUnit* aAvatar, MapWithNPCs* aMap);
    // The panel's line for a quest (its progress, the story line, the time left).
    std::string liveQuestLine(const Quest& aQuest) const;
    // The tap on the panel, at a point measured from the panel's place.
    void onPanelTapped(double aX, double aY);
    eng::TextureFontTextPtr activeQuestText() const { return _panelText; }
    eng::NodePtr arrowsSprite() const { return _arrowsSprite; }
    const std::vector<std::shared_ptr<LiveQuestArrow>>& questArrows() const { return _arrows; }
    MapWithNPCs* _mapRef = nullptr;

    // The story flag (the record's top class holds it).
    virtual std::int32_t ruvuroriFlag() const { return 0; }

    // The one-second ticker.
    void onTimer(std::int32_t aSeconds = 1);

    void defeatNPC(std::int32_t aNPCID, const std::string& aMap, const std::string& aNPCName,
                   std::int32_t aIsRepeatable, bool aDoSave = true) override;
    void cleanUp() override;
    void saveAll() override;

protected:
    PlayerDataWithQuests();

private:
    void onQuestFailed(const eng::Event& aEvent);
    void listenTo(const std::shared_ptr<Quest>& aQuest);
    void stopListening(const std::shared_ptr<Quest>& aQuest);
    // Removes the defeat entries of the quest's defeat-NPC objectives, storing with the last only
    // (or with each when aStoreEach).
    void removeQuestNPCDefeats(const Quest& aQuest, bool aStoreEach);
    void removeDefinate(std::int32_t aQuestID);
    void recordCompletionTime(std::int32_t aQuestID, std::int64_t aTime);
    bool panelShown() const { return activeQuestSprite != nullptr; }

    std::vector<std::shared_ptr<Quest>> _activeQuests;
    std::vector<std::shared_ptr<Quest>> _completedQuests;
    std::vector<std::int32_t> _definateCompleted;
    std::vector<std::pair<std::int32_t, std::int64_t>> _completionTimes;
    eng::TextureFontTextPtr _panelText;
    eng::NodePtr _arrowsSprite;
    std::vector<std::shared_ptr<LiveQuestArrow>> _arrows;
    MapUnit* _avatarRef = nullptr;
};
