/*
 * Heals resting creatures as the clock ticks, makes up for time away, and floats messages over the
 * screen one at a time. listenToClock hangs a creature on the ten-second ticker; initForRanch
 * swaps that for the one-second ticker and cleanRanch swaps it back, and both tickers end in
 * onTimer. The message queue is a single static object shared by all creatures, and its address is
 * the key under which its animations run.
 */
#include "creatureinfo/CreatureDataRestable.h"

#include <cmath>
#include <deque>
#include <memory>
#include <optional>

#include "creatureinfo/CreatureServices.h"
#include "engine/app/Engine.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/Constants.h"
#include "utils/base/InitGame.h"
#include "utils/base/LastMouseAction.h"
#include "engine/core/Num.h"
#include "events/CreatureEvent.h"
#include "utils/base/TickTimer.h"

using eng::num::toInt32;

namespace {

const std::string TEN_SECOND_TAG = "creature.rest";
const std::string ONE_SECOND_TAG = "creature.ranchrest";

// A message on screen: a centred text with a light white glow on the scene's root node, in the
// interface camera's group, made at device resolution and scaled back.
class TextToast : public ToastDisplay {
public:
    // Without an engine or a text node, text stays null, which the other methods allow for. The
    // pivot at the centre makes setPosition place the middle of the text.
    explicit TextToast(const std::string& aText) {
        auto* engine = eng::Engine::current();
        if (!engine) return;
        const double r = InitGame::RESCALE > 0 ? InitGame::RESCALE : 1;
        text = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(0, -320, Constants::CAMERA_INTERFACE, engine->root(),
                                                                   static_cast<int>(940 * r), aText, 34);
        if (!text) return;
        text->cameraGroup = Constants::CAMERA_INTERFACE;
        text->scaleX = text->scaleY = InitGame::RESCALE_REVERSE;
        text->pivotX = text->fieldWidth() / 2.0;
        text->pivotY = text->fieldHeight() / 2.0;
        text->setPosition(0, -320);
    }
    void setY(double aY) override {
        if (text) text->y = aY;
        keepOnTop();
    }
    void setAlpha(double aAlpha) override {
        if (text) text->alpha = aAlpha;
        keepOnTop();
    }
    // False once the text has been disposed from elsewhere, which tells the queue to give this
    // message up.
    bool hasNode() const override { return text && !text->disposed(); }
    // A panel or window put up while the message floats must not cover it: the message stays the
    // last thing its parent draws.
    void keepOnTop() {
        eng::Node* parent = text ? text->parent() : nullptr;
        if (!parent || parent->numChildren() == 0) return;
        const std::size_t last = parent->numChildren() - 1;
        if (parent->childIndex(text.get()) != static_cast<int>(last)) parent->setChildIndex(text.get(), last);
    }
    void dispose() override { text = CleaningUtils::removeNodeAndDisposeFlashText(text); }
    eng::VectorTextPtr text;
};

// A message text when nothing on screen can show it: keeps only its place in the queue.
class UnshownToast : public ToastDisplay {
public:
    void setY(double) override {}
    void setAlpha(double) override {}
    // True, so that without a screen the animation still runs its full course and the queue moves
    // on.
    bool hasNode() const override { return true; }
    void dispose() override {}
};

// waiting has no value until the first message is posted and again after dropMessages. The other
// three describe the message on screen and are cleared together when it ends.
struct MessageQueue {
    std::optional<std::deque<std::string>> waiting;
    std::shared_ptr<ToastDisplay> shown;
    std::string shownText;
    CreatureTweens::Handle animation;
};

MessageQueue& messages() {
    static MessageQueue q;
    return q;
}
const void* messageKey() { return &messages(); }

}  // namespace

// The tickers carry the record's lifetime token and drop themselves once it is gone.
CreatureDataRestable::~CreatureDataRestable() = default;

// At the normal rate a full heal takes level / 5 minutes, ten at level 50. Below level 15 it goes
// three times as fast, and below level 6 both factors apply, twelve times. Level 10 with 100
// maximum health gains 100 / 2 / 6 * 3 = 25 in ten seconds.
double CreatureDataRestable::healAmountFor(double aSeconds) const {
    const int l = level();
    double amount = maxHP() / (l / 5.0) / (60 / aSeconds);
    if (l < 6) amount *= 4;
    if (l < 15) amount *= 3;
    return amount;
}

void CreatureDataRestable::onTenSecondTick(int aSeconds) { onTimer(aSeconds); }

void CreatureDataRestable::onTimer(int aSeconds) {
    if (_resting == RESTING_NONE || _inBattle) return;
    setEnergy(100);
    healAllStatusEffects();
    if (_hp < maxHP()) {
        // Remembers that there was something to heal, so the recovery message appears once and not
        // again on every later tick at full health.
        _healthWasLower = true;
        healCreature(healAmountFor(aSeconds), true);
    }
    // Tested again after the heal, so the tick that fills the health can also finish the rest.
    // Forced rest turns voluntary here, and the creature may then be used again.
    if (_hp >= maxHP()) {
        setEnergy(maxEnergy());
        setResting(RESTING_VOLUNTARY);
        if (_healthWasLower) {
            PostMessage(name() + " has now recovered and is ready in your ranch.");
            _healthWasLower = false;
        }
    }
}

void CreatureDataRestable::listenToClock(double aTimeAwayMs) {
    if (aTimeAwayMs > 0) {
        // Time away is rounded up to minutes and turned into 1.2 steps each: 61 seconds make 2
        // minutes and ceil(2.4) = 3 steps.
        double steps = std::ceil(std::ceil(aTimeAwayMs / 1000 / 60) * 1.2);
        // onSecondPast passes over creatures that are not resting, so one without health must be
        // put to rest first.
        if (hp() == 0 && _resting == RESTING_NONE) _resting = RESTING_VOLUNTARY;
        // The cap is reached after 2400 minutes, or 40 hours, away.
        if (steps > 2880) steps = 2880;
        bool any = false;
        // Stops at the first step that changes nothing, so a creature soon healed does not run
        // through all the steps.
        bool did = true;
        for (int left = static_cast<int>(steps); left > 0 && did; --left) {
            const int before = hp();
            did = onSecondPast() || hp() != before;
            any = any || did;
        }
        if (any) send(CreatureEvent::CREATURE_CHANGE);
    }
    // Added whether or not the creature rests now, since onTimer checks that on each tick.
    TickTimer::add10SecondTicker(tweenKey(), TEN_SECOND_TAG,
                                 [this](std::optional<int> s) { onTenSecondTick(s.value_or(10)); }, aliveToken());
}

bool CreatureDataRestable::onSecondPast() {
    if (_resting == RESTING_NONE || _inBattle) return false;
    bool answer = false;
    healAllStatusEffects();
    if (_hp < maxHP()) {
        const int l = level();
        // The cast keeps the fraction: 100 maximum health at level 20 gives 2.5 a step. The
        // low-level factors match those of healAmountFor.
        double amount = static_cast<double>(maxHP()) / l / 4 * 2;
        if (l < 6) amount *= 4;
        if (l < 15) amount *= 3;
        healCreature(amount, false);
        answer = true;
    }
    if (_hp >= maxHP()) {
        setEnergy(maxEnergy());
        setResting(RESTING_VOLUNTARY);
    } else {
        answer = true;
    }
    return answer;
}

void CreatureDataRestable::initForRanch() {
    // A regular pass heals two seconds' worth; the catch-up after the app returns passes the whole
    // seconds spent away, which count once, as they do off the ranch.
    TickTimer::addSecondTicker(
        tweenKey(), ONE_SECOND_TAG, [this](std::optional<int> s) { onTimer(s ? *s : 2); }, aliveToken());
    TickTimer::remove10SecondTicker(tweenKey(), TEN_SECOND_TAG);
}

// Counterpart of initForRanch. The two must be paired, with the same key and tags, so that the
// creature is healed by one ticker at a time.
void CreatureDataRestable::cleanRanch() {
    TickTimer::removeSecondTicker(tweenKey(), ONE_SECOND_TAG);
    TickTimer::add10SecondTicker(tweenKey(), TEN_SECOND_TAG,
                                 [this](std::optional<int> s) { onTenSecondTick(s.value_or(10)); }, aliveToken());
}

// Seconds at the normal rate, without the double speed of the ranch: 51 missing of 100 at level 20
// take about 122.
int CreatureDataRestable::getTimeTillRested() const {
    const int missing = maxHP() - hp();
    if (missing <= 0) return 0;
    return toInt32(missing / healAmountFor(1));
}

// ---- floating messages ----

void CreatureDataRestable::PostMessage(const std::string& aText) {
    LastMouseAction::update();
    auto& q = messages();
    if (!q.waiting) q.waiting.emplace();
    q.waiting->push_back(aText);
    showNextMessage();
}

// Slides the text from -320 to -50, fades it out, then calls itself for the next one. A text
// leaves the waiting list when it is shown, so waitingMessages does not count it.
void CreatureDataRestable::showNextMessage() {
    auto& q = messages();
    // Keeps messages from overlapping: a post during an animation only joins the queue, and the
    // end of the fade picks it up.
    if (q.animation && q.animation->alive()) return;
    if (!q.waiting || q.waiting->empty()) return;
    q.shownText = q.waiting->front();
    q.waiting->pop_front();
    if (eng::Engine::current()) {
        q.shown = std::make_shared<TextToast>(q.shownText);
    } else {
        q.shown = std::make_shared<UnshownToast>();
    }
    q.shown->setY(-320);
    // The tween's own share of the display keeps it alive even if the queue lets go of it.
    auto shown = q.shown;
    q.animation = CreatureTweens::to(
        messageKey(), "y", [] { return -320.0; }, -50, 3.0, [shown](double y) { shown->setY(y); },
        [] {
            auto& q = messages();
            q.animation = nullptr;
            if (!q.shown) return;
            if (!q.shown->hasNode()) {
                q.shown->dispose();
                q.shown = nullptr;
                q.shownText.clear();
                return;  // the queue waits for the next message
            }
            auto shown = q.shown;
            q.animation = CreatureTweens::to(
                messageKey(), "alpha", [] { return 1.0; }, 0, 3.0, [shown](double a) { shown->setAlpha(a); },
                [] {
                    auto& q = messages();
                    // Must be cleared before showNextMessage, whose first test could otherwise
                    // still find the old animation alive and leave the queue standing.
                    q.animation = nullptr;
                    if (q.shown) q.shown->dispose();
                    q.shown = nullptr;
                    q.shownText.clear();
                    showNextMessage();
                });
        },
        eng::Ease::BounceOut);
}

void CreatureDataRestable::dropMessages() {
    auto& q = messages();
    q.waiting.reset();
    // Tweens go before the display is disposed, so that no later step moves or fades a text that
    // is gone.
    CreatureTweens::killTweensOf(messageKey());
    q.animation = nullptr;
    if (q.shown) q.shown->dispose();
    q.shown = nullptr;
    q.shownText.clear();
}

std::size_t CreatureDataRestable::waitingMessages() {
    auto& q = messages();
    return q.waiting ? q.waiting->size() : 0;
}

std::string CreatureDataRestable::shownMessage() { return messages().shownText; }

eng::NodePtr CreatureDataRestable::shownMessageNode() {
    // Yields null both for no message and for an UnshownToast.
    auto* t = dynamic_cast<TextToast*>(messages().shown.get());
    return t ? t->text : nullptr;
}

void CreatureDataRestable::cleanUp() {
    // The queue is shared, so cleaning up one creature drops the messages of all.
    dropMessages();
    CreatureDataWithBattleEffects::cleanUp();
    TickTimer::cleanUp();
}
