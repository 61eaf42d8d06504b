#pragma once
// One owned creature in detail over its opener's screen: the creature slides left into its battle
// pose, the info panel shows its species description and the stat panel its numbers, a name field
// offers a new name (the opener reads creatureName in its close callback and applies it), and the
// moves view lists the known moves and previews a tapped one with its animation.
//
// The ranch opens it from its stats button; the caught-creature screen after a catch (then the
// moves only show, a tap changes nothing here).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"
#include "engine/text/VectorText.h"
#include "engine/tween/TweenManager.h"

class CreatureData;
class CreatureInfoSprite;
class CreatureStatSprite;
class LongButton;
class MoveData;
class NativeText;
class PlainButton;
class SideviewCreature;
struct CreaturePanelData;

class CreatureStats {
public:
    using CloseCallback = std::function<void(const eng::TouchEvent&)>;

    static constexpr int MAX_NAME_LENGTH = 20;

    CreatureStats(const eng::NodePtr& aBackground, std::shared_ptr<SideviewCreature> aCreature,
                  CloseCallback aOnClose, bool aFromBattle);
    ~CreatureStats();
    CreatureStats(const CreatureStats&) = delete;
    CreatureStats& operator=(const CreatureStats&) = delete;

    // The text the name field holds now ("" outside the stats view).
    std::string creatureName() const;
    // Safe twice; neither moves the creature back nor calls the close callback.
    void cleanUp();


    // ---- read-back ----
    bool inMovesView() const { return _movesView; }
    CreatureInfoSprite* infoPanel() const { return _info.get(); }
    CreatureStatSprite* statPanel() const { return _statPanel.get(); }
    NativeText* nameField() const { return _nameField.get(); }
    LongButton* nameBackdrop() const { return _nameBackdrop.get(); }
    PlainButton* movesButton() const { return _movesButton.get(); }
    PlainButton* closeButton() const { return _closeButton.get(); }
    const std::vector<std::unique_ptr<PlainButton>>& moveButtons() const { return _moveButtons; }
    const std::vector<eng::VectorTextPtr>& floatingNames() const { return _floating; }

    // A known move chosen in the moves view (ranch mode).
    void onMoveSelected(const std::shared_ptr<MoveData>& aMove);

private:
    void showStatsView();
    void showMovesView(const eng::TouchEvent& aEvent);
    void buildMoveButtons();
    void cleanMoveButtons();
    void removeNameField();
    void makeStatPanel();

    eng::NodePtr _background;
    std::shared_ptr<SideviewCreature> _creature;
    CloseCallback _onClose;
    bool _fromBattle = false;
    bool _movesView = false;
    bool _cleaned = false;
    std::unique_ptr<CreatureInfoSprite> _info;
    std::unique_ptr<CreatureStatSprite> _statPanel;
    std::unique_ptr<NativeText> _nameField;
    std::unique_ptr<LongButton> _nameBackdrop;
    std::unique_ptr<PlainButton> _movesButton, _closeButton;
    std::vector<std::unique_ptr<PlainButton>> _moveButtons;
    std::vector<eng::VectorTextPtr> _floating;
    std::vector<eng::TweenPtr> _tweens;
};
