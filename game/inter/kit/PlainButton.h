#pragma once
// The caption button of the interface: the "movebutton" picture (scaled 1.4 x defaultScale, in
// the interface camera's group 2) with a centred white-glow caption and an invisible, wider hit
// area that takes the taps. The captions "Music", "Sounds" and "Pwr Wheel" (exactly) make a
// toggle of that stored setting instead: a tap anywhere on the button flips it and rewrites the
// caption.
//
// The opener keeps the button, attaches it with parent() and calls cleanUp() when done; a second
// cleanUp() does nothing.
#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class PlainButton {
public:
    using Callback = std::function<void(const eng::TouchEvent&)>;

    static constexpr double PICTURE_SCALE = 1.4;
    static constexpr int CAPTION_WIDTH = 220;
    static constexpr double CAPTION_SIZE = 32;
    // The share of the picture's width a caption may take; longer captions are set smaller.
    static constexpr double CAPTION_FILL = 0.84;

    explicit PlainButton(const std::string& aText, double aDefaultScale = 1);
    ~PlainButton();
    PlainButton(const PlainButton&) = delete;
    PlainButton& operator=(const PlainButton&) = delete;

    // Remembers a non-null node as the known parent and attaches the picture to it.
    void parent(const eng::NodePtr& aParent);
    // The node the picture hangs on now.
    eng::NodePtr parent() const;
    // The picture; null once cleaned up.
    eng::SpritePtr node() const { return _picture; }
    double x() const;
    double y() const;
    void x(double aX);
    void y(double aY);
    // Replaces the caption.
    void text(const std::string& aText);
    std::string text() const;
    // Makes the hit area touchable and replaces its tap callbacks by aCallback (none for null);
    // a non-null callback is saved and comes back when the button is shown again (alpha).
    void mouseClick(Callback aCallback);
    // Stored under "moveIndex" in the hit area's user data.
    void moveIndex(int aIndex);
    double alpha() const;
    // 0: hidden, untappable and detached from the known parent; anything else: shown, tappable
    // with the saved callback, attached again (in front). Ignored once cleaned up.
    void alpha(double aAlpha);
    void scaleX(double aN);
    void scaleY(double aN);
    // The value is ignored: the caption becomes left-aligned at (-70, -15).
    void align(int aIgnored);
    void turnGreen();
    // Shows the button as a bare "CREDITS" caption over its picture at opacity aAlpha: the
    // caption moves out of the picture into the picture's parent. The button must be attached.
    void backgroundAlpha(double aAlpha);
    void cleanUp();

    // Whether the caption made this button a toggle, and the setting it switches.
    bool isToggle() const { return !_setting.empty(); }
    // The hit area (tests and the battle's move bar read its user data).
    eng::SpritePtr hitArea() const { return _hitArea; }
    eng::VectorTextPtr caption() const { return _caption; }

    // The caption a toggle shows for a setting's value.
    static std::string toggleCaption(const std::string& aSetting, bool aOn);

private:
    void registerSaved();
    void onToggle();
    void makeCaption(const std::string& aText);
    void fitCaption();

    eng::SpritePtr _picture;
    eng::VectorTextPtr _caption;
    eng::SpritePtr _hitArea;
    std::weak_ptr<eng::Node> _knownParent;
    Callback _saved;
    double _defaultScale = 1;
    bool _captionOutside = false;
    std::string _setting;  // "music", "sounds", "powerwheel" for a toggle
};
