#include "inter/startgame/CreatureSelectScreen.h"

CreatureSelectScreen* CreatureSelectScreen::ref = nullptr;

CreatureSelectScreen::CreatureSelectScreen(std::function<void()> aOnClose) : _onClose(std::move(aOnClose)) {
    ref = this;
}
CreatureSelectScreen::~CreatureSelectScreen() {
    if (ref == this) ref = nullptr;
}
void CreatureSelectScreen::cleanUp() {
    if (ref == this) ref = nullptr;
    _onClose = nullptr;
}
