#pragma once
// The decoration layer of the map chain: the things placed on the map, streamed in and out around
// the camera.
#include <string>

#include "maps/MapWithNPCs.h"

class MapWithDecorations : public MapWithNPCs {
public:
    MapWithDecorations() = default;

    // Reads the decorations field (packed) of the map text.
    virtual void decorations(const std::string& aPacked) { (void)aPacked; }
    // The layer's start: one forced pass and its pass on each frame.
    virtual void initDecorations() {}
    // One streaming pass; aForce runs it even when the view has not moved.
    virtual void onUpdateDecorations(bool aForce = false) { (void)aForce; }
};
