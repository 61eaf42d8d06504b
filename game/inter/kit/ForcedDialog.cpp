/*
 * Builds a modal message box on the engine root and takes it down again. The constructor stacks
 * fade, optional smoke, box and a fresh close mark from back to front, blocks map input, and adds
 * a button or smoke for certain exact titles. Taps reach the opener through call(), which hands
 * over a CloseValue. Only the close mark then cleans up by itself; after the two title-specific
 * buttons the box stays until the opener closes it. cleanUp() undoes the constructor's work and
 * hands over to the base last.
 */
#include "inter/kit/ForcedDialog.h"

#include <cmath>

#include "engine/core/Log.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/KitServices.h"
#include "inter/kit/LongButton.h"
#include "inter/kit/PlainButton.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/base/LastMouseAction.h"
#include "utils/base/MapGate.h"

namespace {
constexpr const char* kCloseTag = "ForcedDialog.close";

// The map is covered under the dialog's address, so the uncover must pass the same pointer. The
// freeze flag is the inverse of aOn.
void setMapInput(const void* aDialog, bool aOn) {
    if (aOn)
        MapGate::uncover(aDialog);
    else
        MapGate::cover(aDialog);
    if (auto& freeze = KitServices::hooks().setFreezeMouse) freeze(!aOn);
}

void setGroup(const eng::NodePtr& aNode, int aGroup) {
    if (aNode) aNode->cameraGroup = static_cast<std::uint32_t>(aGroup);
}
}  // namespace

std::string ForcedDialog::replaceNameTokens(const std::string& aText, const std::string& aName) {
    static const std::string a = "<PlayerName>", b = "<PlayersName>";
    std::string out;
    out.reserve(aText.size());
    // No step in the loop header: each branch moves i by the length it consumed. "Hi
    // <PlayerName>!" with "Ann" copies 3 characters, matches at i = 3, jumps 12 to 15 and copies
    // "!", giving "Hi Ann!".
    for (std::size_t i = 0; i < aText.size();) {
        if (aText.compare(i, a.size(), a) == 0) {
            out += aName;
            i += a.size();
        } else if (aText.compare(i, b.size(), b) == 0) {
            out += aName;
            i += b.size();
        } else {
            out += aText[i++];
        }
    }
    return out;
}

ForcedDialog::ForcedDialog(const std::string& aTitle, const std::string& aText,
                           std::shared_ptr<BattleCreationData> aBattleData, CloseCallback aOnClose, int aCamera)
    : DialogBase(), _callback(std::move(aOnClose)), _battleData(std::move(aBattleData)) {
    // The base has made the box and the close mark; the fade goes behind them.
    auto root = KitNodes::root();
    int fw = static_cast<int>(std::trunc(InitGame::STAGE_WIDTH * InitGame::RESCALE_REVERSE));
    int fh = static_cast<int>(std::trunc(InitGame::STAGE_HEIGHT * InitGame::RESCALE_REVERSE));
    _fade = eng::Sprite::create(KitNodes::solidTexture("fade_black", fw, fh, 0xFF000000u));
    _fade->alpha = FADE_ALPHA;
    _fade->touchable = false;
    // Inserting at the box's own index pushes the box up by one, so the fade lands directly behind
    // it. A box that is not on the root puts the fade at the very back.
    int idx = root->childIndex(_sprite.get());
    root->addChildAt(_fade, idx < 0 ? 0 : static_cast<std::size_t>(idx));

    setMapInput(this, false);

    // This title overrides the camera the opener asked for; everything below must use camera, not
    // aCamera.
    int camera = aTitle == "The Blame" ? 2 : aCamera;
    double r = InitGame::RESCALE;
    // The field is laid out in sizes multiplied by RESCALE and the node is then scaled by
    // RESCALE_REVERSE. With 2 and 0.5, a field 900 wide shows as 450.
    _titleText = AssetCreator::CreateLeftAlignedFlashTextNoGlow(-225, -185, camera, _sprite,
                                                                static_cast<int>(450 * r), aTitle, 30);
    _titleText->setScale(InitGame::RESCALE_REVERSE);
    std::string body = replaceNameTokens(aText, KitServices::playerName());
    _bodyText = AssetCreator::CreateLeftAlignedFlashTextNoGlow(-225, -130, camera, _sprite,
                                                               static_cast<int>(450 * r), body, 20);
    _bodyText->setFieldSize(_bodyText->fieldWidth(), static_cast<int>(300 * r));
    _bodyText->setScale(InitGame::RESCALE_REVERSE);

    if (aTitle == "THE FIRE" || aTitle == "The Blame") {
        if (auto& smoke = KitServices::hooks().startSmoke) {
            // The index is read again because the fade has moved the box. With the box first at 3,
            // the fade takes 3, the smoke layer 4 and the box ends at 5.
            int idxBox = root->childIndex(_sprite.get());
            auto layer = eng::Node::create();
            root->addChildAt(layer, idxBox < 0 ? 0 : static_cast<std::size_t>(idxBox));
            auto stop = smoke(layer, 1, camera);
            // Holds the layer by value, so the layer lives until the smoke is stopped, and takes
            // it off the root only if it still hangs there.
            _stopSmoke = [stop, layer] {
                if (stop) stop();
                if (layer->parent()) layer->removeFromParent();
            };
        }
    } else if (aTitle == "Why did my Crystal Fail?") {
        _dontTell = std::make_unique<LongButton>("Don't tell me again");
        _dontTell->scaleX(0.6);
        _dontTell->x(CLOSE_X - 180);
        _dontTell->y(CLOSE_Y);
        _dontTell->parent(_sprite);
        _dontTell->mouseClick([this](const eng::TouchEvent&) { onDontTellAgain(); });
    } else if (aTitle == "Reset Talent Points") {
        // Makes the close mark hand 0, so the opener can tell a plain close from a reset, which
        // hands 1.
        _talentReset = true;
        _resetTalents = std::make_unique<PlainButton>("Reset Talents");
        _resetTalents->x(CLOSE_X - 160);
        _resetTalents->y(CLOSE_Y);
        _resetTalents->parent(_sprite);
        _resetTalents->mouseClick([this](const eng::TouchEvent&) { onResetTalents(); });
    }

    if (KitServices::playerExists())
        if (auto& clean = KitServices::hooks().cleanActiveQuestSprite) clean();

    _cameraRef = camera;
    // This replaces the mark the base made. The tap handler and the camera group must therefore be
    // set after this call, or they would go to the old mark.
    recreateCloseButton();
    _close->onTap().add(this, kCloseTag, [this](const eng::TouchEvent&) { onCloseTapped(); });

    setGroup(_sprite, camera);
    setGroup(_titleText, camera);
    setGroup(_bodyText, camera);
    setGroup(_close, camera);
    setGroup(_fade, camera);
}

ForcedDialog::~ForcedDialog() {
    // Cleans up only if the opener has not done so. The qualified name states that this class's
    // version runs, as it would anyway inside a destructor.
    if (_sprite || _fade) ForcedDialog::cleanUp();
}

void ForcedDialog::bringToFront() {
    if (_sprite) KitNodes::root()->addChild(_sprite);
}

void ForcedDialog::call(const CloseValue& aValue) {
    // The callback may drop the opener's last reference to this dialog; keep it alive until the
    // handler has finished.
    std::shared_ptr<ForcedDialog> keep = weak_from_this().lock();
    // The copy keeps the function object alive while it runs, even if the dialog and its member go
    // away meanwhile.
    CloseCallback cb = _callback;
    if (cb) cb(aValue);
}

void ForcedDialog::onCloseTapped() {
    LastMouseAction::update();
    // The hold inside call() ends when call() returns, but cleanUp() below still touches members,
    // so the handler needs its own. The reset flag wins over battle data when both are set.
    std::shared_ptr<ForcedDialog> keep = weak_from_this().lock();
    if (_talentReset)
        call(CloseValue(0));
    else if (_battleData)
        call(CloseValue(_battleData));
    else
        call(CloseValue());
    cleanUp();
}

void ForcedDialog::onDontTellAgain() {
    LastMouseAction::update();
    if (auto& set = KitServices::hooks().setCrystalAdviceGiven) set();
    // Nothing may use the dialog's members after this call, since the callback may have destroyed
    // it.
    call(CloseValue(1));
}

void ForcedDialog::onResetTalents() {
    LastMouseAction::update();
    // With 9 the tap does nothing: no callback, and the box stays open. Exactly 10 is enough.
    // Without a currency hook the balance reads 0, so nothing is spent.
    if (KitServices::hardCurrency() < TALENT_RESET_PRICE) return;
    if (auto& spend = KitServices::hooks().spendHardCurrency) spend(TALENT_RESET_PRICE);
    call(CloseValue(1));
}

void ForcedDialog::cleanUp() {
    if (_dontTell) {
        _dontTell->cleanUp(true);
        _dontTell.reset();
    }
    if (_stopSmoke) {
        // The function is moved out and the member emptied before it runs, so a further cleanUp()
        // cannot stop the smoke twice. The explicit nullptr is needed because a moved-from
        // std::function has no specified content.
        auto stop = std::move(_stopSmoke);
        _stopSmoke = nullptr;
        stop();
    }
    if (_resetTalents) {
        _resetTalents->cleanUp();
        _resetTalents.reset();
    }
    setMapInput(this, true);
    _titleText = CleaningUtils::removeNodeAndDisposeFlashText(_titleText);
    _bodyText = CleaningUtils::removeNodeAndDisposeFlashText(_bodyText);
    // The fade texture is shared with the bag screen's fade.
    _fade = KitNodes::removeAndDisposeUnshared(_fade);
    DialogBase::cleanUp();
}
