#pragma once
// What the records and the world ask of the battle in progress, kept below them all: the battle
// random source, whether a battle is on and the experience shares it has won. BattleEngineBase
// writes them (on at its construction, off at its clean-up; XP_CHANGES emptied when a battle is
// created); the creature records, the battle setup and the player record read them.
#include <functional>
#include <map>
#include <string>

class BattleState {
public:
    // True from the construction of a battle until its clean-up.
    static bool BATTLE_ACTIVE;
    // Experience shares won in the current battle, by creature id written as text. Emptied when a
    // battle is created; the end-screen panels apply it.
    static std::map<std::string, double> XP_CHANGES;

    // A fresh uniform draw in [0, 1) for a battle chance. The label names the draw and is not used.
    static double getRandom(const std::string& aLabel);
    // The source behind getRandom; empty means the global random source. Tests put a scripted one in.
    static std::function<double(const std::string&)> randomSource;
};
