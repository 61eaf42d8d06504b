/*
 * Shows a save slot from two sources that end in the same showSaved(): the pair dataShort()
 * returns at once, and the row it delivers to onCaptionRow(). The caption's text doubles as state,
 * since isNewGame() compares it with NEW_GAME, and _originalText keeps what to go back to while
 * the delete question is up. _deletingGame ties the two tap handlers together: the first tap on
 * the mark sets it, then a second one deletes the slot or a tap on the slot withdraws the
 * question.
 */
#include "inter/GameSaveButton.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/ScreenKit.h"
#include "utils/media/CleaningUtils.h"
#include "utils/save/GameStateUtility.h"
#include "utils/base/InitGame.h"

namespace {
// A column may hold a number instead of text, so a name stored as 123 still reads "123". Any other
// type, null included, gives an empty string.
std::string textOf(const eng::Value& aRow, const char* aColumn) {
    const eng::Value& v = aRow[aColumn];
    if (v.isString()) return v.asString();
    if (v.isNumber()) return eng::num::toShortest(v.asNumber());
    return std::string();
}
}  // namespace

GameSaveButton::GameSaveButton(int aIndex) : _index(aIndex) {
    _background = KitNodes::pictureSprite("movebutton");
    _background->cameraGroup = 2;
    _background->setScale(SCALE);
    _background->touchable = true;
    _background->onTap().add(this, "GameSaveButton.slot", [this](const eng::TouchEvent& aTap) { onSlotTap(aTap); });
    _caption = ScreenKit::text(ScreenKit::Style::CentredGlow, _background, 0, 0, 200, NEW_GAME, 32);
    // The caption inherits the background's scale, so it is divided out: a caption at 1 is set to
    // 0.8, and 0.8 * 1.25 shows it at 1 again.
    _caption->setScale(_caption->scaleX / SCALE);
    _originalText = NEW_GAME;

    std::weak_ptr<bool> alive = _alive;
    auto stored = GameStateUtility::dataShort(_index, [this, alive](const eng::SqlResult& aResult) {
        // The weak pointer is tested before the object is touched, as the captured this may be
        // dangling by then.
        if (alive.lock()) onCaptionRow(aResult);
    });
    if (stored) showSaved((*stored)[0], (*stored)[1]);
}

GameSaveButton::~GameSaveButton() {
    cleanUp();
}

void GameSaveButton::showSaved(const std::string& aName, const std::string& aMap) {
    if (!_caption) return;
    ScreenKit::setText(_caption, aName + " - " + aMap, 18);
    _originalText = _caption->text();
    // The stored pair and the later row can both get here; the second call changes only the text
    // and adds no second mark or handler.
    if (_deleteMark) return;
    _deleteMark = KitNodes::pictureSprite("interface_close", true);
    _deleteMark->cameraGroup = 2;
    _deleteMark->setScale(0.9 / SCALE);
    // The offset is in the background's scaled units: 115 / 1.25 = 92, which shows as 115. The
    // mark's scale of 0.72 likewise shows as 0.9.
    _deleteMark->setPosition(MARK_X / SCALE, 0);
    _deleteMark->touchable = true;
    _deleteMark->onTap().add(this, "GameSaveButton.delete", [this](const eng::TouchEvent&) { onDeleteTap(); });
    _background->addChild(_deleteMark);
}

void GameSaveButton::onCaptionRow(const eng::SqlResult& aResult) {
    try {
        if (!_caption || aResult.rows.empty()) return;
        const eng::Value& row = aResult.rows.front();
        if (!row["lastMap"].isString()) return;
        const std::string map = row["lastMap"].asString();
        // Such a row leaves the caption as it stands, so a slot with nothing else stored still
        // counts as a new game.
        if (map.empty() || map == "Tutorial" || map == "null") return;
        // A slot asking for the second delete tap keeps its question.
        if (_deletingGame) return;
        showSaved(textOf(row, "playername"), map);
    } catch (const std::exception& e) {
        eng::trace(std::string("GameSaveButton: the slot's row could not be read: ") + e.what());
    }
}

void GameSaveButton::onSlotTap(const eng::TouchEvent& aTap) {
    // The delete mark's own taps reach the slot as well; they are the mark's.
    if (aTap.target && aTap.target != _background) return;
    if (_deletingGame) {
        // This tap only takes the question back; it does not reach the callback, so no game starts
        // from it.
        _deletingGame = false;
        ScreenKit::setText(_caption, _originalText, 18);
        _caption->setFieldSize(_caption->fieldWidth(), _originalHeight);
        KitNodes::centre(_caption);
        _caption->y = 0;
        return;
    }
    // A copy is called because the callback may clean this button up, which clears the member.
    MouseCallback cb = _mouseCallback;
    if (cb) cb(_index, isNewGame());
}

void GameSaveButton::onDeleteTap() {
    if (!_caption) return;
    const double R = InitGame::RESCALE > 0 ? InitGame::RESCALE : 1;
    if (!_deletingGame) {
        _deletingGame = true;
        // Kept before the field is made taller for the two-line question; both ways out of the
        // question restore it.
        _originalHeight = _caption->fieldHeight();
        ScreenKit::setText(_caption, DELETE_QUESTION, 16);
        _caption->setWordWrap(true);
        _caption->setFieldSize(_caption->fieldWidth(), static_cast<int>(60 * R));
        KitNodes::centre(_caption);
        _caption->y = 15;
        return;
    }
    _deletingGame = false;
    if (_deleteMark) _deleteMark->onTap().remove(this, "GameSaveButton.delete");
    _deleteMark = CleaningUtils::removeNodeAndDispose(_deleteMark, false);
    _caption->setWordWrap(false);
    ScreenKit::setText(_caption, NEW_GAME, 32);
    _caption->setFieldSize(_caption->fieldWidth(), _originalHeight);
    KitNodes::centre(_caption);
    _caption->y = 0;
    // Kept in step with the caption, because isNewGame() falls back on it once the caption is
    // gone.
    _originalText = NEW_GAME;
    GameStateUtility::deleteGameState(_index);
}

bool GameSaveButton::isNewGame() const {
    // While the delete question is showing this is false, as the caption then holds the question.
    return _caption ? _caption->text() == NEW_GAME : _originalText == NEW_GAME;
}

std::string GameSaveButton::captionText() const {
    return _caption ? _caption->text() : std::string();
}

void GameSaveButton::parent(const eng::NodePtr& aParent) {
    if (_background && aParent) aParent->addChild(_background);
}

void GameSaveButton::x(double aX) {
    if (_background) _background->x = aX;
}

void GameSaveButton::y(double aY) {
    if (_background) _background->y = aY;
}

void GameSaveButton::onMouseClick(MouseCallback aCallback) {
    _mouseCallback = std::move(aCallback);
}

void GameSaveButton::cleanUp() {
    // Dropped first, so an answer that arrives after this point is ignored. The mark and the
    // caption then go before the background they hang on.
    _alive.reset();
    _mouseCallback = nullptr;
    if (_deleteMark) _deleteMark->onTap().remove(this, "GameSaveButton.delete");
    _deleteMark = CleaningUtils::removeNodeAndDispose(_deleteMark, false);
    _caption = CleaningUtils::removeNodeAndDisposeFlashText(_caption);
    if (_background) _background->onTap().remove(this, "GameSaveButton.slot");
    _background = CleaningUtils::removeNodeAndDispose(_background, false);
}
