#pragma once
// Remove-and-dispose helpers for sprites, clips, texts and cameras. Each accepts an empty
// reference and returns an empty one, so a caller clears its field in the same statement:
//   _sprite = CleaningUtils::removeNodeAndDispose(_sprite);
// The shared icon textures (TextureManager::SHARED_ICON_IDS) and the shared interface camera are
// never disposed here.
#include <functional>
#include <memory>

#include "engine/scene/Camera.h"
#include "engine/scene/FrameClip.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/TextureFontText.h"
#include "engine/text/VectorText.h"

class CleaningUtils {
public:
    // The shared interface camera, which removeNodeAndDisposeCamera refuses. The title screen
    // sets it when it makes the camera (MainMenu::_interfaceCamera).
    static std::function<eng::CameraPtr()> interfaceCamera;

    // A sprite (or any node): listeners of its touch signals dropped, its user data's "sprite"
    // entry cleared, detached; with aDeleteTexture its texture disposed unless it is a shared
    // icon (then the sprite is kept as it is, detached, for its owner to attach again); then the
    // node is disposed.
    template <class T>
    static std::shared_ptr<T> removeNodeAndDispose(const std::shared_ptr<T>& aNode, bool aDeleteTexture = true) {
        removeNode(std::static_pointer_cast<eng::Node>(aNode), aDeleteTexture);
        return nullptr;
    }
    // A clip: its frame callback cleared, detached; with aDeleteTexture its current frame's
    // texture and the whole atlas registered under its atlas id disposed; then disposed.
    static eng::FrameClipPtr removeNodeAndDisposeMovieClip(const eng::FrameClipPtr& aClip, bool aDeleteTexture = true);
    // A vector text, detached and disposed with its texture.
    static eng::VectorTextPtr removeNodeAndDisposeFlashText(const eng::VectorTextPtr& aText);
    // A texture-font text, detached and disposed.
    static eng::TextureFontTextPtr removeNodeAndDisposeText(const eng::TextureFontTextPtr& aText);
    // A camera, detached and disposed, except the shared interface camera (traced, untouched).
    static eng::CameraPtr removeNodeAndDisposeCamera(const eng::CameraPtr& aCamera);

private:
    static void removeNode(const eng::NodePtr& aNode, bool aDeleteTexture);
    static void takeDown(eng::Node& aNode);
};
