/*
 * Draws one talent as a tappable picture with a count text as its child, and passes taps to the
 * callback given at construction. The constructor builds the nodes with an empty count; creature()
 * must follow to write the numbers, attach the tap and choose the opacity. The state is a snapshot
 * of that call, so a change in the creature's points needs another call or a new icon.
 */
#include "ranchview/TalentIcon.h"

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/talents/CreatureTalent.h"
#include "inter/kit/KitNodes.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"

namespace {
const char* kTapTag = "talentIconTap";

// The talent's packed icon; a plain square in its place when the picture is not packed, so the
// icon can still be seen and tapped.
eng::SpritePtr iconSprite(const std::string& aName) {
    auto sprite = KitNodes::pictureSprite(aName);
    if (!sprite->texture())
        sprite->setTexture(KitNodes::solidTexture("talent_placeholder", static_cast<int>(TalentIcon::ICON_SIZE),
                                                  static_cast<int>(TalentIcon::ICON_SIZE), 0xFF3A6EA5));
    return sprite;
}
}  // namespace

// The talent is moved into _talent first, so the body reads it from there; it must not be null.
// The count hangs on the picture and its position is relative to it: with ICON_SIZE 64, half is 32
// and the text sits at (24, 20).
TalentIcon::TalentIcon(std::shared_ptr<const CreatureTalent> aTalent, const eng::NodePtr& aParent, TapCallback aOnTap)
    : _talent(std::move(aTalent)), _onTap(std::move(aOnTap)) {
    _picture = iconSprite(_talent->icon);
    _picture->cameraGroup = 2;
    _picture->setPosition(_talent->displayPoint.x, _talent->displayPoint.y);
    if (aParent) aParent->addChild(_picture);
    const double half = ICON_SIZE / 2;
    _count = AssetCreator::CreateCenteredFlashTextSolidGlow(static_cast<int>(half - 8), static_cast<int>(half - 12), 2,
                                                            _picture, static_cast<int>(60 * InitGame::RESCALE), "",
                                                            16, 0x000000, 0xFFFFFF);
    _count->setScale(InitGame::RESCALE_REVERSE);
}

TalentIcon::~TalentIcon() { cleanUp(); }

// Compares the points already used on the talent's own side, not the unplaced ones, which callers
// check themselves. With pointsToUnlock 5, four used points give false and five give true.
bool TalentIcon::sideUnlocked(const CreatureData& aCreature, const CreatureTalent& aTalent) {
    int used = aTalent.isDefence ? aCreature.getDefensivePointsUsed() : aCreature.getAttackingPointsUsed();
    return used >= aTalent.pointsToUnlock;
}

void TalentIcon::creature(const std::shared_ptr<CreatureData>& aCreature) {
    _creature = aCreature;
    if (!_picture || !_creature) return;
    int count = _creature->getTalentCount(_talent->id);
    _count->setText(std::to_string(count) + "/" + std::to_string(_talent->maxLevel));
    KitNodes::centre(_count);
    _picture->touchable = true;
    _picture->onTap().add(this, kTapTag, [this](const eng::TouchEvent&) {
        if (_onTap) _onTap(_talent);
    });
    // A full talent, or a creature with no unplaced points, keeps full opacity even when the side
    // is locked. With 3 unplaced points, 2 used of 5 needed and a count of 0/5, the icon goes to
    // 0.5.
    bool dim = _creature->getAvailableTalentPoints() > 0 && !sideUnlocked(*_creature, *_talent) &&
               count < _talent->maxLevel;
    _picture->alpha = dim ? 0.5 : 1;
}

// The count goes before the picture that carries it. The tap listener is bound to this, so it is
// removed before the icon goes away.
void TalentIcon::cleanUp() {
    if (_count) _count = CleaningUtils::removeNodeAndDisposeFlashText(_count);
    if (_picture) {
        _picture->onTap().remove(this, kTapTag);
        _picture = CleaningUtils::removeNodeAndDispose(_picture, false);
    }
    _creature.reset();
}
