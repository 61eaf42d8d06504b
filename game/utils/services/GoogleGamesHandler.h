#pragma once
// The Google Play Games link: achievements and the creatures-caught leaderboard (its identifier is
// the setting LEADERBOARD_ID). One instance, reached through `ref`; the first create() makes it,
// later ones change nothing. Its sign-in notice and every failure notice set up the store rating
// prompt. Runs on the local game-services backend (LocalGameServices).
#include <memory>
#include <string>

class GoogleGamesHandler {
public:
    static std::string LEADERBOARD_ID;
    static std::shared_ptr<GoogleGamesHandler> ref;
    static bool SUPPORTED;
    static bool isSupported() { return SUPPORTED; }

    static std::shared_ptr<GoogleGamesHandler> create();
    static void reset() { ref.reset(); }

    void signIn();
    void submitCreaturesCaught();
    void unlockAchievement(const std::string& aID);
    void showLeaderboard();

    bool signedIn() const { return _signedIn; }

private:
    GoogleGamesHandler() = default;
    bool guard() const;
    static void onNotice(const char* aWhat, bool aOk, const std::string& aMessage);
    bool _signedIn = false;
};
