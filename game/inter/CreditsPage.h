#pragma once
// The credits window: who made the game and its music, on the settings window's panel, with a
// close sign. Only one can be open (OPEN); constructing another while one is open builds nothing.
// While open, map input is off and the map counts as inactive. It tells nobody when it closes.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class LongButton;

class CreditsPage {
public:
    static bool OPEN;
    static constexpr double CLOSE_X = 340, CLOSE_Y = -210;

    CreditsPage();
    ~CreditsPage();
    // Takes the window down (the close sign does this; a second call does nothing).
    void cleanUp();

    bool built() const { return _built; }
    eng::SpritePtr closeMark() const { return _close; }
    const std::vector<eng::VectorTextPtr>& headings() const { return _headings; }
    const std::vector<eng::VectorTextPtr>& roleLines() const { return _roles; }
    const std::vector<std::unique_ptr<LongButton>>& nameButtons() const { return _names; }

private:
    bool _built = false;
    eng::SpritePtr _panel;
    eng::NodePtr _shield;
    eng::SpritePtr _close;
    std::vector<eng::VectorTextPtr> _headings;
    std::vector<eng::VectorTextPtr> _roles;
    std::vector<std::unique_ptr<LongButton>> _names;
};
