/*
 * Shows the bound creature's state as up to three bars, kept current by listeners on the record.
 * setCreature releases the old record, adds the bars the new one needs and fills them; after that
 * the record's events drive them. Bars once made stay for later creatures until cleanUp. A bar
 * made by a later setCreature has no parent until parent() is called again.
 */
#include "creatureinfo/sideview/BattleHealthBar.h"

#include "creatureinfo/CreatureData.h"
#include "events/CreatureEvent.h"

namespace {
constexpr const char* kTag = "BattleHealthBar";
}

// A scale of 1.5 gives 1.0 across and 1.25 down. The energy and resistance bars take the same
// width and half the height.
BattleHealthBar::BattleHealthBar(double aBarScale)
    : _defaultScaleX(2.0 / 3.0 * aBarScale), _defaultScaleY(5.0 / 6.0 * aBarScale) {
    _healthBar = std::make_unique<BarDisplay>();
    _healthBar->setScale(_defaultScaleX, _defaultScaleY);
    _healthBar->setPosition(0, 40);
}

BattleHealthBar::~BattleHealthBar() { cleanUp(); }

void BattleHealthBar::setCreature(const std::shared_ptr<CreatureData>& aCreature, bool aLightweight) {
    _ranchViewMode = aLightweight;
    // Comes before the null test, so passing null unbinds the present creature.
    cleanCurrentCreature();
    if (!aCreature || !_healthBar) return;
    _creature = aCreature;
    CreatureData* c = aCreature.get();
    // The handlers hold the record as a plain pointer. That works because _creature owns it and
    // cleanCurrentCreature takes the listeners off before letting it go; an owning pointer here
    // would make the record keep itself alive.
    c->addEventListener(CreatureEvent::CREATURE_HEALTH_CHANGE, this, kTag, [this, c](const eng::Event&) {
        if (_healthBar) _healthBar->setFillSize(c->getHPAsPercentage());
        if (_energyBar) _energyBar->setFillSize(c->getEnergyAsPercentage());
    });
    c->addEventListener(CreatureEvent::CREATURE_ENERGY_CHANGE, this, kTag, [this, c](const eng::Event&) {
        if (_energyBar) _energyBar->setFillSize(c->getEnergyAsPercentage());
    });
    if (!aLightweight) c->addEventListener(CreatureEvent::CREATURE_FAINT_STARTED, this, kTag, [](const eng::Event&) {});
    if (!c->isWild && c->ownerID() == 1 && !_energyBar) {
        _energyBar = std::make_unique<BarDisplay>(2, 0.21, 0.8);
        _energyBar->setScale(_defaultScaleX, _defaultScaleY / 2);
        _energyBar->setPosition(0, 60);
    }
    if (c->isWild) {
        if (!_resistanceBar) {
            _resistanceBar = std::make_unique<BarDisplay>(4, 1, 1);
            _resistanceBar->setScale(_defaultScaleX, _defaultScaleY / 2);
            _resistanceBar->setPosition(0, 60);
        }
        c->addEventListener(CreatureEvent::CREATURE_RESISTANCE_CHANGE, this, kTag, [this, c](const eng::Event&) {
            if (_resistanceBar) _resistanceBar->setFillSize(c->getResistanceAsPercentage());
        });
    }
    refresh();
}

void BattleHealthBar::refresh() {
    if (!_creature) return;
    if (_healthBar) _healthBar->setFillSize(_creature->getHPAsPercentage());
    if (_energyBar) _energyBar->setFillSize(_creature->getEnergyAsPercentage());
    // A resistance bar can remain from an earlier wild creature, so the present one is asked as
    // well.
    if (_resistanceBar && _creature->isWild) _resistanceBar->setFillSize(_creature->getResistanceAsPercentage());
}

void BattleHealthBar::parent(const eng::NodePtr& aParent) {
    if (!aParent) return;
    if (_healthBar) _healthBar->parent(aParent);
    if (_resistanceBar) _resistanceBar->parent(aParent);
    if (_energyBar) _energyBar->parent(aParent);
}

void BattleHealthBar::y(double aY) {
    if (_healthBar) _healthBar->setPosition(0, aY);
    if (_energyBar) _energyBar->setPosition(0, aY + 100);
}

// The energy bar is scaled first because both heights derive from the health bar's present one.
// Swapping the steps would apply the factor 1.1 twice to the energy bar.
void BattleHealthBar::smallDisplay() {
    if (!_healthBar) return;
    if (_energyBar) _energyBar->setPosition(0, 32);
    _healthBar->setPosition(0, 20);
    if (_energyBar) _energyBar->setScale(0, _healthBar->scaleY() * 1.1);
    _healthBar->setScale(0, _healthBar->scaleY() * 1.1);
}

void BattleHealthBar::cleanCurrentCreature() {
    if (_creature) _creature->removeListenersOf(this);
    _creature.reset();
}

void BattleHealthBar::cleanUp() {
    // Stops the events before the bars go. The pointers are null afterwards, so the destructor can
    // follow an explicit call.
    cleanCurrentCreature();
    if (_healthBar) _healthBar->cleanUp();
    if (_energyBar) _energyBar->cleanUp();
    if (_resistanceBar) _resistanceBar->cleanUp();
    _healthBar.reset();
    _energyBar.reset();
    _resistanceBar.reset();
}
