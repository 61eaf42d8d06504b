#pragma once
// Personality trait names. Nothing fills the list at run time, so every creature's personality is
// empty.
#include <string>
#include <vector>

class CreaturePersonalities {
public:
    static std::vector<std::string> personalityNames;
    // Fills and sorts the list of trait names.
    static void initPersonalities();
    // The name at an index, "" outside the list.
    static std::string personalityByIndex(int aIndex);
};
