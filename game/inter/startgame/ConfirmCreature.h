#pragma once
// The confirm view of the starter choice, built on the starter screen's holder: the chosen
// starter moves to the left, a name field over a blank wide box, the species description and
// stat panels, and "SELECT" and "BACK". SELECT names the creature after the field's text (an
// empty text shows the species name), adds it to the player record and calls back with 1; BACK
// calls back with 0. The callback's owner then cleans the view up; cleanUp() leaves the creature
// where it stands and is safe twice.
#include <functional>
#include <memory>

#include "engine/scene/Node.h"

class CreatureInfoSprite;
class CreatureStatSprite;
class LongButton;
class NativeText;
class PlainButton;
class SideviewCreature;

class ConfirmCreature {
public:
    static constexpr double MOVE_X = -300, MOVE_Y = 130, MOVE_SECONDS = 1;
    static constexpr double BOX_Y = -170;
    static constexpr double FIELD_WIDTH = 460, FIELD_TOP = -200, FONT_SIZE = 42;
    static constexpr int MAX_CHARS = 20;
    static constexpr double SELECT_X = 350, BACK_X = -350, BUTTONS_Y = 285;

    // Built on the node the creature hangs on.
    ConfirmCreature(const std::shared_ptr<SideviewCreature>& aCreature, std::function<void(int)> aOnClose);
    ~ConfirmCreature();
    ConfirmCreature(const ConfirmCreature&) = delete;
    ConfirmCreature& operator=(const ConfirmCreature&) = delete;
    void cleanUp();

    // ---- state, for tests ----
    NativeText* nameField() const { return _field.get(); }
    PlainButton* selectButton() const { return _select.get(); }
    PlainButton* backButton() const { return _back.get(); }
    LongButton* box() const { return _box.get(); }
    CreatureInfoSprite* infoPanel() const { return _info.get(); }
    CreatureStatSprite* statPanel() const { return _stats.get(); }

private:
    void onSelect();
    void onBack();

    std::shared_ptr<SideviewCreature> _creature;
    std::function<void(int)> _onClose;
    std::unique_ptr<LongButton> _box;
    std::unique_ptr<NativeText> _field;
    std::unique_ptr<CreatureInfoSprite> _info;
    std::unique_ptr<CreatureStatSprite> _stats;
    std::unique_ptr<PlainButton> _select, _back;
};
