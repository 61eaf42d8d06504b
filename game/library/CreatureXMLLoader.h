#pragma once
#include <functional>

#include "library/XMLLoaderBase.h"

// Hands a species record its text: stores it and calls back at once.
class CreatureXMLLoader : public XMLLoaderBase {
public:
    int id = 0;
    std::string name;
    std::string description;
    void loadCreatureXML(const std::string& aText, const std::function<void(CreatureXMLLoader&)>& aCallback);
};
