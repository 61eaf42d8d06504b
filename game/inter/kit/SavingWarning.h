#pragma once
// Tells the player, once a run, in a message box over the title screen, that progress cannot be
// saved because the data folder could not be made. Nothing is shown while saving works.
#include <functional>
#include <memory>
#include <string>

class ForcedDialog;

class SavingWarning {
public:
    static constexpr const char* TITLE = "Progress Cannot Be Saved";
    static constexpr const char* TEXT =
        "The game could not make a folder for its saves. You can play, but your progress will not be kept.";

    // Opens the box when the data folder is missing and the box was not shown before this run.
    // Answers whether it opened.
    static bool showIfSavingImpossible();
    // The open box (null when none).
    static std::shared_ptr<ForcedDialog> dialog();
    // Whether saving works: the data folder exists or could be made. Replaceable (tests).
    static std::function<bool()> savingPossible;
    // Closes the box and forgets that it was shown (the app's shutdown, tests).
    static void reset();
};
