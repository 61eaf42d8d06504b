/*
 * Lets a mist sprite rise and fade while an arcane clip appears, stays and fades over it. The clip
 * starts after 0.01 s, stays 1 s and fades for 0.5 s, so the composition ends after about 1.51 s.
 */
#include "effects/MoveArcaneFlame.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/ArcanePosession.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveArcaneFlame::MoveArcaneFlame(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::ZeroOrBelow, Join::AtConstruction) {
    auto s = _s;
    auto smoke = eng::Sprite::create(EffectTextures::plain("clipIceSmoke1"));
    smoke->x = 240;
    smoke->y = 120;
    s->container->addChild(smoke);
    // Nothing waits for this tween: it is over before the clip has faded, and the sprite goes with
    // the container.
    CreatureTweens::manager().to(smoke.get(), 1.0, {eng::nodeProp(smoke, eng::NodeProp::Y, 20),
                                                   eng::nodeProp(smoke, eng::NodeProp::Alpha, 0)});
    startIn(s, 0.01, false, [](const StatePtr& st) {
        auto clip = std::make_shared<ArcanePosession>(st->container, 240, 120);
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
