#pragma once
// A creature's health bar with, under it, its energy bar (the player's creatures) or its
// resistance bar (a wild creature), following the creature's events.
// The battle status bar, the bag screen's creature icons and the lineup screen use it.
#include <memory>

#include "inter/kit/BarDisplay.h"
#include "engine/scene/Node.h"

class CreatureData;

class BattleHealthBar {
public:
    explicit BattleHealthBar(double aBarScale = 1);
    ~BattleHealthBar();
    BattleHealthBar(const BattleHealthBar&) = delete;
    BattleHealthBar& operator=(const BattleHealthBar&) = delete;

    // Binds the creature (the previous one is let go) and fills the bars from it at once.
    void setCreature(const std::shared_ptr<CreatureData>& aCreature, bool aLightweight = false);
    // Attaches the bars that exist now to the node (set it again after a later setCreature).
    void parent(const eng::NodePtr& aParent);
    // Moves the health bar to (0, y) and the energy bar, if any, to (0, y + 100); the
    // resistance bar stays.
    void y(double aY);
    // The compact layout of the bag screen's creature icons.
    void smallDisplay();
    // Stops following the bound creature and forgets it; the bars stay.
    void cleanCurrentCreature();
    // Lets the creature go and removes every bar. A second call does nothing.
    void cleanUp();

    BarDisplay* healthBar() const { return _healthBar.get(); }
    BarDisplay* energyBar() const { return _energyBar.get(); }
    BarDisplay* resistanceBar() const { return _resistanceBar.get(); }
    std::shared_ptr<CreatureData> creature() const { return _creature; }

private:
    void refresh();

    double _defaultScaleX = 2.0 / 3.0;
    double _defaultScaleY = 5.0 / 6.0;
    std::unique_ptr<BarDisplay> _healthBar;
    std::unique_ptr<BarDisplay> _energyBar;
    std::unique_ptr<BarDisplay> _resistanceBar;
    std::shared_ptr<CreatureData> _creature;
    bool _ranchViewMode = false;
};
