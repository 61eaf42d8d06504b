/*
 * Pairs a move id with its remaining uses and looks up the rest in MovesLibrary. The record is
 * fetched on construction and by updateMoveRef, so a changed moveID needs updateMoveRef before the
 * getters follow it.
 */
#include "moves/MoveData.h"

#include <stdexcept>

#include "engine/core/Num.h"
#include "library/MoveLibraryData.h"
#include "library/MovesLibrary.h"

MoveData::MoveData(int aMoveID, int aUses) : moveID(aMoveID) {
    fetchRef();
    pp = aUses;
    // Zero uses asks for the maximum, so a new move cannot be built with none left.
    if (aUses == 0) setMaxPP();
}

void MoveData::fetchRef() { _ref = MovesLibrary::ref ? MovesLibrary::ref->getMove(moveID) : nullptr; }

bool MoveData::isMissing(const MoveLibraryData* aRecord, int aMoveID) {
    // The library answers an unknown id with its first record: that is no record of this move.
    return !aRecord || aRecord->name.empty() || aRecord->name == "null" || aRecord->id != aMoveID;
}

int MoveData::getPower() const { return _ref ? _ref->power : 0; }
double MoveData::getAccuracy() const { return _ref ? _ref->accuracy : 1; }
// The id check inside isMissing keeps an unknown move from taking the uses of the library's first
// record.
int MoveData::maxPP() const { return isMissing(_ref.get(), moveID) ? 10 : _ref->pp; }
std::string MoveData::name() const { return _ref ? _ref->name : std::string(); }

void MoveData::setMaxPP() { pp = maxPP(); }

void MoveData::updateMoveRef() {
    fetchRef();
    if (isMissing(_ref.get(), moveID)) throw std::runtime_error("Move is null: " + std::to_string(moveID));
}

std::shared_ptr<MoveLibraryData> MoveData::useMove() const { return pp > 0 ? _ref : nullptr; }

bool MoveData::addToPP(int aAmount) {
    int before = pp;
    pp += aAmount;
    if (pp > maxPP()) pp = maxPP();
    return pp != before;
}

std::string MoveData::toString() const {
    if (moveID == 0 || pp == 0) throw std::runtime_error("Trying to save a move with moveID 0");
    return std::to_string(moveID) + "@" + std::to_string(pp);
}

// "12@7" gives id 12 with 7 uses; text with no "@" or with two is ignored. The id is stored first
// because the lookup reads moveID.
void MoveData::setMoveFromString(const std::string& aText) {
    auto at = aText.find('@');
    if (at == std::string::npos || aText.find('@', at + 1) != std::string::npos) return;
    moveID = eng::num::toInt32(eng::num::parseInt(aText.substr(0, at), 10));
    updateMoveRef();
    pp = eng::num::toInt32(eng::num::parseInt(aText.substr(at + 1), 10));
}
