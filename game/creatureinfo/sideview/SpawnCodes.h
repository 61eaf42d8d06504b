#pragma once
// The spawn codes of move animations: what each code shows (a hit flash, a move composition, a
// pair of astral sprites) and which sounds it plays, at once and some display frames later. The
// side view's spawn callback hands every code here; effects are started and forgotten, nothing
// waits for them and no busy flag is set.
#include <memory>
#include <vector>

class MoveLibraryData;
class SideviewCreatureBase;

class SpawnCodes {
public:
    // Starts the effects and sounds of a code for the creature whose animation carries it. Codes
    // outside the table do nothing.
    static void spawn(SideviewCreatureBase& aCreature, int aCode, int aX, int aY,
                      const std::shared_ptr<MoveLibraryData>& aMove);
    // The 79 codes of the table, ascending.
    static const std::vector<int>& codes();
};
