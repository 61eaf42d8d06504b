/*
 * Chooses its picture, then starts its own scaling motion, all during construction.
 */
#include "effects/AstralSprite.h"

AstralSprite::AstralSprite(const eng::NodePtr& aParent, double aX, double aY) : SpriteEffectBase(aParent, aX, aY) {
    setSprite("astralblast", "clipAstralBlastSprite1");
    scaleInScaleOut(4, true);
}
