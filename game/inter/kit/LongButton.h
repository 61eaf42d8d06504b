#pragma once
// The wide caption button (also used as a wide caption bar): the "interface_longwindow" picture
// with a centred white-glow caption. It sets no camera group of its own, so it is drawn wherever
// its parent is drawn. It stays touchable at any alpha.
#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class LongButton {
public:
    using Callback = std::function<void(const eng::TouchEvent&)>;

    static constexpr int CAPTION_WIDTH = 400;
    static constexpr double CAPTION_SIZE = 32;
    // The share of the picture's width a caption may take; longer captions are set smaller.
    static constexpr double CAPTION_FILL = 0.88;

    explicit LongButton(const std::string& aText);
    ~LongButton();
    LongButton(const LongButton&) = delete;
    LongButton& operator=(const LongButton&) = delete;

    void parent(const eng::NodePtr& aParent);
    double x() const;
    double y() const;
    void x(double aX);
    void y(double aY);
    // The picture's alpha only.
    void alpha(double aAlpha);
    double alpha() const;
    void scaleX(double aN);
    void scaleY(double aN);
    // Makes the picture touchable and adds aCallback to its taps; earlier callbacks stay.
    void mouseClick(Callback aCallback);
    // Removes the button; with aDeleteTexture the picture's texture is disposed as well (unless
    // another live long button still shows it). A second call does nothing.
    void cleanUp(bool aDeleteTexture = true);

    eng::SpritePtr node() const { return _picture; }
    eng::VectorTextPtr caption() const { return _caption; }

private:
    void fitCaption();
    eng::SpritePtr _picture;
    eng::VectorTextPtr _caption;
    int _callbacks = 0;
};
