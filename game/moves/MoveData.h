#pragma once
// A move known by a creature: the move id and its remaining uses. Uses gate the move (above 0)
// and are raised or capped, never spent.
#include <memory>
#include <string>

class MoveLibraryData;

class MoveData {
public:
    explicit MoveData(int aMoveID = 0, int aUses = 0);

    int moveID = 0;
    int pp = 0;
    int learnedAt = -1;

    // The move record, or null.
    const std::shared_ptr<MoveLibraryData>& ref() const { return _ref; }
    int getPower() const;
    double getAccuracy() const;
    int maxPP() const;
    std::string name() const;

    // Sets the uses to the move's maximum (10 without a move record).
    void setMaxPP();
    // Fetches the move record for the current id again; throws "Move is null: <id>" when the
    // library has no such move.
    void updateMoveRef();
    // The move record while uses are left, else null. The uses are not lowered.
    std::shared_ptr<MoveLibraryData> useMove() const;
    // Adds to the uses, capped at the maximum; answers whether the uses changed.
    bool addToPP(int aAmount);
    // "<id>@<uses>"; throws "Trying to save a move with moveID 0" for id 0 or 0 uses.
    std::string toString() const;
    // Reads "<id>@<uses>"; anything else changes nothing. Throws as updateMoveRef does.
    void setMoveFromString(const std::string& aText);

    // Whether the move record of an id is missing (none, without a name, or of another id).
    static bool isMissing(const MoveLibraryData* aRecord, int aMoveID);

private:
    void fetchRef();
    std::shared_ptr<MoveLibraryData> _ref;
};
