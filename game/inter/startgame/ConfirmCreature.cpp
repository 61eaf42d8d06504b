#include "inter/startgame/ConfirmCreature.h"

#include "creatureinfo/CreaturePanelSource.h"

#include <exception>

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/SideviewCreature.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "inter/CreatureInfoSprite.h"
#include "inter/CreaturePanelData.h"
#include "inter/CreatureStatSprite.h"
#include "inter/KitNodes.h"
#include "inter/LongButton.h"
#include "inter/PlainButton.h"
#include "library/CreatureLibraryData.h"
#include "maps/MapBase.h"
#include "player/PlayerData.h"
#include "utils/GameStateUtility.h"
#include "utils/InitGame.h"
#include "utils/NativeText.h"

namespace {

constexpr int kInterface = 2;

double R() { return InitGame::RESCALE > 0 ? InitGame::RESCALE : 1; }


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

    std::shared_ptr<CreatureData> record = _creature ? _creature->creatureData() : nullptr;
    _field = std::make_unique<NativeText>(1);
    _field->returnKeyLabel("done");
    _field->autoCorrect(true);
    _field->textAlign("center");
    _field->fontFamily("Delicious-Heavy");
    _field->fontSize(FONT_SIZE * R());
    _field->borderThickness(0);
    _field->maxChars(MAX_CHARS);
    _field->width(FIELD_WIDTH * R());
    const double stageW = MapBase::STAGE_WIDTH > 0 ? MapBase::STAGE_WIDTH : 960 * R();
    const double stageH = MapBase::STAGE_HEIGHT > 0 ? MapBase::STAGE_HEIGHT : 640 * R();
    _field->x((stageW - FIELD_WIDTH * R()) / 2);
    _field->y(stageH / 2 + FIELD_TOP * R());
    _field->text(record ? record->name() : std::string());
    _field->addTo(KitNodes::root());

    if (record) {
        CreaturePanelData data = CreaturePanelSource::of(*record);
        _info = std::make_unique<CreatureInfoSprite>(&data, holder);
        _stats = std::make_unique<CreatureStatSprite>(data, holder);
    }

    _select = std::make_unique<PlainButton>("SELECT");
    _select->parent(holder);
    _select->x(SELECT_X);
    _select->y(BUTTONS_Y);
    _select->mouseClick([this](const eng::TouchEvent&) { onSelect(); });
    _back = std::make_unique<PlainButton>("BACK");
    _back->parent(holder);
    _back->x(BACK_X);
    _back->y(BUTTONS_Y);
    _back->mouseClick([this](const eng::TouchEvent&) { onBack(); });
}

ConfirmCreature::~ConfirmCreature() {
    if (eng::Engine::current()) cleanUp();
}

void ConfirmCreature::onSelect() {
    if (!_onClose) return;
    std::shared_ptr<CreatureData> record = _creature ? _creature->creatureData() : nullptr;
    if (record) {
        // Exactly as typed; an empty name shows the species name.
        if (_field) record->setName(_field->text());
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
