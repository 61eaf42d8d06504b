/*
 * Reduces an entry to its record text, string value first and Data wrapper second, before calling
 * back.
 */
#include "library/MoveXMLLoader.h"

void MoveXMLLoader::loadMoveXML(const std::string& aEntryText, const std::function<void(MoveXMLLoader&)>& aCallback) {
    std::string value = stringValue(aEntryText);
    if (value.find("<Data>") != std::string::npos) value = insideData(value);
    data = value;
    if (aCallback) aCallback(*this);
}
