/*
 * Builds a picture, an info panel and a close sign under the background node it is given, and
 * takes them down again. A tap on the sign runs the caller's callback; cleanUp(), which the
 * destructor also runs, undoes the rest. Without a creature there is no picture and the panel gets
 * an empty description.
 */
#include "library/SpeciesOffset.h"
#include "inter/varadidaver/VaradidaverDisplay.h"

#include "engine/app/Engine.h"
#include "inter/kit/KitNodes.h"
#include "library/CreatureLibraryData.h"
#include "utils/media/CleaningUtils.h"
#include "utils/media/TextureManager.h"
#include "inter/kit/StoreScreenServices.h"

namespace {
const char* kCloseTag = "varadidaver_close";
}

VaradidaverDisplay::VaradidaverDisplay(const eng::NodePtr& aBG, std::shared_ptr<CreatureLibraryData> aCreature,
                                       std::function<void()> aOnClose)
    : _creature(std::move(aCreature)), _onClose(std::move(aOnClose)) {
    if (_creature) {
        if (auto t = StoreScreenServices::speciesPicture(*_creature)) {
            _picture = eng::Sprite::create(t);
            _picture->cameraGroup = 2;
            _picture->setPosition(-320, 160);
            SpeciesOffset::place(*_picture, _creature->battleTextureOffset);
            if (aBG) aBG->addChild(_picture);
        }
    }
    const std::string description = _creature ? _creature->description : "";
    _info = std::make_unique<CreatureInfoSprite>(nullptr, aBG, &description);
    _close = eng::Sprite::create(TextureManager::getPictureTexture("interface_close"));
    _close->cameraGroup = 2;
    _close->setPosition(400, 260);
    _close->touchable = true;
    _close->onTap().add(this, kCloseTag, [this](const eng::TouchEvent&) {
        // Copied first, since the callback may lead to cleanUp(), which clears _onClose while the
        // call is still running.
        auto fn = _onClose;
        if (fn) fn();
    });
    if (aBG) aBG->addChild(_close);
}

VaradidaverDisplay::~VaradidaverDisplay() { cleanUp(); }

void VaradidaverDisplay::cleanUp() {
    _onClose = nullptr;
    if (_picture) {
        // With no engine running the picture is only released, not taken off its parent here.
        if (eng::Engine::current())
            _picture = KitNodes::removeAndDisposeUnshared(_picture);
        else
            _picture.reset();
    }
    if (_info) _info->cleanUp(), _info.reset();
    if (_close) {
        // The handler captures this display, so it is taken off before the sign is let go.
        _close->onTap().removeOwner(this);
        _close = CleaningUtils::removeNodeAndDispose(_close, false);
    }
}
