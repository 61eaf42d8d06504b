/*
 * Keeps the parts of a battle that need no turn logic: the root sprite with its backdrop, the
 * look-ups between a creature record, its side and its slot, and the rewriting of log lines before
 * the HUD gets them. The constructor raises the battle flag and hangs the sprite under the scene
 * root; derived classes then fill the teams and slots, which the look-ups only read. An empty slot
 * is a null pointer, so walks over the slots test it first. cleanUp lowers the flag and takes
 * interface, backdrop and sprite off the stage.
 */
#include "battles/BattleEngineBase.h"

#include <stdexcept>

#include "battles/inter/BattleInterface.h"
#include "battles/teams/BattleTeam.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/CreatureServices.h"
#include "creatureinfo/CreatureTweens.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/gfx/TextureRegistry.h"
#include "events/BattleEvent.h"
#include "player/PlayerData.h"
#include "utils/media/Assets.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/Constants.h"
#include "utils/base/InitGame.h"
#include "utils/media/TextureManager.h"

int BattleEngineBase::TUTORIAL_STEP = -1;
// The three slots of a side share one point, and side 2 mirrors side 1 across x 0.
const std::array<eng::Point, 3> BattleEngineBase::TEAM1SPAWNS = {{{-360, 160}, {-360, 160}, {-360, 160}}};
const std::array<eng::Point, 3> BattleEngineBase::TEAM2SPAWNS = {{{360, 160}, {360, 160}, {360, 160}}};
std::function<eng::NodePtr()> BattleEngineBase::sceneRoot;

namespace {
// A replacement set in sceneRoot wins over the running engine. With neither, the result is null
// and callers must test it.
eng::NodePtr rootNode() {
    if (BattleEngineBase::sceneRoot) return BattleEngineBase::sceneRoot();
    if (auto* engine = eng::Engine::current()) return engine->root();
    return nullptr;
}
}  // namespace

eng::NodePtr BattleEngineBase::stageRoot() { return rootNode(); }

BattleEngineBase::BattleEngineBase(std::shared_ptr<BattleCreationData>, std::shared_ptr<PlayerData> aPlayer)
    : _activeSprite(eng::Sprite::create()) {
    BATTLE_ACTIVE = true;
    _activeSprite->cameraGroup = Constants::CAMERA_INTERFACE;
    // Without a root the sprite still exists but hangs nowhere, so the members that use it need no
    // running engine.
    if (auto root = rootNode()) {
        root->addChild(_activeSprite);
        if (CleaningUtils::interfaceCamera) _battleCamera = CleaningUtils::interfaceCamera();
        if (_battleCamera) root->addChild(_battleCamera);
    }
    // XP_CHANGES is a reference to the map in BattleState, so this empties the shared map and
    // drops the shares of the battle before.
    XP_CHANGES = {};
    _playerData = std::move(aPlayer);
}

// Tweens hold a raw pointer to the sprite's node (see filterIn), so they have to stop before the
// sprite can go.
BattleEngineBase::~BattleEngineBase() {
    CreatureTweens::killTweensOf(this);
    if (_activeSprite) CreatureTweens::killTweensOf(_activeSprite.get());
}

// Sets the sprite to black, then raises red, green and blue to 1 together over one second.
void BattleEngineBase::filterIn(const void*, int) {
    if (!_activeSprite) return;
    _activeSprite->setColour(0, 0, 0);
    eng::Node* node = _activeSprite.get();
    CreatureTweens::manager().to(node, 1, {eng::prop("red", node->red, 1), eng::prop("green", node->green, 1),
                                           eng::prop("blue", node->blue, 1)});
}

// The match is exact: "Long Reach" and "Long Reach Colosseum" are separate keys with different
// pictures. A map not in the table gets the default pair at the end.
std::pair<std::string, std::string> BattleEngineBase::backgroundFor(const std::string& aMapName) {
    // Built once, on the first call; later calls only search it.
    static const std::map<std::string, std::pair<std::string, std::string>> table = [] {
        std::map<std::string, std::pair<std::string, std::string>> t;
        t["Blackhawton"] = {"arcaneBG", "battlebg_arcane"};
        t["Long Reach"] = {"snowbg", "battlebg_timberfrost"};
        for (const char* m : {"Reach Colosseum", "Bowden Colosseum", "Salcombe Colosseum", "Ashburton Colosseum",
                              "Kingsbridge Colosseum", "Alvington Colosseum", "Long Reach Colosseum",
                              "Blackhawton Colosseum"})
            t[m] = {"colosseumBg", "battlebg_arena"};
        for (const char* m : {"Cartel Floor Four", "Central Library", "Monster Gym", "Mayors Office", "Science Lab",
                              "Cartel Floor Two", "Cartel Floor Five", "Cartel Floor Three", "Cartel Floor One",
                              "Cartel HQ"})
            t[m] = {"officebg", "battlebg_office"};
        t["Salcombe"] = {"beachbg", "battlebg_beach"};
        t["Ashburton"] = {"firebg", "battlebg_fire"};
        t["Kings Cave"] = {"fireinside", "battlebg_cave"};
        t["Dittisham Cave"] = {"fireinside", "battlebg_cave"};
        t["Kingsbridge"] = {"greatlawn", "battlebg_greatlawn"};
        return t;
    }();
    auto it = table.find(aMapName);
    return it == table.end() ? std::make_pair(std::string("battlebg"), std::string("battleBG2")) : it->second;
}

void BattleEngineBase::loadBackground() {
    auto* engine = eng::Engine::current();
    // The default id is freed before anything is loaded. Done later, this could dispose the
    // texture just made for this battle.
    if (engine && engine->textures().has("battlebg")) engine->textures().dispose("battlebg");
    const auto [id, picture] = backgroundFor(_playerData ? _playerData->lastMap() : "");
    eng::TexturePtr texture;
    if (engine) {
        // The bitmap class is tried first, then the picture of the same name. If both are missing,
        // the battle goes on with a background sprite that has no texture.
        AssetClass source = Assets::getBitmapClass(picture);
        if (!source) source = Assets::getPicture(picture);
        if (source)
            texture = TextureManager::getTextureFromBitmapData(id, source);
        else
            eng::trace("No battle background picture " + picture);
    }
    _background = eng::Sprite::create(texture);
    _background->cameraGroup = Constants::CAMERA_INTERFACE;
    // Only the width is fitted. With RESCALE_REVERSE 1.5, a full width of 1000 and a picture 750
    // wide, scaleX is 1.5 * 1000 / 750 = 2. The width test keeps a missing or empty texture out of
    // the division.
    if (texture && texture->width() > 0)
        _background->scaleX = InitGame::RESCALE_REVERSE * InitGame::stage.fullScreenWidth / texture->width();
    if (auto root = rootNode()) root->addChild(_activeSprite);
    // Index 0 keeps the background behind the creatures, which are added to the same sprite later.
    _activeSprite->addChildAt(_background, 0);
}

// Asks side 2 whether it is wild, so that side must be unpacked before this runs.
void BattleEngineBase::createInterface() {
    _interface = std::make_shared<BattleInterface>(_team2 && _team2->isWild());
}

// Records are compared by address, not by content: a copy of a creature's record is not found, and
// a null record gives -1.
int BattleEngineBase::getTeamFromCreatureData(const CreatureData* aRecord) const {
    for (auto& v : _team1ActiveCreatures)
        if (v && aRecord && v->creatureData().get() == aRecord) return 0;
    for (auto& v : _team2ActiveCreatures)
        if (v && aRecord && v->creatureData().get() == aRecord) return 1;
    return -1;
}

// For callers that know the record is on the field. One that may have left should go through
// getTeamFromCreatureData and test for -1.
std::shared_ptr<BattleTeam> BattleEngineBase::getTeamDataFromCreatureData(const CreatureData* aRecord) const {
    switch (getTeamFromCreatureData(aRecord)) {
        case 0:
            return _team1;
        case 1:
            return _team2;
        default:
            throw std::runtime_error("No team found for creature data");
    }
}

int BattleEngineBase::getCreaturePositionWithinTeam(int aTeam, const CreatureData* aRecord) const {
    const auto& slots = aTeam == 0 ? _team1ActiveCreatures : _team2ActiveCreatures;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] && aRecord && slots[i]->creatureData().get() == aRecord) return static_cast<int>(i);
    return -1;
}

// aTeam is the side searched, not the side asking. The slot facing the position comes first, then
// the others in ascending order: for position 1 with slot 1 empty, slot 0 is taken before slot 2.
// Any other position, including the -1 of a failed slot look-up, gives none.
BattleEngineBase::View BattleEngineBase::getClosestOpponent(int aTeam, int aPosition) const {
    const auto& slots = aTeam == 0 ? _team1ActiveCreatures : _team2ActiveCreatures;
    // A side may have fewer than three slots, so an index past its end counts as empty.
    auto at = [&slots](std::size_t i) { return i < slots.size() ? slots[i] : nullptr; };
    std::array<std::size_t, 3> order;
    if (aPosition == 0)
        order = {0, 1, 2};
    else if (aPosition == 1)
        order = {1, 0, 2};
    else
        return nullptr;
    for (auto i : order)
        if (auto v = at(i)) return v;
    return nullptr;
}

std::vector<BattleEngineBase::View> BattleEngineBase::allCreaturesToArray() const {
    std::vector<View> out;
    for (auto& v : _team1ActiveCreatures)
        if (v) out.push_back(v);
    for (auto& v : _team2ActiveCreatures)
        if (v) out.push_back(v);
    return out;
}

// Empty slots hold nothing up. A view without a record blocks the turn on side 1 but is passed
// over on side 2.
bool BattleEngineBase::allMovesSet() {
    for (auto& v : _team1ActiveCreatures)
        if (v && (!v->creatureData() || !v->creatureData()->hasMove())) return false;
    for (auto& v : _team2ActiveCreatures)
        if (v && v->creatureData() && !v->creatureData()->hasMove()) return false;
    return true;
}

void BattleEngineBase::setCreaturesReadyForNextTurn() {
    // The loop runs over a copy of the slots, so a change to them during initForNextTurn does not
    // disturb it.
    for (auto& v : allCreaturesToArray()) v->initForNextTurn();
}

// The sender is found by comparing the event's target with the views in the slots; a line from any
// other sender is shown unchanged. As the view comes from a slot, the team look-up below finds its
// side.
void BattleEngineBase::onBattleLogEvent(const eng::Event& aEvent) {
    std::string text = aEvent.param("text").asString();
    const View* source = nullptr;
    for (const auto* slots : {&_team1ActiveCreatures, &_team2ActiveCreatures})
        for (auto& v : *slots)
            if (v && aEvent.target == static_cast<const eng::EventDispatcher*>(v.get())) source = &v;
    if (source && (*source)->creatureData()) {
        auto team = getTeamDataFromCreatureData((*source)->creatureData().get());
        const std::string name = team->teamName();
        for (const char* token : {"<ownersName>", "<ownerName>"}) {
            auto at = text.find(token);
            if (at != std::string::npos) text.replace(at, std::string(token).size(), name);
        }
        // A wild side takes no possessive: "<ownersName>'s Foo fainted" becomes "Wild's Foo
        // fainted" and then "Wild Foo fainted". Only the first 's in the line is removed.
        if (name == "Wild") {
            auto at = text.find("'s");
            if (at != std::string::npos) text.erase(at, 2);
        }
    }
    if (_interface) _interface->logEvent(text);
}

void BattleEngineBase::cleanUp() {
    BATTLE_ACTIVE = false;
    if (_interface) {
        _interface->cleanUp();
        _interface = nullptr;
    }
    if (_background) {
        _background->removeFromParent();
        _background->dispose();
        _background = nullptr;
    }
    if (_activeSprite) {
        // A fade still running would go on writing colours to the node, so it is stopped before
        // the sprite is disposed.
        CreatureTweens::killTweensOf(_activeSprite.get());
        _activeSprite->removeFromParent();
        _activeSprite->dispose();
    }
    _playerData = nullptr;
}
