#pragma once
// The Game Center link: achievements and the creatures-caught leaderboard (category "001"). One
// instance, reached through `ref`; the first create() makes it, later ones change nothing. Runs on
// the local game-services backend (LocalGameServices).
#include <memory>
#include <string>

class GameCenterHandler {
public:
    static constexpr const char* LEADERBOARD_CATEGORY = "001";
    static std::shared_ptr<GameCenterHandler> ref;
    // Whether Game Center is supported here (start-up asks before creating the link).
    static bool SUPPORTED;
    static bool isSupported() { return SUPPORTED; }

    static std::shared_ptr<GameCenterHandler> create();
    // Drops the link (tests).
    static void reset() { ref.reset(); }

    void authenticateUser();
    void submitCreaturesCaught();
    void submitAchievement(const std::string& aAchievementName);
    void showLeaderboard();

    bool signedIn() const { return _signedIn; }
    bool bannersOn() const { return _banners; }

private:
    GameCenterHandler() = default;
    bool guard() const;
    bool _signedIn = false;
    bool _banners = false;
};
