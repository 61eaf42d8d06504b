#pragma once
// The starter choice: four starters side by side, each with a button under it. A button opens the
// confirm view (ConfirmCreature) for that starter, where the player names it and takes it
// ("SELECT") or goes back ("BACK"). Taking it adds the creature to the player record, calls the
// close callback and then takes the screen down.
//
// While the screen is open the HUD bar is off the screen; its clean-up rebuilds the bar without
// attaching it, for the controller's next reAdd. cleanUp() is safe twice and from inside the
// screen's own callbacks.
#include <array>
#include <functional>
#include <memory>

#include "engine/scene/Camera.h"
#include "engine/scene/Sprite.h"
#include "inter/kit/PlainButton.h"

class ConfirmCreature;
class CreatureData;
class PlainButton;
class SideviewCreature;

class CreatureSelectScreen {
public:
    static constexpr int STARTERS = 4;
    struct Starter {
        const char* caption;
        int species;
        double x, y;
        bool mirrored;
        double buttonX;
    };
    static constexpr std::array<Starter, STARTERS> TABLE = {{
        {"FLOFOX", 4, -380, 100, false, -360},
        {"NIPTUNE", 10, -140, 140, false, -120},
        {"DANDYLION", 1, 100, 80, true, 120},
        {"PANDEMITE", 7, 325, 140, true, 360},
    }};
    static constexpr double BUTTON_Y = 280, CREATURE_SCALE = 1.5, FADE_SECONDS = 0.25, EDGE_MARGIN = 4;
    static constexpr int LEVEL = 5;

    // The open starter screen, or null.
    static CreatureSelectScreen* ref;

    explicit CreatureSelectScreen(std::function<void()> aOnCreatureSelectClose);
    virtual ~CreatureSelectScreen();
    CreatureSelectScreen(const CreatureSelectScreen&) = delete;
    CreatureSelectScreen& operator=(const CreatureSelectScreen&) = delete;
    void cleanUp();

    void hideButtons();
    void reshowButtons();

    // ---- state, for tests ----
    const eng::CameraPtr& camera() const { return _camera; }
    const eng::SpritePtr& background() const { return _background; }
    const eng::SpritePtr& holder() const { return _holder; }
    PlainButton* button(int aIndex) const { return _buttons[static_cast<std::size_t>(aIndex)].get(); }
    const std::shared_ptr<SideviewCreature>& creature(int aIndex) const {
        return _creatures[static_cast<std::size_t>(aIndex)];
    }
    // Where the starter stands while the four are shown (its TABLE x, kept inside the screen).
    double homeX(int aIndex) const { return _homeX[static_cast<std::size_t>(aIndex)]; }
    ConfirmCreature* confirmCreature() const { return _confirmCreature.get(); }

private:
    void onChoose(int aIndex);
    void onCloseCreatureSelect(int aCode);
    void placeAll(double aAlpha);

    std::function<void()> _onClose;
    eng::CameraPtr _camera;
    eng::SpritePtr _background;
    eng::SpritePtr _holder;
    std::array<std::shared_ptr<SideviewCreature>, STARTERS> _creatures{};
    // Each starter's place on this screen: its x in TABLE, moved in where its picture would reach
    // past a side of the screen (the outer starters on a screen 960 units wide).
    std::array<double, STARTERS> _homeX{};
    std::array<std::unique_ptr<PlainButton>, STARTERS> _buttons{};
    std::shared_ptr<ConfirmCreature> _confirmCreature;
    bool _cleaned = false;
};
