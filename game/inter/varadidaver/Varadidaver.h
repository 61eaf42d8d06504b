#pragma once
// The creature encyclopedia: the species of the species library on a paged grid of six boxes,
// chosen by ten filters (all, caught, seen and the seven elements). A tap on a seen species opens
// its detail view half a second later; unseen species do not open. The opener (the exploring
// controller) keeps it and calls cleanUp when it closes.
#include <memory>
#include <optional>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "inter/varadidaver/VaradidaverBase.h"
#include "inter/varadidaver/VaradidaverBox.h"
#include "inter/varadidaver/VaradidaverDisplay.h"

class CreatureLibraryData;

class Varadidaver : public VaradidaverBase {
public:
    using Record = std::shared_ptr<CreatureLibraryData>;

    static constexpr int PAGE_SIZE = 6;
    static constexpr double DISPLAY_DELAY = 0.5;

    Varadidaver();
    ~Varadidaver() override;

    // A second call does nothing.
    void cleanUp() override;

    void showCreaturesInArray(std::optional<std::vector<Record>> aArray = std::nullopt);
    void onAllCreatures();
    void onCaughtCreatures();
    void onSeenCreatures();
    void onShowAirCreatures();
    void onShowArcaneCreatures();
    void onShowEarthCreatures();
    void onShowElectricCreatures();
    void onShowFireCreatures();
    void onShowIceCreatures();
    void onShowWaterCreatures();
    void onGoLeftPage();
    void onGoRightPage();
    void onCreatureClicked(const Record& aCreature);
    void onCloseDisplay();

    int pageIndex() const { return _pageIndex; }
    const std::vector<Record>& selection() const { return _creatures; }
    const std::vector<std::unique_ptr<VaradidaverBox>>& boxes() const { return _boxes; }
    VaradidaverDisplay* monsterDisplay() const { return _monsterDisplay.get(); }
    bool displayPending() const { return static_cast<bool>(_pendingDisplay); }

private:
    void pickFilter(std::vector<Record> aSelection);
    void showByType(int aType);
    void removeBoxes();
    void setControlsShown(bool aShown);
    void onMakeMonsterDisplay(const Record& aCreature);

    int _pageIndex = 0;
    std::vector<Record> _creatures;
    std::vector<std::unique_ptr<VaradidaverBox>> _boxes;
    std::unique_ptr<VaradidaverDisplay> _monsterDisplay;
    std::unique_ptr<VaradidaverDisplay> _retiredDisplay;  // cleaned; its close sign may be the caller
    eng::TweenPtr _pendingDisplay;
    bool _cleaned = false;
};
