#pragma once
// The talk dialog of an NPC. It shows, the first that applies: a battle challenge, the text of a
// quest the NPC follows, a quest offer with the accept button, the hand-in of a finished quest
// with its rewards (given as the dialog opens), or the NPC's current text. Texts are paged at "^"
// and "<PlayerName>" / "<PlayersName>" become the player's name; the title stays as it is.
//
// It tells its opener what happened through the close callback (code, battle setup or none):
//   0  closed after a text, a quest in progress or an offer not taken (none); a closed challenge
//      (with the NPC's battle); the hand-in of quest 1000 (the starter choice has opened)
//   1  a quest accepted; the text after the demonstration battle
//   9  a hand-in closed (also after "No Thanks"); the post-battle text of a battling NPC; "Watch
//      Battle" at quest 999 (with the demonstration battle)
//  10  quest 1014's offer closed (none) or accepted (with the catch-tutorial battle)
//  11  the hand-in of quest 17 (the banishment)
// The callback is called from a tap and the dialog does nothing after it; the opener cleans it up.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"
#include "inter/kit/DialogBase.h"

class NPC;
class BattleCreationData;
class Item;
class PlainButton;
class Quest;

// The accept button of a quest offer: the picture "interface_accept" with the caption
// "Accept Quest".
class AcceptButton {
public:
    AcceptButton();
    ~AcceptButton();
    eng::SpritePtr sprite;
    eng::VectorTextPtr text;
    void cleanUp();
};

// What the dialog reaches of the screens and the controller above it: the starter choice and the
// world's restart around it. Set at start-up.
struct NPCDialogHooks {
    // Opens the starter choice with the callback it calls when it closes.
    std::function<void(std::function<void()> aOnClose)> openStarterChoice;
    // Takes the map down before the starter choice opens (the exploring controller's clearMap).
    std::function<void()> clearWorld;
    // Starts the world again once the starter is chosen (the exploring controller's reInitGame).
    std::function<void()> restartWorld;
};

class NPCDialog : public DialogBase {
public:
    // Called as (result code, battle setup or none).
    using OnComplete = std::function<void(int aCode, std::shared_ptr<BattleCreationData> aBattle)>;
    // True while a dialog is open.
    static bool DIALOG_OPEN;
    static NPCDialogHooks& hooks();

    // The two arrows stand apart (each is 77 wide), the accept button clear of the left one.
    static constexpr double ARROW_LEFT_X = 50, ARROW_RIGHT_X = 136, ARROW_Y = 140;
    static constexpr double ACCEPT_BESIDE_ARROWS_X = ARROW_LEFT_X - 145;
    // The two buttons of the demonstration offer share the bottom row, centred in the box and clear
    // of each other; the page arrows go above them.
    static constexpr double WATCH_X = -117, NO_THANKS_X = 117, ARROW_ABOVE_BUTTONS_Y = 62;
    static constexpr double REWARD_Y = 265, REWARD_HEADING_X = -440;

    NPCDialog(std::shared_ptr<NPC> aNPC, OnComplete aOnComplete, bool aDoBattle = false, bool aBattleComplete = false);
    ~NPCDialog() override;
    std::shared_ptr<NPC> npc() const { return _npc; }
    // Puts the dialog above everything else on screen.
    void bringToFront();
    void cleanUp() override;

    // What the dialog shows (tests and the controller read them).
    int resultCode() const { return _resultCode; }
    std::string title() const;
    const std::vector<std::string>& pages() const { return _pages; }
    int pageIndex() const { return _pageIndex; }
    std::string bodyText() const;
    AcceptButton* acceptButton() const { return _acceptButton.get(); }
    eng::SpritePtr leftArrow() const { return _leftArrow; }
    eng::SpritePtr rightArrow() const { return _rightArrow; }
    PlainButton* watchBattleButton() const { return _watchBattle.get(); }
    PlainButton* noThanksButton() const { return _noThanks.get(); }
    const std::vector<eng::SpritePtr>& rewardIcons() const { return _rewardIcons; }
    eng::SpritePtr rewardPanel() const { return _rewardPanel; }
    eng::VectorTextPtr rewardHeading() const { return _rewardHeading; }
    const std::vector<eng::VectorTextPtr>& amountTexts() const { return _amountTexts; }
    eng::VectorTextPtr itemNameText() const { return _itemName; }
    const std::string& itemNameShown() const { return _itemNameOf; }

    // The taps (the buttons call them).
    void onCloseTapped();
    void onAcceptTapped();
    void onRewardTapped(std::size_t aIndex);
    void showPage(int aIndex);

    // The text with every name token replaced by the name.
    static std::string replaceNameTokens(const std::string& aText, const std::string& aName);

private:
    std::string chooseText(bool aDoBattle);
    std::string handIn(const std::shared_ptr<Quest>& aQuest);
    void showRewards(const std::shared_ptr<Quest>& aQuest);
    void setTitle(const std::string& aTitle);
    void fitTitle();
    void finish(int aCode, std::shared_ptr<BattleCreationData> aBattle);
    void onWatchBattle();
    void onNoThanks();
    void hangCloseHandler();
    void placeAcceptButton();

    std::shared_ptr<NPC> _npc;
    OnComplete _onComplete;
    int _resultCode = 0;
    bool _battle = false;
    bool _starterChoice = false;
    bool _banishment = false;
    std::shared_ptr<Quest> _offer;
    std::unique_ptr<AcceptButton> _acceptButton;
    std::unique_ptr<PlainButton> _watchBattle, _noThanks;
    eng::SpritePtr _rewardPanel;
    eng::VectorTextPtr _rewardHeading;
    std::vector<eng::SpritePtr> _rewardIcons;
    std::vector<std::shared_ptr<Item>> _rewardItems;
    std::vector<eng::VectorTextPtr> _amountTexts;
    std::vector<std::string> _pages;
    int _pageIndex = 0;
    eng::SpritePtr _leftArrow, _rightArrow;
    eng::VectorTextPtr _itemName;
    std::string _itemNameOf;
    std::string _title;
    bool _closeHidden = false;
    bool _cleaned = false;
};
