#pragma once
// The starter choice: four starters side by side; one is confirmed, named and added to the roster.
#include <functional>

class CreatureSelectScreen {
public:
    // The open starter screen, or null.
    static CreatureSelectScreen* ref;

    explicit CreatureSelectScreen(std::function<void()> aOnCreatureSelectClose);
    virtual ~CreatureSelectScreen();
    void cleanUp();

private:
    std::function<void()> _onClose;
};
