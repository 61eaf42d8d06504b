#pragma once
// The screen shown when a crystal has caught the wild creature. This is the least of it: it
// holds the caught creature and waits for CLOSE. The texts, buttons, stat box, stats screen,
// leaderboard and analytics are filled in by later work.
#include <functional>
#include <memory>

#include "engine/scene/Sprite.h"

class CreatureData;
class SideviewCreature;

class CreatureCaughtScreen {
public:
    using OnClose = std::function<void(CreatureCaughtScreen&)>;

    // Screens opened so far in this run, and the last one (stand-in bookkeeping for the tests).
    static int OPENED;
    static CreatureCaughtScreen* LAST;

    CreatureCaughtScreen(std::shared_ptr<CreatureData> aCreature, int aCameraGroup, eng::SpritePtr aRoot,
                         std::shared_ptr<SideviewCreature> aSideview, OnClose aOnClose);
    ~CreatureCaughtScreen();

    // The CLOSE button.
    void onCloseClick();
    void cleanUp();

    const std::shared_ptr<CreatureData>& creature() const { return _creature; }

private:
    std::shared_ptr<CreatureData> _creature;
    eng::SpritePtr _root;
    std::shared_ptr<SideviewCreature> _sideview;
    OnClose _onClose;
};
