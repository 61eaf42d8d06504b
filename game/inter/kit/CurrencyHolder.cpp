/*
 * Shows a balance as an icon and a number in a box and animates the number when the balance
 * changes. The constructor draws the current balance and registers for currency events through
 * KitServices; an event runs onCurrencyChange, which tweens tallyAmount and redraws it through
 * show. Both the tween and the listener hold this object's address, so cleanUp drops them before
 * it removes the nodes.
 */
#include "inter/kit/CurrencyHolder.h"

#include <cmath>
#include <string>

#include "engine/app/Engine.h"
#include "engine/core/Num.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/KitServices.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"

CurrencyHolder::CurrencyHolder(bool aIsPremium, bool) : _premium(aIsPremium) {
    _box = KitNodes::pictureSprite("icon_currencyholder", true);
    _icon = KitNodes::pictureSprite(_premium ? "icon_dollar" : "icon_coin", true);
    _icon->x = -70;
    _box->addChild(_icon);
    tallyAmount = balance();
    _count = AssetCreator::CreateTextureTextStandard(-25, -25, 2, false, std::to_string(tallyAmount), 0.66);
    _box->addChild(_count);
    auto& h = KitServices::hooks();
    // Without the hook the box keeps showing the starting balance; _listening records that there
    // is a registration to undo.
    if (h.listenCurrency) {
        h.listenCurrency(this, _premium, [this](double aOld) { onCurrencyChange(aOld); });
        _listening = true;
    }
}

CurrencyHolder::~CurrencyHolder() { cleanUp(); }

int CurrencyHolder::balance() const { return _premium ? KitServices::hardCurrency() : KitServices::softCurrency(); }

void CurrencyHolder::show() {
    if (_count) _count->setText(std::to_string(tallyAmount));
}

void CurrencyHolder::onCurrencyChange(double aOld) {
    if (!_count) return;
    auto& tweens = KitNodes::tweens();
    // A count still running would go on writing tallyAmount against the new one.
    tweens.killTweensOf(this);
    // A change from 100 to 250 comes with aOld 100: the text goes back to 100 and counts up to
    // balance(), read once here, so the record must already hold 250.
    tallyAmount = eng::num::toInt32(aOld);
    show();
    tweens.to(this, COUNT_SECONDS,
              {eng::prop(
                  "tallyAmount", [this] { return static_cast<double>(tallyAmount); },
                  [this](double v) {
                      // The tween passes fractions; 149.7 shows as 149.
                      tallyAmount = static_cast<std::int32_t>(std::trunc(v));
                      show();
                  },
                  balance(), true)});
}

void CurrencyHolder::parent(const eng::NodePtr& aParent) {
    if (_box && aParent) aParent->addChild(_box);
}
void CurrencyHolder::x(int aX) {
    if (_box) _box->x = aX;
}
void CurrencyHolder::y(int aY) {
    if (_box) _box->y = aY;
}
void CurrencyHolder::scale(double aN) {
    if (_box) _box->setScale(aN);
}

void CurrencyHolder::defaultCamera(int aGroup) {
    auto g = static_cast<std::uint32_t>(aGroup);
    if (_box) _box->cameraGroup = g;
    if (_icon) _icon->cameraGroup = g;
    if (_count) _count->cameraGroup = g;
}

void CurrencyHolder::cleanUp(bool) {
    // Clean-up can run with no current engine, and then there are no tweens to stop.
    if (eng::Engine::current()) eng::Engine::current()->tweens().killTweensOf(this);
    if (_listening) {
        if (auto& un = KitServices::hooks().unlistenCurrency) un(this);
        _listening = false;
    }
    _count = CleaningUtils::removeNodeAndDisposeText(_count);
    // The box and icon textures are permanent and shared.
    _icon = CleaningUtils::removeNodeAndDispose(_icon, false);
    _box = CleaningUtils::removeNodeAndDispose(_box, false);
}
