/*
 * Builds the ranch's bars, buttons and questions and takes them down again. openBase() comes
 * first, since the bottom bar and the five buttons hang on the holder node it makes. A pointer
 * that is set means that its part is on the screen: the builders and removers test it, so they can
 * be called again as screens open and close over the ranch. Taps go to virtual methods that the
 * derived layer answers, and a creature picked in the lineup goes out through _creatureChanged.
 * cleanUp() takes the parts down before the holder and the background that carry them.
 */
#include "ranchview/RanchviewBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "inter/kit/BarDisplay.h"
#include "creatureinfo/CreatureData.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/PlainButton.h"
#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "ranchview/ChangeLineup.h"
#include "ranchview/CreatureStats.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/base/LastMouseAction.h"

namespace {
const char* kTag = "ranchview";

// Camera group 2 is the interface camera, the one the ranch shows; a picture left in another group
// would not be seen here.
eng::SpritePtr picture(const std::string& aName, bool aPermanent = false) {
    auto s = KitNodes::pictureSprite(aName, aPermanent);
    s->cameraGroup = 2;
    return s;
}

// A glowing text scaled back to design units.
eng::VectorTextPtr label(const eng::NodePtr& aParent, double aX, double aY, int aWidth, const std::string& aText,
                         double aSize, bool aCentred, double aScaleX = 1) {
    eng::VectorTextPtr t =
        aCentred ? AssetCreator::CreateCenteredFlashTextWhiteGlow(static_cast<int>(aX), static_cast<int>(aY), 2,
                                                                  aParent, aWidth, aText, aSize)
                 : AssetCreator::CreateLeftFlashTextWhiteGlowLight(static_cast<int>(aX), static_cast<int>(aY), 2,
                                                                   aParent, aWidth, aText, aSize);
    // aScaleX undoes a sideways stretch of the parent. The bottom panel is stretched by 1.02 and
    // its texts pass 1 / 1.02, so the letters keep their proportions.
    t->scaleX = InitGame::RESCALE_REVERSE * aScaleX;
    t->scaleY = InitGame::RESCALE_REVERSE;
    if (aCentred) KitNodes::centre(t);
    return t;
}

void tapHandler(const eng::SpritePtr& aButton, std::function<void()> aFn) {
    if (!aButton) return;
    // Removing the old handler first keeps one handler per button under this tag: a second call
    // replaces the action instead of adding to it.
    aButton->onTap().remove(aButton.get(), kTag);
    aButton->onTap().add(aButton.get(), kTag, [fn = std::move(aFn)](const eng::TouchEvent&) {
        LastMouseAction::update();
        fn();
    });
}

void dropButton(eng::SpritePtr& aButton) {
    if (!aButton) return;
    // The handler captures the ranch, so it goes before the sprite, which another owner might
    // still hold.
    aButton->onTap().remove(aButton.get(), kTag);
    aButton = CleaningUtils::removeNodeAndDispose(aButton, false);
}
}  // namespace

RanchviewBase::~RanchviewBase() = default;

// Negative time counts as zero, and minutes are not turned into hours: 125 gives "Resting: 2:05"
// and 3600 gives "Resting: 60:00".
std::string RanchviewBase::countdownFor(int aSeconds) {
    if (aSeconds < 0) aSeconds = 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", aSeconds % 60);
    return "Resting: " + std::to_string(aSeconds / 60) + ":" + buf;
}

void RanchviewBase::openBase() {
    _background = picture("battlebg");
    const double pictureWidth = _background->textureWidth() > 0 ? _background->textureWidth() : 960;
    // The stage width is turned from device pixels into design units; 960 by 640 stands in for
    // sizes that are not known yet.
    const double stageWidth = InitGame::STAGE_WIDTH > 0 ? InitGame::STAGE_WIDTH * InitGame::RESCALE_REVERSE : 960;
    const double stretch = stageWidth / pictureWidth;
    _background->scaleX = stretch;
    _background->scaleY = 640.0 / (_background->textureHeight() > 0 ? _background->textureHeight() : 640);
    KitNodes::root()->addChild(_background);
    _holderSprite = eng::Node::create();
    _holderSprite->cameraGroup = 2;
    // The holder undoes the background's stretch, so its children can be placed in plain design
    // units. On a stage 1200 units wide a 960-wide picture gets a stretch of 1.25 and the holder
    // 0.8, which multiply to 1.
    _holderSprite->scaleX = 1 / stretch;
    _holderSprite->scaleY = 1 / _background->scaleY;
    _background->addChild(_holderSprite);
    buildBottomBar();
    buildButtons();
}

void RanchviewBase::buildBottomBar() {
    // A bar that already stands is kept, so restoreAfterPanel() can call this without knowing
    // whether the bar was taken down. A new bar holds only placeholder texts until showCreature()
    // fills it.
    if (_bottomPanel) return;
    _bottomPanel = picture("battlebottom");
    _bottomPanel->scaleX = 1.02;
    _bottomPanel->setPosition(0, 280);
    _holderSprite->addChild(_bottomPanel);
    const double back = 1 / 1.02;
    // The swap button at the row's left end, the name right of it up to the energy label.
    _swapButton = picture("interface_rotate");
    _swapButton->setPosition(SWAP_X, -12);
    _swapButton->setScale(0.75);
    _swapButton->touchable = true;
    _bottomPanel->addChild(_swapButton);
    tapHandler(_swapButton, [this] { onCreatureSwap(); });
    _nameText = label(_bottomPanel, NAME_X, -15, static_cast<int>(NAME_WIDTH * InitGame::RESCALE), "NAME", 24, false,
                      back);
    fitName();
    _energyLabel = label(_bottomPanel, -250, -15, static_cast<int>(200 * InitGame::RESCALE), "ENERGY", 24, true, back);
    _levelText = label(_bottomPanel, -95, -15, static_cast<int>(200 * InitGame::RESCALE), "Lvl ", 24, true, back);
    // The three bars share their size and height and differ in tint and place. They hang on the
    // bottom panel, so x and y count from its position.
    auto bar = [&](double aR, double aG, double aB, double aX) {
        auto b = std::make_unique<BarDisplay>(aR, aG, aB);
        b->parent(_bottomPanel);
        b->setScale(0.65, 0.8);
        b->setPosition(aX, 20);
        return b;
    };
    _healthBar = bar(1, 1, 1, -390);
    _energyBar = bar(2, 0.21, 0.8, -215);
    _xpBar = bar(0.8, 1, 5, -40);
}

void RanchviewBase::setName(const std::string& aName) {
    if (!_nameText) return;
    _nameText->setText(aName);
    fitName();
}

void RanchviewBase::fitName() {
    // A long name is set smaller rather than run under the energy label.
    if (!_nameText) return;
    double room = AssetCreator::fieldRoom(_nameText);
    // The size is settled before the centring, because the height to centre depends on it. Both
    // calls get the full size of 24 in device pixels, the scale in which the text is laid out.
    AssetCreator::shrinkToFit(_nameText, 24 * InitGame::RESCALE, room);
    AssetCreator::centreShrunk(_nameText, 24 * InitGame::RESCALE);
    _nameText->pivotX = 0;  // left-aligned: only the height is centred
}

void RanchviewBase::hideBottomBar() {
    // The resting bar hangs on the holder and not on the bottom panel, so it has to be removed by
    // name. The insta-heal button and an open question go with it.
    removeRestingBar();
    if (_nameText) _nameText = CleaningUtils::removeNodeAndDisposeFlashText(_nameText);
    if (_energyLabel) _energyLabel = CleaningUtils::removeNodeAndDisposeFlashText(_energyLabel);
    if (_levelText) _levelText = CleaningUtils::removeNodeAndDisposeFlashText(_levelText);
    // The texts, the bars and the swap button are children of the panel and are released before
    // it. Each step tests its pointer, so the call does no harm when a screen over the ranch has
    // already taken the bar down.
    for (auto* b : {&_healthBar, &_energyBar, &_xpBar})
        if (*b) {
            (*b)->cleanUp();
            b->reset();
        }
    dropButton(_swapButton);
    if (_bottomPanel) _bottomPanel = CleaningUtils::removeNodeAndDispose(_bottomPanel, false);
}

void RanchviewBase::buildButtons() {
    // The rest button stands for all five: they are built and dropped together.
    if (_restButton) return;
    auto make = [&](eng::SpritePtr aSprite, double aX) {
        aSprite->cameraGroup = 2;
        aSprite->setPosition(aX, BUTTONS_Y);
        aSprite->touchable = true;
        _holderSprite->addChild(aSprite);
        return aSprite;
    };
    // 88 apart from x 85 and a little above y 285, so that the 80-wide pictures end inside the
    // 960 by 640 screen.
    _talentsButton = make(picture("icon_talents"), BUTTONS_X);
    _lineupButton = make(picture("icon_swaplineup"), BUTTONS_X + BUTTONS_STEP);
    _restButton = make(picture("icon_rest"), BUTTONS_X + 2 * BUTTONS_STEP);
    eng::SpritePtr potion;
    if (ItemsManager::ref)
        if (auto item = ItemsManager::ref->getItem(1)) potion = item->makeSprite();
    // Without the item a blank sprite takes its place, so that the button pointer is set and the
    // code below needs no special case.
    if (!potion) potion = eng::Sprite::create();
    _potionsButton = make(potion, BUTTONS_X + 3 * BUTTONS_STEP);
    _potionsButton->rotation = 0.2;
    // The item's close-up is larger than the icons beside it: tilted, it is scaled down so that it
    // takes no more room than the rest icon and ends inside the screen like the others.
    const double tw = potion->textureWidth(), th = potion->textureHeight();
    const double c = std::cos(_potionsButton->rotation), s = std::sin(_potionsButton->rotation);
    // A rectangle turned by an angle takes w * cos + h * sin across and w * sin + h * cos down. At
    // 0.2 radians a picture of 100 by 100 needs about 118 each way; beside a rest icon of 80 by 80
    // the fit is 80 / 118, about 0.68. The 1.0 in the minimum keeps a small picture from being
    // enlarged.
    const double boxW = tw * c + th * s, boxH = tw * s + th * c;
    const double roomW = _restButton->textureWidth(), roomH = _restButton->textureHeight();
    if (boxW > 0 && boxH > 0 && roomW > 0 && roomH > 0) {
        const double fit = std::min({1.0, roomW / boxW, roomH / boxH});
        _potionsButton->setScale(fit);
    }
    _statsButton = make(picture("icon_stats"), BUTTONS_X + 4 * BUTTONS_STEP);
    // The handlers capture this ranch, so the buttons must go through hideButtons() before the
    // ranch does. The calls are virtual and reach the derived layer's answers.
    tapHandler(_talentsButton, [this] { onTalentClicked(); });
    tapHandler(_lineupButton, [this] { onChangeLineupClick(); });
    tapHandler(_restButton, [this] { onRestCreature(); });
    tapHandler(_potionsButton, [this] { onUsePotions(); });
    tapHandler(_statsButton, [this] { onStatsClicked(); });
}

void RanchviewBase::hideButtons() {
    dropButton(_talentsButton);
    dropButton(_lineupButton);
    dropButton(_restButton);
    dropButton(_potionsButton);
    dropButton(_statsButton);
}

// Buttons that are down are skipped, and ones built later start out taking taps, so a disabled
// state does not outlive a rebuild. The insta-heal button and the question's buttons are not
// touched.
void RanchviewBase::setButtonsEnabled(bool aOn) {
    for (auto* b : {&_swapButton, &_talentsButton, &_lineupButton, &_restButton, &_potionsButton, &_statsButton})
        if (*b) (*b)->touchable = aOn;
}

// Each of the three parts is made only if it is missing, so this can be called on any rest or
// health change. They are added in drawing order: the plate, the bar on it, then the text.
void RanchviewBase::showRestingBar() {
    if (!_holderSprite) return;
    if (!_restPlate) {
        _restPlate = picture("movebutton");
        _restPlate->scaleX = 1.3;
        _restPlate->scaleY = 1.2;
        _restPlate->setPosition(0, 215);
        _holderSprite->addChild(_restPlate);
    }
    if (!_restBar) {
        _restBar = std::make_unique<BarDisplay>();
        _restBar->parent(_holderSprite);
        _restBar->setPosition(0, 215);
        _restBar->setScale(0.8, 0);
    }
    if (!_countdownText)
        _countdownText = label(_holderSprite, 0, 205, static_cast<int>(200 * InitGame::RESCALE), "", 24, true);
}

void RanchviewBase::removeRestingBar() {
    // This also removes a question that is up, a release question included, so any path that takes
    // the resting bar down ends the question too.
    cleanInstaHealThings();
    if (_countdownText) _countdownText = CleaningUtils::removeNodeAndDisposeFlashText(_countdownText);
    if (_restBar) {
        _restBar->cleanUp();
        _restBar.reset();
    }
    if (_restPlate) _restPlate = CleaningUtils::removeNodeAndDispose(_restPlate, false);
}

void RanchviewBase::showInstaHealButton() {
    if (_instaHealButton) return;
    _instaHealButton = picture("icon_ranch", true);
    // At y 210 its picture's foot stands on the bottom row's lineup button: it stands higher.
    _instaHealButton->setPosition(150, 198);
    _instaHealButton->touchable = true;
    // The button hangs on the root and not on the holder, so removing the holder would leave it on
    // the screen. It has to go through removeInstaHealButton(), which removeRestingBar() reaches.
    KitNodes::root()->addChild(_instaHealButton);
    _instaHealText = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(
        0, 0, 2, _instaHealButton, static_cast<int>(200 * InitGame::RESCALE), "INSTA HEAL", 24, 8, 4);
    _instaHealText->setScale(InitGame::RESCALE_REVERSE);
    KitNodes::centre(_instaHealText);
    // The words are wider than the picture and would hide it: they stand right of it, and a tap on
    // them is a tap on the button.
    _instaHealText->x = _instaHealButton->localBounds().w / 2 + 6 +
                        _instaHealText->textWidth() * InitGame::RESCALE_REVERSE / 2;
    _instaHealText->touchable = true;
    tapHandler(_instaHealButton, [this] { onInstaHeal(); });
}

void RanchviewBase::removeInstaHealButton() {
    // The words are a child of the button and are released before it.
    if (_instaHealText) _instaHealText = CleaningUtils::removeNodeAndDisposeFlashText(_instaHealText);
    dropButton(_instaHealButton);
}

void RanchviewBase::removeQuestion() {
    if (_questionText) _questionText = CleaningUtils::removeNodeAndDisposeFlashText(_questionText);
    if (_confirmButton) {
        _confirmButton->cleanUp();
        _confirmButton.reset();
    }
    if (_cancelButton) {
        _cancelButton->cleanUp();
        _cancelButton.reset();
    }
    if (_dollar) _dollar = CleaningUtils::removeNodeAndDispose(_dollar, false);
}

void RanchviewBase::cleanInstaHealThings() {
    removeQuestion();
    removeInstaHealButton();
}

void RanchviewBase::putQuestion(const std::string& aText, double aSize, const std::string& aConfirm,
                                const std::string& aCancel, bool aWithDollar, std::function<void()> aOnConfirm,
                                std::function<void()> aOnCancel) {
    // An older question is taken down first, so two cannot stand at once. The buttons only run the
    // given actions: taking the question down is up to those.
    removeQuestion();
    if (!_holderSprite) return;
    _questionText = label(_holderSprite, 0, -100, static_cast<int>(800 * InitGame::RESCALE), aText, aSize, true);
    _confirmButton = std::make_unique<PlainButton>(aConfirm);
    _confirmButton->parent(_holderSprite);
    _confirmButton->x(-150);
    _confirmButton->y(20);
    _confirmButton->mouseClick([fn = std::move(aOnConfirm)](const eng::TouchEvent&) {
        LastMouseAction::update();
        fn();
    });
    _cancelButton = std::make_unique<PlainButton>(aCancel);
    _cancelButton->parent(_holderSprite);
    _cancelButton->x(150);
    _cancelButton->y(20);
    _cancelButton->mouseClick([fn = std::move(aOnCancel)](const eng::TouchEvent&) {
        LastMouseAction::update();
        fn();
    });
    if (aWithDollar) {
        _dollar = picture("icon_dollar", true);
        _dollar->setPosition(-280, 20);
        _holderSprite->addChild(_dollar);
    }
}

// The question names the creature on display when it is put, and the release acts on the one on
// display when the button is pressed. Showing another creature removes the question, which keeps
// the two the same.
void RanchviewBase::putReleaseQuestion() {
    auto creature = creatureOnDisplay();
    if (!creature) return;
    cleanInstaHealThings();
    putQuestion("Are you sure you want to release " + creature->name() + "?", 36, "Release", "Don't Release", false,
                [this] { onReleaseMonster(); }, [this] { cleanInstaHealThings(); });
}

void RanchviewBase::onNewCreatureSelected(const CreaturePtr& aCreature, bool aRelease) {
    if (aCreature) {
        // The lineup is closed before the creature is shown: while it is open panelOpen() is true,
        // and the new creature would get no resting bar.
        cleanInstaHealThings();
        setButtonsEnabled(true);
        closeLineup();
        if (_creatureChanged) _creatureChanged(aCreature);
    }
    // This comes last because showing a creature clears any question, and because the question
    // must name the newly shown one. With no creature given, it is about the one already on
    // display.
    if (aRelease) putReleaseQuestion();
}

// The value is passed on as it is: true lets the buttons take taps, false stops them.
void RanchviewBase::onDisableButtons(bool aOn) { setButtonsEnabled(aOn); }

void RanchviewBase::onChangeLineupClick() {
    LastMouseAction::update();
    if (_changeLineup) {
        closeLineup();
        return;
    }
    // The lineup drops onto the bottom bar: no lineup while the bar is down.
    if (!_bottomPanel || !_background || panelOpen()) return;
    // The lineup hangs on the background beside the holder, so it stays in front as long as the
    // holder is kept at child index 0.
    _changeLineup = std::make_unique<ChangeLineup>(
        _background, _bottomPanel,
        [this](const CreaturePtr& aCreature, bool aRelease) { onNewCreatureSelected(aCreature, aRelease); },
        [this](bool aOn) { onDisableButtons(aOn); });
}

void RanchviewBase::closeLineup() {
    if (!_changeLineup) return;
    // The screen may be closing from inside its own drop handler: keep it alive until it returns.
    std::shared_ptr<ChangeLineup> lineup(std::move(_changeLineup));
    // The move has already emptied _changeLineup, so lineupOpen() is false for whatever cleanUp()
    // may call back into.
    lineup->cleanUp();
    KitNodes::tweens().delayedCallFrames(1, [lineup] {});
}

void RanchviewBase::closeStats() {
    if (!_stats) return;
    // The stats screen's close tap leads here through onCloseStatsScreen(), so the screen is kept
    // for one more frame, as the lineup is.
    std::shared_ptr<CreatureStats> stats(std::move(_stats));
    stats->cleanUp();
    KitNodes::tweens().delayedCallFrames(1, [stats] {});
}

void RanchviewBase::cleanUp() {
    // Dropped on every call, ahead of the guard, so that a choice arriving from the lineup during
    // the closing shows no creature.
    _creatureChanged = nullptr;
    if (_baseCleaned) return;
    _baseCleaned = true;
    hideButtons();
    closeLineup();
    closeStats();
    hideBottomBar();
    removeRestingBar();
    if (_holderSprite) {
        // The holder is a child of the background and is detached before the background is
        // disposed of.
        _holderSprite->removeFromParent();
        _holderSprite.reset();
    }
    if (_background) _background = CleaningUtils::removeNodeAndDispose(_background, false);
}
