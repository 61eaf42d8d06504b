#pragma once
// Touches: mouse buttons and SDL finger events alike become one touch at a time, in device
// pixels. A touch goes to the topmost touchable node hit (through the cameras, the last drawn
// first) and then bubbles to each of its parents once; every signal carries the node hit.
#include <memory>

namespace eng {

class Node;
class Camera;

enum class TouchPhase { Began, Moved, Ended };

struct TouchEvent {
    // Began/Moved/Ended for the touch signals; onTap carries Ended, onTouchOver/onTouchOut the
    // phase of the touch that made the node enter or leave the touched chain.
    TouchPhase phase = TouchPhase::Began;
    // The node hit (null for stage-level events that hit nothing).
    std::shared_ptr<Node> target;
    // The node whose signal is being dispatched now (the target, then each parent).
    Node* dispatcher = nullptr;
    // The camera through which the target was hit.
    Camera* camera = nullptr;
    double deviceX = 0, deviceY = 0;
    // The touch point in the scene's root coordinates (through the camera).
    double stageX = 0, stageY = 0;
    // The touch point in the dispatcher's own coordinates.
    double localX = 0, localY = 0;
};

}  // namespace eng
