#pragma once
// The screen shown when a crystal has caught the wild creature: "YOU'VE CAUGHT" and its name,
// the creature, seven stat lines on the stat box, INFO (the creature stats screen, where it can be
// renamed), LEADERBOARD and CLOSE. CLOSE calls back with the screen; the owner cleans it up.
#include <functional>
#include <memory>
#include <vector>

#include "battles/inter/BattleScreenServices.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"
#include "engine/tween/TweenManager.h"

class CreatureData;
class PlainButton;
class SideviewCreature;

class CreatureCaughtScreen {
public:
    using OnClose = std::function<void(CreatureCaughtScreen&)>;

    CreatureCaughtScreen(std::shared_ptr<CreatureData> aCreature, int aCameraGroup, eng::SpritePtr aRoot,
                         std::shared_ptr<SideviewCreature> aSideview, OnClose aOnClose);
    ~CreatureCaughtScreen();
    CreatureCaughtScreen(const CreatureCaughtScreen&) = delete;
    CreatureCaughtScreen& operator=(const CreatureCaughtScreen&) = delete;

    void onCloseClick();
    void onInfoClicked();
    void onCloseStats();
    void onLeaderboardClicked();
    void cleanUp();

    // The seven stat lines, top to bottom.
    static std::vector<std::string> statLines(const CreatureData& aCreature);

    // ---- read-back ----
    const std::shared_ptr<CreatureData>& creature() const { return _creature; }
    eng::VectorTextPtr title() const { return _title; }
    eng::VectorTextPtr nameText() const { return _name; }
    PlainButton* closeButton() const { return _close.get(); }
    PlainButton* infoButton() const { return _info.get(); }
    PlainButton* leaderboardButton() const { return _leaderboard.get(); }
    const std::vector<eng::VectorTextPtr>& statTexts() const { return _stats; }
    eng::SpritePtr statBox() const { return _statBox; }
    BattleScreenServices::Screen* statsScreen() const { return _statsScreen.get(); }

private:
    void setAlphaForAll(double aAlpha);
    void showCreature();
    void placeStatBox();

    std::shared_ptr<CreatureData> _creature;
    OnClose _onClose;
    eng::SpritePtr _holder;
    std::shared_ptr<SideviewCreature> _sideview;
    bool _ownView = false;
    eng::VectorTextPtr _title, _name;
    std::shared_ptr<PlainButton> _close, _info, _leaderboard;
    eng::SpritePtr _statBox;
    std::vector<eng::VectorTextPtr> _stats;
    BattleScreenServices::ScreenPtr _statsScreen;
    eng::TweenPtr _nameTween;
    bool _cleaned = false;
};
