/*
 * Splits the unpacked field at '|', lets each Doorway read its own piece, and searches the
 * resulting list front to back; once the list is dropped, reading does nothing and look-ups find
 * none.
 */
#include "maps/MapWithDoorways.h"

#include "utils/base/Compressor.h"

void MapWithDoorways::doorways(const std::string& aPacked) {
    if (!_doorways) return;
    const std::string plain = Compressor::UnCompress(aPacked);
    std::size_t start = 0;
    while (start <= plain.size()) {
        std::size_t at = plain.find('|', start);
        const std::string piece = plain.substr(start, at == std::string::npos ? std::string::npos : at - start);
        // After the last piece the start goes to size + 1, which ends the loop: for "ab|cd" it
        // takes the values 0, 3 and 6.
        start = at == std::string::npos ? plain.size() + 1 : at + 1;
        if (piece.size() <= 1) continue;
        auto doorway = std::make_shared<Doorway>();
        doorway->fromString(piece);
        _doorways->push_back(std::move(doorway));
    }
}

std::shared_ptr<Doorway> MapWithDoorways::doorwayAtTile(int aColumn, int aRow) const {
    if (!_doorways) return nullptr;
    for (const auto& d : *_doorways)
        if (d->containsTile(aColumn, aRow)) return d;
    return nullptr;
}

std::shared_ptr<Doorway> MapWithDoorways::findDoorwayForMap(const std::string& aMapName) const {
    if (!_doorways) return nullptr;
    for (const auto& d : *_doorways)
        if (d->futureMap == aMapName) return d;
    return nullptr;
}

void MapWithDoorways::cleanDoorways() { _doorways.reset(); }

const std::vector<std::shared_ptr<Doorway>>& MapWithDoorways::doorwayList() const {
    // The caller gets a reference, so the empty answer has to outlive the call; a reference to the
    // real list is valid only until cleanDoorways.
    static const std::vector<std::shared_ptr<Doorway>> none;
    return _doorways ? *_doorways : none;
}

void MapWithDoorways::cleanUp() {
    cleanDoorways();
    MapWithSpawnAreas::cleanUp();
}
