#pragma once
// The phone game service on a device without one: the local backend behind GameCenterHandler and
// GoogleGamesHandler. Achievements and leaderboard scores are kept in the key-value store
// "gameservices" (keys "achievements": the list of unlocked ids; "scores": a record of the best
// score per leaderboard) and "shown" as trace lines. Every request answers later, through the
// main-thread queue, with a notice of success or failure.
#include <functional>
#include <string>

class LocalGameServices {
public:
    using Notice = std::function<void(bool aOk, const std::string& aMessage)>;

    static LocalGameServices& instance();

    // Whether the service is there at all, and whether sign-in works (tests switch these).
    bool available = true;
    bool signInWorks = true;

    void signIn(Notice aDone);
    void signOut() { _signedIn = false; }
    bool signedIn() const { return _signedIn; }
    void submitScore(const std::string& aBoard, int aScore, Notice aDone);
    void unlockAchievement(const std::string& aID, Notice aDone);
    void showLeaderboard(const std::string& aBoard);

    int bestScore(const std::string& aBoard) const;
    bool unlocked(const std::string& aID) const;

private:
    bool _signedIn = false;
};
