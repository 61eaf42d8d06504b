#pragma once
// The side-view creature everybody makes (always through std::make_shared): the battle layer plus
// the row of status icons above the creature and evolving on screen.
//
// Status icons: one per present status bit, in the order asleep, burned, confused, frozen,
// paralyzed, poisoned (seeded has none), under the creature's node at y -180, kept at their size
// and unmirrored. A new icon goes to x = 60 n - pivotX (n the new count); after a removal the row
// is laid out at x = 40 i + 20 n - pivotX. Re-adding a present bit bounces its icon.
#include <vector>

#include "creatureinfo/sideview/SideviewCreatureBattle.h"

class SideviewCreature : public SideviewCreatureBattle {
public:
    // The status bits in the order the row is brought up to date.
    static const std::vector<int>& ICON_ORDER();
    // The picture of a status bit's icon ("" for seeded and unknown bits).
    static std::string iconPicture(int aStatus);

    explicit SideviewCreature(const eng::NodePtr& aParent = nullptr) : SideviewCreatureBattle(aParent) {}

    void cleanUp(bool aFull = false) override;
    void setCreatureData(const std::shared_ptr<CreatureData>& aRecord, bool aRanchTexture = false) override;
    void onDoConfused(const eng::Event& aEvent) override;

    void removeStatus(int aStatus);
    // Evolves the record and attaches it again (new picture, pivot and scale rule).
    void evolve();
    // Registers a handler on the side view itself (known by owner and tag).
    bool addEventlistener(const std::string& aType, const void* aOwner, const std::string& aTag, Listener aFn) {
        return addEventListener(aType, aOwner, aTag, std::move(aFn));
    }

    const std::vector<eng::SpritePtr>& statusIcons() const { return _statusEffects; }

private:
    void updateStatusIcons();
    void addStatus(int aStatus);

    std::vector<eng::SpritePtr> _statusEffects;
    bool _iconsDropped = false;
};
