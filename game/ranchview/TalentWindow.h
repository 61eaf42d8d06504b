#pragma once
// The detail of one talent: a blue panel with the talent's name, its description with the
// strength the next point would give, a close sign and the green "Use Talent" button, which
// spends a point only while the creature has one to place, the side is open and the talent is
// below its maximum.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class CreatureData;
class CreatureTalent;
class PlainButton;

class TalentWindow {
public:
    using CloseCallback = std::function<void(const eng::TouchEvent&)>;

    TalentWindow(const eng::NodePtr& aBackground, std::shared_ptr<const CreatureTalent> aTalent,
                 std::shared_ptr<CreatureData> aCreature, CloseCallback aOnClose);
    ~TalentWindow();
    TalentWindow(const TalentWindow&) = delete;
    TalentWindow& operator=(const TalentWindow&) = delete;

    void cleanUp();

    // The talent's description with the first "<AMOUNTFORLEVEL>" replaced by the strength of the
    // next point (for a talent whose first effect has an amount); as written otherwise.
    static std::string bodyFor(const CreatureTalent& aTalent, int aCount);
    // Whether "Use Talent" spends a point now.
    bool canUse() const;

    eng::SpritePtr panel() const { return _panel; }
    eng::VectorTextPtr title() const { return _title; }
    eng::VectorTextPtr body() const { return _body; }
    eng::SpritePtr closeSign() const { return _close; }
    PlainButton* useButton() const { return _use.get(); }

private:
    void onUse();

    std::shared_ptr<CreatureData> _creature;
    std::shared_ptr<const CreatureTalent> _talent;
    CloseCallback _onClose;
    eng::SpritePtr _panel;
    eng::VectorTextPtr _title;
    eng::VectorTextPtr _body;
    eng::SpritePtr _close;
    std::unique_ptr<PlainButton> _use;
};
