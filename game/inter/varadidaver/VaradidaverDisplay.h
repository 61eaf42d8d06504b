#pragma once
// The encyclopedia's detail view of a species: its side view standing as in a battle, the info
// panel with its description and a close sign.
#include <functional>
#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "inter/kit/CreatureInfoSprite.h"

class CreatureLibraryData;

class VaradidaverDisplay {
public:
    VaradidaverDisplay(const eng::NodePtr& aBG, std::shared_ptr<CreatureLibraryData> aCreature,
                       std::function<void()> aOnClose);
    ~VaradidaverDisplay();
    VaradidaverDisplay(const VaradidaverDisplay&) = delete;
    VaradidaverDisplay& operator=(const VaradidaverDisplay&) = delete;

    void cleanUp();

    eng::SpritePtr picture() const { return _picture; }
    CreatureInfoSprite* info() const { return _info.get(); }
    eng::SpritePtr closeSign() const { return _close; }
    const std::shared_ptr<CreatureLibraryData>& creature() const { return _creature; }

private:
    std::shared_ptr<CreatureLibraryData> _creature;
    std::function<void()> _onClose;
    eng::SpritePtr _picture, _close;
    std::unique_ptr<CreatureInfoSprite> _info;
};
