#pragma once
// One box of the encyclopedia's grid: the species' picture, name and habitat. An unseen species
// shows as a black silhouette named "????"; an owned one carries a small crystal.
#include <functional>
#include <memory>

#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class CreatureLibraryData;

class VaradidaverBox {
public:
    using Record = std::shared_ptr<CreatureLibraryData>;
    using Callback = std::function<void(const Record&)>;

    static constexpr double BASE_SCALE = 1.6;
    static constexpr int CRYSTAL_ITEM = 34;

    VaradidaverBox(Record aCreature, double aFadeTime, Callback aOnItemClicked);
    ~VaradidaverBox();
    VaradidaverBox(const VaradidaverBox&) = delete;
    VaradidaverBox& operator=(const VaradidaverBox&) = delete;

    void x(double aX);
    void y(double aY);
    void parent(const eng::NodePtr& aParent);
    // Removes the box at once; the delay is not used.
    void cleanUp(double aDelayTime = 0);

    eng::SpritePtr node() const { return _base; }
    const Record& creature() const { return _creature; }
    eng::VectorTextPtr nameText() const { return _name; }
    eng::VectorTextPtr habitatText() const { return _habitat; }
    eng::SpritePtr picture() const { return _picture; }
    eng::SpritePtr crystal() const { return _crystal; }

private:
    void onTap();

    Record _creature;
    Callback _onItemClicked;
    eng::SpritePtr _base, _strip, _picture, _crystal;
    eng::VectorTextPtr _name, _habitat;
};
