/*
 * Reads the packed decoration records and keeps nodes only for those near the view centre. Records
 * move between an active list, the only one that gets nodes, and two inactive lists that are just
 * measured again from time to time. Records read before the start call get their first nodes from
 * its forced step; after that a pre-update handler does the work in passes, each with its own
 * frame counter. Clean-up destroys the nodes and sets a flag that makes later steps return early.
 */
#include "maps/MapWithDecorations.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/core/Num.h"
#include "engine/core/Text.h"
#include "utils/base/Compressor.h"

namespace {
constexpr const char* kStreamTag = "MapWithDecorations.stream";

std::int32_t toInt(const std::string& aText) {
    const double v = eng::num::numberFromText(aText);
    // NaN is the one value that differs from itself, so text that reads as NaN becomes 0.
    return v == v ? eng::num::toInt32(std::trunc(v)) : 0;
}

void sortByDistance(MapWithDecorations::Records& aList) {
    std::stable_sort(aList.begin(), aList.end(), [](auto& a, auto& b) { return a->distance < b->distance; });
}
}  // namespace

MapWithDecorations::~MapWithDecorations() {
    // With the flag set, cleanUp has already removed the handler; otherwise it must go here,
    // because it captures this.
    if (!_decorationsCleaned)
        if (auto* e = eng::Engine::current()) e->onPreUpdate().remove(this, kStreamTag);
}

void MapWithDecorations::decorations(const std::string& aPacked) {
    int number = 1;
    for (const std::string& piece : eng::split(Compressor::UnCompress(aPacked), '|')) {
        if (piece.size() <= 2) continue;
        const std::vector<std::string> f = eng::split(piece, ',');
        auto field = [&f](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
        // Numbers count kept pieces only: in "a,1,2,0||b,3,4,1" the empty piece is skipped and the
        // second record gets 2.
        auto r = std::make_shared<DecorationRecord>(field(0), toInt(field(1)), toInt(field(2)), toInt(field(3)), number);
        ++number;
        // The texture is made now, while the loading screen is up; the node comes when it is near.
        r->destroySprite();
        _decorations.push_back(r);
    }
}

void MapWithDecorations::initDecorations() {
    onUpdateDecorations(true);
    if (auto* e = eng::Engine::current())
        e->onPreUpdate().add(this, kStreamTag, [this](double) { onUpdateDecorations(false); });
}

void MapWithDecorations::measure(DecorationRecord& aRecord) const {
    const eng::Point c = viewCoOrds();
    aRecord.distance = static_cast<std::int32_t>(std::trunc(std::hypot(aRecord.point.x - c.x, aRecord.point.y - c.y)));
}

eng::NodePtr MapWithDecorations::layerFor(int aLayer) const {
    switch (aLayer) {
        case 0: return bottomLayer();
        case 1: return middleLayer();
        case 2: return topLayer();
        default: return superBottomLayer();
    }
}

void MapWithDecorations::onUpdateDecorations(bool aForce) {
    if (!aForce && !moved) return;
    ++_ticks, ++_ticks2, ++_ticks3, ++_ticks4, ++_ticks6, ++_inactiveListChecker;
    // The cap keeps the add pass due when an earlier pass returns first. After a forced step the
    // distance and add counters are both 0: on counted frame 50 the distance pass runs and
    // returns, and on frame 51 this counter is cut from 51 to 50, so the add pass runs then.
    if (_ticks > 50) _ticks = 50;
    if (_decorationsCleaned) return;

    // Distance pass.
    if (_ticks2 % 50 == 0 || aForce) {
        Records keep;
        for (auto& r : _decorations) {
            measure(*r);
            // The limits for leaving and returning differ, so a record near one does not flip back
            // and forth: at 3500 an active record stays active and an inactive one stays inactive.
            // Exactly 4000 still counts as active, and exactly 6000 goes to the far list.
            if (r->distance > ACTIVE_DISTANCE) {
                r->destroySprite();
                (r->distance < NEAR_DISTANCE ? _inactiveNearDecorations : _inactiveFarDecorations).push_back(r);
            } else {
                keep.push_back(r);
            }
        }
        _decorations.swap(keep);
        _ticks2 = 0;
        if (!aForce) return;
    }
    // Far re-check.
    if (_inactiveListChecker % 200 == 0) {
        Records keep;
        for (auto& r : _inactiveFarDecorations) {
            measure(*r);
            if (r->distance < RETURN_DISTANCE) _decorations.push_back(r);
            else if (r->distance < FAR_RETURN_DISTANCE) _inactiveNearDecorations.push_back(r);
            else keep.push_back(r);
        }
        _inactiveFarDecorations.swap(keep);
        _inactiveListChecker = 0;
    }
    // Sort pass.
    if (_ticks3 % 50 == 0 || aForce) {
        sortByDistance(_decorations);
        _ticks3 = 0;
        if (!aForce) return;
    }
    // Trim pass.
    if (_ticks4 % 50 == 0 || aForce) {
        _ticks4 = 0;
        if (_highIndex > 0) {
            for (std::size_t i = static_cast<std::size_t>(_highIndex); i < _decorations.size(); ++i) {
                auto& r = _decorations[i];
                if (r->sprite && r->distance > ADD_DISTANCE) {
                    r->destroySprite();
                    break;
                }
            }
        }
        if (!aForce) return;
    }
    // Near re-check.
    if (_ticks6 % 50 == 0) {
        _ticks6 = 0;
        Records keep;
        for (auto& r : _inactiveNearDecorations) {
            measure(*r);
            if (r->distance < RETURN_DISTANCE) _decorations.push_back(r);
            else if (r->distance > NEAR_DISTANCE) _inactiveFarDecorations.push_back(r);
            else keep.push_back(r);
        }
        _inactiveNearDecorations.swap(keep);
    }
    // Add pass.
    if (!(_ticks % 50 == 0 || aForce)) return;
    _ticks = 0;
    // The re-checks above append returning records at the end, and the loop below stops at the
    // first one out of range, so the list must be in order here.
    sortByDistance(_decorations);
    for (std::size_t i = 0; i < _decorations.size(); ++i) {
        auto& r = _decorations[i];
        if (r->distance >= ADD_DISTANCE) {
            // If no record is out of range, the loop ends without this line and the old index
            // stays.
            _highIndex = static_cast<int>(i);
            break;
        }
        if (!r->sprite || !r->sprite->parent()) {
            r->createSprite();
            if (r->sprite)
                if (auto layer = layerFor(r->layer)) layer->addChild(r->sprite);
        }
    }
}

void MapWithDecorations::cleanOffscreenDecs() {
    if (auto* e = eng::Engine::current()) e->onPreUpdate().removeAll();
    // Each call empties at most one list, so the caller has to repeat it to release both.
    if (!_inactiveNearDecorations.empty()) {
        for (auto& r : _inactiveNearDecorations) r->destroySprite();
        _inactiveNearDecorations.clear();
    } else if (!_inactiveFarDecorations.empty()) {
        for (auto& r : _inactiveFarDecorations) r->destroySprite();
        _inactiveFarDecorations.clear();
    }
}

void MapWithDecorations::cleanUp() {
    if (!_decorationsCleaned) {
        // The flag guards this layer's part only; the base clean-up below runs on every call.
        _decorationsCleaned = true;
        for (auto* list : {&_decorations, &_inactiveNearDecorations, &_inactiveFarDecorations}) {
            for (auto& r : *list) r->destroySprite();
            list->clear();
        }
        if (auto* e = eng::Engine::current()) e->onPreUpdate().removeAll();
    }
    MapWithNPCs::cleanUp();
}
