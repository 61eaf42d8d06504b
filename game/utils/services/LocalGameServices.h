#pragma once
// The phone game service on a device without one: the local backend behind GameCenterHandler and
// GoogleGamesHandler. Achievements and leaderboard scores are kept in the key-value store
// "gameservices" (keys "achievements": the list of unlocked ids; "scores": a record of the best
// score per leaderboard). Showing the leaderboard traces the best score and the achievements and
// puts them up in a window through `show`, which the start-up wiring sets. Every request answers
// later, through the main-thread queue, with a notice of success or failure.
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
    // Puts up a window with a title and a text (the window layer above sets it).
    std::function<void(const std::string& aTitle, const std::string& aText)> show;

    int bestScore(const std::string& aBoard) const;
    bool unlocked(const std::string& aID) const;

private:
    bool _signedIn = false;
};
