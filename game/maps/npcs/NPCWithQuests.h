#pragma once
// The quest layer of the NPC chain: the quests the NPC offers (available), follows (in progress)
// and takes back (hand-in), filed by the map's quest assignment, and the marker over its head.
#include <memory>
#include <optional>
#include <vector>

#include "maps/npcs/NPCBase.h"

class Quest;
class QuestDBRecord;

class NPCWithQuests : public NPCBase {
public:
    using QuestList = std::vector<std::shared_ptr<Quest>>;

    NPCWithQuests();
    ~NPCWithQuests() override;

    // Files one quest record by the player's status of it, compared with the shown map's name.
    void loadQuestData(QuestDBRecord& aRecord, const std::string& aMapName);
    // Empties the three lists (they exist again afterwards) and removes the marker.
    void cleanQuestData();

    // The first quest of each list, or none (also once the lists are gone). The hand-in of quest
    // 17 waits for the story flag.
    std::shared_ptr<Quest> availableQuest() const;
    std::shared_ptr<Quest> inProgressQuest() const;
    std::shared_ptr<Quest> hasCompleterQuest() const;
    bool hasQuestLists() const { return _lists.has_value(); }
    const QuestList& availableQuests() const;
    const QuestList& inProgressQuests() const;
    const QuestList& handInQuests() const;

    // Shows the quest marker for the first offer, else the hand-in ("npcicon_quest" for a story
    // quest, "npcicon_sidequest1" for a side quest).
    void updateDisplayStatus();
    eng::SpritePtr questMarker() const { return _marker; }

    // The battle icon, grown over aSeconds, then aOnEnd.
    virtual void showNPCBattlePopup(double aSeconds, std::function<void()> aOnEnd);
    void showNPCBattlePopup(std::function<void()> aOnEnd) { showNPCBattlePopup(1.0, std::move(aOnEnd)); }
    // Bounces the marker (the avatar sets out to talk).
    void findRouteToMe();

    // The marker goes and the lists are dropped; the base's clean-up follows.
    void cleanUp() override;

protected:
    void removeMarker();

    struct Lists {
        QuestList available, inProgress, handIn;
    };
    std::optional<Lists> _lists{std::in_place};
    eng::SpritePtr _marker;
};
