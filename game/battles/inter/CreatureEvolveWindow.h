#pragma once
// The evolution window: the creature moves to the centre, shrinks to nothing while darkening,
// turns into the species it evolves into, grows back and is presented with its new species'
// description. OK! (active from the start) calls back with the index and closes the window; the
// animation steps that come after a close leave the removed window alone.
#include <functional>
#include <memory>

#include "engine/text/VectorText.h"
#include "inventory/bag/BagScreenServices.h"

class CreatureInfoSprite;
class PlainButton;
class SideviewCreature;

class CreatureEvolveWindow : public BagWindow, public std::enable_shared_from_this<CreatureEvolveWindow> {
public:
    CreatureEvolveWindow(std::shared_ptr<SideviewCreature> aCreature, std::function<void(int)> aCallback, int aIndex);
    ~CreatureEvolveWindow() override;
    // Starts the animation (the constructor cannot hand out weak references yet).
    static std::shared_ptr<CreatureEvolveWindow> open(std::shared_ptr<SideviewCreature> aCreature,
                                                      std::function<void(int)> aCallback, int aIndex);
    void cleanUp() override;
    void onOk();

    eng::VectorTextPtr title() const { return _title; }
    PlainButton* okButton() const { return _ok.get(); }
    bool evolved() const { return _evolved; }

private:
    void start();
    void readyToEvolve();
    void shrunk();
    void finishEvolveCreature();

    std::shared_ptr<SideviewCreature> _creature;
    std::function<void(int)> _callback;
    int _index = 1;
    eng::VectorTextPtr _title;
    std::unique_ptr<CreatureInfoSprite> _info;
    std::shared_ptr<PlainButton> _ok;
    bool _closed = false;
    bool _evolved = false;
};
