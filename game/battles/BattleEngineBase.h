#pragma once
// Root of the battle engine. Only the statics that creature records use live here for now; the
// battle itself is filled in by later work.
#include <functional>
#include <map>
#include <string>

class BattleEngineBase {
public:
    // True while a battle is on screen.
    static bool BATTLE_ACTIVE;

    // Experience shares won in the running battle, by creature id written as text. Emptied when a
    // battle is created; the post-battle screen reads it.
    static std::map<std::string, double> XP_CHANGES;

    // A fresh uniform draw in [0, 1) for a battle chance. The label names the draw and is not used.
    static double getRandom(const std::string& aLabel);

    // The source behind getRandom; empty means the global random source. Tests put a scripted one in.
    static std::function<double(const std::string&)> randomSource;
};
