/*
 * Lets the player page through a selection of species, six boxes at a time. Each filter handler
 * fetches a list and passes it to pickFilter(), which goes back to the first page and has
 * showCreaturesInArray() rebuild the grid; page turns rebuild it from the same _creatures. A tap
 * on a seen species clears the grid, hides the controls and opens the detail view after
 * DISPLAY_DELAY, and onCloseDisplay() brings the same page back. Once cleanUp() has set _cleaned,
 * later taps and page turns do nothing.
 */
#include "inter/varadidaver/Varadidaver.h"

#include "engine/app/Engine.h"
#include "inter/GeneralInterface.h"
#include "inter/kit/KitNodes.h"
#include "library/CreatureLibrary.h"
#include "player/PlayerData.h"
#include "inter/kit/StoreScreenServices.h"

namespace {
const char* kLeftTag = "varadidaver_left";
const char* kRightTag = "varadidaver_right";
}  // namespace

Varadidaver::Varadidaver() {
    if (PlayerData::ref) PlayerData::ref->hideBoosts();
    if (GeneralInterface::REF) GeneralInterface::REF->showCloseBtn(GeneralInterface::ENCYCLOPEDIA);
    _leftButton->onTap().add(this, kLeftTag, [this](const eng::TouchEvent&) { onGoLeftPage(); });
    _rightButton->onTap().add(this, kRightTag, [this](const eng::TouchEvent&) { onGoRightPage(); });
    onAllCreatures();
    // The order must match kCaptions in the base's source, as button i gets handler i: index 3
    // reads AIR and calls onShowAirCreatures().
    void (Varadidaver::*handlers[FILTER_COUNT])() = {
        &Varadidaver::onAllCreatures,        &Varadidaver::onCaughtCreatures,     &Varadidaver::onSeenCreatures,
        &Varadidaver::onShowAirCreatures,    &Varadidaver::onShowArcaneCreatures, &Varadidaver::onShowEarthCreatures,
        &Varadidaver::onShowElectricCreatures, &Varadidaver::onShowFireCreatures, &Varadidaver::onShowIceCreatures,
        &Varadidaver::onShowWaterCreatures};
    for (int i = 0; i < FILTER_COUNT; ++i) {
        // Copied into each lambda, since the table is a local that ends with the constructor.
        auto h = handlers[i];
        _leftBtns[i]->mouseClick([this, h](const eng::TouchEvent&) { (this->*h)(); });
    }
}

Varadidaver::~Varadidaver() { Varadidaver::cleanUp(); }

void Varadidaver::pickFilter(std::vector<Record> aSelection) {
    if (_cleaned) return;
    // A page number from a longer list could lie past the end of the new one.
    _pageIndex = 0;
    showCreaturesInArray(std::move(aSelection));
}

void Varadidaver::onAllCreatures() {
    // Without a library the empty list still goes through, so the old boxes are cleared.
    pickFilter(CreatureLibrary::ref ? CreatureLibrary::ref->allCreatures() : std::vector<Record>());
}
void Varadidaver::onCaughtCreatures() {
    pickFilter(CreatureLibrary::ref ? CreatureLibrary::ref->caughtCreatures() : std::vector<Record>());
}
void Varadidaver::onSeenCreatures() {
    pickFilter(CreatureLibrary::ref ? CreatureLibrary::ref->seenCreatures() : std::vector<Record>());
}
void Varadidaver::showByType(int aType) {
    pickFilter(CreatureLibrary::ref ? CreatureLibrary::ref->getCreaturesByType(aType) : std::vector<Record>());
}
void Varadidaver::onShowAirCreatures() { showByType(CreatureLibrary::CREATURETYPE_AIR); }
void Varadidaver::onShowArcaneCreatures() { showByType(CreatureLibrary::CREATURETYPE_ARCANE); }
void Varadidaver::onShowEarthCreatures() { showByType(CreatureLibrary::CREATURETYPE_EARTH); }
void Varadidaver::onShowElectricCreatures() { showByType(CreatureLibrary::CREATURETYPE_ELECTRIC); }
void Varadidaver::onShowFireCreatures() { showByType(CreatureLibrary::CREATURETYPE_FIRE); }
void Varadidaver::onShowIceCreatures() { showByType(CreatureLibrary::CREATURETYPE_ICE); }
void Varadidaver::onShowWaterCreatures() { showByType(CreatureLibrary::CREATURETYPE_WATER); }

void Varadidaver::onGoLeftPage() {
    if (_cleaned) return;
    if (_pageIndex > 0) --_pageIndex;
    showCreaturesInArray();
}

void Varadidaver::onGoRightPage() {
    if (_cleaned) return;
    // No upper limit is checked here; showCreaturesInArray() leaves the right arrow touchable only
    // when more records follow a full page.
    ++_pageIndex;
    showCreaturesInArray();
}

void Varadidaver::removeBoxes() {
    for (auto& b : _boxes) b->cleanUp(0);
    _boxes.clear();
}

// Without an argument the current selection is kept; page turns and the closing detail view use
// this.
void Varadidaver::showCreaturesInArray(std::optional<std::vector<Record>> aArray) {
    if (_cleaned) return;
    if (aArray) _creatures = std::move(*aArray);
    removeBoxes();
    _leftButton->alpha = _pageIndex == 0 ? 0.5 : 1;
    _leftButton->touchable = true;
    _rightButton->alpha = 0.5;
    _rightButton->touchable = false;
    auto root = KitNodes::root();
    const std::size_t first = static_cast<std::size_t>(_pageIndex) * PAGE_SIZE;
    std::size_t i = first;
    // Erasing does not advance i, so the next record slides into the gap and the page still fills:
    // if entry 2 of seven is a "No Creature", the first page shows entries 0, 1, 3, 4, 5 and 6.
    while (i < _creatures.size() && _boxes.size() < PAGE_SIZE) {
        const int id = _creatures[i] ? _creatures[i]->id : 0;
        Record record = CreatureLibrary::ref ? CreatureLibrary::ref->getCreature(id) : _creatures[i];
        if (!record || record->name == "No Creature") {
            _creatures.erase(_creatures.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        _creatures[i] = record;
        const int k = static_cast<int>(_boxes.size());
        auto box = std::make_unique<VaradidaverBox>(record, 0, [this](const Record& r) { onCreatureClicked(r); });
        // Three columns by two rows: box 4 gets x -120 + 180 = 60 and y -40 + 150 = 110.
        box->x(-120 + 180 * (k % 3));
        box->y(-40 + 150 * (k / 3));
        box->parent(root);
        _boxes.push_back(std::move(box));
        ++i;
    }
    if (_boxes.size() == PAGE_SIZE && _creatures.size() > first + PAGE_SIZE) {
        _rightButton->alpha = 1;
        _rightButton->touchable = true;
    }
}

void Varadidaver::setControlsShown(bool aShown) {
    for (auto* a : {&_leftButton, &_rightButton}) {
        if (!*a) continue;
        (*a)->alpha = aShown ? 1 : 0;
        (*a)->touchable = aShown;
    }
    for (auto& b : _leftBtns)
        if (b) b->alpha(aShown ? 1 : 0);
}

void Varadidaver::onCreatureClicked(const Record& aCreature) {
    if (_cleaned || !aCreature || _pendingDisplay || _monsterDisplay) return;
    auto player = PlayerData::ref;
    if (!player || !player->hasSeenCreature(aCreature->id)) return;
    auto creature = aCreature;  // the box handing it over is removed next
    removeBoxes();
    setControlsShown(false);
    _pendingDisplay = KitNodes::tweens().delayedCall(DISPLAY_DELAY, [this, creature] {
        _pendingDisplay.reset();
        onMakeMonsterDisplay(creature);
    }, this);
}

void Varadidaver::onMakeMonsterDisplay(const Record& aCreature) {
    if (_cleaned) return;
    _retiredDisplay.reset();
    _monsterDisplay = std::make_unique<VaradidaverDisplay>(KitNodes::root(), aCreature, [this] { onCloseDisplay(); });
}

void Varadidaver::onCloseDisplay() {
    if (_cleaned) return;
    if (_monsterDisplay) {
        _monsterDisplay->cleanUp();
        // This call comes from the display itself, so it is parked instead of destroyed; it is
        // freed when the next one opens or the encyclopedia is destroyed.
        _retiredDisplay = std::move(_monsterDisplay);
    }
    setControlsShown(true);
    // Must follow setControlsShown(), which sets both arrows to full strength; this sets them
    // again for the current page.
    showCreaturesInArray();
}

void Varadidaver::cleanUp() {
    if (_cleaned) return;
    _cleaned = true;
    if (PlayerData::ref) PlayerData::ref->unhideBoosts();
    if (GeneralInterface::REF) GeneralInterface::REF->hideCloseBtn();
    _creatures.clear();
    removeBoxes();
    if (_monsterDisplay) _monsterDisplay->cleanUp(), _monsterDisplay.reset();
    // The delayed call captures this, so it must not outlive the object.
    if (_pendingDisplay) _pendingDisplay->kill(), _pendingDisplay.reset();
    cleanUpFrame();
}
