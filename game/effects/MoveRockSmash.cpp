/*
 * Drops a rock sprite from y -400 to y 200 and plays a RocksmashMovieClip over its landing. The
 * sprite removes itself, while the clip's report ends the composition.
 */
#include "effects/MoveRockSmash.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/RocksmashMovieClip.h"
#include "effects/EffectTextures.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"

MoveRockSmash::MoveRockSmash(const eng::NodePtr& aParent, double aScaleX)
    : MoveComposition(aParent, aScaleX, Mirror::BelowZero, Join::AtStart) {
    auto s = _s;
    startIn(s, 0.1, true, [](const StatePtr& st) {
        auto rock = eng::Sprite::create(EffectTextures::plain("clipEarthMoveRock1"));
        rock->cameraGroup = 2;
        rock->x = 260;
        rock->y = -400;
        st->container->addChild(rock);
        // The tween is given a bare pointer; the completion lambda shares the rock and removes it
        // when the 0.7 s are over.
        CreatureTweens::manager()
            .to(rock.get(), 0.7, {eng::nodeProp(rock, eng::NodeProp::Y, 200)})
            ->ease(eng::Ease::BounceOut)
            .onComplete([rock] { CleaningUtils::removeNodeAndDispose(rock, false); });
        // The smash starts 0.3 s before the rock's tween is over, so it plays while the rock still
        // bounces.
        after(st, 0.4, [](const StatePtr& st2) {
            // The clip stores this callback, which holds the clip through holder. Resetting holder
            // breaks that loop and makes a repeated report do nothing.
            auto holder = std::make_shared<std::shared_ptr<RocksmashMovieClip>>();
            *holder = std::make_shared<RocksmashMovieClip>(st2->container, 260, 150, [st2, holder] {
                auto clip = *holder;
                holder->reset();
                if (clip) end(st2, {clip});
            });
        });
    });
}
