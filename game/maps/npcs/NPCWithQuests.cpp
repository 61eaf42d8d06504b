/*
 * Files quests into three lists by the player's progress and shows the result as a marker hung on
 * the NPC's sprite. Each filed quest refreshes the marker, so the sprite must exist by then for
 * one to appear. Quest icons and the battle icon share the one marker slot, and showing either
 * removes what was there. After cleanUp the lists are gone and filing does nothing.
 */
#include "maps/npcs/NPCWithQuests.h"

#include "engine/app/Engine.h"
#include "inter/kit/KitNodes.h"
#include "player/PlayerData.h"
#include "quests/Quest.h"
#include "quests/QuestDBRecord.h"
#include "utils/media/CleaningUtils.h"

namespace {
constexpr double kMarkerHeight = 40;
constexpr std::int32_t kBanishmentQuest = 17;

// One lasting empty list lets the getters return a reference even when the NPC's own lists are
// gone.
const NPCWithQuests::QuestList& none() {
    static const NPCWithQuests::QuestList empty;
    return empty;
}
}  // namespace

NPCWithQuests::NPCWithQuests() = default;
NPCWithQuests::~NPCWithQuests() { removeMarker(); }

const NPCWithQuests::QuestList& NPCWithQuests::availableQuests() const { return _lists ? _lists->available : none(); }
const NPCWithQuests::QuestList& NPCWithQuests::inProgressQuests() const { return _lists ? _lists->inProgress : none(); }
const NPCWithQuests::QuestList& NPCWithQuests::handInQuests() const { return _lists ? _lists->handIn : none(); }

std::shared_ptr<Quest> NPCWithQuests::availableQuest() const {
    return availableQuests().empty() ? nullptr : availableQuests().front();
}

std::shared_ptr<Quest> NPCWithQuests::inProgressQuest() const {
    return inProgressQuests().empty() ? nullptr : inProgressQuests().front();
}

std::shared_ptr<Quest> NPCWithQuests::hasCompleterQuest() const {
    if (handInQuests().empty()) return nullptr;
    std::shared_ptr<Quest> q = handInQuests().front();
    if (q && q->questID == kBanishmentQuest && !(PlayerData::ref && PlayerData::ref->ruvuroriDone == 1)) return nullptr;
    return q;
}

// The NPC's id must be read before this call, since start and finish are matched against it.
void NPCWithQuests::loadQuestData(QuestDBRecord& aRecord, const std::string& aMapName) {
    if (!_lists || !PlayerData::ref) return;
    std::shared_ptr<Quest> quest = aRecord.quest();
    if (!quest) return;
    const bool atStart = quest->startNPC() == npcID && quest->startMap() == aMapName;
    const bool atFinish = quest->finishNPC() == npcID && quest->finishMap() == aMapName;
    switch (PlayerData::ref->questStatus(*quest)) {
        case QuestBase::STATUS_ACTIVE: _lists->inProgress.push_back(quest); break;
        case QuestBase::STATUS_COMPLETE:
            // When one NPC both starts and finishes a completed quest, it is filed as a hand-in
            // only. A start NPC that is not the finisher keeps it in progress.
            if (atFinish) _lists->handIn.push_back(quest);
            else if (atStart) _lists->inProgress.push_back(quest);
            break;
        case QuestBase::STATUS_AVAILABLE:
            if (atStart) _lists->available.push_back(quest);
            break;
        // Any other status files nothing, so the marker needs no refresh.
        default: return;
    }
    updateDisplayStatus();
}

void NPCWithQuests::cleanQuestData() {
    // Assigning empty lists keeps the optional filled, so loadQuestData can file again. A reset
    // here would make it return at once.
    if (_lists) *_lists = Lists{};
    removeMarker();
}

void NPCWithQuests::removeMarker() {
    if (!_marker) return;
    // Tweens are keyed by the raw pointer and write into the marker, so they are stopped before
    // the node is disposed of.
    if (auto* e = eng::Engine::current()) e->tweens().killTweensOf(_marker.get());
    // The marker pictures are shared by every NPC that shows one.
    _marker = CleaningUtils::removeNodeAndDispose(_marker, false);
}

void NPCWithQuests::updateDisplayStatus() {
    if (!_lists || !_sprite) return;
    std::shared_ptr<Quest> q = availableQuest();
    if (!q) q = hasCompleterQuest();
    // Quests in progress raise no marker.
    if (!q) return;
    removeMarker();
    _marker = KitNodes::pictureSprite(q->forced ? "npcicon_quest" : "npcicon_sidequest1");
    _marker->cameraGroup = 1;
    // The position is relative to the sprite; y grows downward, so the minus puts the marker above
    // it.
    _marker->setPosition(0, -kMarkerHeight);
    _marker->touchable = true;
    _sprite->addChild(_marker);
}

void NPCWithQuests::showNPCBattlePopup(double aSeconds, std::function<void()> aOnEnd) {
    removeMarker();
    if (!_sprite || !eng::Engine::current()) {
        // Without a sprite or engine nothing can be animated, so the callback runs at once and the
        // caller's sequence still goes on.
        if (aOnEnd) aOnEnd();
        return;
    }
    _marker = KitNodes::pictureSprite("npcicon_battle");
    _marker->cameraGroup = 1;
    _marker->setPosition(0, -kMarkerHeight);
    // Starts almost invisible and at no size; the tween brings scale and alpha to 1 together.
    _marker->alpha = 0.01;
    _marker->setScale(0);
    _sprite->addChild(_marker);
    auto t = KitNodes::tweens().to(_marker.get(), aSeconds,
                                   {eng::prop("scaleX", _marker->scaleX, 1), eng::prop("scaleY", _marker->scaleY, 1),
                                    eng::prop("alpha", _marker->alpha, 1)});
    t->onComplete([aOnEnd] {
        if (aOnEnd) aOnEnd();
    });
}

void NPCWithQuests::findRouteToMe() {
    if (!_marker || !eng::Engine::current()) return;
    eng::SpritePtr marker = _marker;
    const double startY = marker->y;
    auto up = KitNodes::tweens().to(marker.get(), 1.0, {eng::prop("y", marker->y, startY - 50)});
    up->ease(eng::Ease::QuadOut);
    // The callback holds the marker weakly, as it may be removed during the first second. A marker
    // at -40 rises to -90, then drops back to the remembered -40.
    std::weak_ptr<eng::Sprite> weak = marker;
    up->onComplete([weak, startY] {
        auto m = weak.lock();
        if (!m || m->disposed()) return;
        KitNodes::tweens().to(m.get(), 1.0, {eng::prop("y", m->y, startY)})->ease(eng::Ease::BounceOut);
    });
}

void NPCWithQuests::cleanUp() {
    // The marker is a child of the sprite, so it goes before the base removes the sprite.
    removeMarker();
    _lists.reset();
    NPCBase::cleanUp();
}
