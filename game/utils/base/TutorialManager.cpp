/*
 * Compares each tap with one shared wanted id, clearing it on a match.
 */
#include "utils/base/TutorialManager.h"

int TutorialManager::WANTED_CLICK = 0;

bool TutorialManager::allowClick(int aControl) {
    if (WANTED_CLICK == 0) return true;
    if (WANTED_CLICK != aControl) return false;
    WANTED_CLICK = 0;
    return true;
}
