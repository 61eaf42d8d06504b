#pragma once
// The ranch's frame: the stretched background with a holder node laid out in design units, the
// bottom bar (name, energy and level labels, health, energy and XP bars, the swap button), the
// five buttons (talents, lineup, rest, potions, stats), the resting bar with its countdown, the
// insta-heal button, the one ranch question at a time (insta heal or release) and the lineup
// toggle. The middle layer (RanchviewWithCreatures) puts creatures on it; only Ranchview is made.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class BarDisplay;
class ChangeLineup;
class CreatureData;
class CreatureStats;
class PlainButton;

class RanchviewBase {
public:
    using CreaturePtr = std::shared_ptr<CreatureData>;

    virtual ~RanchviewBase();
    RanchviewBase(const RanchviewBase&) = delete;
    RanchviewBase& operator=(const RanchviewBase&) = delete;

    // Opens the lineup screen over the ranch, or closes it when it is open. While the stats or
    // the talent screen is open (the bottom bar it drops onto is down) the tap is ignored.
    void onChangeLineupClick();
    virtual void cleanUp();

    // ---- read-back (tests and the screens over the ranch) ----
    eng::SpritePtr background() const { return _background; }
    eng::NodePtr holder() const { return _holderSprite; }
    eng::SpritePtr bottomPanel() const { return _bottomPanel; }
    eng::VectorTextPtr nameText() const { return _nameText; }
    eng::VectorTextPtr levelText() const { return _levelText; }
    BarDisplay* healthBar() const { return _healthBar.get(); }
    BarDisplay* energyBar() const { return _energyBar.get(); }
    BarDisplay* xpBar() const { return _xpBar.get(); }
    eng::SpritePtr swapButton() const { return _swapButton; }
    eng::SpritePtr talentsButton() const { return _talentsButton; }
    eng::SpritePtr lineupButton() const { return _lineupButton; }
    eng::SpritePtr restButton() const { return _restButton; }
    eng::SpritePtr potionsButton() const { return _potionsButton; }
    eng::SpritePtr statsButton() const { return _statsButton; }
    eng::SpritePtr restingPlate() const { return _restPlate; }
    BarDisplay* restingBar() const { return _restBar.get(); }
    eng::VectorTextPtr countdownText() const { return _countdownText; }
    eng::SpritePtr instaHealButton() const { return _instaHealButton; }
    eng::VectorTextPtr instaHealText() const { return _instaHealText; }
    eng::VectorTextPtr energyLabel() const { return _energyLabel; }
    eng::VectorTextPtr questionText() const { return _questionText; }
    PlainButton* confirmButton() const { return _confirmButton.get(); }
    PlainButton* cancelButton() const { return _cancelButton.get(); }
    ChangeLineup* changeLineup() const { return _changeLineup.get(); }
    CreatureStats* creatureStats() const { return _stats.get(); }

    // The bottom bar's row of texts, in its own units: the swap button at the left end, the name
    // right of it in a field that ends before the energy label.
    static constexpr double SWAP_X = -436, NAME_X = -400, NAME_WIDTH = 116;
    // The five buttons along the bottom: talents, lineup, rest, potions, stats.
    static constexpr double BUTTONS_X = 85, BUTTONS_STEP = 88, BUTTONS_Y = 278;

    // The countdown text for whole seconds left: "Resting: " minutes ":" two-digit seconds.
    static std::string countdownFor(int aSeconds);

protected:
    RanchviewBase() = default;

    // The steps of opening this layer.
    void openBase();
    void buildBottomBar();
    void hideBottomBar();
    // Writes the creature's name, set smaller when it would not fit its field.
    void setName(const std::string& aName);
    void fitName();
    void buildButtons();
    void hideButtons();
    // Whether the six ranch buttons (swap, talents, lineup, rest, potions, stats) take taps.
    void setButtonsEnabled(bool aOn);
    void showRestingBar();
    void removeRestingBar();
    void showInstaHealButton();
    void removeInstaHealButton();
    // Takes the question (text, both buttons, the dollar picture) down.
    void removeQuestion();
    // Takes the question and the insta-heal button down.
    void cleanInstaHealThings();
    bool questionUp() const { return static_cast<bool>(_questionText); }
    void putQuestion(const std::string& aText, double aSize, const std::string& aConfirm,
                     const std::string& aCancel, bool aWithDollar, std::function<void()> aOnConfirm,
                     std::function<void()> aOnCancel);
    void putReleaseQuestion();
    void closeLineup();
    void closeStats();
    bool lineupOpen() const { return static_cast<bool>(_changeLineup); }
    bool statsOpen() const { return static_cast<bool>(_stats); }
    // The talents button's tap and the middle layer's answers.
    virtual void onTalentClicked() {}
    virtual void onCreatureSwap() {}
    virtual void onRestCreature() {}
    virtual void onUsePotions() {}
    virtual void onStatsClicked() {}
    virtual void onInstaHeal() {}
    virtual void onReleaseMonster() {}
    // The creature the question is about: the one on display.
    virtual CreaturePtr creatureOnDisplay() const { return nullptr; }
    // Whether any of the lineup, stats, talent screen or bag is over the ranch.
    virtual bool panelOpen() const { return lineupOpen() || statsOpen(); }
    // The lineup's choice: shows the creature and, with aRelease, asks whether to release it.
    void onNewCreatureSelected(const CreaturePtr& aCreature, bool aRelease = false);
    void onDisableButtons(bool aOn);

    // The lineup's choice goes through here; the middle layer sets it to showCreature.
    std::function<void(const CreaturePtr&)> _creatureChanged;

    eng::SpritePtr _background;
    eng::NodePtr _holderSprite;
    eng::SpritePtr _bottomPanel;
    eng::VectorTextPtr _nameText, _energyLabel, _levelText;
    std::unique_ptr<BarDisplay> _healthBar, _energyBar, _xpBar;
    eng::SpritePtr _swapButton;
    eng::SpritePtr _talentsButton, _lineupButton, _restButton, _potionsButton, _statsButton;
    eng::SpritePtr _restPlate;
    std::unique_ptr<BarDisplay> _restBar;
    eng::VectorTextPtr _countdownText;
    eng::SpritePtr _instaHealButton;
    eng::VectorTextPtr _instaHealText;
    eng::VectorTextPtr _questionText;
    std::unique_ptr<PlainButton> _confirmButton, _cancelButton;
    eng::SpritePtr _dollar;
    std::unique_ptr<ChangeLineup> _changeLineup;
    std::unique_ptr<CreatureStats> _stats;
    bool _baseCleaned = false;
};
