/*
 * Draws the status panel of one battle side on the stage root and keeps it in step with the
 * creatures set on it. The constructor builds the panel, texts, health bar and, when unflipped,
 * the swap button; setCreature fills them in and ends with fitName, which sizes the name to the
 * room beside the element badge. startMoveQueue and endMoveQueue form a pair that hides and
 * restores everything but the health bar. After cleanUp the panel is gone and setCreature does
 * nothing.
 */
#include "battles/inter/BattleStatusBar.h"

#include "creatureinfo/sideview/BattleHealthBar.h"
#include "battles/inter/HudTweens.h"
#include "battles/teams/BattleTeam.h"
#include "creatureinfo/CreatureData.h"
#include "library/CreatureLibraryData.h"

namespace {
constexpr double kPanelScaleX = 1.5, kPanelScaleY = 1.2;
// These cancel the panel's scale for its children (1.5 * 2/3 = 1 and 1.2 * 5/6 = 1), so that texts
// and the swap button are not stretched with it.
constexpr double kInverseX = 2.0 / 3.0, kInverseY = 5.0 / 6.0;
// The element badge's place on the panel (mirrored on the opponent's side) and its scale.
constexpr double kBadgeX = 80, kBadgeScaleX = 0.4, kBadgeScaleY = 0.5;
// Room kept between the name and the panel's rounded end, and between the name and the badge.
constexpr double kNameEndMargin = 12, kNameBadgeGap = 4;
constexpr double kSwapX = 92, kSwapY = 46, kSwapScale = 0.85;
}  // namespace

std::string BattleStatusBar::elementIcon(int aElement) {
    static const char* const icons[] = {"icon_earth", "icon_water",  "icon_ice",     "icon_air",
                                        "icon_fire",  "icon_arcane", "icon_electric"};
    return aElement >= 0 && aElement <= 6 ? icons[aElement] : "";
}

BattleStatusBar::BattleStatusBar(bool aFlip) : _team2(aFlip) {
    // The panel is a holder scaled 1.5 by 1.2; its picture is the first child so that it can be
    // taken away and put back under the rest.
    _nameHolder = eng::Sprite::create();
    _nameHolder->cameraGroup = 2;
    _nameHolder->scaleX = kPanelScaleX;
    _nameHolder->scaleY = kPanelScaleY;
    _nameHolder->setPosition(aFlip ? 350 : -350, -270);
    if (auto root = BattleEngineBase::stageRoot()) root->addChild(_nameHolder);
    _panelPicture = hud::picture("movebutton");
    _nameHolder->addChild(_panelPicture);
    auto fit = [](const eng::VectorTextPtr& t) {
        if (!t) return;
        // RESCALE_REVERSE is the counterpart of the RESCALE by which the text widths below are
        // multiplied.
        t->scaleX = kInverseX * InitGame::RESCALE_REVERSE;
        t->scaleY = kInverseY * InitGame::RESCALE_REVERSE;
        t->cameraGroup = 2;
    };
    _title = hud::centred(AssetCreator::CreateCenteredFlashTextWhiteGlowLight(0, -12, 2, _nameHolder,
                                                                 static_cast<int>(300 * InitGame::RESCALE), "", 36));
    fit(_title);
    _level = hud::centred(AssetCreator::CreateCenteredFlashTextSolidGlow(0, 30, 2, _nameHolder, static_cast<int>(200 * InitGame::RESCALE),
                                                            "Lvl:", 18));
    fit(_level);
    _healthBar = std::make_unique<BattleHealthBar>(1);
    _healthBar->parent(_nameHolder);
    // The flipped bar has no swap button, so _swapHolder stays null there and later uses must
    // check it.
    if (!aFlip) {
        _swapHolder = hud::picture("interface_rotate");
        // Right of the ends of the health and energy bars, short of the crystal button.
        _swapHolder->setPosition(kSwapX, kSwapY);
        _swapHolder->scaleX = kInverseX * kSwapScale;
        _swapHolder->scaleY = kInverseY * kSwapScale;
        _swapHolder->touchable = true;
        _swapHolder->onTap().add(this, "swap", [this](const eng::TouchEvent&) { onDoSwap(); });
        _nameHolder->addChild(_swapHolder);
    }
}

BattleStatusBar::~BattleStatusBar() { cleanUp(); }

// Adds empty slots to those already present: calling it with 2 and then with 1 leaves three.
void BattleStatusBar::setEntityCount(int aCount) {
    for (int i = 0; i < aCount; ++i) _creatures.push_back(nullptr);
}

// The health bar and the badge follow the creature passed in, but the name and level come from
// slot 0 once that is filled. Setting slot 1 while slot 0 holds another creature therefore leaves
// the title on slot 0's. A negative slot stores nothing and still updates the display.
void BattleStatusBar::setCreature(int aSlot, const std::shared_ptr<CreatureData>& aCreature,
                                  const std::shared_ptr<BattleTeam>& aTeam) {
    // A null _nameHolder means cleanUp has run, and _healthBar, used unchecked below, is then null
    // as well.
    if (!_nameHolder || !aCreature) return;
    // Setting slot 2 on an empty list gives three entries, the first two null.
    if (aSlot >= static_cast<int>(_creatures.size())) _creatures.resize(aSlot + 1);
    if (aSlot >= 0) _creatures[aSlot] = aCreature;
    _healthBar->setCreature(aCreature, false);
    _healthBar->parent(_nameHolder);
    auto first = _creatures.empty() || !_creatures[0] ? aCreature : _creatures[0];
    if (_title) _title->setText(hud::upper(first->name()));
    if (_level) _level->setText("Lvl. " + std::to_string(first->level()));
    if (_swapHolder && aTeam && aTeam->containsPlayer()) _nameHolder->addChild(_swapHolder);
    // The old badge goes first, so a species without an icon ends up with no badge and fitName
    // gives its name the full width.
    if (_elementalDisplay) _elementalDisplay = CleaningUtils::removeNodeAndDispose(_elementalDisplay, false);
    auto species = aCreature->creatureLibraryData();
    const std::string icon = species ? elementIcon(species->creatureType) : "";
    if (!icon.empty()) {
        _elementalDisplay = hud::picture(icon);
        _elementalDisplay->setPosition(_team2 ? -kBadgeX : kBadgeX, 0);
        _elementalDisplay->scaleX = kBadgeScaleX;
        _elementalDisplay->scaleY = kBadgeScaleY;
        _nameHolder->addChild(_elementalDisplay);
    }
    fitName();
}

// Must run after the badge is settled, as the badge limits the room. With a panel half-width of 80
// and a badge picture 50 wide, the badge reaches 50 * 0.4 / 2 = 10 to each side, so the name may
// run from -68 to 66. A name 268 wide is then halved to fit 134 and centred at x -1, or at 1 on
// the opponent's side.
void BattleStatusBar::fitName() {
    if (!_title || !_panelPicture) return;
    // The name stands between the panel's far end and the badge, set smaller when it is longer.
    const auto pic = _panelPicture->texture();
    const double half = pic ? pic->width() / 2.0 : 80;
    double badge = 0;
    if (_elementalDisplay && _elementalDisplay->texture()) badge = _elementalDisplay->texture()->width() * kBadgeScaleX / 2;
    const double from = -half + kNameEndMargin, to = badge > 0 ? kBadgeX - badge - kNameBadgeGap : half - kNameEndMargin;
    const double normalX = kInverseX * InitGame::RESCALE_REVERSE, normalY = kInverseY * InitGame::RESCALE_REVERSE;
    // Measured at the normal scale, not the current one, so that an earlier shrink does not carry
    // over to the next name.
    const double width = _title->textWidth() * normalX;
    const double shrink = width > to - from && width > 0 ? (to - from) / width : 1;
    _title->scaleX = normalX * shrink;
    _title->scaleY = normalY * shrink;
    _title->x = (_team2 ? -1 : 1) * (from + to) / 2;
}

// The picture is taken off the panel rather than faded; _panelPicture keeps hold of it for
// endMoveQueue.
void BattleStatusBar::startMoveQueue() {
    for (const auto& n : std::vector<eng::NodePtr>{_swapHolder, _title, _level, _elementalDisplay})
        if (n) n->alpha = 0;
    if (_panelPicture) _panelPicture->removeFromParent();
}

void BattleStatusBar::endMoveQueue() {
    for (const auto& n : std::vector<eng::NodePtr>{_swapHolder, _title, _level, _elementalDisplay})
        if (n) n->alpha = 1;
    // Index 0 puts the picture back beneath the texts and the health bar; at the end of the list
    // it would cover them. The parent check leaves it alone when it was never taken off.
    if (_nameHolder && _panelPicture && !_panelPicture->parent()) _nameHolder->addChildAt(_panelPicture, 0);
    if (_nameHolder && _swapHolder && _swapHolder->parent() == _nameHolder.get()) _nameHolder->addChild(_swapHolder);
}

void BattleStatusBar::onDoSwap() {
    if (onSwap) {
        // A copy, because the handler may replace or clear onSwap while it runs, for instance
        // through cleanUp.
        auto fn = onSwap;
        fn();
        return;
    }
    hud::floatMessage("No Other Zorode Vezuvede Available", _noCreaturesText);
}

// The destructor runs this again after an explicit call, so each step must cope with pointers that
// are already null. The children are released before the panel that holds them.
void BattleStatusBar::cleanUp() {
    onSwap = nullptr;
    if (_healthBar) _healthBar->cleanUp();
    _healthBar.reset();
    _elementalDisplay = CleaningUtils::removeNodeAndDispose(_elementalDisplay, false);
    _title = CleaningUtils::removeNodeAndDisposeFlashText(_title);
    _level = CleaningUtils::removeNodeAndDisposeFlashText(_level);
    // The tap listener captures this bar and must not outlive it.
    if (_swapHolder) _swapHolder->removeTouchListeners();
    _swapHolder = CleaningUtils::removeNodeAndDispose(_swapHolder, false);
    _panelPicture = CleaningUtils::removeNodeAndDispose(_panelPicture, false);
    _nameHolder = CleaningUtils::removeNodeAndDispose(_nameHolder, false);
    _creatures.clear();
}
