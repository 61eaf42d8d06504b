/*
 * Gives the widgets their access to the running engine and to textures shared by id. Sprites and
 * solid colours come from the texture registry or manager, so one texture may serve several nodes,
 * and removal has to check for other users before disposing it. The shield is a touchable node
 * hung on the root that must be taken down by its owner.
 */
#include "inter/kit/KitNodes.h"

#include <stdexcept>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "utils/media/CleaningUtils.h"
#include "utils/media/TextureManager.h"

eng::NodePtr KitNodes::root() {
    eng::Engine* e = eng::Engine::current();
    if (!e) throw std::logic_error("interface: no engine");
    return e->root();
}

eng::TweenManager& KitNodes::tweens() {
    eng::Engine* e = eng::Engine::current();
    if (!e) throw std::logic_error("interface: no engine");
    return e->tweens();
}

eng::SpritePtr KitNodes::pictureSprite(const std::string& aName, bool aPermanent) {
    eng::TexturePtr t = TextureManager::getPictureTexture(aName, aPermanent);
    // A missing picture is only traced; the caller still gets a sprite, so widgets can use it
    // without a null check.
    if (!t) eng::trace("interface: no picture " + aName);
    return eng::Sprite::create(t);
}

eng::TexturePtr KitNodes::solidTexture(const std::string& aId, int aWidth, int aHeight, std::uint32_t aArgb) {
    auto& reg = TextureManager::registry();
    // An existing texture wins whatever size or colour is asked for now, so one id must stand for
    // one size and colour.
    if (auto t = reg.get(aId)) return t;
    return reg.createSolid(aId, aWidth < 1 ? 1 : aWidth, aHeight < 1 ? 1 : aHeight, aArgb);
}

void KitNodes::centre(const eng::VectorTextPtr& aText) {
    if (!aText) return;
    aText->pivotX = aText->fieldWidth() / 2.0;
    aText->pivotY = aText->fieldHeight() / 2.0;
}

eng::SpritePtr KitNodes::removeAndDisposeUnshared(const eng::SpritePtr& aSprite) {
    if (!aSprite) return nullptr;
    const eng::TexturePtr& t = aSprite->texture();
    // Counted while the sprite still holds the texture: 1 means only this sprite, so the texture
    // goes too; 2 or more leaves it alone.
    bool shared = t && t->useCount() > 1;
    return CleaningUtils::removeNodeAndDispose(aSprite, !shared);
}

namespace {
// Catches every touch that reaches it and draws nothing.
class ShieldNode : public eng::Node {
public:
    // Reaches at least 100000 units to each side of the node's origin, far past any stage.
    eng::Rect localBounds() const override { return {-100000, -100000, 200000, 200000}; }
};
}  // namespace

eng::NodePtr KitNodes::modalShield() {
    auto shield = std::make_shared<ShieldNode>();
    shield->touchable = true;
    shield->cameraGroup = 2;
    // Goes in front of what is on the root now, so a window must add its own nodes afterwards or
    // they get no taps.
    root()->addChild(shield);
    return shield;
}

eng::NodePtr KitNodes::removeShield(const eng::NodePtr& aShield) {
    // Null is accepted, and the null result lets the owner clear its pointer in the same
    // statement.
    if (aShield) aShield->removeFromParent();
    return nullptr;
}
