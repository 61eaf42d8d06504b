/*
 * Builds the map's NPCs from the packed field, puts their sprites on the middle layer and routes
 * touches on them to one callback. Reading settles the ids that quest filing and id look-ups
 * depend on, so it has to come before loadQuests. Filing clears the old quest data, matches
 * records by id and map name, then refreshes the display of the NPCs. The touch handler finds its
 * NPC through a weak reference stored on the nodes.
 */
#include "maps/MapWithNPCs.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "quests/QuestDB.h"
#include "quests/QuestDBRecord.h"
#include "utils/base/Compressor.h"
#include "utils/media/SoundManager.h"

bool MapWithNPCs::LISTEN_TO_CLICKS = true;

namespace {
constexpr const char* kClickTag = "MapWithNPCs.click";
constexpr const char* kPressTag = "MapWithNPCs.press";
constexpr const char* kReleaseTag = "MapWithNPCs.release";

// The NPC a touched node belongs to: the node's own back-reference or its parent's (a marker).
std::shared_ptr<NPC> npcOf(const eng::Node* aNode) {
    // The climb goes through every ancestor, passing nodes with no reference or an expired one.
    // The first live owner decides the result, so one that is not an NPC gives null.
    for (const eng::Node* n = aNode; n; n = n->parent()) {
        if (auto ref = n->userData.asObject<std::weak_ptr<NPCBase>>())
            if (auto npc = ref->lock()) return std::dynamic_pointer_cast<NPC>(npc);
    }
    return nullptr;
}
}  // namespace

MapWithNPCs::~MapWithNPCs() {
    // After cleanUp this list is empty, so the map cleans no NPC twice.
    for (auto& n : _npcs)
        if (n) n->cleanUp();
}

void MapWithNPCs::npcs(const std::string& aPacked) {
    for (const std::string& piece : eng::split(Compressor::UnCompress(aPacked), '|')) {
        if (piece.empty()) continue;
        auto npc = std::make_shared<NPC>();
        npc->fromString(piece);
        npc->reAddDisplay();
        if (auto s = npc->sprite()) {
            s->touchable = true;
            s->onTap().add(this, kClickTag, [this](const eng::TouchEvent& e) {
                if (LISTEN_TO_CLICKS) onNPCTouched(e);
            });
            if (middleLayer()) middleLayer()->addChild(s);
        }
        _npcs.push_back(npc);
    }
    // This runs after all pieces are read, so that new ids lie above every given one: 5, 0, 0
    // becomes 5, 6, 7, and three zeros become 1, 2, 3.
    for (auto& n : _npcs) {
        if (n->npcID != 0) continue;
        std::int32_t high = 0;
        for (auto& o : _npcs) high = std::max(high, o->npcID);
        n->npcID = high + 1;
    }
}

void MapWithNPCs::onNPCTouched(const eng::TouchEvent& aEvent) {
    const eng::Node* node = aEvent.dispatcher ? aEvent.dispatcher : aEvent.target.get();
    std::shared_ptr<NPC> npc = npcOf(node);
    if (npc && onNPCClicked) onNPCClicked(npc);
}

std::shared_ptr<NPC> MapWithNPCs::getNPCInView(int aColumn, int aRow) {
    for (auto& n : _npcs) {
        if (!n || n->hidden()) continue;
        if (n->playerInView({aColumn, aRow}, mapName)) {
            // A hit also plays a sound, so this is not a plain query that can be repeated at will.
            SoundManager::sounds().playSound("npcinview");
            return n;
        }
    }
    return nullptr;
}

std::shared_ptr<NPC> MapWithNPCs::npcById(std::int32_t aID) const {
    for (auto& n : _npcs)
        if (n && n->npcID == aID) return n;
    return nullptr;
}

void MapWithNPCs::loadQuests() {
    std::vector<std::shared_ptr<QuestDBRecord>> records;
    if (QuestDB::REF) records = QuestDB::REF->getQuestsRelatedToMap(mapName);
    // Old data goes first, on hidden NPCs too, although the filing below skips those.
    for (auto& n : _npcs) n->cleanQuestData();
    for (auto& r : records) {
        if (!r) continue;
        for (auto& n : _npcs) {
            if (n->hidden()) continue;
            // Missing ids are numbered per map, so an id alone could match an NPC of another map.
            // An NPC that both starts and finishes a quest gets it once.
            if ((r->startNPCID == n->npcID && r->startMapName == mapName) ||
                (r->finishNPCID == n->npcID && r->finishMapName == mapName))
                n->loadQuestData(*r, mapName);
        }
    }
    hideNPCsByDefaultText();
}

void MapWithNPCs::hideNPCsByDefaultText() {
    for (auto& n : _npcs) n->showNPCByPlayerData();
    for (auto& n : _npcs) {
        auto s = n->sprite();
        if (!s) continue;
        s->touchable = true;
        s->onTouchBegan().add(this, kPressTag, [this](const eng::TouchEvent& e) { onNPCTouched(e); });
        s->onTouchEnded().add(this, kReleaseTag, [this](const eng::TouchEvent& e) { onNPCTouched(e); });
        n->updateDisplayStatus();
        if (middleLayer()) middleLayer()->addChild(s);
    }
}

std::shared_ptr<NPC> MapWithNPCs::npcOnTile(int aColumn, int aRow) const {
    for (auto& n : _npcs)
        if (n && !n->hidden() && n->x() == aColumn && n->y() == aRow) return n;
    return nullptr;
}

void MapWithNPCs::cleanUp() {
    std::vector<std::shared_ptr<NPC>> npcs;
    // The member is empty before the first NPC is cleaned, so a look-up made during the clean-up
    // finds nobody.
    npcs.swap(_npcs);
    for (auto& n : npcs)
        if (n) n->cleanUp();
    MapWithDoorways::cleanUp();
}
