#pragma once
// The quest log's right side: one quest's name, objective progress, description and rewards, or
// a hint when no quest is active.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class Quest;
class PlayerData;

class QuestDisplay {
public:
    static constexpr const char* NO_QUESTS = "No Quests Active";
    // The rewards' row: the label, and under it the pictures, each fitted to a square of
    // REWARD_SIZE and REWARD_STEP apart, all inside the panel's bottom edge.
    static constexpr double REWARDS_LABEL_Y = 170, REWARD_Y = 222, REWARD_SIZE = 60, REWARD_STEP = 80;
    static constexpr const char* SEARCH_HINT = "Search the world for characters who may be able to give you quests!";

    QuestDisplay(const eng::SpritePtr& aPanel, const std::shared_ptr<Quest>& aQuest);
    ~QuestDisplay();
    QuestDisplay(const QuestDisplay&) = delete;
    QuestDisplay& operator=(const QuestDisplay&) = delete;

    void showQuest(const std::shared_ptr<Quest>& aQuest);
    void cleanUp();

    // The objective line for a quest's progress parts (one per objective, finished ones
    // "(Complete)").
    static std::string objectiveLine(const std::vector<std::string>& aParts, const std::string& aShort);
    // The description: name tokens replaced by the player's name, "^" by line breaks.
    static std::string description(const std::string& aPreText, const std::string& aPlayerName);

    eng::VectorTextPtr title() const { return _title; }
    eng::VectorTextPtr objective() const { return _objective; }
    eng::VectorTextPtr descriptionText() const { return _description; }
    eng::VectorTextPtr rewardsLabel() const { return _rewardsLabel; }
    const std::vector<eng::SpritePtr>& rewardPictures() const { return _rewardPictures; }
    const std::vector<eng::VectorTextPtr>& amountTexts() const { return _amounts; }
    std::shared_ptr<Quest> quest() const { return _quest; }

private:
    void clearRewards();

    eng::SpritePtr _panel;
    eng::VectorTextPtr _title, _objective, _description, _rewardsLabel;
    std::vector<eng::SpritePtr> _rewardPictures;
    std::vector<eng::VectorTextPtr> _amounts;
    std::shared_ptr<Quest> _quest;
};
