#include "battles/inter/CreatureCaughtScreen.h"

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/SideviewCreature.h"

int CreatureCaughtScreen::OPENED = 0;
CreatureCaughtScreen* CreatureCaughtScreen::LAST = nullptr;

CreatureCaughtScreen::CreatureCaughtScreen(std::shared_ptr<CreatureData> aCreature, int, eng::SpritePtr aRoot,
                                           std::shared_ptr<SideviewCreature> aSideview, OnClose aOnClose)
    : _creature(std::move(aCreature)), _root(std::move(aRoot)), _sideview(std::move(aSideview)), _onClose(std::move(aOnClose)) {
    ++OPENED;
    LAST = this;
}

CreatureCaughtScreen::~CreatureCaughtScreen() {
    if (LAST == this) LAST = nullptr;
}

void CreatureCaughtScreen::onCloseClick() {
    // A copy: the callback may clean this screen up, which drops the stored one.
    auto close = _onClose;
    if (close) close(*this);
}

void CreatureCaughtScreen::cleanUp() {
    _onClose = nullptr;
    _sideview = nullptr;
    _root = nullptr;
}
