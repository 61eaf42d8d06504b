/*
 * Opens the warning box at most once until reset(), when savingPossible, or an empty data path if
 * none is set, says that saving fails.
 */
#include "inter/kit/SavingWarning.h"

#include "engine/core/Log.h"
#include "engine/storage/DataDir.h"
#include "inter/kit/ForcedDialog.h"

std::function<bool()> SavingWarning::savingPossible;

namespace {
bool gShown = false;
std::shared_ptr<ForcedDialog>& box() {
    static std::shared_ptr<ForcedDialog> b;
    return b;
}
}  // namespace

bool SavingWarning::showIfSavingImpossible() {
    const bool possible = savingPossible ? savingPossible() : !eng::DataDir::path().empty();
    if (possible || gShown) return false;
    // Set before the box is made, so later calls return false even after the player closes it.
    gShown = true;
    eng::trace("Saving is impossible: the data folder could not be made");
    box() = std::make_shared<ForcedDialog>(TITLE, TEXT, nullptr, [](const ForcedDialog::CloseValue&) {
        // Dropped after the close has run its course.
        if (auto b = std::move(box())) b->cleanUp();
    });
    return true;
}

std::shared_ptr<ForcedDialog> SavingWarning::dialog() { return box(); }

void SavingWarning::reset() {
    // The pointer is moved out first, so box() is already empty while cleanUp() runs.
    if (auto b = std::move(box())) b->cleanUp();
    gShown = false;
    savingPossible = nullptr;
}
