#pragma once
// One tile of the swap chooser: a creature's name and its health (as it was when the tile was
// filled) on the "interface_crystal" picture, with the swap icon. Taps anywhere on the tile reach
// its tap handler.
#include <functional>
#include <memory>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/text/TextureFontText.h"

class BarDisplay;
class SideviewCreature;

class PetDisplay : public eng::EventDispatcher {
public:
    explicit PetDisplay(int aPosition = 0);
    ~PetDisplay() override;

    void setCreature(const std::shared_ptr<SideviewCreature>& aCreature);
    void noLoad() { loaded = true; }
    void x(double aX);
    void y(double aY);
    eng::SpritePtr node() const { return _bgSprite; }
    eng::SpritePtr swapIcon() const { return _rotateSprite; }
    // Makes the whole tile answer taps with aOnTap (none: no taps).
    void onTap(std::function<void()> aOnTap);
    void cleanUp(bool aReleasePictures = false);

    std::shared_ptr<SideviewCreature> creature;
    bool loaded = false;
    eng::TextureFontTextPtr text;

    // The name starts here on the tile and ends this far short of the swap icon.
    static constexpr double NAME_X = 50, NAME_Y = -35, NAME_ICON_GAP = 6;

private:
    // A name longer than the room between its start and the swap icon is set smaller, keeping the
    // middle of its line.
    void fitName();

    double _nameScale = 1;
    eng::SpritePtr _bgSprite;
    std::unique_ptr<BarDisplay> _health;
    eng::SpritePtr _rotateSprite;
};
