/*
 * Draws one map location and runs the paid flight to it. The constructor looks up the row,
 * compares it with the player's last map and, for a row with a quest, adds a sign that can be
 * tapped once that quest is completed. A tap opens the travel and cancel buttons, after asking the
 * window to close those of the other icons. Travelling takes the coins, sets the last map and then
 * tells the window, which replaces all icons.
 */
#include "inter/worldmap/WorldMapIcon.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/PlainButton.h"
#include "player/PlayerData.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/base/LastMouseAction.h"
#include "utils/media/TextureManager.h"

namespace {
constexpr const char* kTapTag = "WorldMapIcon.flyto";

// The index in this table is the row number used everywhere, and isCartelRow() relies on the
// positions, so a row put in before the Cartel ones shifts its range. ROWS must grow with the
// table. A row with a quest also needs a label, which the constructor loads once the quest is
// completed.
const WorldMapIcon::Location kLocations[WorldMapIcon::ROWS] = {
    {"Dittisham", -318, -74, 0, nullptr},
    {"Dittisham Cave", -388, -123, 0, nullptr},
    {"Dittisham Peak", -386, -87, 0, nullptr},
    {"Jamestown", -280, -107, 0, nullptr},
    {"Greenway", -331, -47, 0, nullptr},
    {"Greenway Docks", -332, -24, 0, nullptr},
    {"Bowden", -251, 20, 27, "map_bowden"},
    {"Science Lab", -181, 97, 0, nullptr},
    {"Salcombe", -261, 159, 37, "map_salcombe"},
    {"Ashburton", -124, 178, 43, "map_ashburton"},
    {"Dart Forest", -62, 11, 0, nullptr},
    {"Kings Cave", 32, 153, 0, nullptr},
    {"Kingsbridge", 22, 47, 51, "map_kingsbridge"},
    {"Cartel", -44, 30, 0, nullptr},
    {"Cartel", -44, 30, 0, nullptr},
    {"Cartel", -44, 30, 0, nullptr},
    {"Cartel", -44, 30, 0, nullptr},
    {"Cartel", -44, 30, 0, nullptr},
    {"Monster Gym", 67, 27, 0, nullptr},
    {"Mayors Office", 81, 68, 0, nullptr},
    {"Alvington", 284, 30, 60, "map_alvington"},
    {"Alvington Maze", 313, 56, 0, nullptr},
    {"Blackhawton", -14, -91, 70, "map_blackhawton"},
    {"Long Reach", 290, -103, 66, "map_longreach"},
};

// All five rows share one point, so when the player is on such a map each of them shows the face
// at the same place.
bool isCartelRow(int aRow) { return aRow >= 13 && aRow <= 17; }

// Room kept between the travel buttons and the screen's edges.
constexpr double kEdgeMargin = 8;

// A box on the stage, in design units.
struct StageBox {
    // Starts inside out, so the first corner sets all four sides. A box that still has l greater
    // than r has measured nothing.
    double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
};

// Widens the box by a node's own picture.
void widenBy(const eng::NodePtr& aNode, StageBox& aBox) {
    if (!aNode) return;
    const eng::Rect b = aNode->localBounds();
    if (b.empty()) return;
    const eng::Affine m = aNode->worldTransform();
    // All four corners are taken, because a turned or mirrored node can have any of them
    // outermost.
    for (const eng::Point c : {m.apply(b.x, b.y), m.apply(b.x + b.w, b.y), m.apply(b.x, b.y + b.h),
                               m.apply(b.x + b.w, b.y + b.h)}) {
        aBox.l = std::min(aBox.l, c.x);
        aBox.t = std::min(aBox.t, c.y);
        aBox.r = std::max(aBox.r, c.x);
        aBox.b = std::max(aBox.b, c.y);
    }
}

// How far to move the span [aLow, aHigh] so that it lies inside [aMin, aMax].
double slideInto(double aLow, double aHigh, double aMin, double aMax) {
    // With limits -400 and 400, a span from -450 to -100 moves by 50 and one from 300 to 420 by
    // -20. A span wider than the limits that sticks out on the low side is aligned there, and its
    // high end may still stick out.
    if (aLow < aMin) return aMin - aLow;
    if (aHigh > aMax) return aMax - aHigh;
    return 0;
}

eng::SpritePtr emptySprite() {
    auto s = eng::Sprite::create();
    s->cameraGroup = 2;
    return s;
}

eng::SpritePtr picture(const std::string& aName) {
    auto s = eng::Sprite::create(TextureManager::getPictureTexture(aName));
    s->cameraGroup = 2;
    return s;
}
}  // namespace

// A row outside the table answers row 0 instead of reading past the end.
const WorldMapIcon::Location& WorldMapIcon::location(int aRow) {
    return kLocations[aRow < 0 || aRow >= ROWS ? 0 : aRow];
}

WorldMapIcon::WorldMapIcon(int aRow, const eng::NodePtr& aParent, std::function<void()> aCloseAll,
                           std::function<void()> aTravel)
    : _row(aRow), _closeAll(std::move(aCloseAll)), _travel(std::move(aTravel)) {
    const Location& l = location(aRow);
    _thisMap = l.map;
    const std::string current = PlayerData::ref ? PlayerData::ref->lastMap() : std::string();
    // Cartel rows match any map name that contains the word; the other rows need the exact name,
    // so "Dittisham Cave" does not light up "Dittisham".
    hasPlayer = isCartelRow(aRow) ? current.find("Cartel") != std::string::npos : current == _thisMap;
    // These two towns lie far to the right, so their buttons start 100 further left: travel at
    // -200, coin at -55, cancel at 90.
    _offsetX = (_thisMap == "Alvington" || _thisMap == "Long Reach") ? -100 : 0;
    _icon = hasPlayer ? picture("map_maleicon") : emptySprite();
    _icon->setPosition(l.x, l.y);
    if (aParent) aParent->addChild(_icon);
    if (l.quest != 0) {
        // Read once here. A quest completed while the map is open shows only after the icons are
        // rebuilt.
        _canFlyTo = PlayerData::ref && PlayerData::ref->hasCompletedQuest(l.quest);
        _quickMove = picture(_canFlyTo ? "map_flyto" : "map_questionmark");
        _quickMove->pivotX = 50;
        _icon->addChild(_quickMove);
        if (_canFlyTo) {
            _text = picture(l.label);
            const double lx = _thisMap == "Salcombe" ? -70 : _thisMap == "Ashburton" ? 20 : 0;
            _text->setPosition(lx, -65);
            _icon->addChild(_text);
            _quickMove->touchable = true;
            // The travel buttons hang on the fly-to picture: their taps pass through it and are not its own.
            _quickMove->onTap().add(this, kTapTag, [this](const eng::TouchEvent& e) {
                if (!e.target || e.target == _quickMove) onFlyToTapped();
            });
        }
    }
}

WorldMapIcon::~WorldMapIcon() { cleanUp(); }

void WorldMapIcon::onFlyToTapped() {
    LastMouseAction::update();
    // A second tap on the sign closes the buttons again.
    if (open()) {
        deselect();
        return;
    }
    // Closes the buttons of every icon before these are made, so at most one location is open at a
    // time.
    if (_closeAll) _closeAll();
    _longButton = std::make_unique<PlainButton>("Travel 100");
    _longButton->x(TRAVEL_X + _offsetX);
    _longButton->y(100);
    _longButton->parent(_quickMove);
    _longButton->mouseClick([this](const eng::TouchEvent&) { onTravel(); });
    _currencyIcon = KitNodes::pictureSprite("icon_coin");
    _currencyIcon->cameraGroup = 2;
    _currencyIcon->setPosition(COIN_X + _offsetX, 100);
    _quickMove->addChild(_currencyIcon);
    _cancelButton = std::make_unique<PlainButton>("Cancel");
    _cancelButton->x(CANCEL_X + _offsetX);
    _cancelButton->y(100);
    _cancelButton->parent(_quickMove);
    _cancelButton->turnGreen();
    _cancelButton->mouseClick([this](const eng::TouchEvent&) {
        LastMouseAction::update();
        if (_closeAll) _closeAll();
    });
    // Comes after all three pieces have been added to the sign, since their place on the stage is
    // measured through their parents.
    keepButtonsOnScreen();
    // In front of the other locations.
    if (auto p = _icon->parentPtr()) p->addChild(_icon);
}

void WorldMapIcon::keepButtonsOnScreen() {
    // The row of buttons hangs below the town; near the map's edges it would leave the screen, so
    // it is slid until it lies inside.
    StageBox box;
    // Both the drawn button and its hit area count, whichever reaches further.
    for (const auto* b : {_longButton.get(), _cancelButton.get()})
        if (b) {
            widenBy(b->node(), box);
            widenBy(b->hitArea(), box);
        }
    widenBy(_currencyIcon, box);
    if (box.l > box.r || !_quickMove || !_longButton || !_cancelButton || !_currencyIcon) return;
    const double dx = slideInto(box.l, box.r, InitGame::screenLeft() + kEdgeMargin, InitGame::screenRight() - kEdgeMargin);
    const double dy = slideInto(box.t, box.b, InitGame::screenTop() + kEdgeMargin, InitGame::screenBottom() - kEdgeMargin);
    if (dx == 0 && dy == 0) return;
    // Stage units per unit of the fly-to picture, on each axis.
    const eng::Affine m = _quickMove->worldTransform();
    // Positions are in the sign's own units, so the stage distance is divided by its scale: 48
    // stage units at a scale of 1.6 are 30 units here. The axes are kept apart because the
    // background is stretched in width only. A scale of 0 cannot be divided by.
    if (m.a == 0 || m.d == 0) return;
    const double lx = dx / m.a, ly = dy / m.d;
    // Both buttons and the coin move by the same amount, which keeps the row's spacing.
    for (auto* b : {_longButton.get(), _cancelButton.get()}) {
        b->x(b->x() + lx);
        b->y(b->y() + ly);
    }
    _currencyIcon->x += lx;
    _currencyIcon->y += ly;
}

void WorldMapIcon::onTravel() {
    LastMouseAction::update();
    auto& player = PlayerData::ref;
    // Exactly 100 coins are enough and leave 0; with 99 nothing happens and the buttons stay open.
    if (!player || player->softCurrency() < TRAVEL_COST) return;
    player->setSoftCurrency(player->softCurrency() - TRAVEL_COST);
    // Set before the window is told, because the rebuilt icons read the last map to decide which
    // of them has the player.
    player->setLastMap(_thisMap);
    // The window rebuilds every icon, this one included: the call is the last thing done here.
    auto travel = _travel;
    // Called through a local copy: without an engine the window cleans this icon during the call,
    // which clears _travel.
    if (travel) travel();
}

// Each piece is checked on its own, so this may be called on an icon that is closed; deselectAll()
// relies on that.
void WorldMapIcon::deselect() {
    if (_longButton) {
        _longButton->cleanUp();
        _longButton.reset();
    }
    if (_cancelButton) {
        _cancelButton->cleanUp();
        _cancelButton.reset();
    }
    // The coin picture is shared.
    if (_currencyIcon) _currencyIcon = CleaningUtils::removeNodeAndDispose(_currencyIcon, false);
}

// The callbacks point into the window, so they are dropped here. The label and the sign go before
// the icon they hang on.
void WorldMapIcon::cleanUp() {
    deselect();
    _closeAll = nullptr;
    _travel = nullptr;
    if (_text) _text = CleaningUtils::removeNodeAndDispose(_text, false);
    if (_quickMove) _quickMove = CleaningUtils::removeNodeAndDispose(_quickMove, false);
    if (_icon) _icon = CleaningUtils::removeNodeAndDispose(_icon, false);
}
