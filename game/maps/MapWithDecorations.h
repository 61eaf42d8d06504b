#pragma once
// The decoration layer of the map chain: reads the decorations field (the first of the map text)
// and streams the decorations around the view centre. Only decorations measured nearer than 900
// pixels get nodes; one measured beyond 4000 leaves the active list for the near list (below 6000)
// or the far list, which are measured again every 50 and every 200 counted frames. A frame counts
// only when the view moved (or the step is forced), and at most one of the distance, sort and trim
// passes runs in an unforced step.
#include <memory>
#include <string>
#include <vector>

#include "maps/MapWithNPCs.h"
#include "utils/records/DecorationDefinitionRecord.h"

class MapWithDecorations : public MapWithNPCs {
public:
    static constexpr int ADD_DISTANCE = 900;
    static constexpr int ACTIVE_DISTANCE = 4000;
    static constexpr int NEAR_DISTANCE = 6000;
    static constexpr int RETURN_DISTANCE = 3000;
    static constexpr int FAR_RETURN_DISTANCE = 5500;

    MapWithDecorations() = default;
    ~MapWithDecorations() override;

    // Reads the decorations field (packed) of the map text.
    virtual void decorations(const std::string& aPacked);
    // The layer's start: one forced step, then a step on every frame (the engine's pre-update).
    virtual void initDecorations();
    // One streaming step; aForce runs it even when the view has not moved.
    virtual void onUpdateDecorations(bool aForce = false);
    // Releases the records of one inactive list (the near list first) and stops the streaming.
    void cleanOffscreenDecs();

    using Records = std::vector<std::shared_ptr<DecorationRecord>>;
    const Records& activeDecorations() const { return _decorations; }
    const Records& inactiveNearDecorations() const { return _inactiveNearDecorations; }
    const Records& inactiveFarDecorations() const { return _inactiveFarDecorations; }
    int highIndex() const { return _highIndex; }

    void cleanUp() override;

protected:
    Records _decorations;
    Records _inactiveNearDecorations;
    Records _inactiveFarDecorations;
    int _ticks = 20;
    int _ticks2 = 49;
    int _ticks3 = 40;
    int _ticks4 = 30;
    int _ticks6 = 10;
    int _inactiveListChecker = 0;
    int _highIndex = 0;

private:
    void measure(DecorationRecord& aRecord) const;
    eng::NodePtr layerFor(int aLayer) const;
    bool _decorationsCleaned = false;
};
