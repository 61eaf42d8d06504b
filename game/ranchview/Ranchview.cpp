#include "ranchview/Ranchview.h"

bool Ranchview::OPEN = false;

Ranchview::Ranchview() { OPEN = true; }
Ranchview::~Ranchview() = default;
void Ranchview::onChangeLineupClick() {}
void Ranchview::cleanUp() { OPEN = false; }
