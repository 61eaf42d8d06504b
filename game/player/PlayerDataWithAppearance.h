#pragma once
// The appearance layer of the player record. The avatar's look is not kept: these operations do
// nothing, and nothing in the game calls them.
#include <string>

#include "player/PlayerDataBase.h"

class PlayerDataWithAppearance : public PlayerDataBase {
public:
    void humanAvatar() {}
    void loadAppearanceFromString(const std::string&) {}
    void loadAppearanceFromStringSoft(const std::string&) {}
    void updateHumanAvatar() {}
    std::string appearanceToString() const { return ""; }

protected:
    PlayerDataWithAppearance() = default;
};
