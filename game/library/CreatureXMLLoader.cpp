/*
 * Stores the text in data before the callback runs, so the callback can read it there.
 */
#include "library/CreatureXMLLoader.h"

void CreatureXMLLoader::loadCreatureXML(const std::string& aText, const std::function<void(CreatureXMLLoader&)>& aCallback) {
    data = aText;
    if (aCallback) aCallback(*this);
}
