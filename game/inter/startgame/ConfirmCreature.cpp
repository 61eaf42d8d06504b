#include "inter/startgame/ConfirmCreature.h"

#include "creatureinfo/sideview/CreaturePanelSource.h"

#include <exception>

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "inter/kit/CreatureInfoSprite.h"
#include "inter/kit/CreaturePanelData.h"
#include "inter/kit/CreatureStatSprite.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/LongButton.h"
#include "inter/kit/PlainButton.h"
#include "inter/kit/ScreenKit.h"
#include "library/CreatureLibraryData.h"
#include "player/PlayerData.h"
#include "utils/save/GameStateUtility.h"
#include "utils/base/InitGame.h"
#include "utils/media/NativeText.h"

#include <algorithm>

namespace {

constexpr int kInterface = 2;

}  // namespace

ConfirmCreature::ConfirmCreature(const std::shared_ptr<SideviewCreature>& aCreature, std::function<void(int)> aOnClose)
    : _creature(aCreature), _onClose(std::move(aOnClose)) {
    eng::NodePtr holder = _creature && _creature->display() ? _creature->display()->parentPtr() : nullptr;
    if (!holder) holder = KitNodes::root();

    if (_creature && _creature->display()) {
        KitNodes::tweens()
            .to(_creature->display().get(), MOVE_SECONDS,
                {_creature->tweenProperty("x", MOVE_X), _creature->tweenProperty("y", MOVE_Y),
                 _creature->tweenProperty("alpha", 1)})
            ->ease(eng::Ease::QuintOut);
    }

    _box = std::make_unique<LongButton>("");
    _box->parent(holder);
    _box->y(BOX_Y);
    // The screen's own camera draws every node without a group of its own, after the interface
    // camera: the box belongs to the interface camera alone, or it would be drawn over the field.
    if (_box->node()) _box->node()->cameraGroup = kInterface;

    std::shared_ptr<CreatureData> record = _creature ? _creature->creatureData() : nullptr;
    _field = ScreenKit::nameField(record ? record->name() : std::string(), MAX_CHARS, FIELD_TOP);
    _field->addTo(KitNodes::root());

    if (record) {
        CreaturePanelData data = CreaturePanelSource::of(*record);
        _info = std::make_unique<CreatureInfoSprite>(&data, holder);
        _stats = std::make_unique<CreatureStatSprite>(data, holder);
    }

    _select = std::make_unique<PlainButton>("SELECT");
    _select->parent(holder);
    // At y 285 the buttons' lower rims reach past the screen's bottom edge: they stand just inside it.
    const double half = _select->node() ? _select->node()->textureHeight() * _select->node()->scaleY / 2 : 0;
    const double buttonsY = std::min(BUTTONS_Y, InitGame::screenBottom() - half - 2);
    _select->x(SELECT_X);
    _select->y(buttonsY);
    _select->mouseClick([this](const eng::TouchEvent&) { onSelect(); });
    _back = std::make_unique<PlainButton>("BACK");
    _back->parent(holder);
    _back->x(BACK_X);
    _back->y(buttonsY);
    _back->mouseClick([this](const eng::TouchEvent&) { onBack(); });
}

ConfirmCreature::~ConfirmCreature() {
    if (eng::Engine::current()) cleanUp();
}

void ConfirmCreature::onSelect() {
    if (!_onClose) return;
    std::shared_ptr<CreatureData> record = _creature ? _creature->creatureData() : nullptr;
    if (record) {
        // As typed; a name of blanks alone counts as none, and no name shows the species name.
        if (_field) record->setName(ScreenKit::hasVisibleCharacter(_field->text()) ? _field->text() : std::string());
        if (PlayerData::ref) {
            PlayerData::ref->addCreature(record, true);
            // The new game now has a creature: it is the slot the title's CONTINUE opens next time.
            GameStateUtility::lastGame(GameStateUtility::GAME_STATE_INDEX);
        } else
            eng::trace("ConfirmCreature: no player record to take the starter");
    }
    auto cb = _onClose;
    cb(1);
}

void ConfirmCreature::onBack() {
    if (!_onClose) return;
    auto cb = _onClose;
    cb(0);
}

void ConfirmCreature::cleanUp() {
    _onClose = nullptr;
    // The buttons may be the ones whose tap is being handled: dropped after the dispatch.
    for (auto* b : {&_select, &_back}) {
        if (!*b) continue;
        (*b)->cleanUp();
        std::shared_ptr<PlainButton> dropped(b->release());
        eng::MainQueue::instance().post([dropped] {});
    }
    if (_info) _info->cleanUp();
    _info.reset();
    if (_stats) _stats->cleanUp(false);
    _stats.reset();
    if (_box) _box->cleanUp(false);
    _box.reset();
    if (_field) {
        try {
            _field->removeFromStage();
            _field->cleanUp();
        } catch (const std::exception&) {
            // The field may already be gone from the stage.
        }
        std::shared_ptr<NativeText> dropped(_field.release());
        eng::MainQueue::instance().post([dropped] {});
    }
}
