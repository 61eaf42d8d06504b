/*
 * Takes scene objects out of the display and disposes them, handing back an empty pointer where
 * the caller is to clear its field. Sprites and clips share takeDown for detaching and
 * disposeTexture for releasing textures through the registry, while texts and cameras detach
 * inline. Whichever path is taken, detaching comes before the object's own dispose.
 */
#include "utils/media/CleaningUtils.h"

#include "engine/core/Log.h"
#include "engine/gfx/TextureRegistry.h"
#include "utils/base/LastMouseAction.h"
#include "utils/media/TextureManager.h"

std::function<eng::CameraPtr()> CleaningUtils::interfaceCamera;

namespace {
// Does nothing for an empty or already disposed texture. A std::exception from the registry is
// traced here and goes no further, so the caller still reaches the dispose of its node.
void disposeTexture(const eng::TexturePtr& t) {
    if (!t || t->disposed()) return;
    try {
        TextureManager::registry().dispose(t);
    } catch (const std::exception& e) {
        eng::trace(std::string("CleaningUtils: ") + e.what());
    }
}
}  // namespace

void CleaningUtils::takeDown(eng::Node& n) {
    n.removeTouchListeners();
    if (n.userData.isMap() && n.userData.has("sprite")) n.userData.map().erase("sprite");
    if (n.parent()) n.removeFromParent();
}

void CleaningUtils::removeNode(const eng::NodePtr& aNode, bool aDeleteTexture) {
    LastMouseAction::update();
    if (!aNode) return;
    takeDown(*aNode);
    if (aDeleteTexture) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(aNode.get())) {
            eng::TexturePtr t = sprite->texture();
            if (t) {
                eng::trace("Cleaning Texture: " + t->id());
                // Returning here skips the dispose below, so the node stays usable. With
                // aDeleteTexture false this test is never reached, and a sprite showing a shared
                // icon is disposed like any other node.
                if (TextureManager::isSharedIcon(t->id())) return;
                disposeTexture(t);
            }
        }
    }
    aNode->dispose();
}

eng::FrameClipPtr CleaningUtils::removeNodeAndDisposeMovieClip(const eng::FrameClipPtr& aClip, bool aDeleteTexture) {
    if (!aClip) return nullptr;
    LastMouseAction::update();
    // Cleared before detaching, so that no frame callback can run on a clip that is half taken
    // down.
    aClip->clearFrameCallback();
    takeDown(*aClip);
    if (aDeleteTexture) {
        disposeTexture(aClip->currentTexture());
        if (!aClip->atlasId().empty()) {
            try {
                if (auto atlas = TextureManager::registry().atlas(aClip->atlasId())) TextureManager::registry().dispose(atlas);
            } catch (const std::exception& e) {
                eng::trace(std::string("CleaningUtils: ") + e.what());
            }
        }
    }
    aClip->dispose();
    return nullptr;
}

eng::VectorTextPtr CleaningUtils::removeNodeAndDisposeFlashText(const eng::VectorTextPtr& aText) {
    LastMouseAction::update();
    if (!aText) return nullptr;
    if (aText->parent()) aText->removeFromParent();
    aText->dispose();
    return nullptr;
}

eng::TextureFontTextPtr CleaningUtils::removeNodeAndDisposeText(const eng::TextureFontTextPtr& aText) {
    LastMouseAction::update();
    if (!aText) return nullptr;
    if (aText->parent()) aText->removeFromParent();
    aText->dispose();
    return nullptr;
}

eng::CameraPtr CleaningUtils::removeNodeAndDisposeCamera(const eng::CameraPtr& aCamera) {
    LastMouseAction::update();
    // aCamera is tested first so that an empty argument cannot match an empty result of
    // interfaceCamera.
    if (aCamera && interfaceCamera && interfaceCamera() == aCamera) {
        eng::trace("Removing Interface Camera!");
        return nullptr;
    }
    if (!aCamera) return nullptr;
    if (aCamera->parent()) aCamera->removeFromParent();
    aCamera->dispose();
    return nullptr;
}
