#pragma once
// The horizontal fill bar: the tinted "healthbar" picture over a dimmer copy of itself, shown from
// its left end to a fill fraction. The picture is taken as 244 units wide, centred on the bar's
// position.
//
// The fill cuts the bar picture at the fraction (the rest is not drawn); the picture is never
// squeezed.
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class BarDisplay {
public:
    static constexpr double BAR_WIDTH = 244;
    static constexpr double HALF_WIDTH = 122;

    explicit BarDisplay(double aRed = 1, double aGreen = 1, double aBlue = 1);
    ~BarDisplay();
    BarDisplay(const BarDisplay&) = delete;
    BarDisplay& operator=(const BarDisplay&) = delete;

    // Adds the background, then the bar, to the node; again: moves both to the front.
    void parent(const eng::NodePtr& aParent);
    void setPosition(double aX, double aY);
    // Only horizontally when y is 0 and x is not, only vertically when x is 0 and y is not, else both.
    void setScale(double aX = 0, double aY = 0);
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    double x() const { return _x; }
    double y() const { return _y; }
    void alpha(double aAlpha);
    double alpha() const;
    void visible(bool aOn);
    // Whether the background takes taps.
    void mouseEnabled(bool aOn);
    // The fraction of the bar shown, cut to thousandths; unchanged thousandths change nothing.
    void setFillSize(double aFraction);
    double lastFill() const { return _lastFill; }
    // Removes the sprites without releasing the shared picture; later fills do nothing.
    void cleanUp();

    eng::SpritePtr bar() const { return _bar; }
    eng::SpritePtr background() const { return _bg; }

private:
    void layout();

    eng::SpritePtr _bar;
    eng::SpritePtr _bg;
    double _x = 0, _y = 0;
    double _scaleX = 1, _scaleY = 1;
    double _lastFill = -1;
    double _shown = 1;  // the fraction the bar shows now
};
