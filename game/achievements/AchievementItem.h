#pragma once
// One achievement: its type and the count that earns it, its name (Game Center's identifier),
// description, reward text, picture address, bit in the award masks and Google Play Games id.
#include <cstdint>
#include <string>

class AchievementItem {
public:
    AchievementItem(std::int32_t aType, std::int32_t aAmount, std::string aName, std::string aDescription,
                    std::string aRewards, std::string aImg, std::int32_t aID, std::string aGoogleID = "");

    std::int32_t type;
    std::int32_t amount;
    std::string name;
    std::string description;
    std::string rewards;
    std::string img;
    std::int32_t ID;
    std::string googleID;
};
