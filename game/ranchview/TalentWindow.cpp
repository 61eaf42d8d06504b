/*
 * Shows one talent's name and description on a panel, with a close button and a button that spends
 * a point on it. Its nodes are siblings on the scene root, so cleanUp() removes them one by one.
 * The contents are computed once in the constructor and not refreshed; spending a point goes
 * through the creature, whose talents event makes the owning screen discard the window.
 */
#include "ranchview/TalentWindow.h"

#include <cstdint>

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/talents/CreatureTalent.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/PlainButton.h"
#include "ranchview/TalentIcon.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/base/LastMouseAction.h"

namespace {
const char* kCloseTag = "talentWindowClose";
// The width also sets the title and body layout, whatever picture the panel uses; the height only
// sizes the plain substitute panel.
constexpr double kPanelWidth = 600, kPanelHeight = 360;
}  // namespace

TalentWindow::TalentWindow(const eng::NodePtr& aBackground, std::shared_ptr<const CreatureTalent> aTalent,
                           std::shared_ptr<CreatureData> aCreature, CloseCallback aOnClose)
    : _creature(std::move(aCreature)), _talent(std::move(aTalent)), _onClose(std::move(aOnClose)) {
    (void)aBackground;  // the window hangs on the scene root, above the opener's screen
    auto root = KitNodes::root();
    _panel = KitNodes::pictureSprite("interface_largeblue");
    // The substitute texture is made twice the panel height because scaleY halves it below: 720
    // becomes 360 on screen. It must be set before the edges are measured from the texture.
    if (!_panel->texture())
        _panel->setTexture(KitNodes::solidTexture("talent_window_panel", static_cast<int>(kPanelWidth),
                                                  static_cast<int>(kPanelHeight * 2), 0xFF2A5C9A));
    _panel->cameraGroup = 2;
    _panel->scaleY = 0.5;
    root->addChild(_panel);
    // A quarter of the texture height is half of the height shown after the 0.5 scale. With the
    // 600 by 720 substitute, top is -180 and right is 300, which puts the title at y -150 and the
    // close button at (280, -160).
    const double top = -_panel->textureHeight() * 0.25;
    const double right = _panel->textureWidth() / 2;

    _title = AssetCreator::CreateCenteredFlashTextWhiteGlow(0, static_cast<int>(top + 30), 2, root,
                                                            static_cast<int>(kPanelWidth * InitGame::RESCALE),
                                                            _talent->name, 36);
    _title->setScale(InitGame::RESCALE_REVERSE);
    KitNodes::centre(_title);

    // Without a creature the count is 0, so the text describes the first level.
    int count = _creature ? _creature->getTalentCount(_talent->id) : 0;
    _body = AssetCreator::CreateLeftAlignedFlashTextNoGlow(static_cast<int>(-kPanelWidth / 2 + 30),
                                                           static_cast<int>(top + 60), 2, root,
                                                           static_cast<int>((kPanelWidth - 60) * InitGame::RESCALE),
                                                           bodyFor(*_talent, count), 22);
    _body->setScale(InitGame::RESCALE_REVERSE);

    _close = KitNodes::pictureSprite("interface_close");
    _close->cameraGroup = 2;
    _close->setPosition(right - 20, top + 20);
    _close->touchable = true;
    _close->onTap().add(this, kCloseTag, [this](const eng::TouchEvent& e) {
        LastMouseAction::update();
        if (_onClose) _onClose(e);
    });
    root->addChild(_close);

    _use = std::make_unique<PlainButton>("Use Talent");
    _use->turnGreen();
    _use->parent(root);
    _use->x(0);
    _use->y(100);
    // Full opacity while a point could go to this side (a full talent included); only a talent
    // below its maximum takes it.
    const bool open = _creature && _creature->getAvailableTalentPoints() > 0 &&
                      TalentIcon::sideUnlocked(*_creature, *_talent);
    _use->alpha(open ? 1 : 0.5);
    _use->mouseClick([this](const eng::TouchEvent&) { onUse(); });
}

TalentWindow::~TalentWindow() { cleanUp(); }

// Fills the first amount token with the first effect's change at the next level, so a count of 2
// asks for level 3. With no effects, a zero amount or no token, the description is returned
// unchanged.
std::string TalentWindow::bodyFor(const CreatureTalent& aTalent, int aCount) {
    std::string text = aTalent.description;
    if (aTalent.effects.empty() || aTalent.effects.front().amount == 0) return text;
    static const std::string token = "<AMOUNTFORLEVEL>";
    auto at = text.find(token);
    if (at == std::string::npos) return text;
    double x = aTalent.effects.front().getChangeAmount(aCount + 1);
    // The amount is a multiplier around 1 and is shown as its distance from 1: both 0.75 and 1.25
    // give 25%. The cast drops any fraction instead of rounding.
    double shown = (x < 1 ? 1 - x : x - 1) * 100.0;
    text.replace(at, token.size(), std::to_string(static_cast<std::int64_t>(shown)) + "%");
    return text;
}

// Needs an unplaced point, an open side and a count below the maximum; the button's opacity leaves
// out the last condition.
bool TalentWindow::canUse() const {
    if (!_creature || _creature->getAvailableTalentPoints() <= 0) return false;
    if (!TalentIcon::sideUnlocked(*_creature, *_talent)) return false;
    return _creature->getTalentCount(_talent->id) < _talent->maxLevel;
}

void TalentWindow::onUse() {
    LastMouseAction::update();
    // Checked again at the tap because the button keeps its click handler at half opacity too.
    if (!canUse()) return;
    // The creature's talents event rebuilds the tree and closes this window, so nothing of this
    // window is touched after the call.
    auto creature = _creature;
    creature->addTalent(_talent->id);
}

// Runs from the screen's closeWindow() and again from the destructor, so each part is tested
// before it is removed. The close listener is bound to this and is detached before its sprite is
// disposed.
void TalentWindow::cleanUp() {
    if (_use) {
        _use->cleanUp();
        _use.reset();
    }
    if (_close) {
        _close->onTap().remove(this, kCloseTag);
        _close = CleaningUtils::removeNodeAndDispose(_close, false);
    }
    if (_title) _title = CleaningUtils::removeNodeAndDisposeFlashText(_title);
    if (_body) _body = CleaningUtils::removeNodeAndDisposeFlashText(_body);
    if (_panel) _panel = CleaningUtils::removeNodeAndDispose(_panel, false);
}
