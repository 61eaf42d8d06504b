#pragma once
// How the save slots and the phone-service links reach the parts of the game built elsewhere. Each
// hook is filled at start-up by the code that owns the thing it calls; an empty hook is skipped
// (a record hook that is empty reads as "no player record").
//
//   currentRecord   the ref of PlayerData as a GameStatePlayer, or null when there is none
//   cleanUpRecord   cleanUp() of the current PlayerData (clears its ref)
//   createRecord    builds a new PlayerData, which becomes the ref; answers it
//   enterWorld      creates the exploring controller WorldExplorer for the current record
//   toggleMusic     MusicManager::toggleMusic()
//   setSoundsAllowed  soundsAllowed of the sound manager's shared instance (1 off, 2 on)
//   delayedCall     the tween manager's delayed call (seconds, function); when empty the function
//                   runs from the main-thread queue at the next frame
//   wallClockMs     epoch milliseconds of the game's clock (eng::Clock::wallMs of the engine);
//                   when empty the system clock
#include <cstdint>
#include <functional>

class GameStatePlayer;

struct GameStateHooks {
    static std::function<GameStatePlayer*()> currentRecord;
    static std::function<void()> cleanUpRecord;
    static std::function<GameStatePlayer*()> createRecord;
    static std::function<void()> enterWorld;
    static std::function<void()> toggleMusic;
    static std::function<void(std::int32_t)> setSoundsAllowed;
    static std::function<void(double aSeconds, std::function<void()> aFn)> delayedCall;
    static std::function<std::int64_t()> wallClockMs;

    // Helpers that honour empty hooks.
    static GameStatePlayer* record();
    static void later(double aSeconds, std::function<void()> aFn);
    static std::int64_t nowMs();
    // Empties every hook (tests).
    static void clear();
};
