#pragma once
#include <functional>

#include "library/XMLLoaderBase.h"

// Hands a move record its text: the entry's string value, cut to the inside of <Data> when it
// holds one; stores it and calls back at once.
class MoveXMLLoader : public XMLLoaderBase {
public:
    void loadMoveXML(const std::string& aEntryText, const std::function<void(MoveXMLLoader&)>& aCallback);
};
