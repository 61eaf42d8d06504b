#pragma once
// A box showing one of the player's two balances: Zenthi Dollars (premium) or Zenthi Coins. On the
// record's currency event the count jumps to the previous balance and counts to the balance read
// at that moment within one second; a change during a count starts a new count from that
// change's previous balance.
#include <cstdint>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/TextureFontText.h"

class CurrencyHolder {
public:
    static constexpr double COUNT_SECONDS = 1;

    // aAllowClick has no effect.
    explicit CurrencyHolder(bool aIsPremium, bool aAllowClick = true);
    ~CurrencyHolder();
    CurrencyHolder(const CurrencyHolder&) = delete;
    CurrencyHolder& operator=(const CurrencyHolder&) = delete;

    void parent(const eng::NodePtr& aParent);
    void x(int aX);
    void y(int aY);
    void scale(double aN);
    // Puts the box, the icon and the count into that camera group.
    void defaultCamera(int aGroup);
    // The flag has no effect.
    void cleanUp(bool aIgnored = true);

    // The number the count shows while it runs.
    std::int32_t tallyAmount = 0;

    eng::SpritePtr node() const { return _box; }
    eng::TextureFontTextPtr countText() const { return _count; }
    bool isPremium() const { return _premium; }

    // The record's currency event: aOld is the previous balance.
    void onCurrencyChange(double aOld);

private:
    int balance() const;
    void show();

    bool _premium;
    eng::SpritePtr _box;
    eng::SpritePtr _icon;
    eng::TextureFontTextPtr _count;
    bool _listening = false;
};
