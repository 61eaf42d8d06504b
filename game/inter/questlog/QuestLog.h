#pragma once
// The in-world quest log: on the left a list of the player's active quests under the maps where
// they are handed in (dragged up and down by the finger), on the right the chosen quest in full.
// It opens on the live quest. The close sign calls the opener's callback; the opener then calls
// cleanUp() and forgets the window.
#include <functional>
#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"

class QuestDisplay;
class QuestList;

class QuestLog {
public:
    using Callback = std::function<void(const eng::TouchEvent&)>;
    // True from a log's construction to its clean-up; the live-quest panel waits while it is set.
    static bool QUESTLOGOPEN;
    static constexpr double CLOSE_X = 340, CLOSE_Y = -210;
    static constexpr double RIGHT_X = 108, RIGHT_Y = 13, LEFT_X = -383, LEFT_Y = 65;

    explicit QuestLog(Callback aOnClose);
    ~QuestLog();
    QuestLog(const QuestLog&) = delete;
    QuestLog& operator=(const QuestLog&) = delete;
    void cleanUp();

    QuestList* list() const { return _list.get(); }
    QuestDisplay* display() const { return _display.get(); }
    eng::SpritePtr closeMark() const { return _close; }
    eng::SpritePtr rightPanel() const { return _right; }
    eng::SpritePtr leftPanel() const { return _left; }

private:
    Callback _onClose;
    eng::SpritePtr _right, _left, _close;
    std::unique_ptr<QuestList> _list;
    std::unique_ptr<QuestDisplay> _display;
};
