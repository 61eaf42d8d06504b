/*
 * Lays out the active quests as headings and tappable lines on the left panel and scrolls them by
 * dragging. The constructor sorts the quests by map, so one pass can start a heading whenever the
 * map changes. A press on the panel records the start point and begins listening to stage touches.
 * Moves then place each line from its startY, and the end of the touch stores the new positions as
 * the base for the next drag. cleanUp() removes the listeners, which all capture this, before the
 * lines and panel are let go.
 */
#include "inter/questlog/QuestList.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "inter/kit/ScreenKit.h"
#include "player/PlayerData.h"
#include "quests/Quest.h"
#include "utils/media/CleaningUtils.h"

namespace {
constexpr const char* kStageTag = "QuestList.drag";
constexpr double kPanelLeft = -100;  // the left panel's left edge, from its centre
constexpr double kPanelWidth = 200;
constexpr double kRightMargin = 10;  // kept clear at the panel's right edge
}  // namespace

QuestList::QuestList(const eng::SpritePtr& aPanel, Callback aOnTap) : _panel(aPanel), _onTap(std::move(aOnTap)) {
    if (!_panel) return;
    _panel->touchable = true;
    // The press is heard on the panel only, but the drag that follows is heard on the whole stage,
    // so it goes on when the finger leaves the panel.
    _panel->onTouchBegan().add(this, "QuestList.press", [this](const eng::TouchEvent& t) { onPress(t); });

    std::vector<std::shared_ptr<Quest>> quests;
    if (PlayerData::ref) quests = PlayerData::ref->activeQuests();
    std::stable_sort(quests.begin(), quests.end(), townSort);

    double y = TOP_Y;
    // Points at the name inside a quest, which stays valid because the quests list holds every
    // quest until the loop is done.
    const std::string* lastTown = nullptr;
    for (const auto& q : quests) {
        if (!q) continue;
        // Relies on the sort: quests of one map are neighbours, so each map gets a single heading.
        // A first map with two quests puts its heading at -170, its lines at -80 and -30, and the
        // next heading at 20.
        if (!lastTown || *lastTown != q->finishMap()) {
            auto heading = ScreenKit::text(ScreenKit::Style::LeftSolidGlow, _panel, kPanelLeft + 20, y,
                                           static_cast<int>(kPanelWidth - 20 - kRightMargin),
                                           q->finishMap(), 34);
            _lines.push_back({heading, nullptr, y});
            y += 90;
        }
        lastTown = &q->finishMap();
        auto line = ScreenKit::text(ScreenKit::Style::LeftPlain, _panel, kPanelLeft + 38, y,
                                 static_cast<int>(kPanelWidth - 38 - kRightMargin), lineCaption(q->name()), 20);
        line->touchable = true;
        // The listener holds the quest weakly; the entry in _lines is what keeps it alive.
        std::weak_ptr<Quest> weak = q;
        line->onTap().add(this, "QuestList.tap", [this, weak](const eng::TouchEvent&) {
            auto quest = weak.lock();
            // Called through a copy, because cleanUp() clears _onTap and the callback could
            // otherwise destroy the function it is running in.
            Callback cb = _onTap;
            if (quest && cb) cb(quest);
        });
        _lines.push_back({line, q, y});
        y += 50;
    }
}

QuestList::~QuestList() {
    cleanUp();
}

bool QuestList::townSort(const std::shared_ptr<Quest>& a, const std::shared_ptr<Quest>& b) {
    // std::string compares by (unsigned) character codes.
    const int c = a->finishMap().compare(b->finishMap());
    if (c != 0) return c < 0;
    // The id settles the order within a map, so it does not depend on the order the player data
    // lists the quests in.
    return a->questID < b->questID;
}

double QuestList::alphaForY(double aY) {
    // Drops the fraction first, then fades over 20 units beyond either limit: -180 gives (190 -
    // 180) / 20 = 0.5, and 220 gives 1 - 10 / 20 = 0.5. From -190 upward and 230 downward the
    // result is 0.
    const double y = std::trunc(aY);
    double a = 1;
    if (y < TOP_Y)
        a = (190 + y) / 20;
    else if (y > BOTTOM_Y)
        a = 1 + (BOTTOM_Y - y) / 20;
    return std::max(0.0, a);
}

std::string QuestList::lineCaption(const std::string& aName) {
    // A cut caption is 18 long, the same as the longest name that is left whole.
    return aName.size() > 18 ? aName.substr(0, 15) + "..." : aName;
}

void QuestList::onPress(const eng::TouchEvent& aTouch) {
    _pressY = aTouch.deviceY;
    // One stage listener serves the whole drag, so a further press does not add a second.
    if (_following) return;
    if (auto* e = eng::Engine::current()) {
        _following = true;
        e->onStageTouch().add(this, kStageTag, [this](const eng::TouchEvent& t) { onStageTouch(t); });
    }
}

void QuestList::onStageTouch(const eng::TouchEvent& aTouch) {
    if (aTouch.phase == eng::TouchPhase::Moved) {
        // Measured from the press, not from the previous move, so errors do not add up. A press at
        // 300 moved to 260 gives 40, which is added to each line's startY.
        const double d = _pressY - aTouch.deviceY;
        for (auto& l : _lines) {
            if (!l.text) continue;
            l.text->y = l.startY + d;
            l.text->alpha = alphaForY(l.text->y);
            // Fully faded lines are hidden as well, and shown again once a later move brings them
            // back into range.
            l.text->visible = l.text->alpha > 0;
        }
    } else if (aTouch.phase == eng::TouchPhase::Ended) {
        stopFollowing();
        // Without this, the next drag would start from the old positions and the list would jump
        // back.
        for (auto& l : _lines)
            if (l.text) l.startY = l.text->y;
    }
}

void QuestList::stopFollowing() {
    // The flag makes repeated calls harmless; cleanUp() calls this whether or not a drag is
    // running.
    if (!_following) return;
    _following = false;
    if (auto* e = eng::Engine::current()) e->onStageTouch().remove(this, kStageTag);
}

void QuestList::cleanUp() {
    stopFollowing();
    if (_panel) _panel->onTouchBegan().remove(this, "QuestList.press");
    for (auto& l : _lines) {
        if (l.text) l.text->onTap().remove(this, "QuestList.tap");
        CleaningUtils::removeNodeAndDisposeFlashText(l.text);
    }
    _lines.clear();
    _onTap = nullptr;
    _panel.reset();
}
