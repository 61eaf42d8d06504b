/*
 * Keeps one shared, sorted list of trait names and looks names up by position. Until
 * initPersonalities() has run the list is empty, and every lookup gives an empty string.
 */
#include "creatureinfo/talents/CreaturePersonalities.h"

#include <algorithm>

std::vector<std::string> CreaturePersonalities::personalityNames;

void CreaturePersonalities::initPersonalities() {
    // Assignment replaces the old contents, so a second call adds no duplicates.
    personalityNames = {"Adorable", "Adventurous", "Affectionate", "Boorish", "Brave", "Bright", "Calm",
                        "Caring", "Charming", "Cheerful", "Clever", "Cold", "Complex", "Courageous",
                        "Cunning", "Daring", "Decisive", "Determined", "Devious", "Devoted", "Energetic",
                        "Enthusiastic", "Explosive", "Fancy", "Fearless", "Focused", "Friendly", "Gifted",
                        "Glamarous", "Grouchy", "Grumpy", "Humorous", "Imaginative", "Interesting", "Jolly",
                        "Lazy", "Logical", "Loyal", "Mean", "Obedient", "Outstanding", "Playful", "Quirky",
                        "Shy", "Silly", "Solitary", "StrongWilled", "Stubborn", "Talented", "Timid",
                        "Troublesome", "Zealous"};
    // An index is a place in alphabetical order: 0 is "Adorable", 51 "Zealous". Adding a name
    // shifts those after it.
    std::sort(personalityNames.begin(), personalityNames.end());
}

std::string CreaturePersonalities::personalityByIndex(int aIndex) {
    // The size is cast to int to keep the comparison signed.
    if (aIndex < 0 || aIndex >= static_cast<int>(personalityNames.size())) return "";
    return personalityNames[aIndex];
}
