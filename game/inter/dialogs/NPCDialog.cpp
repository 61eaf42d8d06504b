/*
 * Runs a conversation with an NPC: it picks the text that fits the player's state, shows it page
 * by page and reports the outcome as a code, with battle data where a battle follows. The
 * constructor works in a fixed order: choose the text, which may also change quests, rewards and
 * buttons; replace names; split into pages; place the buttons; hang the close handler. Taps that
 * end the talk go to finish, which calls the owner's callback but does not close the dialog.
 * DIALOG_OPEN and the map cover are taken in the constructor and given back by cleanUp.
 */
#include "inter/dialogs/NPCDialog.h"

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/PlainButton.h"
#include "inter/kit/ForcedDialog.h"
#include "inventory/Item.h"
#include "maps/MapBase.h"
#include "maps/assets/BattleCreationData.h"
#include "maps/assets/BattleEntityCreation.h"
#include "maps/npcs/NPC.h"
#include "player/PlayerData.h"
#include "quests/Quest.h"
#include "quests/QuestDB.h"
#include "utils/base/MapGate.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/services/GoogleAnalytics.h"
#include "utils/base/InitGame.h"
#include "utils/base/LastMouseAction.h"
#include "utils/media/SoundManager.h"
#include "utils/media/TextureManager.h"
#include "utils/base/TickTimer.h"

bool NPCDialog::DIALOG_OPEN = false;

namespace {
constexpr const char* kCloseTag = "NPCDialog.close";
constexpr const char* kAcceptTag = "NPCDialog.accept";
constexpr const char* kArrowTag = "NPCDialog.arrow";
constexpr const char* kRewardTag = "NPCDialog.reward";

constexpr std::int32_t kDemoQuest = 999;
constexpr std::int32_t kStarterQuest = 1000;
constexpr std::int32_t kCatchQuest = 1014;
constexpr std::int32_t kBanishmentQuest = 17;
constexpr double TITLE_SIZE = 30;

void track(const std::string& aAction, const std::string& aLabel) {
    if (GoogleAnalytics::ref) GoogleAnalytics::ref->trackEvent("Quests", aAction, aLabel);
}

std::string playerName() { return PlayerData::ref ? PlayerData::ref->name() : std::string(); }

std::string quoted(const std::string& aName) { return "\"" + aName + "\""; }
}  // namespace

// ------------------------------------------------------------------------------------ accept button

AcceptButton::AcceptButton() {
    sprite = KitNodes::pictureSprite("interface_accept");
    sprite->cameraGroup = 2;
    sprite->touchable = true;
    const int w = static_cast<int>(sprite->textureWidth() > 0 ? sprite->textureWidth() : 160);
    text = AssetCreator::CreateCenteredAlignedFlashTextNoGlow(0, 0, 2, sprite, static_cast<int>(w * InitGame::RESCALE),
                                                              "Accept Quest", 22, 0xFFFFFF);
    text->setScale(InitGame::RESCALE_REVERSE);
    KitNodes::centre(text);
    text->touchable = false;
}

AcceptButton::~AcceptButton() { cleanUp(); }

// This runs twice for a button the dialog drops: once by name in NPCDialog::cleanUp and again from
// the destructor, so it has to cope with pointers already cleared.
void AcceptButton::cleanUp() {
    if (sprite) sprite->removeTouchListeners();
    text = CleaningUtils::removeNodeAndDisposeFlashText(text);
    sprite = CleaningUtils::removeNodeAndDispose(sprite, false);
}

// ------------------------------------------------------------------------------------ the dialog

NPCDialogHooks& NPCDialog::hooks() {
    // One set shared by every dialog, created on first use, so the hooks can be filled in before
    // any dialog exists.
    static NPCDialogHooks h;
    return h;
}

std::string NPCDialog::replaceNameTokens(const std::string& aText, const std::string& aName) {
    return ForcedDialog::replaceNameTokens(aText, aName);
}

NPCDialog::NPCDialog(std::shared_ptr<NPC> aNPC, OnComplete aOnComplete, bool aDoBattle, bool aBattleComplete)
    : DialogBase(), _npc(std::move(aNPC)), _onComplete(std::move(aOnComplete)) {
    DIALOG_OPEN = true;
    SoundManager::sounds().playSound("npcdialogopen");
    MapGate::cover(this);

    const double r = InitGame::RESCALE, rr = InitGame::RESCALE_REVERSE;
    _title = _npc ? _npc->myName : std::string();
    _titleText = AssetCreator::CreateLeftAlignedFlashTextNoGlow(-225, -185, 2, _sprite, static_cast<int>(450 * r), _title, TITLE_SIZE);
    _titleText->setScale(rr);
    // The title keeps to one line: a long one shrinks to the field instead of wrapping onto the body.
    _titleText->setWordWrap(false);
    fitTitle();
    _bodyText = AssetCreator::CreateLeftAlignedFlashTextNoGlow(-225, -130, 2, _sprite, static_cast<int>(450 * r), "", 20);
    _bodyText->setFieldSize(_bodyText->fieldWidth(), static_cast<int>(260 * r));
    _bodyText->setScale(rr);

    std::string text;
    auto battle = _npc ? _npc->battleData() : nullptr;
    // After a battle, this NPC without battle data hands over kStarterQuest at once, and closing
    // reports 1. An NPC that has battle data gives its postText and reports 9; for the rest, a
    // finished battle without data falls through to chooseText.
    if (aBattleComplete && _npc && !battle && _npc->myName == "Ricky") {
        text = "You'll learn much more about Zorode Vezuvede over time! Oh Dear! Jaclyn doesn't look too happy! Lets go "
               "and talk to her now..";
        if (PlayerData::ref && QuestDB::REF) PlayerData::ref->addQuest(QuestDB::REF->getQuestByID(kStarterQuest), true, false);
        _resultCode = 1;
    } else if (aBattleComplete && battle) {
        text = battle->postText;
        _resultCode = 9;
    } else {
        // This can create the accept button, remove the close sign or add the battle buttons, so
        // page layout and the close handler have to come after it.
        text = chooseText(aDoBattle);
    }

    text = replaceNameTokens(text, playerName());
    _pages = eng::split(text, '^');
    if (_pages.empty()) _pages.push_back("");
    placeAcceptButton();
    if (PlayerData::ref) PlayerData::ref->cleanActiveQuestSprite();
    showPage(0);
    hangCloseHandler();
}

NPCDialog::~NPCDialog() {
    // The qualified call names this class's version outright, which is also the one a destructor
    // reaches, and the test skips it when the owner has already cleaned up.
    if (!_cleaned) NPCDialog::cleanUp();
}

void NPCDialog::setTitle(const std::string& aTitle) {
    _title = aTitle;
    if (_titleText) _titleText->setText(aTitle);
    fitTitle();
}

void NPCDialog::fitTitle() {
    // Shrinks from the full size, cut to a whole number: with a RESCALE of 1.5 that is 45. The
    // gutter on both sides is taken off the field width, so the text has to fit between them.
    if (_titleText)
        AssetCreator::shrinkToFit(_titleText, std::trunc(TITLE_SIZE * InitGame::RESCALE),
                                  _titleText->fieldWidth() - 2 * eng::VectorText::GUTTER);
}

std::string NPCDialog::title() const { return _title; }
std::string NPCDialog::bodyText() const { return _bodyText ? _bodyText->text() : std::string(); }

// The first match wins: battle, quest in progress, quest on offer, quest to hand in, default text.
// Besides returning text it sets the title and the members that later decide what a tap reports,
// so it should run once per dialog.
std::string NPCDialog::chooseText(bool aDoBattle) {
    if (!_npc) return "";
    const std::string name = _npc->myName;
    auto& player = PlayerData::ref;
    if (aDoBattle) {
        _battle = true;
        // The close mark becomes the battle sign.
        if (_close) _close->setTexture(TextureManager::getPictureTexture("npcicon_battle"));
        auto battle = _npc->battleData();
        return battle ? battle->preText : std::string();
    }
    // A kBanishmentQuest in progress is passed over once ruvuroriDone is 1, so that the search can
    // go on and reach the hand-in below.
    if (auto q = _npc->inProgressQuest(); q && !(q->questID == kBanishmentQuest && player && player->ruvuroriDone == 1)) {
        setTitle(name + " " + quoted(q->name()));
        if (q->questID == kStarterQuest) return "Jaclyn is just over there. Tap on the lady the arrow is pointing towards";
        return q->midText();
    }
    if (auto q = _npc->availableQuest()) {
        _offer = q;
        _acceptButton = std::make_unique<AcceptButton>();
        _sprite->addChild(_acceptButton->sprite);
        _acceptButton->sprite->onTap().add(this, kAcceptTag, [this](const eng::TouchEvent&) { onAcceptTapped(); });
        // Closing without accepting also reports 10 for this quest, but with no battle data;
        // accepting passes a battle along.
        if (q->questID == kCatchQuest) _resultCode = 10;
        setTitle(name + " - " + quoted(q->name()) + " ");
        return q->preText();
    }
    if (auto q = _npc->hasCompleterQuest()) return handIn(q);
    return _npc->defaultText.get();
}

// Hands the quest in while the dialog is being built, so items and rewards change hands before the
// player taps anything. It sets code 9 for closing and returns the thanks text; kDemoQuest,
// kStarterQuest and kBanishmentQuest each add their own way out.
std::string NPCDialog::handIn(const std::shared_ptr<Quest>& aQuest) {
    auto& player = PlayerData::ref;
    // The close sign gives way to two buttons, so the player must choose one; onNoThanks brings
    // the sign back.
    if (aQuest->questID == kDemoQuest) {
        _close = CleaningUtils::removeNodeAndDispose(_close, false);
        _watchBattle = std::make_unique<PlainButton>("Watch Battle");
        _watchBattle->x(WATCH_X);
        _watchBattle->y(CLOSE_Y);
        _watchBattle->parent(_sprite);
        _watchBattle->mouseClick([this](const eng::TouchEvent&) { onWatchBattle(); });
        _noThanks = std::make_unique<PlainButton>("No Thanks");
        _noThanks->x(NO_THANKS_X);
        _noThanks->y(CLOSE_Y);
        _noThanks->parent(_sprite);
        _noThanks->mouseClick([this](const eng::TouchEvent&) { onNoThanks(); });
    }
    if (aQuest->questID == kStarterQuest) _starterChoice = true;
    // The banishment quest is not marked complete here; closing reports 11 instead. Its objective
    // items and rewards are still handled below.
    if (aQuest->questID == kBanishmentQuest) {
        _banishment = true;
    } else if (player) {
        player->setQuestComplete(aQuest, TickTimer::time(), true);
    }
    track("Complete", aQuest->name());
    setTitle((_npc ? _npc->myName : std::string()) + " - " + quoted(aQuest->name()) + " ");
    if (player) {
        aQuest->removeObjectiveItemsFromPlayer(player.get());
        aQuest->applyRewards(player.get());
    }
    _resultCode = 9;
    if (!aQuest->rewards().empty()) showRewards(aQuest);
    return aQuest->postText();
}

void NPCDialog::showRewards(const std::shared_ptr<Quest>& aQuest) {
    auto root = KitNodes::root();
    _rewardPanel = KitNodes::pictureSprite("interface_bottomwhitebit");
    _rewardPanel->cameraGroup = 2;
    _rewardPanel->setPosition(0, REWARD_Y);
    root->addChild(_rewardPanel);
    const double r = InitGame::RESCALE, rr = InitGame::RESCALE_REVERSE;
    // The heading at the strip's left end, level with the icons: the strip is too low for the
    // two one above the other, and the box stands right above it.
    _rewardHeading = AssetCreator::CreateLeftFlashTextSolidGlow(static_cast<int>(REWARD_HEADING_X), 0, 2, _rewardPanel,
                                                                static_cast<int>(400 * r), "Reward Items", 48,
                                                                AssetCreator::TEXT_COLOUR);
    _rewardHeading->setScale(rr);
    _rewardHeading->pivotY = eng::VectorText::GUTTER + _rewardHeading->textHeight() / 2;
    _rewardItems = aQuest->rewards();
    // Icons stand 80 apart and centred on 0: three items start at -80 and go on to 0 and 80, two
    // stand at -40 and 40. The list must not be empty, because size() - 1 is unsigned and would
    // wrap; handIn checks this.
    double x = -static_cast<double>(_rewardItems.size() - 1) * 40;
    for (std::size_t i = 0; i < _rewardItems.size(); ++i, x += 80) {
        const auto& item = _rewardItems[i];
        eng::SpritePtr icon;
        // An item without a name but with a softPrice stands for an amount of coins. It gets the
        // coin picture with the number on it and no tap handler, as there is no name to show.
        if (item && item->name.empty() && item->softPrice > 0) {
            icon = KitNodes::pictureSprite("icon_coin");
            auto amount = AssetCreator::CreateCenteredFlashTextSolidGlow(0, 0, 2, icon, static_cast<int>(80 * r),
                                                                         std::to_string(item->softPrice), 28,
                                                                         AssetCreator::TEXT_COLOUR);
            amount->setScale(rr);
            // Centred on the coin by its glyphs: the field is taller than the one line it holds.
            KitNodes::centre(amount);
            amount->pivotY = eng::VectorText::GUTTER + amount->textHeight() / 2;
            _amountTexts.push_back(amount);
        } else if (item) {
            icon = item->makeSprite();
            // Wide icons shrink to 60 so that they fit the step of 80: a texture 120 wide gets a
            // scale of 0.5. Narrower ones keep their size.
            if (icon && icon->textureWidth() > 60) icon->setScale(60 / icon->textureWidth());
            if (icon) {
                icon->touchable = true;
                icon->onTap().add(this, kRewardTag, [this, i](const eng::TouchEvent&) { onRewardTapped(i); });
            }
        }
        // The null keeps _rewardIcons in step with _rewardItems, as onRewardTapped uses one index
        // for both. continue still runs the loop's x += 80, so the gap stays.
        if (!icon) {
            _rewardIcons.push_back(nullptr);
            continue;
        }
        icon->cameraGroup = 2;
        icon->setPosition(x, 0);
        _rewardPanel->addChild(icon);
        _rewardIcons.push_back(icon);
    }
}

void NPCDialog::onRewardTapped(std::size_t aIndex) {
    LastMouseAction::update();
    if (aIndex >= _rewardItems.size() || !_rewardItems[aIndex]) return;
    const auto& item = _rewardItems[aIndex];
    // Noted before the label is removed: a tap on the item whose name is up only hides it, while a
    // tap on another replaces the label.
    const bool same = _itemName && _itemNameOf == item->name;
    _itemName = CleaningUtils::removeNodeAndDisposeFlashText(_itemName);
    _itemNameOf.clear();
    if (same) return;
    const double r = InitGame::RESCALE;
    auto icon = _rewardIcons[aIndex];
    _itemName = AssetCreator::CreateCenteredFlashTextSolidGlow(static_cast<int>(icon->x), -70, 2, _rewardPanel,
                                                               static_cast<int>(300 * r), item->name, 34,
                                                               AssetCreator::TEXT_COLOUR);
    _itemName->setScale(InitGame::RESCALE_REVERSE);
    KitNodes::centre(_itemName);
    _itemNameOf = item->name;
}

void NPCDialog::placeAcceptButton() {
    if (!_acceptButton || !_acceptButton->sprite) return;
    if (_pages.size() <= 1) _acceptButton->sprite->setPosition((ARROW_LEFT_X + ARROW_RIGHT_X) / 2, ARROW_Y);
    else _acceptButton->sprite->setPosition(ACCEPT_BESIDE_ARROWS_X, ARROW_Y);
}

void NPCDialog::showPage(int aIndex) {
    if (_pages.empty()) return;
    // Indexes out of range are pulled to the nearest page: with three pages, -1 shows page 0 and 7
    // shows page 2.
    if (aIndex < 0) aIndex = 0;
    if (aIndex >= static_cast<int>(_pages.size())) aIndex = static_cast<int>(_pages.size()) - 1;
    _pageIndex = aIndex;
    if (_bodyText) _bodyText->setText(_pages[static_cast<std::size_t>(aIndex)]);
    if (_pages.size() <= 1) {
        _closeHidden = false;
        return;
    }
    // The arrows are made once, on the first call with several pages, and _leftArrow stands for
    // both in this test. Their handlers read _pageIndex at the time of the tap, so later calls
    // need not replace them.
    if (!_leftArrow) {
        const double arrowY = _watchBattle ? ARROW_ABOVE_BUTTONS_Y : ARROW_Y;
        _leftArrow = KitNodes::pictureSprite("interface_bigarrow", true);
        _leftArrow->cameraGroup = 2;
        _leftArrow->scaleX = -0.8;
        _leftArrow->scaleY = 0.8;
        _leftArrow->setPosition(ARROW_LEFT_X, arrowY);
        _sprite->addChild(_leftArrow);
        _leftArrow->onTap().add(this, kArrowTag, [this](const eng::TouchEvent&) {
            LastMouseAction::update();
            if (_pageIndex > 0) showPage(_pageIndex - 1);
        });
        _rightArrow = KitNodes::pictureSprite("interface_bigarrow", true);
        _rightArrow->cameraGroup = 2;
        _rightArrow->setScale(0.8);
        _rightArrow->setPosition(ARROW_RIGHT_X, arrowY);
        _sprite->addChild(_rightArrow);
        _rightArrow->onTap().add(this, kArrowTag, [this](const eng::TouchEvent&) {
            LastMouseAction::update();
            if (_pageIndex + 1 < static_cast<int>(_pages.size())) showPage(_pageIndex + 1);
        });
    }
    const bool first = aIndex == 0, last = aIndex + 1 == static_cast<int>(_pages.size());
    _leftArrow->alpha = first ? 0.5 : 1;
    _leftArrow->touchable = !first;
    _rightArrow->alpha = last ? 0.5 : 1;
    _rightArrow->touchable = !last;
    // An offer can be accepted only from the last page. Elsewhere the sprite is taken off the tree
    // but not disposed, since _acceptButton still holds it and it comes back later.
    if (_acceptButton && _acceptButton->sprite) {
        if (last) {
            if (!_acceptButton->sprite->parent()) _sprite->addChild(_acceptButton->sprite);
        } else {
            _acceptButton->sprite->removeFromParent();
        }
    }
    // Alpha 0 only hides the sign; this flag is what makes onCloseTapped ignore a tap before the
    // last page.
    _closeHidden = !last;
    if (_close) _close->alpha = last ? 1 : 0;
}

void NPCDialog::hangCloseHandler() {
    if (_close) _close->onTap().add(this, kCloseTag, [this](const eng::TouchEvent&) { onCloseTapped(); });
}

void NPCDialog::finish(int aCode, std::shared_ptr<BattleCreationData> aBattle) {
    // Copied because the callback may clean up or destroy this dialog, and cleanUp empties
    // _onComplete. Callers must not touch members after finish, and they all return right away.
    OnComplete cb = _onComplete;
    if (cb) cb(aCode, std::move(aBattle));
}

void NPCDialog::onCloseTapped() {
    LastMouseAction::update();
    if (_closeHidden) return;
    if (_banishment) return finish(11, nullptr);
    if (_starterChoice) {
        // The map goes; the world restarts, with the tutorial battle, once the starter is chosen.
        if (auto& clear = hooks().clearWorld) clear();
        // The inner lambda captures nothing and looks the hooks up again, so it works even after
        // this dialog has gone. A hook that is not set is skipped.
        if (auto& open = hooks().openStarterChoice) open([] {
            if (auto& restart = hooks().restartWorld) restart();
        });
        _starterChoice = false;
        return finish(0, nullptr);
    }
    if (_battle) return finish(_resultCode, _npc ? _npc->battleData() : nullptr);
    finish(_resultCode, nullptr);
}

void NPCDialog::onAcceptTapped() {
    LastMouseAction::update();
    if (!_offer) return;
    track("Start", _offer->name());
    // Accepting this quest does not add it to the player here. It reports 10 together with a
    // battle set up with tutorial 2, wild 1 and a single entity.
    if (_offer->questID == kCatchQuest) {
        auto setup = std::make_shared<BattleCreationData>(true);
        setup->tutorial = 2;
        setup->wild = 1;
        setup->entities.push_back(std::make_shared<BattleEntityCreation>(true, true));
        return finish(10, setup);
    }
    if (auto& player = PlayerData::ref) {
        player->addQuest(_offer, true, false);
        player->setActiveQuestToMostRecent();
    }
    finish(1, nullptr);
}

void NPCDialog::onWatchBattle() {
    LastMouseAction::update();
    auto setup = std::make_shared<BattleCreationData>(true);
    setup->tutorial = 1;
    setup->wild = 0;
    setup->entities.push_back(std::make_shared<BattleEntityCreation>(true, false));
    setup->entities.push_back(std::make_shared<BattleEntityCreation>(true, true));
    finish(_resultCode, setup);
}

void NPCDialog::onNoThanks() {
    LastMouseAction::update();
    // The answer is a single page of its own: the pages of the thanks text and their arrows go.
    _pages = {"Oh ok, it looks like the battle is over now anyways! Jaclyn doesn't look too happy! Lets go and talk to "
              "her now"};
    _pageIndex = 0;
    if (_bodyText) _bodyText->setText(_pages.front());
    if (_leftArrow) _leftArrow = CleaningUtils::removeNodeAndDispose(_leftArrow, false);
    if (_rightArrow) _rightArrow = CleaningUtils::removeNodeAndDispose(_rightArrow, false);
    // The buttons go after this tap has finished with them.
    if (auto* e = eng::Engine::current()) {
        // Moving the buttons out empties both members, so cleanUp will not handle them again, and
        // shared pointers make the lambda copyable. The lambda does not use this, so the dialog
        // may go before the next frame.
        auto watch = std::shared_ptr<PlainButton>(std::move(_watchBattle));
        auto no = std::shared_ptr<PlainButton>(std::move(_noThanks));
        e->tweens().delayedCallFrames(1, [watch, no] {
            if (watch) watch->cleanUp();
            if (no) no->cleanUp();
        });
    }
    if (PlayerData::ref && QuestDB::REF) PlayerData::ref->addQuest(QuestDB::REF->getQuestByID(kStarterQuest), true, false);
    recreateCloseButton();
    _close->setPosition(CLOSE_X, CLOSE_Y);
    _closeHidden = false;
    hangCloseHandler();
}

void NPCDialog::bringToFront() {
    auto* e = eng::Engine::current();
    if (!e || !_sprite) return;
    e->root()->addChild(_sprite);
    // The sign is moved only when it hangs on the root itself; as a child of the box it comes
    // forward with it.
    if (_close && _close->parent() == e->root().get()) e->root()->addChild(_close);
    if (_rewardPanel) e->root()->addChild(_rewardPanel);
}

void NPCDialog::cleanUp() {
    if (_cleaned) return;
    _cleaned = true;
    DIALOG_OPEN = false;
    MapGate::uncover(this);
    _npc.reset();
    _onComplete = nullptr;
    _itemName = CleaningUtils::removeNodeAndDisposeFlashText(_itemName);
    if (_acceptButton) {
        _acceptButton->cleanUp();
        _acceptButton.reset();
    }
    // Child nodes go before the nodes they stand on: amounts before their icons, icons and heading
    // before the panel.
    for (auto& t : _amountTexts) CleaningUtils::removeNodeAndDisposeFlashText(t);
    _amountTexts.clear();
    for (auto& icon : _rewardIcons)
        if (icon) CleaningUtils::removeNodeAndDispose(icon, false);
    _rewardIcons.clear();
    _rewardItems.clear();
    _rewardHeading = CleaningUtils::removeNodeAndDisposeFlashText(_rewardHeading);
    if (_rewardPanel) _rewardPanel = CleaningUtils::removeNodeAndDispose(_rewardPanel, false);
    if (_leftArrow) _leftArrow = CleaningUtils::removeNodeAndDispose(_leftArrow, false);
    if (_rightArrow) _rightArrow = CleaningUtils::removeNodeAndDispose(_rightArrow, false);
    if (_watchBattle) {
        _watchBattle->cleanUp();
        _watchBattle.reset();
    }
    if (_noThanks) {
        _noThanks->cleanUp();
        _noThanks.reset();
    }
    _titleText = CleaningUtils::removeNodeAndDisposeFlashText(_titleText);
    _bodyText = CleaningUtils::removeNodeAndDisposeFlashText(_bodyText);
    // The base goes last, after the nodes hung on _sprite have been taken down.
    DialogBase::cleanUp();
}
