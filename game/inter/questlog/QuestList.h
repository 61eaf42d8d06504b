#pragma once
// The quest log's list: the active quests sorted by the map they are handed in at, then by id,
// each group under its map's name. A press on the panel starts a drag that moves every line
// against the finger; lines near the panel's edges fade while dragging.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class Quest;

class QuestList {
public:
    using Callback = std::function<void(const std::shared_ptr<Quest>& aQuest)>;
    static constexpr double TOP_Y = -170;
    static constexpr double BOTTOM_Y = 210;

    struct Line {
        eng::VectorTextPtr text;
        std::shared_ptr<Quest> quest;  // none for a town heading
        double startY = 0;
    };

    QuestList(const eng::SpritePtr& aPanel, Callback aOnTap);
    ~QuestList();
    QuestList(const QuestList&) = delete;
    QuestList& operator=(const QuestList&) = delete;
    void cleanUp();

    // finishMap ascending (by character codes), then questID ascending.
    static bool townSort(const std::shared_ptr<Quest>& a, const std::shared_ptr<Quest>& b);
    // The opacity of a line at that y while dragging.
    static double alphaForY(double aY);
    // The caption of a quest line: names over 18 characters are cut to 15 and "...".
    static std::string lineCaption(const std::string& aName);

    const std::vector<Line>& lines() const { return _lines; }

private:
    void onPress(const eng::TouchEvent& aTouch);
    void onStageTouch(const eng::TouchEvent& aTouch);
    void stopFollowing();

    eng::SpritePtr _panel;
    Callback _onTap;
    double _pressY = 0;
    bool _following = false;
    std::vector<Line> _lines;
};
