#pragma once
// The store rating prompt. Set up with the app's store identifier, a title and a message, and told
// of every launch; the prompt itself decides when to ask. The local backend only keeps what it was
// given and counts launches, writing a trace line for each; it never asks.
#include <string>

class RatingPrompt {
public:
    static bool isSupported() { return SUPPORTED; }
    static void setup(const std::string& aAppID, const std::string& aTitle, const std::string& aMessage);
    static void appLaunched();

    static bool SUPPORTED;
    static std::string appID, title, message;
    static int setups, launches;
};
