/*
 * Keeps an arrow on the screen pointing at the goal of a quest or of one objective. Each
 * updateArrow call stores the map, picks a target in map pixels (an NPC, a tile or a doorway
 * towards another map) and hands it to pointArrowToTarget, which converts it to screen
 * coordinates, holds it inside the screen edges and turns the picture. For some objectives a
 * target in view swaps the arrow for a banner naming the species. The stored map is used between
 * calls, so cleanUp has to run before the map goes away.
 */
#include "maps/assets/QuestArrow.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "inter/kit/KitNodes.h"
#include "library/CreatureLibrary.h"
#include "maps/MapWithNPCs.h"
#include "maps/units/MapUnit.h"
#include "player/PlayerData.h"
#include "quests/Quest.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/media/TextureManager.h"

namespace {
constexpr const char* kPicture = "interface_questarrow";
constexpr int kTile = 80;
constexpr double kFade = 0.5;

eng::Point tileCentre(int aX, int aY) { return {kTile * aX + 40.0, kTile * aY + 40.0}; }
eng::Point tileCorner(int aX, int aY) { return {kTile * static_cast<double>(aX), kTile * static_cast<double>(aY)}; }

std::string upper(std::string aText) {
    // std::toupper is undefined for negative values, hence the cast to unsigned char first.
    for (char& c : aText) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return aText;
}
}  // namespace

QuestArrow::QuestArrow() {
    _sprite = KitNodes::pictureSprite(kPicture, true);
    _sprite->cameraGroup = 2;
    KitNodes::root()->addChild(_sprite);
}

QuestArrow::QuestArrow(std::optional<QuestObjective> aObjective, std::shared_ptr<Quest> aQuest)
    : _objective(std::move(aObjective)), _quest(std::move(aQuest)) {
    _sprite = KitNodes::pictureSprite(kPicture, true);
    _sprite->cameraGroup = 2;
    // Only an arrow with neither objective nor quest joins the root here; otherwise the sprite has
    // no parent until it is added from outside.
    if (!_objective && !_quest) KitNodes::root()->addChild(_sprite);
}

QuestArrow::~QuestArrow() { cleanUp(); }

void QuestArrow::camera(int) {
    if (_sprite) _sprite->cameraGroup = 1;
}

// The name is put in capitals before its last letter is tested, so "Lotus" becomes "LOTUS'S" and
// "Wolf" becomes "WOLFS".
std::string QuestArrow::bannerText(const std::string& aSpeciesName) {
    const std::string name = upper(aSpeciesName);
    const bool endsInS = !name.empty() && name.back() == 'S';
    return "SEARCH AREA FOR " + name + (endsInS ? "'S" : "S");
}

// Aims at the middle of the doorway: column 3 with width 2 gives x = 240 + 80 = 320. It reads the
// stored map, so updateArrow must have set it. When no doorway leads there, the two flags choose
// between a transparent arrow, which updateArrow can show again on the finish map, and one marked
// as hidden for good.
void QuestArrow::pointAtDoorway(const std::string& aMapName, MapUnit* aAvatar, bool aTransparentWhenMissing,
                                bool aHideWhenMissing) {
    if (auto door = _map->findDoorwayForMap(aMapName)) {
        pointArrowToTarget({kTile * door->x + kTile * door->width / 2, kTile * door->y + kTile * door->height / 2},
                           aAvatar, false);
    } else if (_sprite) {
        if (aTransparentWhenMissing) _sprite->alpha = 0;
        if (aHideWhenMissing) {
            _sprite->visible = false;
            _hiddenForGood = true;
        }
    }
}

void QuestArrow::updateArrow(MapUnit* aAvatar, MapWithNPCs* aMap) {
    if (!_quest || !aMap) return;
    _map = aMap;
    const std::string& here = aMap->mapName;
    auto& player = PlayerData::ref;
    // The story: before the battle at the docks every arrow of quest 17 leads there.
    if (_quest->questID == 17 && player && player->ruvuroriDone == 0) {
        if (auto door = aMap->findDoorwayForMap("Greenway Docks"))
            pointArrowToTarget({kTile * door->x + kTile * door->width / 2, kTile * door->y + kTile * door->height / 2},
                               aAvatar, false);
        return;
    }
    // An arrow without an objective leads to the NPC where the quest is finished, or to the
    // doorway towards that NPC's map.
    if (!_objective) {
        if (here == _quest->finishMap()) {
            if (auto npc = aMap->getNPCByID(_quest->finishNPC())) {
                // NPC positions are in tiles, while the avatar's are in pixels. The aim is the
                // middle of the tile's bottom edge: tile (5, 3) gives (440, 320).
                pointArrowToTarget({kTile * npc->x() + 40.0, kTile * npc->y() + 80.0}, aAvatar, true);
                if (_sprite) _sprite->alpha = 1;
            }
        } else {
            pointAtDoorway(_quest->finishMap(), aAvatar, true, false);
        }
        return;
    }
    QuestObjective& o = *_objective;
    if (here == o.targetMap || here == o.amount) {
        // The objective can name a second map in its amount. Once the avatar is there, this
        // arrow's own copy takes it as the target, so later calls from other maps lead back to it.
        if (here == o.amount && o.targetMap == "Salcombe Colosseum") o.targetMap = here;
        if (o.type == 8 || o.type == 9) {
            pointArrowToTarget(tileCentre(o.xCoOrd, o.yCoOrd), aAvatar, true);
        } else if (o.type == 3 || o.type == 11) {
            // The spot is looked up once and kept, so the arrow does not follow an NPC that moves;
            // a failed lookup is tried again on the next call.
            if (!_fixedTarget) {
                if (auto npc = aMap->getNPCByID(o.value)) {
                    _fixedTarget = eng::Point{kTile * npc->x() + 40.0, kTile * npc->y() + 80.0};
                    _npc = npc;
                }
            }
            if (_fixedTarget && !(player && player->hasDefeated(o.value, here)))
                pointArrowToTarget(*_fixedTarget, aAvatar, true);
        } else {
            pointArrowToTarget(tileCorner(o.xCoOrd, o.yCoOrd), aAvatar, true);
        }
        return;
    }
    if (o.type == 1) {
        // The catch target is on another map: the arrow shows nothing until it is made again.
        if (_sprite) _sprite = CleaningUtils::removeNodeAndDispose(_sprite, false);
        return;
    }
    pointAtDoorway(o.targetMap, aAvatar, false, true);
}

// Returns true when the arrow was held at a screen edge. Without an avatar the point is already in
// screen coordinates, and no map is needed.
bool QuestArrow::pointArrowToTarget(eng::Point aPoint, const MapUnit* aAvatar, bool aOnMap, bool aUnrestricted) {
    if (!_sprite || _sprite->disposed() || (aAvatar && !_map)) {
        eng::trace("Unable to point arrow to target");
        return false;
    }
    double x = aPoint.x, y = aPoint.y, rotation = 0;
    if (aAvatar) {
        eng::Point offset{0, 0};
        const eng::Point view = _map->viewCoOrds();
        if (auto s = aAvatar->sprite()) {
            const eng::Point world = s->localToWorld(0, 0);
            offset = {world.x - view.x, world.y - view.y};
        } else {
            offset = {aAvatar->x() - view.x, aAvatar->y() - view.y};
        }
        // The target's distance from the avatar is added to the avatar's place on the screen:
        // avatar at 800, shown at 480, target at 1200 gives 880.
        x = aPoint.x - aAvatar->x() + offset.x;
        y = aPoint.y - aAvatar->y() + offset.y;
        // The difference runs from target to avatar, so a target straight to the left gives
        // rotation 0 and one straight to the right gives pi.
        rotation = std::atan2(aAvatar->y() - aPoint.y, aAvatar->x() - aPoint.x);
    } else {
        rotation = std::atan2(-aPoint.y, -aPoint.x);
    }
    bool held = false;
    if (!aUnrestricted) {
        // Uses the new rotation, not the sprite's current one, so that the turned picture fits
        // inside the edges.
        const eng::Point half = halfExtent(rotation);
        const double left = InitGame::screenLeft() + half.x + EDGE_MARGIN;
        const double right = InitGame::screenRight() - half.x - EDGE_MARGIN;
        if (x < left) x = left, held = true;
        if (x > right) x = right, held = true;
        if (y < MIN_Y) y = HELD_MIN_Y, held = true;
        if (y > std::min(MAX_Y, InitGame::screenBottom() - half.y)) y = HELD_MAX_Y, held = true;
    }
    _sprite->setPosition(x, y);
    _sprite->rotation = rotation;
    if (_objective && aOnMap) {
        const int kind = _objective->type;
        // A target of these types that is in view hides the arrow and shows the banner; once the
        // arrow is held at an edge, it returns and the banner fades. The check on _latchedText
        // keeps the banner from being built again on every update.
        if (!held && _objective->arrowBehaviour == 0 && (kind == 1 || kind == 8 || kind == 9)) {
            _sprite->alpha = 0;
            if (!_latchedText) showBanner();
        } else {
            _sprite->alpha = 1;
            fadeOutBanner();
        }
    }
    return held;
}

// Half the upright box around the turned picture: 60 by 40 gives (30, 20) unturned and (20, 30)
// after a quarter turn.
eng::Point QuestArrow::halfExtent(double aRotation) const {
    if (!_sprite) return {0, 0};
    const double w = _sprite->textureWidth() * std::abs(_sprite->scaleX);
    const double h = _sprite->textureHeight() * std::abs(_sprite->scaleY);
    const double c = std::abs(std::cos(aRotation)), s = std::abs(std::sin(aRotation));
    return {(w * c + h * s) / 2, (w * s + h * c) / 2};
}

void QuestArrow::showBanner() {
    const QuestObjective& o = *_objective;
    const double species = o.type == 9 ? o.amount3 : static_cast<double>(o.value);
    std::string name;
    // The self-comparison is false only for NaN, which must not be cast to int; the name then
    // stays empty.
    if (CreatureLibrary::ref && species == species)
        if (auto r = CreatureLibrary::ref->getCreature(static_cast<int>(species))) name = r->name;
    auto root = KitNodes::root();
    const double r = InitGame::RESCALE, rr = InitGame::RESCALE_REVERSE;
    _latchedText = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(0, 260, 2, root, static_cast<int>(400 * r),
                                                                       bannerText(name), 32);
    _latchedText->setScale(rr);
    // The field is centred on the screen's middle (its position is the middle of its top edge), and
    // a long species name shrinks the line to the field.
    AssetCreator::shrinkToFit(_latchedText, _latchedText->format().size,
                              _latchedText->fieldWidth() - 2 * eng::VectorText::GUTTER);
    _latchedText->pivotX = _latchedText->fieldWidth() / 2.0;
    _questIcon = KitNodes::pictureSprite("npcicon_quest");
    _questIcon->cameraGroup = 2;
    // The text is centred on x 0, so this puts the icon 50 left of its field: a shown width of 400
    // gives -250.
    _questIcon->setPosition(-(_latchedText->fieldWidth() * rr) / 2 - 50, 260);
    root->addChild(_questIcon);
    _latchedText->alpha = 0;
    _questIcon->alpha = 0;
    KitNodes::tweens().to(_latchedText.get(), kFade, {eng::prop("alpha", _latchedText->alpha, 1)});
    KitNodes::tweens().to(_questIcon.get(), kFade, {eng::prop("alpha", _questIcon->alpha, 1)});
}

// The members are emptied before the fade starts, so showBanner can build a new banner while the
// old one is still fading. The completion handlers hold the nodes until they are removed.
void QuestArrow::fadeOutBanner() {
    if (!_latchedText && !_questIcon) return;
    eng::VectorTextPtr text = std::move(_latchedText);
    eng::SpritePtr icon = std::move(_questIcon);
    _latchedText = nullptr;
    _questIcon = nullptr;
    if (text) {
        // A fade-in still running would work on the same alpha. The fade-out starts from the
        // current value, so a half-shown banner does not jump.
        KitNodes::tweens().killTweensOf(text.get());
        KitNodes::tweens()
            .to(text.get(), kFade, {eng::prop("alpha", text->alpha, 0)})
            ->onComplete([text] { CleaningUtils::removeNodeAndDisposeFlashText(text); });
    }
    if (icon) {
        KitNodes::tweens().killTweensOf(icon.get());
        // The quest icon's texture is shared with the NPC markers.
        KitNodes::tweens()
            .to(icon.get(), kFade, {eng::prop("alpha", icon->alpha, 0)})
            ->onComplete([icon] { CleaningUtils::removeNodeAndDispose(icon, false); });
    }
}

// Can run more than once, since each member is tested first; the destructor calls it as well.
// Tweens hold the nodes by plain address and are stopped before the nodes are disposed, provided
// an engine still exists. A banner already handed to fadeOutBanner is left to finish its fade.
void QuestArrow::cleanUp() {
    if (_sprite) _sprite = CleaningUtils::removeNodeAndDispose(_sprite, false);
    if (_latchedText) {
        if (auto* e = eng::Engine::current()) e->tweens().killTweensOf(_latchedText.get());
        _latchedText = CleaningUtils::removeNodeAndDisposeFlashText(_latchedText);
    }
    if (_questIcon) {
        if (auto* e = eng::Engine::current()) e->tweens().killTweensOf(_questIcon.get());
        _questIcon = CleaningUtils::removeNodeAndDispose(_questIcon, false);
    }
    _map = nullptr;
}
