#pragma once
// The world map: a full-screen picture of the world with an icon per location, the player's
// pulsing face where the player is, and flights to the seven towns whose opening quest is handed
// in, for 100 Zenthi Coins. A flight only sets the player's current map; the controller loads it
// when the window closes.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Sprite.h"
#include "inter/worldmap/WorldMapIcon.h"

// The HUD bar's close mark on the world-map icon (the bar sits above the world map).
struct WorldMapHooks {
    std::function<void(int aIndex)> showCloseBtn;
    std::function<void(int aIndex)> hideCloseFrom;
    std::function<void()> hideCloseBtn;
};

class WorldMap {
public:
    static constexpr int HUD_ICON = 3;
    static WorldMapHooks& hooks();

    // Opens the window; the controller constructs it.
    WorldMap();
    virtual ~WorldMap();
    WorldMap(const WorldMap&) = delete;
    WorldMap& operator=(const WorldMap&) = delete;
    void cleanUp();

    // Rebuilds the icons after a paid flight and moves the face.
    void travelHere();
    // Closes every icon's travel buttons.
    void deselectAll();

    eng::SpritePtr background() const { return _background; }
    const std::vector<std::unique_ptr<WorldMapIcon>>& icons() const { return _icons; }
    eng::SpritePtr pulse() const { return _pulse; }
    // The point of the icon that has the player ((0, 0) for none).
    double playerX() const { return _playerX; }
    double playerY() const { return _playerY; }

private:
    void buildIcons();
    void startPulse();

    eng::SpritePtr _background, _pulse;
    std::vector<std::unique_ptr<WorldMapIcon>> _icons;
    double _playerX = 0, _playerY = 0;
    bool _cleaned = false;
};
