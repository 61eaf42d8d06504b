#pragma once
// The map-loading screen: the battle background stretched over the screen with the game's logo,
// shown while a new map is built from its map text, one field per frame.
//
// loadMap fades the background in (over 0.5 s from transparent when it comes within 100 ms of the
// screen's creation, else over 0.1 s), then makes the map and feeds it the decorations, NPCs,
// doorways, spawn areas and base fields on five successive post-updates, keeping the background in
// front of the map being built; on the sixth it hands the map over. cleanUp gives the map its
// camera, centres it on the avatar and starts it, then removes the screen. A second loadMap while
// a build is under way drops the half-built map and builds the new text instead.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"

class MapWithUnits;

class SplashScreen : public std::enable_shared_from_this<SplashScreen> {
public:
    using OnComplete = std::function<void(const std::shared_ptr<MapWithUnits>& aMap)>;

    static constexpr double QUICK_LOAD_MS = 100;
    static constexpr double SLOW_FADE = 0.5;
    static constexpr double QUICK_FADE = 0.1;
    static constexpr double LOGO_Y = -120;

    // The screen made last, or null once it is cleaned up.
    static SplashScreen* REF;
    // Makes the map object of a load (a plain MapWithUnits unless a test sets another).
    static std::function<std::shared_ptr<MapWithUnits>()> makeMap;

    SplashScreen();
    ~SplashScreen();
    SplashScreen(const SplashScreen&) = delete;
    SplashScreen& operator=(const SplashScreen&) = delete;

    void loadMap(const std::string& aMapText, const std::string& aMapName, OnComplete aOnComplete);
    // Finishes the map (camera, centring, start) and removes the screen. Safe twice.
    void cleanUp();

    eng::SpritePtr background() const { return _background; }
    eng::SpritePtr logo() const { return _logo; }
    std::shared_ptr<MapWithUnits> map() const { return _map; }
    // How many fields have been fed so far (0 to 5).
    int fieldsFed() const { return _step; }

private:
    void startBuild();
    void onPostUpdate();
    void bringToFront();

    eng::SpritePtr _background, _logo;
    std::shared_ptr<MapWithUnits> _map;
    OnComplete _onComplete;
    std::vector<std::string> _fields;
    std::string _mapName;
    double _createdMs = 0;
    int _step = 0;
    bool _building = false;
    bool _cleaned = false;
};
