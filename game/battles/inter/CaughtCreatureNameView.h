#pragma once
// The creature details the caught screen's INFO opens while the ranch's stats screen is not part
// of the game: the creature moved aside, its species description, a name field (at most 20
// characters), a MOVES preview (a moves bar) and CLOSE.
#include <functional>
#include <memory>

#include "battles/inter/BattleScreenServices.h"
#include "engine/scene/Node.h"

class BattleMovesBar;
class CreatureInfoSprite;
class NativeText;
class PlainButton;
class SideviewCreature;

class CaughtCreatureNameView : public BattleScreenServices::Screen {
public:
    CaughtCreatureNameView(const eng::NodePtr& aBackground, std::shared_ptr<SideviewCreature> aView,
                           std::function<void()> aOnClosed, bool aFromBattle);
    ~CaughtCreatureNameView() override;
    void cleanUp() override;
    std::string creatureName() const override;

    NativeText* nameField() const { return _field.get(); }
    PlainButton* closeButton() const { return _close.get(); }
    PlainButton* movesButton() const { return _moves.get(); }

private:
    void onMoves();
    void onClose();

    std::shared_ptr<SideviewCreature> _view;
    std::function<void()> _onClosed;
    std::unique_ptr<NativeText> _field;
    std::unique_ptr<CreatureInfoSprite> _info;
    std::shared_ptr<PlainButton> _close, _moves;
    std::unique_ptr<BattleMovesBar> _movesBar;
    eng::NodePtr _movesHolder;
    int _camera = 2;
    bool _cleaned = false;
};
