#include "inter/GeneralInterface.h"

#include <algorithm>
#include <cmath>

#include "battles/BattleEngineBase.h"
#include "engine/app/Engine.h"
#include "engine/core/MainQueue.h"
#include "engine/scene/NodeTweens.h"
#include "inter/kit/CurrencyHolder.h"
#include "inter/kit/KitNodes.h"
#include "inter/SettingsScreen.h"
#include "inter/dialogs/NPCDialog.h"
#include "inter/questlog/QuestLog.h"
#include "inter/varadidaver/VaradidaverBase.h"
#include "inventory/bag/DisplayableInventory.h"
#include "maps/MapBase.h"
#include "player/PlayerData.h"
#include "utils/media/AssetCreator.h"
#include "utils/base/InitGame.h"
#include "utils/media/CleaningUtils.h"
#include "utils/media/TextureManager.h"

GeneralInterface* GeneralInterface::REF = nullptr;

namespace {

constexpr int kInterface = 2;

// Texture id of each icon, by index.
constexpr const char* kIconTextures[GeneralInterface::ICON_COUNT] = {
    "icon_ranch",   "icon_swapcreatures",  "icon_varadidaver", "icon_worldmap",
    "icon_questlog", "interface_inventory", "icon_worldstore", "icon_gears",
};

// The icons whose textures stay registered when the bar comes down (the bag and the store show
// them too).
bool keepsTexture(int aIndex) {
    return aIndex == GeneralInterface::RANCH || aIndex == GeneralInterface::BAG || aIndex == GeneralInterface::STORE;
}

// The icons a close mark can hang on.
bool takesMark(int aIndex) {
    return aIndex == GeneralInterface::RANCH || aIndex == GeneralInterface::LINEUP ||
           aIndex == GeneralInterface::ENCYCLOPEDIA || aIndex == GeneralInterface::WORLD_MAP ||
           aIndex == GeneralInterface::STORE;
}

// Keeps a window object alive until the current dispatch is over (it may be the window's own).
template <class T>
void dropLater(std::shared_ptr<T>& aWindow) {
    if (!aWindow) return;
    std::shared_ptr<T> dropped = std::move(aWindow);
    aWindow.reset();
    eng::MainQueue::instance().post([dropped] {});
}

// The pictures' half widths at scale 1: the icons and the currency box.
constexpr double kIconHalf = 40, kBoxHalf = 110;

}  // namespace

double GeneralInterface::fitScale() {
    const double right = ICON_X0 + ICON_STEP * (ICON_COUNT - 1) + kIconHalf;
    const double left = SOFT_BOX_X - kBoxHalf * BOX_SCALE;
    const double room = std::min(InitGame::screenRight() - EDGE_MARGIN, -InitGame::screenLeft() - EDGE_MARGIN);
    return std::clamp(std::min(room / right, room / -left), 0.1, 1.0);
}

GeneralInterface::Hooks& GeneralInterface::hooks() {
    static Hooks h;
    return h;
}

GeneralInterface::GeneralInterface() {
    REF = this;
    reAdd();
}

GeneralInterface::~GeneralInterface() {
    if (REF == this) REF = nullptr;
    // The bag window may outlive the bar for the rest of a dispatch.
    if (_inventory) _inventory->removeEventListener(DisplayableInventory::CLOSE, this, "GeneralInterface.bag");
    if (!eng::Engine::current()) return;
    cleanUp();
    _closeMark = CleaningUtils::removeNodeAndDispose(_closeMark, false);
    cleanBoxes();
    for (auto& t : _floating) {
        KitNodes::tweens().killTweensOf(t.get());
        CleaningUtils::removeNodeAndDisposeFlashText(t);
    }
    _floating.clear();
}

eng::SpritePtr GeneralInterface::icon(int aIndex) const {
    return aIndex >= 0 && aIndex < ICON_COUNT ? _icons[static_cast<std::size_t>(aIndex)] : nullptr;
}

// ---- building ------------------------------------------------------------------------------------

void GeneralInterface::recreate() {
    cleanUp();
    if (BattleEngineBase::BATTLE_ACTIVE) return;
    _bar = AssetCreator::createSprite(kInterface);
    for (int i = 0; i < ICON_COUNT; ++i) {
        auto texture = TextureManager::getPictureTexture(kIconTextures[i], true);
        auto icon = eng::Sprite::create(texture);
        icon->cameraGroup = kInterface;
        icon->touchable = true;
        icon->setPosition(ICON_X0 + ICON_STEP * i, ICON_Y);
        icon->onTap().add(this, "GeneralInterface.icon", [this, i](const eng::TouchEvent&) { onTap(i); });
        _bar->addChild(icon);
        _icons[static_cast<std::size_t>(i)] = icon;
    }
    makeBoxes();
    _softBox->parent(_bar);
    _softBox->x(static_cast<int>(SOFT_BOX_X));
    _softBox->y(static_cast<int>(BOX_Y));
    _premiumBox->parent(_bar);
    _premiumBox->x(static_cast<int>(PREMIUM_BOX_X));
    _premiumBox->y(static_cast<int>(BOX_Y));
    if (_closeButtonIndex != -1) showCloseBtn(_closeButtonIndex);
}

void GeneralInterface::reAdd() {
    recreate();
    if (!_bar) return;
    _softBox->defaultCamera(kInterface);
    _premiumBox->defaultCamera(kInterface);
    _bar->cameraGroup = kInterface;
    KitNodes::root()->addChild(_bar);
    if (_closeButtonIndex != -1) showCloseBtn(_closeButtonIndex);
    _bar->setPosition(BAR_X, BAR_Y);
    _bar->setScale(fitScale());
}

void GeneralInterface::cleanUp() {
    // The mark goes first: it may hang on an icon, whose disposal would take it along.
    _closeMark = CleaningUtils::removeNodeAndDispose(_closeMark, false);
    for (int i = 0; i < ICON_COUNT; ++i) {
        auto& icon = _icons[static_cast<std::size_t>(i)];
        if (!icon) continue;
        icon->onTap().remove(this, "GeneralInterface.icon");
        icon = CleaningUtils::removeNodeAndDispose(icon, !keepsTexture(i));
    }
    cleanBoxes();
    _bar = CleaningUtils::removeNodeAndDispose(_bar);
}

void GeneralInterface::defaultCamera(int aGroup) {
    if (_bar) _bar->cameraGroup = static_cast<std::uint32_t>(aGroup);
}

void GeneralInterface::makeBoxes() {
    if (!_softBox) _softBox = std::make_unique<CurrencyHolder>(false);
    if (!_premiumBox) _premiumBox = std::make_unique<CurrencyHolder>(true);
    _softBox->scale(BOX_SCALE);
    _premiumBox->scale(BOX_SCALE);
}

void GeneralInterface::cleanBoxes() {
    if (_softBox) _softBox->cleanUp();
    if (_premiumBox) _premiumBox->cleanUp();
    _softBox.reset();
    _premiumBox.reset();
}

// ---- the close mark ------------------------------------------------------------------------------

void GeneralInterface::showCloseBtn(int aIndex) {
    if (!_closeMark) {
        _closeMark = eng::Sprite::create(TextureManager::getPictureTexture("interface_close", true));
        _closeMark->cameraGroup = kInterface;
    }
    _closeMark->setScale(MARK_SCALE);
    _closeMark->setPosition(MARK_X, MARK_Y);
    _closeButtonIndex = aIndex;
    if (!takesMark(aIndex)) return;
    auto on = icon(aIndex);
    if (!on) return;
    // A tap on the mark bubbles up to the icon's own handler. The icon comes in front of its
    // neighbours, which the mark overlaps.
    _closeMark->touchable = true;
    on->addChild(_closeMark);
    if (auto* bar = on->parent()) bar->setChildIndex(on.get(), bar->numChildren() - 1);
}

void GeneralInterface::hideCloseBtn() {
    _closeButtonIndex = -1;
    _closeMark = CleaningUtils::removeNodeAndDispose(_closeMark, false);
}

void GeneralInterface::hideCloseFrom(int aIndex) {
    if (_closeButtonIndex == aIndex) _closeButtonIndex = -1;
    if (_closeButtonIndex == -1) hideCloseBtn();
}

// ---- during a battle -----------------------------------------------------------------------------

void GeneralInterface::onBattleInterface() {
    makeBoxes();
    // Placed and sized as on the bar, fitted to the screen as the bar is.
    const double fit = fitScale();
    _softBox->scale(BOX_SCALE * fit);
    _premiumBox->scale(BOX_SCALE * fit);
    auto root = KitNodes::root();
    _softBox->parent(root);
    _softBox->x(static_cast<int>(std::lround(SOFT_BOX_X * fit)));
    _softBox->y(static_cast<int>(BATTLE_BOX_Y));
    _softBox->defaultCamera(kInterface);
    _premiumBox->parent(root);
    _premiumBox->x(static_cast<int>(std::lround(PREMIUM_BOX_X * fit)));
    _premiumBox->y(static_cast<int>(BATTLE_BOX_Y));
    _premiumBox->defaultCamera(kInterface);
}

void GeneralInterface::cleanBattleInterfaceDisplay() { cleanBoxes(); }

// ---- the icons -----------------------------------------------------------------------------------

void GeneralInterface::onTap(int aIndex) {
    if (aIndex != SETTINGS && NPCDialog::DIALOG_OPEN) return;
    switch (aIndex) {
        case RANCH: return onRanchClick();
        case LINEUP: return onChangeLineup();
        case ENCYCLOPEDIA: return onVaradidaverOpen();
        case WORLD_MAP: return onOpenWorldMap();
        case QUEST_LOG: return onQuestLogClick();
        case BAG: return onInventoryClick();
        case STORE: return onStoreClick();
        case SETTINGS: return onSettingsClick();
        default: return;
    }
}

void GeneralInterface::cleanOpenWindows(bool aWasVaradidaverOpen, bool aInventoryOpening) {
    if (_inventory) onInventoryClose();
    if (!aWasVaradidaverOpen && !aInventoryOpening) {
        auto encyclopedia = onOpenVaradidaver;
        if (encyclopedia) encyclopedia(true);
    }
    if (_questLog) {
        _questLog->cleanUp();
        dropLater(_questLog);
    }
    if (_changeLineup) {
        _changeLineup->cleanUp();
        dropLater(_changeLineup);
        // The mark goes with the lineup screen; map input and the live-quest panel are left to the
        // window that opens next (each sets both and gives them back when it closes).
        hideCloseFrom(LINEUP);
    }
}

void GeneralInterface::onRanchClick() {
    if (!PlayerData::ref || PlayerData::ref->creatureCount() == 0) return;
    cleanOpenWindows();
    auto open = onOpenRanch;
    if (open) open();
}

void GeneralInterface::closeLineup() {
    hideCloseBtn();
    if (PlayerData::ref) PlayerData::ref->createActiveQuestSprite();
    if (_changeLineup) _changeLineup->cleanUp();
    dropLater(_changeLineup);
}

void GeneralInterface::onChangeLineup() {
    if (_changeLineup) {
        closeLineup();
        cleanOpenWindows();
        return;
    }
    auto ask = onLineupChange;
    const bool mayOpen = ask ? ask() : true;
    if (mayOpen && !_questLog && !_inventory && hooks().openLineup) {
        if (PlayerData::ref) PlayerData::ref->cleanActiveQuestSprite();
        _changeLineup = hooks().openLineup();
        if (_changeLineup) {
            // The lineup's backdrop keeps touches off the map; the bar stays above it, so that its
            // icons (and the mark that closes the lineup) still answer.
            if (_bar && _bar->parent()) {
                auto root = KitNodes::root();
                root->setChildIndex(_bar.get(), root->numChildren() - 1);
            }
            showCloseBtn(LINEUP);
            return;
        }
        if (PlayerData::ref) PlayerData::ref->createActiveQuestSprite();
    }
    // The ranch switched its own lineup view instead.
    if (hooks().ranchOpen && hooks().ranchOpen()) return;
    showUnavailable();
}

void GeneralInterface::cleanChangeLineup() {
    if (_changeLineup) closeLineup();
}

void GeneralInterface::closeWindows() {
    onInventoryClose();
    if (_questLog) {
        _questLog->cleanUp();
        dropLater(_questLog);
    }
    cleanChangeLineup();
}

void GeneralInterface::showUnavailable() {
    const double r = InitGame::RESCALE > 0 ? InitGame::RESCALE : 1;
    auto text = AssetCreator::CreateCenteredFlashTextWhiteGlow(0, 0, kInterface, KitNodes::root(), static_cast<int>(800 * r),
                                                               UNAVAILABLE);
    // Centred on the middle of the screen at its design size.
    text->pivotX = text->fieldWidth() / 2.0;
    text->pivotY = text->fieldHeight() / 2.0;
    text->setScale(1 / r);
    text->cameraGroup = kInterface;
    _floating.push_back(text);
    eng::Node* key = text.get();
    KitNodes::tweens()
        .to(key, FLOAT_SECONDS, {eng::nodeProp(text, eng::NodeProp::Y, FLOAT_TO_Y)})
        ->ease(eng::Ease::QuintOut)
        .onComplete([this, key] {
            for (auto it = _floating.begin(); it != _floating.end(); ++it) {
                if (it->get() != key) continue;
                CleaningUtils::removeNodeAndDisposeFlashText(*it);
                _floating.erase(it);
                return;
            }
        });
}

void GeneralInterface::onVaradidaverOpen() {
    cleanOpenWindows(true);
    auto toggle = onOpenVaradidaver;
    if (toggle) toggle(false);
    if (VaradidaverBase::OPEN) showCloseBtn(ENCYCLOPEDIA);
}

void GeneralInterface::onOpenWorldMap() {
    cleanOpenWindows();
    auto open = onMapOpen;
    if (open) open();
}

void GeneralInterface::onQuestLogClick() {
    if (_questLog) {
        _questLog->cleanUp();
        dropLater(_questLog);
        return;
    }
    cleanOpenWindows(false, true);
    _questLog = std::make_shared<QuestLog>([this](const eng::TouchEvent&) { onCloseQuestLog(); });
}

void GeneralInterface::onCloseQuestLog() {
    if (_questLog) _questLog->cleanUp();
    dropLater(_questLog);
}

void GeneralInterface::onInventoryClick() {
    if (_inventory) return onInventoryClose();
    cleanOpenWindows(false, true);
    // Opening takes this bar off the screen (the bag window's own rule).
    auto bag = std::make_shared<DisplayableInventory>();
    _inventory = bag;
    bag->playerInventory(PlayerData::ref ? PlayerData::ref->myInventory().get() : nullptr);
    bag->addEventListener(DisplayableInventory::CLOSE, this, "GeneralInterface.bag",
                          [this](const eng::Event&) { onInventoryClose(); });
}

void GeneralInterface::onInventoryClose() {
    auto bag = _inventory;
    if (!bag) return;
    dropLater(_inventory);
    bag->removeEventListener(DisplayableInventory::CLOSE, this, "GeneralInterface.bag");
    bag->cleanUp();
}

void GeneralInterface::onStoreClick() {
    cleanOpenWindows();
    auto open = onOpenStore;
    if (open) open();
}

void GeneralInterface::onSettingsClick() {
    // A settings window already open stays as it is.
    if (SettingsScreen::OPEN) return;
    dropLater(_settings);
    _settings = std::make_shared<SettingsScreen>(
        [this] {
            // The main-menu action tears the world down, this bar included.
            dropLater(_settings);
            auto cleanAll = onCleanAll;
            if (cleanAll) cleanAll();
        },
        [](const eng::TouchEvent&) {});
}
