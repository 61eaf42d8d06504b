/*
 * Reads an NPC from its packed record and answers from that state which text it shows and whether
 * it sees the avatar. The text is worked out at each call from the player's completed quests, and
 * the sight test uses it to decide whether the NPC still blocks. The sprite is optional: records
 * and tile changes are taken without one, and reAddDisplay makes it once an engine runs.
 */
#include "maps/npcs/NPCBase.h"

#include <cctype>

#include "engine/app/Engine.h"
#include "engine/core/Num.h"
#include "engine/core/Text.h"
#include "maps/assets/BattleCreationData.h"
#include "player/PlayerData.h"
#include "quests/Quest.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/Compressor.h"
#include "utils/records/NPCLibraryRecord.h"

namespace {
std::int32_t toInt(const std::string& aText) {
    const double v = eng::num::numberFromText(aText);
    // NaN is the one value unequal to itself, so text that is no number ends as 0.
    return v == v ? eng::num::toInt32(v) : 0;
}

constexpr std::int32_t kBanishmentQuest = 17;
}  // namespace

// Writes reach the base text while reads give the current text, so an assigned value does not read
// back while an after-quest text applies.
NPCTextProperty& NPCTextProperty::operator=(const std::string& aText) {
    _owner.setBaseText(aText);
    return *this;
}

std::string NPCTextProperty::get() const { return _owner.currentText(); }

NPCBase::NPCBase() = default;
NPCBase::~NPCBase() {
    if (_sprite) _sprite = CleaningUtils::removeNodeAndDispose(_sprite, false);
}

void NPCBase::x(std::int32_t aX) {
    _x = aX;
    placeSprite();
}

void NPCBase::y(std::int32_t aY) {
    _y = aY;
    placeSprite();
}

void NPCBase::placeSprite() {
    // Tile 3 lands at 80 * 3 + 40 = 280, the middle of the tile.
    if (_sprite) _sprite->setPosition(TILE * _x + TILE / 2, TILE * _y + TILE / 2);
}

void NPCBase::fromString(const std::string& aPacked) {
    const std::vector<std::string> f = eng::split(Compressor::UnCompress(aPacked), ',');
    // A field past the end reads as empty, so a short record needs no further length checks.
    auto field = [&f](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
    myName = field(0);
    if (auto at = myName.find("/r"); at != std::string::npos) myName.erase(at, 2);
    display = toInt(field(1));
    _x = toInt(field(2));
    _y = toInt(field(3));
    // A record without this field leaves the id as it was.
    if (f.size() > 4) npcID = toInt(field(4));
    std::string battle;
    if (f.size() == 5) {
        if (field(4).size() > 5) battle = field(4);
    } else if (f.size() == 6) {
        if (field(5).size() > 5) battle = field(5);
    } else {
        const std::string b = field(5);
        if (b.size() > 5 && b != EMPTY_BATTLE) battle = b;
        _baseText = Compressor::UnCompress(field(6));
        // Cleared first so that reading another record does not stack its texts on the old ones.
        // The 5 and 6 field shapes skip this branch and leave texts, blocking, facing and dump-out
        // untouched.
        _afterQuest.clear();
        for (const std::string& piece : eng::split(Compressor::UnCompress(field(7)), '|')) {
            const std::vector<std::string> parts = eng::split(piece, ',');
            if (parts.size() != 2) continue;
            _afterQuest.push_back({toInt(parts[0]), Compressor::UnCompress(parts[1])});
        }
        blocks = field(8) == "1";
        facing = toInt(field(9));
        _dumpOut = {toInt(field(10)), toInt(field(11))};
    }
    _battleData.reset();
    if (!battle.empty()) {
        auto data = std::make_shared<BattleCreationData>();
        data->fromString(battle);
        // A setup whose first entity has no creatures counts as no battle. A kept one takes the
        // NPC's name for that entity.
        if (!data->entities.empty() && data->entities.front() && !data->entities.front()->battleCreatures.empty()) {
            data->entities.front()->name = myName;
            _battleData = data;
        }
    }
    setDisplayFromID();
}

std::string NPCBase::currentText() const {
    auto& player = PlayerData::ref;
    if (!player) return _baseText;
    const auto& completed = player->completedQuests();
    // Searched from the back so the later entry wins: with entries for quests 3 and 8, both
    // completed, the text of 8 is shown.
    for (auto it = _afterQuest.rbegin(); it != _afterQuest.rend(); ++it) {
        for (const auto& q : completed) {
            if (!q) continue;
            if (q->questID == it->questID || (it->questID == kBanishmentQuest && player->ruvuroriDone != 0))
                return it->text;
        }
    }
    return _baseText;
}

bool NPCBase::playerInView(const TilePoint& aTile, const std::string& aMapName) {
    const bool forced = _battleData && _battleData->forced();
    if (!forced && !blocks) return false;
    if (blocks && currentText() != _baseText) {
        // An after-quest text lifts the block for good.
        blocks = false;
        if (!_battleData) return false;
    }
    if (aTile.x != _x && aTile.y != _y) return false;
    auto& player = PlayerData::ref;
    // The quest conditions belong to the battle, so an NPC that still blocks ignores them.
    if (!blocks && _battleData) {
        if (_battleData->questMustBeStarted > 0 && !(player && player->questIsActive(_battleData->questMustBeStarted)))
            return false;
        if (_battleData->questMustBeFinished > 0 &&
            !(player && player->hasCompletedQuest(_battleData->questMustBeFinished)))
            return false;
    }
    // The differences run from the avatar to the NPC. An NPC at y 5 facing up sees the avatar at y
    // 4 (dy 1) through y 1 (dy 4), but not on its own tile.
    const int dx = _x - aTile.x, dy = _y - aTile.y;
    bool inView = false;
    switch (facing) {
        case 0: inView = dy >= 1 && dy <= 4 && dx == 0; break;
        case 1: inView = dx <= -1 && dx >= -4 && dy == 0; break;
        case 2: inView = dy <= -1 && dy >= -4 && dx == 0; break;
        case 3: inView = dx >= 1 && dx <= 4 && dy == 0; break;
        default: break;
    }
    if (!inView) return false;
    // A blocking NPC stops the avatar even after a defeat; a forced battle ends its watch once the
    // player has beaten this id on this map.
    if (blocks) return true;
    return !(player && player->hasDefeated(npcID, aMapName));
}

void NPCBase::setDisplayFromID() {
    if (!_sprite || !eng::Engine::current()) return;
    auto look = NPCLibraryRecord::lookFor(display);
    if (look) _sprite->setTexture(look->createTexture());
    // The sprite holds the NPC weakly, because the NPC owns the sprite and a strong link back
    // would keep both alive.
    std::weak_ptr<NPCBase> self = weak_from_this();
    _sprite->userData = eng::Value::object(std::make_shared<std::weak_ptr<NPCBase>>(self));
}

void NPCBase::reAddDisplay() {
    if (!_sprite && eng::Engine::current()) {
        _sprite = eng::Sprite::create();
        _sprite->cameraGroup = 1;
    }
    setDisplayFromID();
    placeSprite();
}

void NPCBase::cleanUp() {
    // reAddDisplay can bring the look node back after this, but the battle needs fromString or
    // setBattleData again.
    _battleData.reset();
    // The look's texture is shared by every NPC of that look.
    if (_sprite) _sprite = CleaningUtils::removeNodeAndDispose(_sprite, false);
}
