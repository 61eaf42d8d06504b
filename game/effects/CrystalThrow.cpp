/*
 * Plays a timed chain of tweens on two sprites, first a crystal and then an orb, and tells the
 * owner when the chain is over. The constructor starts step 1, and a finished tween starts the
 * next step through runStep. What the steps need lives in a shared Sequence held by the tween
 * callbacks, so the chain can outlast the CrystalThrow object. Whichever comes last, the
 * destructor or step 10, removes the sprites, unless cleanUp has done so earlier.
 */
#include "effects/CrystalThrow.h"

#include <optional>

#include "creatureinfo/CreatureTweens.h"
#include "engine/scene/NodeTweens.h"
#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "utils/media/CleaningUtils.h"
#include "utils/media/SoundManager.h"
#include "utils/media/TextureManager.h"

// What the tweens of a throw hold: the sprites outlive a throw its owner has dropped and are
// removed when the sequence ends.
struct CrystalThrow::Sequence {
    CrystalThrow* owner = nullptr;
    ThrowComplete onComplete;
    std::string name;
    int camera = 2;
    eng::SpritePtr crystal, orb;
    std::shared_ptr<Item> item;
    bool ended = false;

    // The crystal goes before its item's close-up, because the sprite was made with that texture.
    // Dropping onComplete means that a throw cleaned up early makes no report at step 10.
    void clean() {
        if (crystal) crystal = CleaningUtils::removeNodeAndDispose(crystal, false);
        if (item) item->cleanCloseUp();
        item = nullptr;
        if (orb) orb = CleaningUtils::removeNodeAndDispose(orb, false);
        onComplete = nullptr;
    }
};

namespace {

using Seq = std::shared_ptr<CrystalThrow::Sequence>;

// One tween target. An empty x or y leaves that axis where it is; alpha is not listed because
// tweenKey aims for 1 at each step.
struct Key {
    double seconds;
    std::optional<double> x, y;
    int rotation;
    double scaleX, scaleY;
    eng::Ease ease;
};

// Steps 1 to 8 of the crystal (rotations in degrees).
const Key CRYSTAL_STEPS[] = {
    {0.2, {}, 0, -20, 2, 1.2, eng::Ease::QuadOut},   {0.1, {}, -30, -15, 1.5, 1.3, eng::Ease::QuadOut},
    {0.2, {}, 0, 0, 1, 1, eng::Ease::QuadOut},       {0.1, {}, 10, 5, 1, 0.8, eng::Ease::QuadOut},
    {0.1, {}, 10, 0, 1, 0.8, eng::Ease::QuadOut},    {0.5, -5, {}, -4, 1.1, 1, eng::Ease::QuintOut},
    {0.5, 0, {}, 2, 1, 1, eng::Ease::QuintIn},       {0.2, -17, {}, -10, 1, 1, eng::Ease::QuintOut},
};

void runStep(const Seq& s, int aStep);

void tweenKey(const Seq& s, const eng::SpritePtr& sp, const Key& k, std::function<void()> aNext) {
    std::vector<eng::TweenProp> props = {
        eng::nodeProp(sp, eng::NodeProp::Rotation, HandCodeMovieclip::degreesToRadians(k.rotation)),
        eng::nodeProp(sp, eng::NodeProp::Alpha, 1), eng::nodeProp(sp, eng::NodeProp::ScaleX, k.scaleX),
        eng::nodeProp(sp, eng::NodeProp::ScaleY, k.scaleY)};
    if (k.x) props.push_back(eng::nodeProp(sp, eng::NodeProp::X, *k.x));
    if (k.y) props.push_back(eng::nodeProp(sp, eng::NodeProp::Y, *k.y));
    auto t = CreatureTweens::manager().to(sp.get(), k.seconds, std::move(props));
    t->ease(k.ease);
    if (aNext) t->onComplete(std::move(aNext));
    (void)s;
}

// Steps 1 to 8 move the crystal, 9 shrinks the orb and 10 ends the chain. The table counts from 0,
// so step 1 reads entry 0. Steps 1 to 7 take 1.7 s, the orb's growth begun in step 8 takes 1 s and
// step 9 takes 1 s more: 3.7 s.
void runStep(const Seq& s, int aStep) {
    if (aStep <= 8) {
        if (!s->crystal) return;
        if (aStep == 1) SoundManager::sounds().playSound("CuteAppearance");
        std::function<void()> next;
        // The callback keeps the Sequence alive between steps. Step 8 gets none, since the orb's
        // tween leads to step 9 and a second continuation would run the ending twice.
        if (aStep < 8) next = [s, aStep] { runStep(s, aStep + 1); };
        tweenKey(s, s->crystal, CRYSTAL_STEPS[aStep - 1], next);
        if (aStep < 8) return;
        // Step 8 also brings the orb, whose tweens carry the sequence on.
        if (!s->orb) {
            eng::TexturePtr t;
            try {
                t = TextureManager::getPictureTexture("effect_orb");
            } catch (const std::exception&) {
            }
            // A failed texture load leaves t null; the orb is made all the same, because its
            // tweens drive steps 9 and 10.
            s->orb = eng::Sprite::create(t);
            s->orb->cameraGroup = static_cast<std::uint32_t>(s->camera);
            if (s->crystal && s->crystal->parent()) s->crystal->parent()->addChild(s->orb);
            s->orb->x = 0;
            s->orb->y = 0;
            s->orb->alpha = 0.2;
            s->orb->scaleX = s->orb->scaleY = 0.1;
            if (s->name == "catch_fail") {
                s->orb->red = 5;
                SoundManager::sounds().playSound("poisonsound");
            } else {
                SoundManager::sounds().playSound("guard2");
            }
        }
        auto orb = s->orb;
        CreatureTweens::manager()
            .to(orb.get(), 1.0, {eng::nodeProp(orb, eng::NodeProp::X, 0), eng::nodeProp(orb, eng::NodeProp::Alpha, 1),
                                 eng::nodeProp(orb, eng::NodeProp::ScaleX, 2), eng::nodeProp(orb, eng::NodeProp::ScaleY, 2)})
            ->ease(eng::Ease::BounceOut)
            .onComplete([s] { runStep(s, 9); });
        return;
    }
    if (aStep == 9) {
        if (!s->orb) return;
        auto orb = s->orb;
        CreatureTweens::manager()
            .to(orb.get(), 1.0, {eng::nodeProp(orb, eng::NodeProp::X, 0), eng::nodeProp(orb, eng::NodeProp::Alpha, 1),
                                 eng::nodeProp(orb, eng::NodeProp::ScaleX, 0.5),
                                 eng::nodeProp(orb, eng::NodeProp::ScaleY, 0.5)})
            ->ease(eng::Ease::BounceIn)
            .onComplete([s] { runStep(s, 10); });
        return;
    }
    // Step 10: the owner hears of the end; a throw nobody holds any more takes its sprites away.
    s->ended = true;
    if (s->owner && s->onComplete) {
        // Called through a copy: the owner may call cleanUp inside the callback, which clears the
        // stored function.
        auto cb = s->onComplete;
        cb(s->owner->shared_from_this());
    } else if (!s->owner) {
        s->clean();
    }
}

}  // namespace

// The base gets a null callback, as this one takes the throw itself and is kept in the Sequence.
// aName is copied into the base first and moved only afterwards.
CrystalThrow::CrystalThrow(ThrowComplete aOnComplete, int aItemId, int aCamera, std::string aName)
    : HandCodeMovieclip(nullptr, aCamera, aName), _seq(std::make_shared<Sequence>()) {
    _seq->owner = this;
    _seq->onComplete = std::move(aOnComplete);
    _seq->name = std::move(aName);
    _seq->camera = aCamera;
    if (ItemsManager::ref) _seq->item = ItemsManager::ref->getItem(aItemId);
    eng::TexturePtr t;
    try {
        if (_seq->item) t = _seq->item->closeUp();
    } catch (const std::exception&) {
    }
    auto c = initSpriteForClip(t);
    c->x = 0;
    c->y = 200;
    c->rotation = degreesToRadians(-70);
    c->alpha = 0.2;
    c->scaleX = 3;
    c->scaleY = 1.5;
    _seq->crystal = c;
    // Plays the first sound and starts the first tween at once. shared_from_this is not used until
    // step 10, when a shared pointer must own the throw.
    runStep(_seq, 1);
}

CrystalThrow::~CrystalThrow() {
    // The owner is a plain pointer, so it is cleared here; a step 10 still to come sees null and
    // cleans up.
    _seq->owner = nullptr;
    // Dropped before its end: the running sequence removes the sprites when it ends.
    if (_seq->ended) _seq->clean();
}

const eng::SpritePtr& CrystalThrow::crystal() const { return _seq->crystal; }
const eng::SpritePtr& CrystalThrow::orb() const { return _seq->orb; }

void CrystalThrow::cleanUp() {
    HandCodeMovieclip::cleanUp();
    _seq->clean();
}
