/*
 * Assembles the quest log from two panels, a list on the left and a display on the right, and
 * marks the log as open while it stands. A tap in the list goes through a callback to the display,
 * so the two parts do not know each other. The close button only tells the owner, who has to call
 * cleanUp() or destroy the log. The constructor's cover() and open flag are undone in cleanUp().
 */
#include "inter/questlog/QuestLog.h"

#include "inter/kit/KitNodes.h"
#include "inter/kit/ScreenKit.h"
#include "inter/questlog/QuestDisplay.h"
#include "inter/questlog/QuestList.h"
#include "maps/MapBase.h"
#include "player/PlayerData.h"
#include "utils/base/MapGate.h"
#include "utils/media/CleaningUtils.h"

bool QuestLog::QUESTLOGOPEN = false;

QuestLog::QuestLog(Callback aOnClose) : _onClose(std::move(aOnClose)) {
    // Captures nothing and reads the static flag, so the hook stays valid after this log is gone.
    PlayerDataWithQuests::questLogOpen = [] { return QuestLog::QUESTLOGOPEN; };
    QUESTLOGOPEN = true;
    MapGate::cover(this);

    auto root = KitNodes::root();
    _right = ScreenKit::picture("interface_questlogbg", 720, 540, 0xFFDDEFF8);
    _right->cameraGroup = 2;
    _right->setPosition(RIGHT_X, RIGHT_Y);
    root->addChild(_right);
    _left = ScreenKit::picture("interface_questlogleft", 200, 470, 0xFFB8DDF0);
    _left->cameraGroup = 2;
    _left->setPosition(LEFT_X, LEFT_Y);
    root->addChild(_left);

    _list = std::make_unique<QuestList>(_left, [this](const std::shared_ptr<Quest>& aQuest) {
        // The list is made before the display, hence the check.
        if (_display) _display->showQuest(aQuest);
    });
    // Null when there is no player or no active quest; the display then keeps its hint.
    std::shared_ptr<Quest> live = PlayerData::ref ? PlayerData::ref->getActiveQuest() : nullptr;
    _display = std::make_unique<QuestDisplay>(_right, live);

    _close = KitNodes::pictureSprite("interface_close", true);
    _close->cameraGroup = 2;
    _close->touchable = true;
    _close->setPosition(CLOSE_X, CLOSE_Y);
    _right->addChild(_close);
    _close->onTap().add(this, "QuestLog.close", [this](const eng::TouchEvent& aTap) {
        // Copied because cleanUp() clears _onClose, which may happen while the callback is still
        // running.
        Callback cb = _onClose;
        if (cb) cb(aTap);
    });
}

QuestLog::~QuestLog() {
    cleanUp();
}

void QuestLog::cleanUp() {
    // With both panels gone the work is done, so the destructor can follow an explicit cleanUp()
    // without uncovering the map twice.
    if (!_right && !_left) return;
    if (_display) _display->cleanUp();
    if (_close) _close->onTap().remove(this, "QuestLog.close");
    _close = CleaningUtils::removeNodeAndDispose(_close, false);
    MapGate::uncover(this);
    // Both parts are cleaned up before their panels, since their texts and listeners sit on them.
    if (_list) _list->cleanUp();
    _right = CleaningUtils::removeNodeAndDispose(_right, true);
    _left = CleaningUtils::removeNodeAndDispose(_left, true);
    _onClose = nullptr;
    // Lowered before the sprite is made, so a check through questLogOpen during that call already
    // finds the log closed.
    QUESTLOGOPEN = false;
    if (PlayerData::ref) PlayerData::ref->createActiveQuestSprite();
}
