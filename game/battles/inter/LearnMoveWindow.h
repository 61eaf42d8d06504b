#pragma once
// The learn-move window: the creature steps aside and keeps demonstrating the move it is trying
// to learn. With fewer than four known moves the move is learned at once; with four the player
// picks one to forget or declines ("DON'T LEARN"). The buttons answer only after the first second.
// Closing tweens the creature back and then calls back with the index.
#include <functional>
#include <memory>
#include <vector>

#include "engine/text/VectorText.h"
#include "engine/tween/TweenManager.h"
#include "inventory/bag/BagScreenServices.h"

class CreatureInfoSprite;
class MoveLibraryData;
class PlainButton;
class SideviewCreature;

class LearnMoveWindow : public BagWindow, public std::enable_shared_from_this<LearnMoveWindow> {
public:
    LearnMoveWindow(std::shared_ptr<SideviewCreature> aCreature, std::function<void(int)> aCallback, int aIndex);
    ~LearnMoveWindow() override;
    static std::shared_ptr<LearnMoveWindow> open(std::shared_ptr<SideviewCreature> aCreature,
                                                 std::function<void(int)> aCallback, int aIndex);
    // The close button's handler.
    void onReadyClose();
    void onForget(int aSlot);
    // The window closes itself; a call from outside only ends what it shows.
    void cleanUp() override;

    eng::VectorTextPtr title() const { return _title; }
    PlainButton* closeButton() const { return _close.get(); }
    const std::vector<std::shared_ptr<PlainButton>>& forgetButtons() const { return _forget; }
    bool active() const { return _active; }

private:
    void start();
    void activateButtons();
    void readyToPerformMove();
    void doConfirmScreen();
    void removeButtons();

    std::shared_ptr<SideviewCreature> _creature;
    double _startX = 0, _startY = 0;
    std::shared_ptr<MoveLibraryData> _move;
    std::function<void(int)> _callback;
    int _index = 1;
    eng::VectorTextPtr _title, _prompt;
    std::unique_ptr<CreatureInfoSprite> _info;
    std::vector<std::shared_ptr<PlainButton>> _forget;
    std::shared_ptr<PlainButton> _close;
    eng::TweenPtr _demoRepeat, _activate;
    bool _active = false;
    bool _closing = false;
    bool _choosing = false;
};
