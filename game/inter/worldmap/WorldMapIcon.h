#pragma once
// One location of the world map: the player's face when the player is there, and for the seven
// towns the fly-to sign (once the town's opening quest is handed in) or a question mark, the
// town's name label and, while open, the travel buttons ("Travel 100", the coin, "Cancel").
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Sprite.h"

class PlainButton;

class WorldMapIcon {
public:
    static constexpr int TRAVEL_COST = 100;
    // The travel row below the fly-to picture: "Travel 100" (240 wide), the coin in the gap, then
    // "Cancel"; slid sideways where it would leave the screen.
    static constexpr double TRAVEL_X = -100, COIN_X = 45, CANCEL_X = 190;

    struct Location {
        const char* map;        // the map name ("Cartel" rows match any map whose name holds it)
        double x, y;            // the point on the world-map picture, from its centre
        int quest;              // the quest that opens flying there (0: not a town)
        const char* label;      // the town's name label picture
    };
    static constexpr int ROWS = 24;
    static const Location& location(int aRow);

    // Builds the icon of the row as a child of aParent (the world-map picture).
    WorldMapIcon(int aRow, const eng::NodePtr& aParent, std::function<void()> aCloseAll, std::function<void()> aTravel);
    ~WorldMapIcon();
    WorldMapIcon(const WorldMapIcon&) = delete;
    WorldMapIcon& operator=(const WorldMapIcon&) = delete;

    eng::SpritePtr node() const { return _icon; }
    double x() const { return _icon ? _icon->x : 0; }
    double y() const { return _icon ? _icon->y : 0; }
    bool hasPlayer = false;
    bool canFlyTo() const { return _canFlyTo; }
    bool isTown() const { return location(_row).quest != 0; }
    const std::string& thisMap() const { return _thisMap; }
    eng::SpritePtr quickMove() const { return _quickMove; }
    eng::SpritePtr label() const { return _text; }
    PlainButton* travelButton() const { return _longButton.get(); }
    PlainButton* cancelButton() const { return _cancelButton.get(); }
    eng::SpritePtr coinIcon() const { return _currencyIcon; }
    bool open() const { return static_cast<bool>(_longButton); }

    // The taps.
    void onFlyToTapped();
    void onTravel();
    // Closes this icon's travel buttons, if open.
    void deselect();
    void cleanUp();

private:
    void keepButtonsOnScreen();

    int _row;
    std::string _thisMap;
    bool _canFlyTo = false;
    double _offsetX = 0;
    eng::SpritePtr _icon, _quickMove, _text, _currencyIcon;
    std::unique_ptr<PlainButton> _longButton, _cancelButton;
    std::function<void()> _closeAll, _travel;
};
