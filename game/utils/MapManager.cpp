/*
 * Looks a map up by name among the packed maps and, failing that, on the server, refusing text
 * that MapBase::checkMapText rejects. Results reach the caller as a value list through its
 * callback, while refusals are written to the trace log.
 */
#include "utils/MapManager.h"

#include "engine/core/Log.h"
#include "maps/MapBase.h"
#include "player/PlayerData.h"
#include "utils/Assets.h"
#include "utils/Remoting.h"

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

// Eight entries are the minimum because index 1 is read as the name and index 7 as the map text.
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
    if (!MapBase::checkMapText(row[7].asString(), &why)) {
        eng::trace("MapManager: the server's map \"" + row[1].asString() + "\" is refused: " + why +
                   "; the current map stays");
        return false;
    }
    return true;
}

void MapManager::getMapStringByName(const std::string& aName, Callback aOnComplete) {
    if (!aOnComplete) return;
    std::string text = packedMapText(aName);
    if (!text.empty()) {
        aOnComplete(eng::Value(eng::ValueList{eng::Value(aName), eng::Value(text)}));
        return;
    }
    // A map not found here can call back twice: at once with the fallback text under the requested
    // name, then with the server's row if acceptServerRow passes it. Name and text sit at 0 and 1
    // in this list but at 1 and 7 in the server's.
    aOnComplete(eng::Value(eng::ValueList{eng::Value(aName), eng::Value(packedMapText(FALLBACK_MAP))}));
    std::string asked = aName;
    if (PlayerData::ref && !PlayerData::ref->lastMap().empty()) asked = PlayerData::ref->lastMap();
    Remoting::doCall(
        "maps", "loadMap",
        [aOnComplete](const eng::Value& aResult) {
            if (acceptServerRow(aResult)) aOnComplete(aResult);
        },
        nullptr, asked);
}
