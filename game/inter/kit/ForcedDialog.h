#pragma once
// The game's message box: a title and a text over a dark full-screen fade, closed by its close
// mark (which hands a value to the opener's callback and then cleans the box up) or by its
// opener. Some exact titles add to the box:
//   "THE FIRE", "The Blame"          smoke over the fade ("The Blame" always in camera group 2)
//   "Why did my Crystal Fail?"       a "Don't tell me again" button: stores the advice flag, hands 1
//   "Reset Talent Points"            a "Reset Talents" button: with at least 10 Zenthi Dollars takes
//                                    them and hands 1; the close mark hands 0
// Any other box's close mark hands the battle data given at construction (or null).
//
// "<PlayerName>" and "<PlayersName>" in the text become the player's name. While the box is open
// map taps are off (ALLOW_INPUT of MapGate false, FREEZE_MOUSE of MapWithUnits true).
//
// The callback may clean the dialog up (and usually does); a second cleanUp does no harm.
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "inter/kit/DialogBase.h"

class BattleCreationData;
class LongButton;
class PlainButton;

class ForcedDialog : public DialogBase, public std::enable_shared_from_this<ForcedDialog> {
public:
    // What the close callback receives: null, a number (0 or 1) or the battle data.
    using CloseValue = std::variant<std::monostate, int, std::shared_ptr<BattleCreationData>>;
    using CloseCallback = std::function<void(const CloseValue&)>;

    static constexpr int TALENT_RESET_PRICE = 10;
    static constexpr double FADE_ALPHA = 0.2;

    ForcedDialog(const std::string& aTitle, const std::string& aText,
                 std::shared_ptr<BattleCreationData> aBattleData, CloseCallback aOnClose, int aCamera = 2);
    ~ForcedDialog() override;

    // Puts the box in front of the root's other children (the close mark included).
    void bringToFront();
    void cleanUp() override;

    // The text with every "<PlayerName>" and "<PlayersName>" replaced by aName, in one pass (a
    // name that looks like a token stays as it is).
    static std::string replaceNameTokens(const std::string& aText, const std::string& aName);

    eng::VectorTextPtr titleText() const { return _titleText; }
    eng::VectorTextPtr bodyText() const { return _bodyText; }
    eng::SpritePtr fade() const { return _fade; }
    LongButton* dontTellButton() const { return _dontTell.get(); }
    PlainButton* resetTalentsButton() const { return _resetTalents.get(); }
    bool hasSmoke() const { return static_cast<bool>(_stopSmoke); }

    // The close mark's handler: the callback with its value, then cleanUp.
    void onCloseTapped();

private:
    void onResetTalents();
    void onDontTellAgain();
    void call(const CloseValue& aValue);

    CloseCallback _callback;
    std::shared_ptr<BattleCreationData> _battleData;
    bool _talentReset = false;
    eng::SpritePtr _fade;
    std::function<void()> _stopSmoke;
    std::unique_ptr<LongButton> _dontTell;
    std::unique_ptr<PlainButton> _resetTalents;
};
