/*
 * Answers a map name with a checked map text: the packed map if there is one, else the fallback
 * map at once and a request to the server. A server row must first keep the unpacking bounds and
 * then pass the MapBase check. The bounds are measured by walking the fields and going down into
 * packed pieces inside them, with one running total for the whole text. No state is kept between
 * calls.
 */
#include "maps/MapManager.h"

#include <cctype>

#include "engine/core/Log.h"
#include "maps/MapBase.h"
#include "player/PlayerData.h"
#include "utils/media/Assets.h"
#include "utils/base/Compressor.h"
#include "utils/services/Remoting.h"

namespace {

// Whether a piece of a text could be packed text (Base64, long enough to hold a zlib stream).
bool mayBePacked(const std::string& aPiece) {
    // A cheap filter on length and characters, so that short numbers and names are not measured as
    // packed texts.
    if (aPiece.size() < 8) return false;
    for (unsigned char c : aPiece)
        if (!std::isalnum(c) && c != '+' && c != '/' && c != '=') return false;
    return true;
}

// Adds what a packed text unpacks to, and the packed texts inside it (pieces between the
// separators the map fields use), to aTotal; false with aWhy once a text or the total passes its
// bound.
bool unpacksWithin(const std::string& aPacked, int aDepth, std::size_t& aTotal, std::string& aWhy) {
    // Measured against the limit before UnCompress runs below, so an oversized text is refused
    // without being unpacked there.
    const std::size_t size = Compressor::unpackedSize(aPacked, MapManager::MAX_TEXT_BYTES);
    if (size > MapManager::MAX_TEXT_BYTES) {
        aWhy = "a packed text unpacks to more than " + std::to_string(MapManager::MAX_TEXT_BYTES) + " bytes";
        return false;
    }
    // The total is shared by all fields and levels. Four texts of exactly 1 MiB just fit the 4 MiB
    // bound; one more byte is refused.
    aTotal += size;
    if (aTotal > MapManager::MAX_TOTAL_BYTES) {
        aWhy = "its packed texts unpack to more than " + std::to_string(MapManager::MAX_TOTAL_BYTES) + " bytes";
        return false;
    }
    // At depth 0 a text still counts towards the total but is not searched for further packed
    // texts.
    if (size == 0 || aDepth == 0) return true;
    const std::string text = Compressor::UnCompress(aPacked);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("|,#^", start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        if (mayBePacked(piece) && !unpacksWithin(piece, aDepth - 1, aTotal, aWhy)) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

bool MapManager::unpacksWithinBounds(const std::string& aMapText, std::string* aWhy) {
    std::size_t total = 0;
    std::string why;
    std::size_t start = 0;
    while (start <= aMapText.size()) {
        std::size_t end = aMapText.find('|', start);
        if (end == std::string::npos) end = aMapText.size();
        // Empty fields are skipped, since a map text may leave some out.
        if (end > start && !unpacksWithin(aMapText.substr(start, end - start), kNestedDepth, total, why)) {
            if (aWhy) *aWhy = why;
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string MapManager::packedMapText(const std::string& aName) {
    std::string text = Assets::getMapByName(aName);
    if (text.empty()) return text;
    std::string why;
    if (!MapBase::checkMapText(text, &why)) {
        eng::trace("MapManager: the packed map \"" + aName + "\" is refused: " + why);
        return "";
    }
    return text;
}

bool MapManager::acceptServerRow(const eng::Value& aRow) {
    const eng::ValueList& row = aRow.asList();
    if (!aRow.isList() || row.size() < 8) {
        eng::trace("MapManager: the server's map answer is not a map row; the current map stays");
        return false;
    }
    if (!row[1].isString() || !row[7].isString()) {
        eng::trace("MapManager: the server's map row has no name or no map text; the current map stays");
        return false;
    }
    std::string why;
    // The order matters: checkMapText unpacks whole fields, so the bounds have to be tested before
    // it runs.
    if (!unpacksWithinBounds(row[7].asString(), &why) || !MapBase::checkMapText(row[7].asString(), &why)) {
        eng::trace("MapManager: the server's map \"" + row[1].asString() + "\" is refused: " + why +
                   "; the current map stays");
        return false;
    }
    return true;
}

// With no usable packed map the callback may run twice, first with the fallback and later with the
// server's row, so it must cope with a second answer.
void MapManager::getMapStringByName(const std::string& aName, Callback aOnComplete) {
    if (!aOnComplete) return;
    std::string text = packedMapText(aName);
    if (!text.empty()) {
        aOnComplete(eng::Value(eng::ValueList{eng::Value(aName), eng::Value(text)}));
        return;
    }
    aOnComplete(eng::Value(eng::ValueList{eng::Value(aName), eng::Value(packedMapText(FALLBACK_MAP))}));
    std::string asked = aName;
    // The player's last map, when there is one, replaces the requested name in the server request
    // only; the fallback above keeps the requested name.
    if (PlayerData::ref && !PlayerData::ref->lastMap().empty()) asked = PlayerData::ref->lastMap();
    Remoting::doCall(
        "maps", "loadMap",
        [aOnComplete](const eng::Value& aResult) {
            // A refused row makes no second call, so the caller keeps the fallback.
            if (acceptServerRow(aResult)) aOnComplete(aResult);
        },
        nullptr, asked);
}
