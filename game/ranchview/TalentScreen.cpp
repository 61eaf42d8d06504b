/*
 * Builds the talent tree for one creature and keeps it in step with that creature's talents. An
 * icon tap opens a talent window, and a paid reset dialog clears the spent points; both change the
 * creature, not the screen. The creature's talents event then leads to onTalentsChanged(), which
 * closes the window and rebuilds the icons, the reset button and the points line. Once cleanUp()
 * has run, the screen ignores further talent events and cannot be reused.
 */
#include "ranchview/TalentScreen.h"

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/talents/CreatureTalent.h"
#include "events/CreatureEvent.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/PlainButton.h"
#include "inter/kit/ForcedDialog.h"
#include "ranchview/TalentIcon.h"
#include "ranchview/TalentWindow.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/base/LastMouseAction.h"

namespace {
const char* kTalentsTag = "talentScreen";
const char* kResetTag = "talentReset";

eng::VectorTextPtr heading(const eng::NodePtr& aParent, int aX, const std::string& aText) {
    auto t = AssetCreator::CreateCenteredFlashTextWhiteGlow(aX, -80, 2, aParent,
                                                            static_cast<int>(400 * InitGame::RESCALE), aText, 64);
    t->setScale(InitGame::RESCALE_REVERSE);
    KitNodes::centre(t);
    return t;
}
}  // namespace

// A null background falls back to the scene root. A null creature still gives headings, a points
// line showing 0 and the back button, but no icons, listener or reset button.
TalentScreen::TalentScreen(const eng::NodePtr& aBackground, std::shared_ptr<CreatureData> aCreature,
                           CloseCallback aOnClose)
    : _background(aBackground ? aBackground : KitNodes::root()),
      _creature(std::move(aCreature)),
      _onClose(std::move(aOnClose)) {
    _attack = heading(_background, -300, "ATTACK");
    _defence = heading(_background, 300, "DEFENCE");
    _points = AssetCreator::CreateCenteredFlashTextWhiteGlow(0, 225, 2, _background,
                                                             static_cast<int>(600 * InitGame::RESCALE), "", 32);
    _points->setScale(InitGame::RESCALE_REVERSE);
    updatePointsLine();
    if (_creature)
        _creature->addEventListener(CreatureEvent::CREATURE_TALENTS_CHANGE, this, kTalentsTag,
                                    [this](const eng::Event&) { onTalentsChanged(); });
    _back = std::make_unique<PlainButton>("BACK");
    _back->parent(KitNodes::root());
    _back->x(0);
    _back->y(280);
    _back->mouseClick([this](const eng::TouchEvent& e) {
        LastMouseAction::update();
        if (_onClose) _onClose(e);
    });
    createIcons();
    updateResetButton();
}

TalentScreen::~TalentScreen() { cleanUp(); }

// Appends to _icons without clearing it, so cleanIcons() must run before a second call or the tree
// would be doubled.
void TalentScreen::createIcons() {
    if (!_creature) return;
    for (const auto& talent : CreatureData::TALENT_LIST) {
        auto icon = std::make_unique<TalentIcon>(
            talent, KitNodes::root(), [this](const std::shared_ptr<const CreatureTalent>& t) { onIconTapped(t); });
        // Binding the creature is what fills in the count and makes the icon react to taps.
        icon->creature(_creature);
        _icons.push_back(std::move(icon));
    }
}

void TalentScreen::cleanIcons() {
    for (auto& icon : _icons) icon->cleanUp();
    _icons.clear();
}

void TalentScreen::onIconTapped(const std::shared_ptr<const CreatureTalent>& aTalent) {
    LastMouseAction::update();
    // The old window is closed before the new one is built; plain assignment would construct the
    // new window while the old one was still on the scene.
    closeWindow();
    _window = std::make_unique<TalentWindow>(_background, aTalent, _creature,
                                             [this](const eng::TouchEvent&) { closeWindow(); });
}

void TalentScreen::closeWindow() {
    if (!_window) return;
    _window->cleanUp();
    _window.reset();
}

// The whole tree is rebuilt rather than one icon, because a point spent on one talent can open
// others on the same side and using the last unplaced point changes the dimming of locked ones.
void TalentScreen::onTalentsChanged() {
    if (_cleaned) return;
    closeWindow();
    cleanIcons();
    createIcons();
    updateResetButton();
}

// Centred again after each text change, since the width of the line varies with the number.
void TalentScreen::updatePointsLine() {
    if (!_points) return;
    int points = _creature ? _creature->getAvailableTalentPoints() : 0;
    _points->setText("UNPLACED TALENTS: " + std::to_string(points));
    KitNodes::centre(_points);
}

// Removes the old button and caption before deciding whether to create new ones, so repeated calls
// leave at most one pair. The first placed point makes the button appear, and a reset to 0 used
// points makes it go. The points line is refreshed here as well, which is why onTalentsChanged()
// does not call it.
void TalentScreen::updateResetButton() {
    if (_resetCaption) _resetCaption = CleaningUtils::removeNodeAndDisposeFlashText(_resetCaption);
    if (_resetButton) {
        _resetButton->onTap().remove(this, kResetTag);
        _resetButton = CleaningUtils::removeNodeAndDispose(_resetButton, false);
    }
    if (_creature && _creature->getUsedTalentPoints() > 0) {
        auto root = KitNodes::root();
        _resetButton = KitNodes::pictureSprite("icon_talents");
        _resetButton->cameraGroup = 2;
        _resetButton->setPosition(0, -30);
        _resetButton->touchable = true;
        _resetButton->onTap().add(this, kResetTag, [this](const eng::TouchEvent&) { onResetTapped(); });
        root->addChild(_resetButton);
        _resetCaption = AssetCreator::CreateCenteredFlashTextWhiteGlow(0, -30, 2, root,
                                                                       static_cast<int>(240 * InitGame::RESCALE),
                                                                       "RESET TALENTS", 22);
        _resetCaption->setScale(InitGame::RESCALE_REVERSE);
        KitNodes::centre(_resetCaption);
    }
    updatePointsLine();
}

void TalentScreen::onResetTapped() {
    LastMouseAction::update();
    // One dialog at a time: further taps do nothing until the close callback or cleanUp() has
    // emptied _resetDialog.
    if (_resetDialog) return;
    // The dialog's own "Reset Talents" button takes the price (and refuses without it); an answer
    // of 1 means it has been paid.
    _resetDialog = std::make_shared<ForcedDialog>(
        "Reset Talent Points", "Reset this Zorode Vezuvede Talent Points for 10 Zenthi Dollars?", nullptr,
        [this](const ForcedDialog::CloseValue& aValue) {
            // The local copy keeps the dialog alive while its own callback runs, and the member is
            // emptied first so the screen no longer counts it as open.
            auto dialog = _resetDialog;
            _resetDialog.reset();
            // get_if gives null when the answer holds another type, so anything but the integer 1
            // closes the dialog and leaves the talents as they are.
            const int* answer = std::get_if<int>(&aValue);
            if (answer && *answer == 1 && _creature) _creature->resetTalents();
            if (dialog) dialog->cleanUp();
        });
}

void TalentScreen::cleanUp() {
    if (_cleaned) return;
    // Set before the teardown starts, so a talents event arriving meanwhile cannot rebuild icons,
    // and the destructor's later call returns at once.
    _cleaned = true;
    if (_creature) _creature->removeEventListener(CreatureEvent::CREATURE_TALENTS_CHANGE, this, kTalentsTag);
    if (_back) {
        _back->cleanUp();
        _back.reset();
    }
    closeWindow();
    // The member is emptied before the dialog is cleaned, as in the close callback, while the
    // local copy holds the dialog until its cleanUp() returns.
    if (_resetDialog) {
        auto dialog = _resetDialog;
        _resetDialog.reset();
        dialog->cleanUp();
    }
    if (_points) _points = CleaningUtils::removeNodeAndDisposeFlashText(_points);
    if (_resetCaption) _resetCaption = CleaningUtils::removeNodeAndDisposeFlashText(_resetCaption);
    if (_resetButton) {
        _resetButton->onTap().remove(this, kResetTag);
        _resetButton = CleaningUtils::removeNodeAndDispose(_resetButton, false);
    }
    if (_attack) _attack = CleaningUtils::removeNodeAndDisposeFlashText(_attack);
    if (_defence) _defence = CleaningUtils::removeNodeAndDisposeFlashText(_defence);
    cleanIcons();
}
