#pragma once
// A team creature offered on the bag screen: the item holder frame (scale 1.3) answering taps,
// the creature's side-view picture standing on its feet above the small health bar on it.
#include <functional>
#include <memory>

#include "engine/scene/Sprite.h"

class BattleHealthBar;
class CreatureData;

class CreatureIconDisplay {
public:
    using Callback = std::function<void(const std::shared_ptr<CreatureData>&)>;

    static constexpr double FRAME_SCALE = 1.3;
    // The picture is fitted into a box of this size, then drawn twice as large.
    static constexpr double FIT_SIZE = 40;
    // Frame units kept free inside the frame's edge, and between the picture and the health bar.
    static constexpr double RIM = 6;
    static constexpr double BAR_GAP = 1;

    explicit CreatureIconDisplay(std::shared_ptr<CreatureData> aCreature);
    ~CreatureIconDisplay();
    CreatureIconDisplay(const CreatureIconDisplay&) = delete;
    CreatureIconDisplay& operator=(const CreatureIconDisplay&) = delete;

    // A tap on the frame calls the callback with the creature.
    void onClick(Callback aCallback);
    void x(double aX);
    void y(double aY);
    void parent(const eng::NodePtr& aParent);
    void cleanUp();

    // min(1, 40 / w, 40 / h) for a picture of w by h.
    static double fitFactor(double aWidth, double aHeight);

    eng::SpritePtr frame() const { return _frame; }
    eng::SpritePtr picture() const { return _picture; }
    BattleHealthBar* healthBar() const { return _healthBar.get(); }
    const std::shared_ptr<CreatureData>& creature() const { return _creature; }

private:
    void placePicture();

    std::shared_ptr<CreatureData> _creature;
    Callback _callback;
    eng::SpritePtr _frame;
    eng::SpritePtr _picture;
    std::unique_ptr<BattleHealthBar> _healthBar;
};
