/*
 * Sends a smoke sprite up from y 120 to y 20 as it fades, and shows a LargerEmber at the same
 * spot. After 1 s the ember fades for 0.5 s and then goes to end.
 */
#include "effects/MoveLargerFlame.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/LargerEmber.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveLargerFlame::MoveLargerFlame(const eng::NodePtr& aParent, double aScaleX, double aScale)
    : MoveComposition(aParent, aScaleX, Mirror::ZeroOrBelow, Join::AtConstruction) {
    auto s = _s;
    const double mul = aScale;
    // The smoke is added and set moving in the constructor, before the start step, so the ember
    // joins the container after it.
    auto smoke = eng::Sprite::create(EffectTextures::plain("clipSmokeDark1"));
    smoke->x = 240;
    smoke->y = 120;
    s->container->addChild(smoke);
    CreatureTweens::manager().to(smoke.get(), 1.0, {eng::nodeProp(smoke, eng::NodeProp::Y, 20),
                                                   eng::nodeProp(smoke, eng::NodeProp::Alpha, 0)});
    startIn(s, 0.01, false, [mul](const StatePtr& st) {
        auto clip = std::make_shared<LargerEmber>(st->container, 240, 120, mul);
        // The state holds the ember from here on, and the lambdas below hold it too, so it
        // outlives the wait and the fade.
        st->clips.push_back(clip);
        after(st, 1.0, [clip](const StatePtr& st2) {
            auto& node = clip->transform();
            if (!node) return;
            CreatureTweens::manager()
                .to(node.get(), 0.5, {eng::nodeProp(node, eng::NodeProp::Alpha, 0)})
                ->onComplete([st2, clip] { end(st2, {clip}); });
        });
    });
}
