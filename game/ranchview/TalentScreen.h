#pragma once
// The talent tree of one creature: the attack and defence columns of talent icons, the unplaced
// points line, the reset button while points are spent (through a confirming dialog that takes
// the 10 Zenthi Dollars itself) and "BACK", which hands its tap to the opener's close callback.
// The headings and the points line hang on the opener's background; the icons, the buttons and
// the talent window on the scene root. The opener calls cleanUp() after "BACK".
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class CreatureData;
class CreatureTalent;
class ForcedDialog;
class PlainButton;
class TalentIcon;
class TalentWindow;

class TalentScreen {
public:
    using CloseCallback = std::function<void(const eng::TouchEvent&)>;

    TalentScreen(const eng::NodePtr& aBackground, std::shared_ptr<CreatureData> aCreature, CloseCallback aOnClose);
    ~TalentScreen();
    TalentScreen(const TalentScreen&) = delete;
    TalentScreen& operator=(const TalentScreen&) = delete;

    void cleanUp();
    void createIcons();
    void cleanIcons();

    const std::vector<std::unique_ptr<TalentIcon>>& icons() const { return _icons; }
    TalentWindow* talentWindow() const { return _window.get(); }
    ForcedDialog* resetDialog() const { return _resetDialog.get(); }
    eng::SpritePtr resetButton() const { return _resetButton; }
    eng::VectorTextPtr pointsLine() const { return _points; }
    PlainButton* backButton() const { return _back.get(); }

private:
    void onIconTapped(const std::shared_ptr<const CreatureTalent>& aTalent);
    void closeWindow();
    void onTalentsChanged();
    void updateResetButton();
    void updatePointsLine();
    void onResetTapped();

    eng::NodePtr _background;
    std::shared_ptr<CreatureData> _creature;
    CloseCallback _onClose;
    eng::VectorTextPtr _attack, _defence, _points;
    std::vector<std::unique_ptr<TalentIcon>> _icons;
    std::unique_ptr<TalentWindow> _window;
    eng::SpritePtr _resetButton;
    eng::VectorTextPtr _resetCaption;
    std::shared_ptr<ForcedDialog> _resetDialog;
    std::unique_ptr<PlainButton> _back;
    bool _cleaned = false;
};
