#pragma once
// Small helpers for the battle screens' tweens: they run on the manager the creature records use
// (the engine's while one runs), keyed by the node they move, so a screen's clean-up stops them
// with killTweensOf(node).
#include <functional>
#include <vector>

#include "creatureinfo/CreatureTweens.h"
#include "engine/scene/NodeTweens.h"
#include "engine/tween/TweenManager.h"

namespace hud {

inline eng::TweenPtr tween(const eng::NodePtr& aNode, double aSeconds, std::vector<eng::TweenProp> aProps,
                           eng::Ease aEase = eng::Ease::QuadOut, std::function<void()> aDone = nullptr) {
    if (!aNode) return nullptr;
    auto t = CreatureTweens::manager().to(aNode.get(), aSeconds, std::move(aProps));
    t->ease(aEase);
    if (aDone) t->onComplete(std::move(aDone));
    return t;
}

inline eng::TweenPtr fade(const eng::NodePtr& aNode, double aSeconds, double aAlpha,
                          std::function<void()> aDone = nullptr) {
    return tween(aNode, aSeconds, {eng::nodeProp(aNode, eng::NodeProp::Alpha, aAlpha)}, eng::Ease::QuadOut,
                 std::move(aDone));
}

inline eng::TweenPtr later(const void* aOwner, double aSeconds, std::function<void()> aFn) {
    return CreatureTweens::manager().delayedCall(aSeconds, std::move(aFn), aOwner);
}

inline void stop(const eng::NodePtr& aNode) {
    if (aNode) CreatureTweens::manager().killTweensOf(aNode.get());
}

inline void kill(eng::TweenPtr& aTween) {
    if (aTween) aTween->kill();
    aTween = nullptr;
}

}  // namespace hud

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace hud {
inline std::string upper(std::string aText) {
    for (auto& c : aText) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return aText;
}
}  // namespace hud

#include "battles/BattleEngineBase.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/media/TextureManager.h"

namespace hud {
// Makes a text's position the centre of its field (the factories place the field's corner).
inline const eng::VectorTextPtr& centred(const eng::VectorTextPtr& aText) {
    if (aText) {
        const double x = aText->x, y = aText->y;
        aText->pivotX = aText->fieldWidth() / 2.0;
        aText->pivotY = aText->fieldHeight() / 2.0;
        aText->setPosition(x, y);
    }
    return aText;
}
// Sets a centred wrapping title and makes its field tall enough for every line, keeping its
// centre where it was (a field cuts what lies below it).
inline void setWrappedTitle(const eng::VectorTextPtr& aText, const std::string& aValue) {
    if (!aText) return;
    aText->setWordWrap(true);
    aText->setText(aValue);
    const int height = static_cast<int>(std::ceil(aText->textHeight())) + 2 * eng::VectorText::GUTTER + 4;
    aText->setFieldSize(aText->fieldWidth(), height);
    aText->pivotY = aText->fieldHeight() / 2.0;
}
// Makes a text's position the right end of its field, at mid-height.
inline const eng::VectorTextPtr& rightEnd(const eng::VectorTextPtr& aText) {
    if (aText) {
        aText->pivotX = aText->fieldWidth();
        aText->pivotY = aText->fieldHeight() / 2.0;
    }
    return aText;
}
}  // namespace hud

namespace hud {

// A sprite of a packed interface picture in the interface camera.
inline eng::SpritePtr picture(const std::string& aName) {
    auto s = eng::Sprite::create(TextureManager::getPictureTexture(aName));
    s->cameraGroup = 2;
    return s;
}

// A glowing centred text made for the interface camera, scaled back.
inline eng::VectorTextPtr glowText(int aX, int aY, const eng::NodePtr& aParent, int aWidth, const std::string& aText,
                                   double aSize = 48) {
    auto t = hud::centred(AssetCreator::CreateCenteredFlashTextWhiteGlowLight(aX, aY, 2, aParent, static_cast<int>(aWidth * InitGame::RESCALE),
                                                                 aText, aSize));
    if (t) {
        t->setScale(InitGame::RESCALE_REVERSE);
        t->cameraGroup = 2;
    }
    return t;
}

// The floating message at the screen centre: fades out over 1.5 s while rising to y -100, then
// removes itself. aHolder (when given) is filled while it floats and emptied at the end; a
// message already floating in it makes none.
inline void floatMessage(const std::string& aText, const std::shared_ptr<eng::VectorTextPtr>& aHolder) {
    if (aHolder && *aHolder) return;
    auto root = BattleEngineBase::stageRoot();
    if (!root) return;
    auto t = glowText(0, 0, root, 840, aText);
    if (!t) return;
    if (aHolder) *aHolder = t;
    std::weak_ptr<eng::VectorTextPtr> weak = aHolder;
    tween(t, 1.5, {eng::nodeProp(t, eng::NodeProp::Alpha, 0), eng::nodeProp(t, eng::NodeProp::Y, -100)},
          eng::Ease::QuadOut, [t, weak] {
              CleaningUtils::removeNodeAndDisposeFlashText(t);
              if (auto h = weak.lock())
                  if (*h == t) *h = nullptr;
          });
}

}  // namespace hud
