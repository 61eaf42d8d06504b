/*
 * Shows one creature in detail and switches between two views that share the background, the info
 * panel and the close button. The constructor starts the pose tweens, builds the panels and enters
 * the stats view; MOVES leads to the moves view, where the close button leads back, while in the
 * stats view it calls the opener's callback. Each switch takes down what the other view doesn't
 * use, and the stats view builds just what is missing, so it can be entered again. Buttons may be
 * dropped while their own click is running, so they are handed to the main queue and destroyed
 * later.
 */
#include "ranchview/CreatureStats.h"

#include "creatureinfo/sideview/CreaturePanelSource.h"

#include <cctype>

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "effects/PivotSprite.h"
#include "engine/core/MainQueue.h"
#include "events/CreatureEvent.h"
#include "inter/kit/CreatureInfoSprite.h"
#include "inter/kit/CreaturePanelData.h"
#include "inter/kit/CreatureStatSprite.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/LongButton.h"
#include "inter/kit/PlainButton.h"
#include "inter/kit/ScreenKit.h"
#include "library/CreatureLibraryData.h"
#include "library/MoveLibraryData.h"
#include "library/MovesAnimLibrary.h"
#include "maps/MapBase.h"
#include "moves/MoveData.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/base/LastMouseAction.h"
#include "utils/media/NativeText.h"

namespace {
// Together with the screen's address this names the change listener, so adding and removing must
// use the same tag.
const char* kTag = "creatureStats";

// Works byte by byte on its own copy. The cast matters because toupper is undefined for negative
// values other than EOF, which a plain char above 127 can give.
std::string upper(std::string aText) {
    for (auto& c : aText) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return aText;
}
}  // namespace


// A null background falls back to the scene's root. Without a creature or its record the screen
// still opens: the info panel gets default data, the name field starts blank and no stat panel is
// made.
CreatureStats::CreatureStats(const eng::NodePtr& aBackground, std::shared_ptr<SideviewCreature> aCreature,
                             CloseCallback aOnClose, bool aFromBattle)
    : _background(aBackground ? aBackground : KitNodes::root()),
      _creature(std::move(aCreature)),
      _onClose(std::move(aOnClose)),
      _fromBattle(aFromBattle) {
    // Into the battle pose on the left half, over a second.
    if (_creature && _creature->display()) {
        auto* display = _creature->display().get();
        auto texture = _creature->display()->texture();
        if (auto record = _creature->creatureData(); record && texture) {
            if (auto species = record->creatureLibraryData()) {
                const eng::Point from = PivotSprite::pivotOf(texture.get());
                const double toX = species->battleTextureOffset.x, toY = species->battleTextureOffset.y;
                // The tween's getter and setter both use this number after the constructor has
                // returned, so it lives on the heap and they share it.
                auto progress = std::make_shared<double>(0);
                _tweens.push_back(KitNodes::tweens().to(
                    display, 1,
                    {eng::prop(
                        "pivot", [progress] { return *progress; },
                        [progress, texture, from, toX, toY](double t) {
                            *progress = t;
                            // Moves the pivot in a straight line from where it stood at the start:
                            // from 100 to 60, t = 0.25 gives 100 + (60 - 100) * 0.25 = 90.
                            PivotSprite::setTexturePivot(texture, from.x + (toX - from.x) * t,
                                                         from.y + (toY - from.y) * t);
                        },
                        1)}));
            }
        }
        // Runs for the same second as the pivot tween, so place and pivot arrive together.
        _tweens.push_back(KitNodes::tweens().to(
            display, 1, {_creature->tweenProperty("x", -320), _creature->tweenProperty("y", 160)}));
    }
    std::shared_ptr<CreatureData> record = _creature ? _creature->creatureData() : nullptr;
    CreaturePanelData data = record ? CreaturePanelSource::of(*record) : CreaturePanelData{};
    _info = std::make_unique<CreatureInfoSprite>(&data, _background);
    makeStatPanel();
    showStatsView();
}

CreatureStats::~CreatureStats() { cleanUp(); }

// Does nothing while a panel stands, so the constructor and showStatsView may both call it. After
// the moves view has dropped the panel, this builds a new one from the record's present numbers.
void CreatureStats::makeStatPanel() {
    if (_statPanel || !_creature || !_creature->creatureData()) return;
    CreaturePanelData data = CreaturePanelSource::of(*_creature->creatureData());
    _statPanel = std::make_unique<CreatureStatSprite>(data, _background);
}

// The opener must read this before cleanUp, which drops the field and leaves just the empty string
// to return.
std::string CreatureStats::creatureName() const {
    // A name of blanks alone counts as none (the creature then shows its species name).
    return _nameField && ScreenKit::hasVisibleCharacter(_nameField->text()) ? _nameField->text() : std::string();
}

void CreatureStats::showStatsView() {
    _movesView = false;
    if (!_movesButton) {
        _movesButton = std::make_unique<PlainButton>("MOVES");
        _movesButton->parent(_background);
    }
    if (!_nameBackdrop) {
        _nameBackdrop = std::make_unique<LongButton>("");
        // The backdrop goes beside the creature's picture in the same parent, and onto the
        // background when there is no picture or it has no parent.
        eng::NodePtr parent = _creature && _creature->display() && _creature->display()->parentPtr()
                                  ? _creature->display()->parentPtr()
                                  : _background;
        _nameBackdrop->parent(parent);
        if (_nameBackdrop->node()) _nameBackdrop->node()->cameraGroup = 2;
        _nameBackdrop->y(-170);
    }
    if (!_nameField) {
        _nameField = ScreenKit::nameField(
            _creature && _creature->creatureData() ? _creature->creatureData()->name() : std::string(), MAX_NAME_LENGTH,
            -200);
        _nameField->addTo(KitNodes::root());
    }
    _movesButton->x(-150);
    _movesButton->y(280);
    _movesButton->mouseClick([this](const eng::TouchEvent& e) { showMovesView(e); });
    if (!_closeButton) {
        _closeButton = std::make_unique<PlainButton>("CLOSE");
        _closeButton->parent(_background);
    }
    _closeButton->x(150);
    _closeButton->y(280);
    // The moves view gives this same button another place and handler, so both are set again on
    // entering the stats view.
    _closeButton->mouseClick([this](const eng::TouchEvent& e) {
        LastMouseAction::update();
        if (_onClose) _onClose(e);
    });
    // Puts the species description back after the moves view has used the panel for its own text.
    if (_info && _creature && _creature->creatureData()) {
        if (auto species = _creature->creatureData()->creatureLibraryData()) _info->setText(species->description);
    }
    makeStatPanel();
}

// Field and backdrop go together and showStatsView makes both again. Calling this when neither
// stands does nothing.
void CreatureStats::removeNameField() {
    if (_nameField) {
        _nameField->removeFromStage();
        _nameField->cleanUp();
        // Dropped after the event that got here has been dispatched.
        std::shared_ptr<NativeText> dropped(_nameField.release());
        eng::MainQueue::instance().post([dropped] {});
    }
    if (_nameBackdrop) {
        _nameBackdrop->cleanUp(false);
        _nameBackdrop.reset();
    }
}

void CreatureStats::showMovesView(const eng::TouchEvent&) {
    LastMouseAction::update();
    _movesView = true;
    if (_movesButton) {
        // The button becomes shared because a std::function needs a copyable capture. The empty
        // task then holds the last reference, so the button outlives the click that is still
        // running on it.
        std::shared_ptr<PlainButton> dropped(_movesButton.release());
        dropped->cleanUp();
        eng::MainQueue::instance().post([dropped] {});
    }
    if (_closeButton) {
        _closeButton->x(345);
        _closeButton->y(210);
        _closeButton->mouseClick([this](const eng::TouchEvent&) {
            LastMouseAction::update();
            // Takes the row and its change listener away first, so nothing of the moves view is
            // left when the stats view is set up.
            cleanMoveButtons();
            showStatsView();
        });
    }
    removeNameField();
    buildMoveButtons();
    // A change of the record rebuilds the row, so the buttons follow the creature's present moves.
    // cleanMoveButtons takes this listener off again.
    if (_creature && _creature->creatureData())
        _creature->creatureData()->addEventlistener(CreatureEvent::CREATURE_CHANGE, this, kTag,
                                                    [this](const eng::Event&) {
                                                        if (_movesView) buildMoveButtons();
                                                    });
    if (_info) _info->setText("SELECT A MOVE");
    // Dropped rather than hidden; makeStatPanel builds a new one on the way back.
    if (_statPanel) {
        _statPanel->cleanUp(false);
        _statPanel.reset();
    }
}

void CreatureStats::buildMoveButtons() {
    for (auto& b : _moveButtons) b->cleanUp();
    _moveButtons.clear();
    if (!_creature || !_creature->creatureData()) return;
    const auto& moves = _creature->creatureData()->getMoves();
    // At most four buttons, placed by slot at x = -360, -125, 110 and 345. An empty slot is
    // skipped but keeps its gap, so the others don't shift.
    for (std::size_t slot = 0; slot < moves.size() && slot < 4; ++slot) {
        std::shared_ptr<MoveData> move = moves[slot];
        if (!move) continue;
        auto button = std::make_unique<PlainButton>(upper(move->name()));
        button->parent(_background);
        button->scaleY(0.85);
        button->x(-360 + 235 * static_cast<double>(slot));
        button->y(_fromBattle ? 2 : 280);
        button->moveIndex(static_cast<int>(slot));
        // The handler doesn't keep the move alive; if the move is gone by the time of the tap,
        // nothing happens.
        std::weak_ptr<MoveData> weak = move;
        button->mouseClick([this, weak](const eng::TouchEvent&) {
            LastMouseAction::update();
            // Opened from a battle the row passes the move's place, which this screen ignores.
            if (_fromBattle) return;
            if (auto m = weak.lock()) onMoveSelected(m);
        });
        _moveButtons.push_back(std::move(button));
    }
}

// Unlike the rebuild, this also takes the change listener off and leaves the destruction of the
// buttons to the main queue. Safe to call with no row standing.
void CreatureStats::cleanMoveButtons() {
    if (_creature && _creature->creatureData())
        _creature->creatureData()->removeEventListener(CreatureEvent::CREATURE_CHANGE, this, kTag);
    for (auto& b : _moveButtons) {
        std::shared_ptr<PlainButton> dropped(b.release());
        dropped->cleanUp();
        eng::MainQueue::instance().post([dropped] {});
    }
    _moveButtons.clear();
}

void CreatureStats::onMoveSelected(const std::shared_ptr<MoveData>& aMove) {
    if (!aMove || _cleaned) return;
    // Without a library entry there is neither description nor animation, but the move's name
    // still floats up.
    auto ref = aMove->ref();
    if (_info && ref) _info->setText(ref->descriptionLong());
    if (_creature && ref) {
        const std::string anim = MovesAnimLibrary::ref ? MovesAnimLibrary::ref->getMoveAnim("", ref->animationType) : "";
        // Ends the animation that is running, so a quick second tap doesn't start a preview on top
        // of the first.
        _creature->killAnimation();
        _creature->doAnimation(anim, [] {}, nullptr, ref);
    }
    auto text = AssetCreator::CreateCenteredFlashTextWhiteGlow(0, -100, 2, KitNodes::root(),
                                                               static_cast<int>(940 * InitGame::RESCALE),
                                                               aMove->name(), 48);
    text->setScale(InitGame::RESCALE_REVERSE);
    KitNodes::centre(text);
    // Listed so that cleanUp can take down a name that is still rising.
    _floating.push_back(text);
    // Starts from the place the text has after centring, rises to -200 and fades out over two
    // seconds.
    auto rise = KitNodes::tweens().to(text.get(), 2, {eng::prop("y", text->y, -200), eng::prop("alpha", text->alpha, 0)});
    // The handler holds the text until the fade ends, then takes it off the list so that cleanUp
    // doesn't dispose of it a second time.
    rise->onComplete([this, text] {
        CleaningUtils::removeNodeAndDisposeFlashText(text);
        std::erase(_floating, text);
    });
    _tweens.push_back(rise);
}

void CreatureStats::cleanUp() {
    if (_cleaned) return;
    // Set before the teardown, so a repeated call, such as the destructor's after the opener's,
    // returns at once, and onMoveSelected ignores later calls.
    _cleaned = true;
    removeNameField();
    cleanMoveButtons();
    if (_movesButton) {
        std::shared_ptr<PlainButton> dropped(_movesButton.release());
        dropped->cleanUp();
        eng::MainQueue::instance().post([dropped] {});
    }
    if (_closeButton) {
        std::shared_ptr<PlainButton> dropped(_closeButton.release());
        dropped->cleanUp();
        eng::MainQueue::instance().post([dropped] {});
    }
    if (_statPanel) {
        _statPanel->cleanUp(false);
        _statPanel.reset();
    }
    if (_info) {
        _info->cleanUp();
        _info.reset();
    }
    // The pose and the floating names' fades would call back into this screen: stop them and take
    // the names down (the opener puts the creature back as its screen needs).
    for (auto& t : _tweens)
        if (t) t->kill();
    _tweens.clear();
    for (auto& text : _floating) CleaningUtils::removeNodeAndDisposeFlashText(text);
    _floating.clear();
    _onClose = nullptr;
}
