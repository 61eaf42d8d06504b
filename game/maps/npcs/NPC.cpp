/*
 * Hides an NPC whose current text is a lone "d" or "D", and otherwise restores its missing sprite.
 */
#include "maps/npcs/NPC.h"

#include <cctype>

bool NPC::hidesByText(const std::string& aText) {
    return aText.size() == 1 && std::tolower(static_cast<unsigned char>(aText[0])) == 'd';
}

bool NPC::showNPCByPlayerData() {
    if (hidesByText(currentText())) {
        cleanUp();
        _hidden = true;
        return false;
    }
    _hidden = false;
    if (!_sprite) reAddDisplay();
    return true;
}
