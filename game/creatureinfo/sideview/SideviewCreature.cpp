/*
 * Keeps a row of status icons in step with the status bits of the attached record. Attaching a
 * record registers a status listener and refreshes the row at once, and later changes go through
 * the same refresh, which adds or removes one icon per bit. The icons are children of the
 * creature's display node and carry their bit in userData, which is how they are found again.
 * Clean-up takes off the listener and the icons before the layers below let go of the node.
 */
#include "creatureinfo/sideview/SideviewCreature.h"

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/CreatureTweens.h"
#include "engine/scene/NodeTweens.h"
#include "events/CreatureEvent.h"
#include "utils/media/CleaningUtils.h"
#include "utils/media/TextureManager.h"

namespace {
const char* const TAG = "SideviewCreature";
}

const std::vector<int>& SideviewCreature::ICON_ORDER() {
    static const std::vector<int> order = {CreatureDataBase::STATUS_ASLEEP,   CreatureDataBase::STATUS_BURNED,
                                           CreatureDataBase::STATUS_CONFUSED, CreatureDataBase::STATUS_FROZEN,
                                           CreatureDataBase::STATUS_PARALYZED, CreatureDataBase::STATUS_POISONED};
    return order;
}

std::string SideviewCreature::iconPicture(int aStatus) {
    switch (aStatus) {
        case CreatureDataBase::STATUS_CONFUSED: return "icon_confused";
        case CreatureDataBase::STATUS_ASLEEP: return "icon_asleep";
        case CreatureDataBase::STATUS_FROZEN: return "icon_frozen";
        case CreatureDataBase::STATUS_PARALYZED: return "icon_paralyzed";
        case CreatureDataBase::STATUS_POISONED: return "icon_poisoned";
        case CreatureDataBase::STATUS_BURNED: return "icon_burnt";
        default: return "";
    }
}

void SideviewCreature::setCreatureData(const std::shared_ptr<CreatureData>& aRecord, bool aRanchTexture) {
    SideviewCreatureBattle::setCreatureData(aRecord, aRanchTexture);
    if (!aRecord) return;
    // The record holds this handler and may outlive the view, so the view is captured weakly.
    // shared_from_this() also means a record can't be attached from a constructor.
    std::weak_ptr<SideviewCreature> weak = std::static_pointer_cast<SideviewCreature>(shared_from_this());
    aRecord->addEventlistener(CreatureEvent::CREATURE_STATUSCHANGE, this, TAG, [weak](const eng::Event&) {
        if (auto self = weak.lock()) self->updateStatusIcons();
    });
    updateStatusIcons();
}

void SideviewCreature::onDoConfused(const eng::Event& aEvent) {
    addStatus(CreatureDataBase::STATUS_CONFUSED);
    SideviewCreatureBattle::onDoConfused(aEvent);
}

void SideviewCreature::updateStatusIcons() {
    if (!_creatureData || _iconsDropped) return;
    const int bits = _creatureData->statusEffects();
    for (int bit : ICON_ORDER()) {
        // A bit that is still set goes through addStatus again, so when poison joins a burn the
        // burn icon bounces and the poison icon is added.
        if (bits & bit)
            addStatus(bit);
        else
            removeStatus(bit);
    }
}

void SideviewCreature::addStatus(int aStatus) {
    if (!_myDisplay || _iconsDropped) return;
    auto& tweens = CreatureTweens::manager();
    for (auto& icon : _statusEffects) {
        if (static_cast<const eng::Value&>(icon->userData)["effect"].asNumber() != aStatus) continue;
        // Already shown: a bounce.
        tweens.to(icon.get(), 1.5, {eng::nodeProp(icon, eng::NodeProp::Y, icon->y - 100)})
            ->ease(eng::Ease::BounceOut)
            .onComplete([icon] {
                // Ends at the fixed row height instead of the y the bounce began from, so an icon
                // bounced again in mid-air does not drift upwards.
                CreatureTweens::manager().to(icon.get(), 0.5, {eng::nodeProp(icon, eng::NodeProp::Y, -180)});
            });
        return;
    }
    // If loading throws, the texture stays null and the icon still takes its place in the row, so
    // the bit counts as shown and can be removed later.
    eng::TexturePtr texture;
    try {
        texture = TextureManager::getPictureTexture(iconPicture(aStatus));
    } catch (const std::exception&) {
    }
    auto icon = eng::Sprite::create(texture);
    _statusEffects.push_back(icon);
    const double n = static_cast<double>(_statusEffects.size());
    const double pivotX = _myDisplay->texture() ? PivotSprite::pivotOf(_myDisplay->texture().get()).x : 0;
    // With a pivot x of 50 the first icon lands at 60 - 50 = 10 and the second at 120 - 50 = 70.
    icon->x = 60 * n - pivotX;
    icon->y = -180;
    // The inverse cancels the parent's scale: under a scaleX of -2/3 the icon gets -1.5, which
    // multiplies out to 1. A scale of zero has no inverse, so 1 is used.
    icon->scaleX = _myDisplay->scaleX != 0 ? 1 / _myDisplay->scaleX : 1;
    icon->scaleY = _myDisplay->scaleY != 0 ? 1 / _myDisplay->scaleY : 1;
    icon->userData["effect"] = aStatus;
    _myDisplay->addChild(icon);
}

void SideviewCreature::removeStatus(int aStatus) {
    bool removed = false;
    for (auto it = _statusEffects.begin(); it != _statusEffects.end();) {
        if (static_cast<const eng::Value&>((*it)->userData)["effect"].asNumber() == aStatus) {
            CreatureTweens::manager().killTweensOf(it->get());
            CleaningUtils::removeNodeAndDispose(*it, false);
            it = _statusEffects.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (!removed) return;
    const double n = static_cast<double>(_statusEffects.size());
    const double pivotX =
        _myDisplay && _myDisplay->texture() ? PivotSprite::pivotOf(_myDisplay->texture().get()).x : 0;
    // With two icons left and a pivot x of 0 they go to 0 + 40 = 40 and 40 + 40 = 80.
    for (std::size_t i = 0; i < _statusEffects.size(); ++i) _statusEffects[i]->x = 40.0 * i + 20 * n - pivotX;
}

void SideviewCreature::evolve() {
    if (!_creatureData) return;
    auto record = _creatureData;
    record->evolveCreature();
    setCreatureData(record);
}

void SideviewCreature::cleanUp(bool aFull) {
    if (_creatureData) _creatureData->removeEventListener(CreatureEvent::CREATURE_STATUSCHANGE, this, TAG);
    for (auto& icon : _statusEffects) {
        CreatureTweens::manager().killTweensOf(icon.get());
        CleaningUtils::removeNodeAndDispose(icon, false);
    }
    _statusEffects.clear();
    // Set by a full clean-up only; from then on addStatus and updateStatusIcons return early.
    // After a partial one the row can fill again.
    if (aFull) _iconsDropped = true;
    SideviewCreatureBattle::cleanUp(aFull);
}
