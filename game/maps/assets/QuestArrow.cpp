#include "maps/assets/QuestArrow.h"

#include <algorithm>
#include <cmath>

#include "inter/KitNodes.h"
#include "utils/CleaningUtils.h"

QuestArrow::QuestArrow() {
    _sprite = KitNodes::pictureSprite("interface_questarrow", true);
    _sprite->cameraGroup = 2;
    KitNodes::root()->addChild(_sprite);
}

QuestArrow::~QuestArrow() { cleanUp(); }

void QuestArrow::camera(int) {
    if (_sprite) _sprite->cameraGroup = 1;
}

void QuestArrow::pointArrowToTarget(eng::Point aPoint, const void* aAvatar, bool, bool aUnrestricted) {
    if (!_sprite || aAvatar) return;
    double x = aPoint.x, y = aPoint.y;
    if (!aUnrestricted) {
        x = std::clamp(x, -450.0, 450.0);
        y = std::clamp(y, -290.0, 290.0);
    }
    _sprite->setPosition(x, y);
    if (x != 0 || y != 0) _sprite->rotation = std::atan2(y, x);
}

void QuestArrow::cleanUp() {
    if (_sprite) _sprite = CleaningUtils::removeNodeAndDispose(_sprite, false);
}
