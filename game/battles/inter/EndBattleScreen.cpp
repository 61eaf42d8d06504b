/*
 * Shows the result of a battle and books its rewards. The constructor does most of the work: it
 * counts the battle, then either shows the story dialog alone or builds the title, CLOSE, one
 * experience panel per creature and, after a win, a row of reward icons. The panels run one after
 * another through onShowNext, and CLOSE fades in when the last is done. They also hide and show
 * the whole screen through onHideAll and onShowAll. CLOSE only calls the owner back; cleanUp takes
 * the screen down and applies experience not yet shown.
 */
#include "battles/inter/EndBattleScreen.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>

#include "battles/inter/EndBattleScreenCreature.h"
#include "battles/inter/HudTweens.h"
#include "battles/teams/BattleEntity.h"
#include "battles/teams/BattleTeam.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "engine/core/Log.h"
#include "inter/kit/PlainButton.h"
#include "inter/kit/ForcedDialog.h"
#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "inventory/PlayerInventory.h"
#include "player/PlayerData.h"
#include "utils/services/GoogleAnalytics.h"
#include "utils/media/MusicManager.h"

namespace {
constexpr const char* kTag = "EndBattleScreen";
const char* const kBlame =
    "You set our docks ablaze, <PlayersName>, and now you dare raise your monsters against me? Leave Greenway, and never come back!";
}  // namespace

std::int32_t EndBattleScreen::paidBalance(std::int32_t aBalance, std::int32_t aHonorPoints) {
    // Added in 64 bits so that the sum cannot overflow, then capped at the 32-bit maximum:
    // 2147483600 + 100 gives 2147483647. Negative inputs count as 0, so -5 and 30 give 30.
    const std::int64_t sum = static_cast<std::int64_t>(std::max<std::int32_t>(aBalance, 0)) +
                             std::max<std::int64_t>(aHonorPoints, 0);
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

EndBattleScreen::EndBattleScreen(std::vector<std::shared_ptr<SideviewCreature>> aCreatures, int, eng::SpritePtr aParent,
                                 std::shared_ptr<BattleTeam> aOtherSide, std::vector<std::shared_ptr<Item>> aDroppedItems,
                                 OnClose aOnClose, bool aWon)
    : won(aWon),
      _creatures(std::move(aCreatures)),
      _parent(std::move(aParent)),
      _dropped(std::move(aDroppedItems)),
      _onClose(std::move(aOnClose)) {
    MusicManager::fadeTrack();
    auto player = PlayerData::ref;
    // A failure while counting is logged and goes no further, so the player still gets the screen.
    try {
        if (player && aOtherSide) {
            // Entered battles are counted whatever the result; the won counters below move only
            // after a win.
            if (aOtherSide->isWild())
                player->addToWildBattlesEntered();
            else
                player->addToNPCBattlesEntered();
            if (won) {
                MusicManager::mapChanged(player->lastMap());
                if (aOtherSide->isWild()) {
                    player->addToWildBattlesWon();
                    player->addToWildBattlesWonInARow();
                } else {
                    if (GoogleAnalytics::ref) GoogleAnalytics::ref->trackEvent("BattleWins", "NPCDefeat", aOtherSide->teamName());
                    player->addToNPCBattlesWon();
                    player->addToNPCBattlesWonInARow();
                }
            }
        }
    } catch (const std::exception& e) {
        eng::trace(std::string("Battle statistics failed: ") + e.what());
    }
    auto root = BattleEngineBase::stageRoot();
    // Without a parent from the opener the screen makes its own. Either way cleanUp removes it.
    if (!_parent) {
        _parent = eng::Sprite::create();
        _parent->cameraGroup = 2;
        if (root) root->addChild(_parent);
    }
    // The story battle: only its dialog.
    try {
        if (aOtherSide && !aOtherSide->entities.empty()) {
            auto active = aOtherSide->entities.front()->activeCreature();
            auto record = active ? active->creatureData() : nullptr;
            if (record && record->name() == "Ruvurori" && record->level() == 100) {
                _story = std::make_shared<ForcedDialog>("The Blame", kBlame, nullptr,
                                                        [this](const ForcedDialog::CloseValue&) {
                                                            if (PlayerData::ref) PlayerData::ref->healCreatures();
                                                            // The close may end the battle and with it this
                                                            // screen: clean up only while it still stands.
                                                            std::weak_ptr<char> life = _life;
                                                            // Copied because a clean-up started by the callback
                                                            // clears _onClose while it would still be running.
                                                            auto cb = _onClose;
                                                            if (cb) cb(*this);
                                                            if (!life.expired()) cleanUp();
                                                        },
                                                        2);
                if (auto d = active->display()) hud::tween(d, 1, {eng::nodeProp(d, eng::NodeProp::X, 0)});
                // Title, CLOSE, panels and icons stay unbuilt in this case, so the other methods
                // must cope with null members and empty lists.
                return;
            }
        }
    } catch (const std::exception& e) {
        eng::trace(std::string("Story check failed: ") + e.what());
    }
    std::string title = "YOU ARE DEFEATED";
    if (won && aOtherSide && !aOtherSide->entities.empty())
        title = hud::upper(aOtherSide->entities.front()->fullName()) + " WAS DEFEATED";
    _title = AssetCreator::CreateCenteredFlashTextWhiteGlow(0, won ? -185 : -205, 2, root,
                                                            static_cast<int>(900 * InitGame::RESCALE), title, 64);
    if (_title) {
        // A long name is set smaller rather than cut at the field's edges.
        const double full = 64 * InitGame::RESCALE;
        double room = AssetCreator::fieldRoom(_title);
        AssetCreator::shrinkToFit(_title, full, room);
        AssetCreator::centreShrunk(_title, full);
        _title->setScale(InitGame::RESCALE_REVERSE);
        _title->cameraGroup = 2;
    }
    _close = std::make_shared<PlainButton>("CLOSE");
    if (root) _close->parent(root);
    _close->x(0);
    _close->y(-275);
    _close->mouseClick([this](const eng::TouchEvent&) { onCloseClick(); });
    // Invisible until fadeCloseIn, which waits for the last panel.
    _close->alpha(0);
    // Panels stand 300 apart from the left: three creatures land at x -300, 0 and 300. The
    // callbacks hold a bare pointer to this screen, which owns the panels.
    for (std::size_t i = 0; i < _creatures.size(); ++i)
        _panels.push_back(std::make_unique<EndBattleScreenCreature>(
            _creatures[i], _parent, -300 + 300 * static_cast<int>(i), 150, [this] { onShowNext(); },
            [this] { onHideAll(); }, [this] { onShowAll(); }, won));
    // Only the first panel starts here; each one's onShowNext starts the next. With no creatures
    // nothing would ever call it, so CLOSE fades in at once.
    if (!_panels.empty())
        _panels.front()->doStartXP();
    else
        fadeCloseIn();
    // The reward row needs a win and something to show: at least one dropped item or some coins.
    if (won && player && aOtherSide && (!_dropped.empty() || aOtherSide->honorPoints > 0)) {
        _bottomPanel = hud::picture("interface_bottomwhitebit");
        _bottomPanel->setPosition(0, 270);
        _parent->addChild(_bottomPanel);
        _label = AssetCreator::CreateLeftFlashTextSolidGlow(-440, -30, 2, _bottomPanel,
                                                            static_cast<int>(400 * InitGame::RESCALE), "Items Dropped", 48);
        if (_label) _label->setScale(InitGame::RESCALE_REVERSE);
        // Items are given when the screen is built, not when an icon is tapped or the screen
        // closed; the icons just display them.
        if (player->myInventory()) player->myInventory()->addBulkItems(_dropped);
        double x = -40;  // right of the label
        // Adds one icon and moves x on by 80, so the row runs -40, 40, 120 and so on. _icons,
        // _iconFits and _captions each get one entry per icon and must stay in step, as a tap
        // looks them up by the same index.
        auto addIcon = [&](eng::SpritePtr aIcon, const std::string& aCaption) {
            // An icon without a picture is shown as a coin, so the reward still has something to
            // tap.
            if (!aIcon || !aIcon->texture()) aIcon = hud::picture("icon_coin");
            aIcon->cameraGroup = 2;
            // A picture wider or taller than its step in the row is set smaller, so that no two
            // icons share a touch; on the bottom panel, raised where a tall picture would reach past
            // the screen's bottom edge.
            const double big = std::max(aIcon->textureWidth() * std::abs(aIcon->scaleX),
                                        aIcon->textureHeight() * std::abs(aIcon->scaleY));
            // Only ever shrinks: a picture twice as big as ICON_FIT gets 0.5, a smaller one keeps
            // its size. The factor is kept because the caption has to undo it.
            const double fit = big > ICON_FIT ? ICON_FIT / big : 1;
            aIcon->scaleX *= fit;
            aIcon->scaleY *= fit;
            _iconFits.push_back(fit);
            // Measured after the fit, so the height is the one really shown.
            const double half = aIcon->textureHeight() * std::abs(aIcon->scaleY) / 2;
            aIcon->setPosition(x, std::min(ICON_Y, InitGame::screenBottom() - half - EDGE_MARGIN));
            aIcon->touchable = true;
            const std::size_t index = _icons.size();
            // The handler keeps an index rather than the sprite, and onItemClicked checks it
            // against the current list.
            aIcon->onTap().add(this, kTag, [this, index](const eng::TouchEvent&) { onItemClicked(index); });
            _parent->addChild(aIcon);
            _icons.push_back(aIcon);
            _captions.push_back(aCaption);
            x += 80;
        };
        if (aOtherSide->honorPoints > 0) {
            const std::int32_t n = aOtherSide->honorPoints;
            // Made only for its picture; the coins themselves are added to the balance below and
            // this item never enters the inventory.
            auto coin = std::make_shared<Item>();
            coin->softPrice = n;
            addIcon(coin->makeSprite(), std::to_string(n) + " Zenthi Coins");
            player->setSoftCurrency(paidBalance(player->softCurrency(), n));
        }
        for (auto& item : _dropped)
            if (item) addIcon(item->makeSprite(), item->name);
    }
    // Comes last because the title, the coins and the battle type are all read from the other side
    // above.
    if (aOtherSide) aOtherSide->cleanUp();
}

EndBattleScreen::~EndBattleScreen() { cleanUp(); }

void EndBattleScreen::onItemClicked(std::size_t aIcon) {
    if (aIcon >= _icons.size()) return;
    // Worked out before _shownFor is reset. At most one caption is open: tapping another icon
    // moves it, and tapping the same icon again closes it.
    const bool same = _shownFor == static_cast<int>(aIcon);
    _shownCaption = CleaningUtils::removeNodeAndDisposeFlashText(_shownCaption);
    _shownFor = -1;
    if (same) return;
    // The caption hangs on the icon: it undoes the icon's fit to its step.
    const double iconScale = aIcon < _iconFits.size() ? _iconFits[aIcon] : 1;
    // With a fit of 0.5 the offset becomes -120 in the icon's space, which the icon's shrinking
    // brings back to -60. The text scale is divided by the same factor, so captions look equally
    // large on every icon.
    _shownCaption = hud::centred(AssetCreator::CreateCenteredFlashTextWhiteGlowLight(0, -60 / iconScale, 2, _icons[aIcon],
                                                                        static_cast<int>(300 * InitGame::RESCALE),
                                                                        _captions[aIcon], 32));
    if (_shownCaption) _shownCaption->setScale(InitGame::RESCALE_REVERSE / iconScale);
    _shownFor = static_cast<int>(aIcon);
}

void EndBattleScreen::fadeCloseIn() {
    if (!_close) return;
    _close->alpha(0.01);
    if (auto n = _close->node()) hud::fade(n, 1.2, 1);
}

void EndBattleScreen::onShowNext() {
    // The count doubles as the index of the next panel. With three panels the first two reports
    // start panels 1 and 2, and the third ends the run.
    ++_panelsDone;
    if (_panelsDone < static_cast<int>(_panels.size())) {
        _panels[_panelsDone]->doStartXP();
        return;
    }
    // Talents and revive open on all panels together, once none has experience left to run.
    for (auto& p : _panels) p->allowTalentsAndRevive();
    fadeCloseIn();
}

void EndBattleScreen::onHideAll() {
    if (_close) _close->alpha(0);
    if (_label) _label->alpha = 0;
    for (auto& p : _panels) p->hideAllAssets();
    // Hidden icons take no taps: a window stands over them, and a caption opened unseen would
    // show once the screen comes back.
    for (auto& i : _icons) {
        i->alpha = 0;
        i->touchable = false;
    }
    if (_bottomPanel) _bottomPanel->alpha = 0;
    if (_title) _title->alpha = 0;
    // Drops a hide still waiting from an earlier call, so that only one is pending.
    hud::kill(_secondHide);
    // A fade of CLOSE begun shortly before the hide may go on raising its alpha, so CLOSE and the
    // title are set to 0 once more after a delay.
    _secondHide = hud::later(this, 1, [this] {
        _secondHide = nullptr;
        if (_close) _close->alpha(0);
        if (_title) _title->alpha = 0;
    });
}

void EndBattleScreen::onShowAll() {
    // A show cancels the pending second hide, so the screen never stays without a usable CLOSE;
    // CLOSE itself comes back only once every panel has run.
    hud::kill(_secondHide);
    if (_label) _label->alpha = 1;
    for (auto& p : _panels) p->showAllAssets();
    for (auto& i : _icons) {
        i->alpha = 1;
        i->touchable = true;
    }
    if (_bottomPanel) _bottomPanel->alpha = 1;
    if (_title) _title->alpha = 1;
    if (_panelsDone >= static_cast<int>(_panels.size())) fadeCloseIn();
}

void EndBattleScreen::onCloseClick() {
    // The title's alpha tells whether the screen is showing: onHideAll sets it to 0 and onShowAll
    // back to 1. A click while another window covers the screen is therefore dropped.
    if (!_title || _title->alpha < 1) return;
    // The owner may clean up or destroy the screen in this call, so a copy is called and no member
    // is used afterwards.
    auto close = _onClose;
    if (close) close(*this);
}

void EndBattleScreen::cleanUp() {
    if (_cleaned) return;
    // Set before anything is taken down, so a call that comes back in from a callback, or later
    // from the destructor, returns at once.
    _cleaned = true;
    // The delayed hide uses this screen through a bare pointer and must not fire after it is gone.
    hud::kill(_secondHide);
    CreatureTweens::manager().killTweensOf(this);
    if (_story) {
        // Moved out first, so the member is already empty if closing the dialog leads back here,
        // while the local reference keeps the dialog alive until it is done.
        auto s = std::move(_story);
        _story = nullptr;
        s->cleanUp();
    }
    // Experience that a panel never got to show is not lost.
    for (auto& p : _panels) p->applyPendingXP();
    // Must follow applyPendingXP, which still needs the panels intact.
    for (auto it = _panels.rbegin(); it != _panels.rend(); ++it) (*it)->cleanUp();
    _shownCaption = CleaningUtils::removeNodeAndDisposeFlashText(_shownCaption);
    // The label hangs on the bottom panel, so it is disposed before that panel goes.
    _label = CleaningUtils::removeNodeAndDisposeFlashText(_label);
    for (auto& i : _icons) CleaningUtils::removeNodeAndDispose(i, false);
    // An emptied list also makes onItemClicked reject any index from a late tap.
    _icons.clear();
    _iconFits.clear();
    if (ItemsManager::ref) ItemsManager::ref->nullAllItems();
    _title = CleaningUtils::removeNodeAndDisposeFlashText(_title);
    if (_close) _close->cleanUp();
    _onClose = nullptr;
    _bottomPanel = CleaningUtils::removeNodeAndDispose(_bottomPanel, false);
    // The parent goes last, since the panels, icons and bottom panel were attached to it.
    _parent = CleaningUtils::removeNodeAndDispose(_parent, false);
}
