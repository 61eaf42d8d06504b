/*
 * Plays a scripted animation on a sprite and reads, edits and writes such scripts. A script
 * unpacks into steps whose fields stay mostly text and are turned into numbers when asked for.
 * Playback is a chain: advance picks the next step, playStep starts its tweens, markDone notes
 * each one that ends, and completionTest moves on once movement on both axes, scale and colour are
 * all done. The index _current guards the chain, so a late callback from an earlier step changes
 * nothing. After the last step, end puts the sprite back in place and calls the finish callback.
 */
#include "creatureinfo/sideview/CreatureAnimator.h"

#include <cmath>
#include <stdexcept>

#include "creatureinfo/CreatureTweens.h"
#include "engine/core/Num.h"
#include "engine/scene/NodeTweens.h"
#include "library/MoveLibraryData.h"
#include "utils/base/Compressor.h"

namespace {

using eng::Ease;

// Keeps empty fields, so "a,,b" gives three parts and an empty text gives one empty part. Callers
// rely on that: the first item can be read without a size test.
std::vector<std::string> split(const std::string& aText, char aSep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t p = aText.find(aSep, start);
        out.push_back(aText.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

// A decimal field: not a number reads 0.
double decimal(const std::string& aText) {
    double v = eng::num::numberFromText(aText);
    return std::isfinite(v) ? v : 0;
}
int decimalInt(const std::string& aText) { return eng::num::toInt32(decimal(aText)); }

std::vector<double> scalingValues(const std::string& aText) {
    // The shortest complete text, "1,1,0,0,0", has 9 characters. Anything shorter counts as no
    // scaling: factors of 1 and no time.
    if (aText.size() < 9) return {1, 1, 0, 0, 0};
    auto parts = split(aText, ',');
    std::vector<double> v;
    // Fields missing at the end read 0, so the result has five values in any case.
    for (std::size_t i = 0; i < 5; ++i) v.push_back(i < parts.size() ? decimal(parts[i]) : 0);
    return v;
}

std::string numText(double aValue) { return eng::num::toShortest(aValue); }

}  // namespace

// ---- the easing table ----------------------------------------------------------------------

const std::vector<CreatureAnimator::TweenFunc>& CreatureAnimator::tweenFuncs() {
    // Built on the first call and shared from then on. Entry 0 is "No Easing", and each row adds
    // three entries, so row r starts at 1 + 3 * r: Cubic, row 3, holds 10 to 12. The 13 rows make
    // 40 entries in all. The order of the rows fixes these indices; dropping the second Sine row
    // would move Strong from 37 to 34.
    static const std::vector<TweenFunc> table = [] {
        struct Row {
            const char* family;
            Ease in, a, b;
            const char *la, *lb;
        };
        std::vector<TweenFunc> t;
        t.push_back({eng::easeFn(Ease::Linear), "No Easing"});
        const Row rows[] = {
            {"Back", Ease::BackIn, Ease::BackInOut, Ease::BackOut, "InOut", "Out"},
            {"Bounce", Ease::BounceIn, Ease::BounceOut, Ease::BounceInOut, "Out", "InOut"},
            {"Circular", Ease::CircIn, Ease::CircOut, Ease::CircInOut, "Out", "InOut"},
            {"Cubic", Ease::CubicIn, Ease::CubicOut, Ease::CubicInOut, "Out", "InOut"},
            {"Elastic", Ease::ElasticIn, Ease::ElasticOut, Ease::ElasticInOut, "Out", "InOut"},
            {"Exponential", Ease::ExpoIn, Ease::ExpoOut, Ease::ExpoInOut, "Out", "InOut"},
            {"Linear", Ease::Linear, Ease::Linear, Ease::Linear, "Out", "InOut"},
            {"Quadratic", Ease::QuadIn, Ease::QuadOut, Ease::QuadInOut, "Out", "InOut"},
            {"Quartic", Ease::QuartIn, Ease::QuartOut, Ease::QuartInOut, "Out", "InOut"},
            {"Quintic", Ease::QuintIn, Ease::QuintOut, Ease::QuintInOut, "Out", "InOut"},
            {"Sine", Ease::SineIn, Ease::SineOut, Ease::SineInOut, "Out", "InOut"},
            {"Sine", Ease::SineIn, Ease::SineOut, Ease::SineInOut, "Out", "InOut"},
            {"Strong", Ease::QuintIn, Ease::QuintOut, Ease::QuintInOut, "Out", "InOut"},
        };
        for (const Row& r : rows) {
            std::string f = r.family;
            t.push_back({eng::easeFn(r.in), f + " In"});
            t.push_back({eng::easeFn(r.a), f + " " + r.la});
            t.push_back({eng::easeFn(r.b), f + " " + r.lb});
        }
        return t;
    }();
    return table;
}

void CreatureAnimator::initTweenFuncs() { (void)tweenFuncs(); }

// ---- making and reading ----------------------------------------------------------------------

std::shared_ptr<CreatureAnimator> CreatureAnimator::create(std::shared_ptr<MoveLibraryData> aMove,
                                                           const eng::NodePtr& aSprite, const std::string& aAnimation,
                                                           double /*aDefaultScale*/, bool aAllowRun, Callback aFinish,
                                                           Callback aHitMoment, SpawnCallback aSpawn, int /*aInitIn*/,
                                                           double /*aSpeedMultiplier*/) {
    // The animator must belong to a shared_ptr before start runs, because playStep calls
    // shared_from_this. A script whose steps need no tweens plays to its end inside this call, so
    // the callbacks may run before create returns.
    std::shared_ptr<CreatureAnimator> a(new CreatureAnimator());
    a->_move = std::move(aMove);
    a->_sprite = aSprite;
    if (aSprite) {
        a->_startX = aSprite->x;
        a->_startY = aSprite->y;
        // Step factors are multiplied by the starting scale, so a scale of 0 is taken as 1;
        // otherwise no factor could make the sprite visible.
        a->_startScaleX = aSprite->scaleX == 0 ? 1 : aSprite->scaleX;
        a->_startScaleY = aSprite->scaleY == 0 ? 1 : aSprite->scaleY;
    }
    a->_finish = std::move(aFinish);
    a->_hitMoment = std::move(aHitMoment);
    a->_spawn = std::move(aSpawn);
    a->start(aAnimation, aAllowRun);
    return a;
}

void CreatureAnimator::start(const std::string& aAnimation, bool aAllowRun) {
    if (aAnimation.empty() && aAllowRun) {
        // No script: the hit moment after 1 s and the end after 2 s, the sprite untouched.
        auto& tweens = CreatureTweens::manager();
        // The timers hold copies of the callbacks and not the animator, so they fire even if the
        // animator is dropped meanwhile, and Destroy does not stop them.
        if (auto hit = _hitMoment) tweens.delayedCall(1.0, hit);
        if (auto fin = _finish) tweens.delayedCall(2.0, fin);
        return;
    }
    initTweenFuncs();
    unpackAnimation(aAnimation);
    // Has to be set before advance, which returns at once without it. With aAllowRun false the
    // script is only unpacked, for reading and editing.
    _run = aAllowRun;
    advance();
}

void CreatureAnimator::unpackAnimation(const std::string& aAnimation) {
    // A text that begins with "unc" carries the script uncompressed after those three letters; any
    // other text is decompressed first.
    std::string text = aAnimation.rfind("unc", 0) == 0 ? aAnimation.substr(3) : Compressor::LegacyUnCompress(aAnimation);
    auto items = split(text, ',');
    name = Compressor::LegacyUnCompress(items[0]);
    const std::size_t before = _steps.size();
    // Each item after the name is one step. An empty item becomes a copy of the step before it, as
    // newStep does for an empty text.
    for (std::size_t i = 1; i < items.size(); ++i) newStep(items[i]);
    // A script without steps gets two: the first with default fields, the second a copy of it.
    if (_steps.size() == before) {
        newStep();
        newStep();
    }
}

void CreatureAnimator::fillStep(Step& aStep, const std::string& aText) const {
    // Reads what stepToString writes. That text starts with a comma, so field 0 is empty and the
    // values begin at 1. Resizing to 11 fills missing fields with empty text and drops surplus
    // ones.
    auto f = split(Compressor::LegacyUnCompress(aText), ',');
    f.resize(11);
    aStep.bones.clear();
    aStep.easingStyle = f[1];
    aStep.colourEffect = f[2];
    aStep.blur = f[3];
    aStep.spawn = f[4];
    aStep.hit = f[5];
    // Movement is a comma list of its own, compressed so that its commas do not split the outer
    // list. The numbers are in base 36: "10" reads as 36 and "2s" as 100.
    auto mv = split(Compressor::LegacyUnCompress(f[6]), ',');
    for (std::size_t i = 0; i < 5; ++i)
        aStep.movement[i] = i < mv.size() ? static_cast<int>(eng::num::parseIntOr(mv[i], 36, 0)) : 0;
    aStep.trigger = f[7];
    aStep.boneEasing = f[8];
    aStep.movementEasing = f[9];
    aStep.scaling = Compressor::LegacyUnCompress(f[10]);
}

void CreatureAnimator::newStep(const std::string& aStepText) {
    _steps.emplace_back();
    if (!aStepText.empty()) {
        fillStep(_steps.back(), aStepText);
    } else if (_steps.size() > 1) {
        // The new step is already at the back, so the one before it is at size - 2. The copy goes
        // through the text form, which gives the new step everything stepToString writes.
        std::string previous = stepToString(static_cast<int>(_steps.size()) - 2);
        fillStep(_steps.back(), previous);
    }
}

bool CreatureAnimator::deleteFrame(int aStep) {
    if (aStep < 0 || aStep >= steps()) return false;
    _steps.erase(_steps.begin() + aStep);
    return true;
}

// The field order must match the indices in fillStep, and the leading comma keeps field 0 empty.
// An index without a step throws, through step().
std::string CreatureAnimator::stepToString(int aStep) const {
    const Step& s = step(aStep);
    std::string mv;
    for (std::size_t i = 0; i < 5; ++i) mv += (i ? "," : "") + eng::num::toBase36(s.movement[i]);
    std::string text = "," + s.easingStyle + "," + s.colourEffect + "," + s.blur + "," + s.spawn + "," + s.hit + "," +
                       Compressor::LegacyCompress(mv) + "," + s.trigger + "," + s.boneEasing + "," + s.movementEasing +
                       "," + Compressor::LegacyCompress(s.scaling);
    return Compressor::LegacyCompress(text);
}

// Name and steps are compressed one by one and the joined text once more; unpackAnimation undoes
// the layers in the reverse order. The "unc" mark is not written.
std::string CreatureAnimator::toString() const {
    std::string text = Compressor::LegacyCompress(name);
    for (int i = 0; i < steps(); ++i) text += "," + stepToString(i);
    return Compressor::LegacyCompress(text);
}

// ---- step fields -----------------------------------------------------------------------------

const CreatureAnimator::Step& CreatureAnimator::step(int aStep) const {
    if (aStep < 0 || aStep >= steps()) throw std::out_of_range("No animation step " + std::to_string(aStep));
    return _steps[static_cast<std::size_t>(aStep)];
}
CreatureAnimator::Step& CreatureAnimator::step(int aStep) {
    return const_cast<Step&>(static_cast<const CreatureAnimator*>(this)->step(aStep));
}

// An index without a step reads 0 here and for the colour effect, while the blur, bone easing and
// movement easing getters go straight to step() and throw. The setters throw as well.
int CreatureAnimator::getEasingStyleForFrame(int aStep) const {
    return aStep >= 0 && aStep < steps() ? decimalInt(step(aStep).easingStyle) : 0;
}
int CreatureAnimator::getColourEffectForFrame(int aStep) const {
    return aStep >= 0 && aStep < steps() ? decimalInt(step(aStep).colourEffect) : 0;
}
void CreatureAnimator::setColourisationForFrame(int aStep, int aEffect) { step(aStep).colourEffect = std::to_string(aEffect); }
int CreatureAnimator::getBlurEffectForFrame(int aStep) const { return decimalInt(step(aStep).blur); }
void CreatureAnimator::setBlurForFrame(int aStep, int aValue) { step(aStep).blur = std::to_string(aValue); }

// Hands out the step's spawner and removes it from the step, so a second call finds none and a
// later toString no longer contains it. The text "12$30$-40" gives type 12 at 30, -40.
std::optional<CreatureAnimator::Spawn> CreatureAnimator::getEnvironmentalSpawnerForFrame(int aStep) {
    if (aStep < 0 || aStep >= steps()) return std::nullopt;
    Step& s = step(aStep);
    // Three values and two separators need at least 5 characters, so a text of up to 3 means no
    // spawner.
    if (s.spawn.size() <= 3) return std::nullopt;
    auto parts = split(s.spawn, '$');
    parts.resize(3);
    s.spawn.clear();
    return Spawn{decimalInt(parts[0]), decimalInt(parts[1]), decimalInt(parts[2])};
}

void CreatureAnimator::setEnviroEffectForFrame(int aStep, int aCode, int aX, int aY) {
    // Step 0 takes no spawner through this setter; its field is emptied whatever the arguments.
    step(aStep).spawn = aStep == 0 ? "" : std::to_string(aCode) + "$" + std::to_string(aX) + "$" + std::to_string(aY);
}

bool CreatureAnimator::getIsHitFrame(int aStep) const {
    return aStep >= 0 && aStep < steps() && decimalInt(step(aStep).hit) == 1;
}
void CreatureAnimator::setIsHitFrame(int aStep, bool aHit) { step(aStep).hit = aHit ? "1" : "0"; }

std::optional<CreatureAnimator::Transform> CreatureAnimator::getTransformDataForFrame(int aStep) const {
    if (aStep < 0 || aStep >= steps()) return std::nullopt;
    const auto& m = step(aStep).movement;
    return Transform{m[0], m[1], m[2], m[3], m[4]};
}
void CreatureAnimator::setFrameXYTransformAndSpeed(int aStep, int aX, int aY, int aXTime, int aYTime, int aBoneTime) {
    step(aStep).movement = {aX, aY, aXTime, aYTime, aBoneTime};
}

int CreatureAnimator::getBoneTweeningForFrame(int aStep) const { return decimalInt(step(aStep).boneEasing); }
void CreatureAnimator::setBonesEasingForFrame(int aStep, int aIndex) { step(aStep).boneEasing = std::to_string(aIndex); }
int CreatureAnimator::getMovementTweeningForFrame(int aStep) const { return decimalInt(step(aStep).movementEasing); }
void CreatureAnimator::setMovementEasingForFrame(int aStep, int aIndex) {
    step(aStep).movementEasing = std::to_string(aIndex);
}

std::array<double, 5> CreatureAnimator::getScalingArrayForFrame(int aStep) const {
    if (aStep < 0 || aStep >= steps()) return {1, 1, 0, 0, 0};
    auto v = scalingValues(step(aStep).scaling);
    return {v[0], v[1], v[2], v[3], v[4]};
}
// Of these values playStep uses the two factors and aScaleTime, in milliseconds, which times both
// axes.
void CreatureAnimator::setScalingForFrame(int aStep, double aXFactor, double aYFactor, int aEasing, int aScaleTime,
                                          int aYScaleTime) {
    step(aStep).scaling = numText(aXFactor) + "," + numText(aYFactor) + "," + std::to_string(aEasing) + "," +
                          std::to_string(aScaleTime) + "," + std::to_string(aYScaleTime);
}

// ---- playing -----------------------------------------------------------------------------------

eng::NodePtr CreatureAnimator::sprite() const {
    // The animator does not keep the sprite alive. A sprite that still exists but is disposed
    // counts as gone.
    auto s = _sprite.lock();
    return s && !s->disposed() ? s : nullptr;
}

void CreatureAnimator::Destroy() {
    // Tweens already started still end and call markDone; with _run false they return there and
    // never look up a step in the emptied list.
    _run = false;
    _steps.clear();
    name.clear();
}

void CreatureAnimator::advance() {
    // With the sprite gone playback halts here, without a call of the finish callback.
    if (!_run || _finished || !sprite()) return;
    ++_current;
    if (_current >= steps()) {
        end();
        return;
    }
    playStep(_current);
}

void CreatureAnimator::markDone(int aIndex, bool& aMark) {
    // A tween that outlasts its step brings an old index and is ignored; otherwise it would mark
    // part of the present step as done.
    if (aIndex != _current || !_run) return;
    aMark = true;
    completionTest(aIndex);
}

void CreatureAnimator::playStep(int aIndex) {
    // Cleared before any tween starts, since each part below either sets its mark at once or
    // leaves that to its tween.
    _xDone = _yDone = _scaleDone = _colourDone = false;
    auto node = sprite();
    const Step& s = step(aIndex);
    auto& tweens = CreatureTweens::manager();
    // Held by the tween callbacks, so the animator lives until they are gone, and the plain
    // pointer to a mark in moveAxis stays valid.
    auto self = shared_from_this();

    // Script distances are shrunk by 0.33 and made whole: 100 becomes 33.
    int xOffset = eng::num::toInt32(s.movement[0] * 0.33);
    const int yOffset = eng::num::toInt32(s.movement[1] * 0.33);
    // A sprite mirrored at the start moves the other way across, so 33 becomes -33.
    if (_startScaleX < 0 && xOffset != 0) xOffset = -xOffset;
    // The step names its movement easing (-1: entry 0); every tween runs with the default ease.
    (void)tweenFuncs();

    auto moveAxis = [&](eng::NodeProp aProp, double aCurrent, double aTarget, int aTime, bool& aMark) {
        // An axis already at its target, or with a negative time, is done without a tween. A time
        // of 0 plays as 20 ms.
        if (aCurrent == aTarget || aTime < 0) {
            aMark = true;
            return;
        }
        double seconds = (aTime == 0 ? 20 : aTime) / 1000.0;
        bool* mark = &aMark;
        tweens.to(node.get(), seconds, {eng::nodeProp(node, aProp, aTarget)})
            ->onComplete([self, aIndex, mark] { self->markDone(aIndex, *mark); });
    };
    // Targets count from the starting position, not from the previous step, so offsets do not add
    // up: with a start of 200, an offset of 33 means 233 in any step.
    moveAxis(eng::NodeProp::X, node->x, _startX + xOffset, s.movement[2], _xDone);
    moveAxis(eng::NodeProp::Y, node->y, _startY + yOffset, s.movement[3], _yDone);

    auto scaling = scalingValues(s.scaling);
    // Multiplying by the starting scale keeps a mirrored sprite mirrored: a factor of 1.5 on -1
    // gives -1.5.
    const double tx = scaling[0] * _startScaleX, ty = scaling[1] * _startScaleY;
    if (node->scaleX != tx || node->scaleY != ty) {
        if (scaling[3] <= 0) {
            node->scaleX = tx;
            node->scaleY = ty;
            _scaleDone = true;
        } else {
            tweens.to(node.get(), scaling[3] / 1000.0, {eng::nodeProp(node, eng::NodeProp::ScaleX, tx),
                                                         eng::nodeProp(node, eng::NodeProp::ScaleY, ty)})
                ->onComplete([self, aIndex] { self->markDone(aIndex, self->_scaleDone); });
        }
    } else {
        _scaleDone = true;
    }

    if (decimalInt(s.hit) == 1 && _hitMoment) {
        // Taken out of the member before the call, so it fires at most once per animator, even if
        // several steps are marked as hits or the callback leads back here.
        auto hit = std::move(_hitMoment);
        _hitMoment = nullptr;
        hit();
        // The callback may have called Destroy, which empties the step list. The reference s would
        // then point at nothing, so the rest must not run.
        if (aIndex != _current || !_run) return;
    }

    if (decimalInt(s.colourEffect) == 1) {
        // Hurt colouring: a red flush that fades back to the picture's own colours.
        node->setColour(1, 0.25, 0.25);
        // Red stays at 1, so only green and blue need to return. The step cannot complete before
        // these 0.2 s are over.
        tweens.to(node.get(), 0.2, {eng::nodeProp(node, eng::NodeProp::Green, 1),
                                    eng::nodeProp(node, eng::NodeProp::Blue, 1)})
            ->onComplete([self, aIndex] { self->markDone(aIndex, self->_colourDone); });
    } else {
        _colourDone = true;
    }
    // Needed for a step with nothing left to animate: no tween would call markDone, and playback
    // would stand still.
    completionTest(aIndex);
}

void CreatureAnimator::completionTest(int aIndex) {
    if (aIndex != _current || !_run || _finished) return;
    if (!(_xDone && _yDone && _colourDone && _scaleDone)) return;
    // Each step completes once.
    _xDone = _yDone = _colourDone = _scaleDone = false;
    // The spawner is released when the step completes, not when it starts. A type of 0 spawns
    // nothing but is still taken from the step.
    auto spawn = getEnvironmentalSpawnerForFrame(aIndex);
    if (spawn && spawn->type != 0 && _spawn) _spawn(spawn->type, spawn->xpos, spawn->ypos, _move);
    // The spawn callback may itself have moved playback on; a second advance would then skip a
    // step.
    if (aIndex != _current) return;
    advance();
}

// Puts back the position only; scale and colour stay as the last step left them.
void CreatureAnimator::end() {
    auto node = sprite();
    if (!node) return;
    node->x = _startX;
    node->y = _startY;
    _sprite.reset();
    // Sprite and state are settled before the finish callback runs, so a call back into the
    // animator finds it finished. The callback is moved out first and runs at most once.
    _finished = true;
    if (auto fin = std::move(_finish)) {
        _finish = nullptr;
        fin();
    }
}
