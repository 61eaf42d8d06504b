#pragma once
// Base of the two record loaders. Records come only from the archives packed into the app; the
// fetch-by-address of the original loader is never used, so it is not offered here.
#include <string>

class XMLLoaderBase {
public:
    virtual ~XMLLoaderBase() = default;
    std::string data;

    // The string value of an archive entry parsed as XML: the trimmed text when the entry is plain
    // text or one element without child elements, else the element's markup. Text that is not
    // well-formed XML is taken as plain text. `ok` is false when the entry is neither.
    static std::string stringValue(const std::string& aEntryText, bool* ok = nullptr);
    // The part after the first "<Data>" up to the next "</Data>" (to the end when unclosed).
    static std::string insideData(const std::string& aText);
};
