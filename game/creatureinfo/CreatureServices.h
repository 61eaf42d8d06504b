#pragma once
// What a creature record asks of the rest of the game that is not built on it: the player record
// (boosts, owned species), the battle's move queue and side views, the idle tracker and the
// floating-message display. Each entry is filled by the subsystem that owns the answer; an empty
// entry gives the answer of a game without that part (no boosts, no queue, nothing shown).
#include <functional>
#include <memory>
#include <string>

class CreatureData;
class SideviewCreature;

// A floating message on screen, made by the display (the text factories) for the message queue.
class ToastDisplay {
public:
    virtual ~ToastDisplay() = default;
    virtual void setY(double aY) = 0;
    virtual void setAlpha(double aAlpha) = 0;
    // False once the text has lost its display node.
    virtual bool hasNode() const = 0;
    virtual void dispose() = 0;
};

struct CreatureServices {
    // The player record's attack and defence boosts (the amount while one runs, else 0).
    static std::function<double()> attackBoost;
    static std::function<double()> defenceBoost;
    // The player's experience boost factor (1 + percent / 100 while it runs, else 1).
    static std::function<double()> xpBoost;
    // Whether the player's roster holds a creature of the species.
    static std::function<bool(int aBreed)> ownsCreature;
    // True while a battle's move queue runs.
    static std::function<bool()> moveQueueActive;

    // Calls with the fallbacks above.
    static double getAttackBoost() { return attackBoost ? attackBoost() : 0; }
    static double getDefenceBoost() { return defenceBoost ? defenceBoost() : 0; }
    static double getXPBoost() { return xpBoost ? xpBoost() : 1; }
    static bool playerOwnsCreature(int aBreed) { return ownsCreature ? ownsCreature(aBreed) : true; }
    static bool isMoveQueueActive() { return moveQueueActive ? moveQueueActive() : false; }

    // Empties every entry (tests).
    static void reset();
};
