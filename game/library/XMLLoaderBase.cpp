/*
 * Reduces an archive entry to its string value with the help of pugixml, and cuts the Data part
 * out of a text by plain searching. The two functions keep no state and do not call each other, so
 * the caller chooses their order.
 */
#include "library/XMLLoaderBase.h"

#include <pugixml.hpp>

namespace {
std::string trim(const std::string& s) {
    const char* ws = " \t\r\n";
    auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}
}  // namespace

std::string XMLLoaderBase::stringValue(const std::string& aEntryText, bool* ok) {
    if (ok) *ok = true;
    std::string text = trim(aEntryText);
    // A UTF-8 byte-order mark is not part of the record.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text = trim(text.substr(3));
    if (text.empty() || text[0] != '<') return text;
    pugi::xml_document doc;
    // The fragment flag lets text without any element, such as a lone comment, parse, so that the
    // element count below decides about it.
    auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    if (!result) {
        if (ok) *ok = false;
        return "";
    }
    pugi::xml_node element;
    int elements = 0;
    for (auto child : doc.children()) {
        if (child.type() == pugi::node_element) {
            element = child;
            ++elements;
        }
    }
    // Two or more elements side by side give the whole markup with ok true; none gives "" with ok
    // false.
    if (elements != 1) {
        if (ok) *ok = elements != 0;
        return elements == 0 ? "" : text;
    }
    for (auto child : element.children())
        if (child.type() == pugi::node_element) return text;  // the element's markup
    std::string value;
    for (auto child : element.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) value += child.value();
    return trim(value);
}

std::string XMLLoaderBase::insideData(const std::string& aText) {
    auto open = aText.find("<Data>");
    if (open == std::string::npos) return aText;
    auto start = open + 6;
    auto close = aText.find("</Data>", start);
    return aText.substr(start, close == std::string::npos ? std::string::npos : close - start);
}
