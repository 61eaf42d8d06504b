#pragma once
// The credits page. Filled by the game screens: this first cut shows a box with its title and a
// close mark that closes the page. The two callbacks are never called. Only one can be open.
#include <functional>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class CreditsPage {
public:
    using Callback = std::function<void()>;
    static bool OPEN;

    explicit CreditsPage(Callback aFirst = nullptr, Callback aSecond = nullptr);
    ~CreditsPage();
    void cleanUp();
    eng::SpritePtr closeMark() const { return _close; }

private:
    eng::SpritePtr _box;
    eng::SpritePtr _close;
    eng::VectorTextPtr _title;
};
