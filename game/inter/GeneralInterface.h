#pragma once
// The in-world HUD bar: eight icons and two currency boxes across the top of the screen. The
// exploring controller builds it and sets the six callbacks; the bar owns the bag window, the quest
// log and the lineup screen, and hangs a close mark on the icon of the window that is open.
#include <functional>

class GeneralInterface {
public:
    // The bar built last.
    static GeneralInterface* REF;

    GeneralInterface();
    virtual ~GeneralInterface();

    std::function<void()> onOpenRanch;
    std::function<void()> onOpenStore;
    std::function<void(bool aCloseOnly)> onOpenVaradidaver;
    std::function<bool()> onLineupChange;
    std::function<void()> onMapOpen;
    std::function<void()> onCleanAll;

    void recreate();
    void reAdd();
    void cleanUp();
    void showCloseBtn(int aIndex);
    void hideCloseBtn();
    void hideCloseFrom(int aIndex);
    void onBattleInterface();
    void cleanBattleInterfaceDisplay();
    void cleanChangeLineup();
};
