/*
 * Maps decoration names to pictures and puts them on the map as sprites. A fixed table is copied
 * once into a list of definitions, which Decoration searches by name. DecorationTextureManager
 * turns a definition into a sprite, taking its texture from the shared registry or making it on
 * first use. DecorationRecord stands for one placed decoration: it creates its sprite when
 * constructed, sets it at its point and takes it down when destroyed. Sprites need a running
 * engine; the definitions do not.
 */
#include "utils/records/DecorationDefinitionRecord.h"

#include <set>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/TextureRegistry.h"
#include "utils/media/Assets.h"
#include "utils/media/CleaningUtils.h"
#include "utils/media/TextureManager.h"

std::vector<std::shared_ptr<DecorationDefinitionRecord>> DecorationDefinitionRecord::DECORATIONLIST;

namespace {
// The defaults let a row give just its two strings; a row with a pivot must pass true before the
// coordinates, or they are ignored.
struct Row {
    const char* name;
    const char* picture;
    bool hasPivot = false;
    double pivotX = 0, pivotY = 0;
};
// The left column is the name used for lookup and as texture id, the right one the packed picture
// to draw. The two can differ: "arena" draws "dec_arena1" and "dec_stairway1" draws
// "dec_stairway2". Look decorations up by the left spelling exactly as it stands. Only
// "dec_treejungle1" carries a pivot, at (0, 100).
const Row kRows[] = {
    {"arena", "dec_arena1"},
    {"barrel", "dec_barrel1"},
    {"dec_bench1", "dec_bench1"},
    {"bush5", "dec_bush5"},
    {"bush6", "dec_bush6"},
    {"cave1", "dec_cave1"},
    {"darkbuilding", "dec_darkbuilding1"},
    {"darktent", "dec_darktent1"},
    {"firehouse", "dec_firehouse1"},
    {"firehouse2", "dec_firehouse2"},
    {"dec_chair1", "dec_chair1"},
    {"dec_desk1", "dec_desk1"},
    {"dec_desk2", "dec_desk2"},
    {"dec_desk3", "dec_desk3"},
    {"dec_desk4", "dec_desk4"},
    {"dec_doorwayicon", "dec_doorwayicon"},
    {"dec_indoordoorway", "dec_indoordoorway"},
    {"dec_doorway2", "dec_doorway2"},
    {"dec_flowerpot1", "dec_flowerpot1"},
    {"dec_flowerpot2", "dec_flowerpot2"},
    {"dec_grass1", "dec_grass1"},
    {"dec_grass2", "dec_grass2"},
    {"dec_grass3", "dec_grass3"},
    {"dec_grass4", "dec_grass4"},
    {"dec_grass5", "dec_grass5"},
    {"dec_grass6", "dec_grass6"},
    {"dec_grass8", "dec_grass8"},
    {"dec_grassroots1", "dec_grassroots1"},
    {"dec_grassroots2", "dec_grassroots2"},
    {"dec_hedge1", "dec_hedge1"},
    {"dec_hedge2", "dec_hedge2"},
    {"dec_house1", "dec_house1"},
    {"dec_house2", "dec_house2"},
    {"dec_house3", "dec_house3"},
    {"dec_house4", "dec_house4"},
    {"dec_house5", "dec_house5"},
    {"dec_house6", "dec_house6"},
    {"dec_icebuilding1", "dec_icebuilding1"},
    {"dec_icemound1", "dec_icemound1"},
    {"dec_icepathside3", "dec_icepathside3"},
    {"dec_icepathside4", "dec_icepathside4"},
    {"dec_icepathside5", "dec_icepathside5"},
    {"dec_icepathside6", "dec_icepathside6"},
    {"dec_icepond1", "dec_icepond1"},
    {"dec_icetree1", "dec_icetree1"},
    {"dec_icetree2", "dec_icetree2"},
    {"dec_lamp1", "dec_lamp1"},
    {"dec_lamp2", "dec_lamp2"},
    {"dec_lamp3", "dec_lamp3"},
    {"dec_lamp4", "dec_lamp4"},
    {"dec_lamp5", "dec_lamp5"},
    {"dec_lamp6", "dec_lamp6"},
    {"dec_lamp7", "dec_lamp7"},
    {"dec_lamp8", "dec_lamp8"},
    {"dec_largerock2", "dec_largerock2"},
    {"dec_locker1", "dec_locker1"},
    {"dec_longridge", "dec_longridge"},
    {"dec_mushroom1", "dec_mushroom1"},
    {"dec_mushroom2", "dec_mushroom2"},
    {"dec_palm1", "dec_palm1"},
    {"dec_palm2", "dec_palm2"},
    {"dec_palm3", "dec_palm3"},
    {"dec_parter1", "dec_parter1"},
    {"dec_parter2", "dec_parter2"},
    {"dec_pathborder1", "dec_pathborder1"},
    {"dec_pathborder2", "dec_pathborder2"},
    {"dec_pond1", "dec_pond1"},
    {"dec_post1", "dec_post1"},
    {"dec_rock1", "dec_rock1"},
    {"dec_rock2", "dec_rock2"},
    {"dec_rock3", "dec_rock3"},
    {"dec_rock5", "dec_rock5"},
    {"dec_rock6", "dec_rock6"},
    {"dec_rock7", "dec_rock7"},
    {"dec_rock8", "dec_rock8"},
    {"dec_rocklarge1", "dec_rocklarge1"},
    {"dec_sciencecenter", "dec_sciencecenter"},
    {"dec_shelf1", "dec_shelf1"},
    {"dec_snowlogs1", "dec_snowlogs1"},
    {"dec_snowmound1", "dec_snowmound1"},
    {"dec_stairway1", "dec_stairway2"},
    {"dec_stone1", "dec_stone1"},
    {"dec_stone2", "dec_stone2"},
    {"dec_stone3", "dec_stone3"},
    {"dec_stone4", "dec_stone4"},
    {"dec_taillbuilding1", "dec_tallbuilding1"},
    {"dec_taillbuilding2", "dec_tallbuilding2"},
    {"dec_treebase1", "dec_treebase1"},
    {"dec_treejungle1", "dec_treejungle1", true, 0, 100},
    {"dec_treejungle1base", "dec_treejungle1base"},
    {"dec_treejungle2", "dec_treejungle2"},
    {"dec_treejungle3", "dec_treejungle3"},
    {"dec_treejunglebottom2", "dec_treejunglebottom2"},
    {"dec_treejungletop1", "dec_treejungletop1"},
    {"dec_treejungletop2", "dec_treejungletop2"},
    {"dec_treejungletop3", "dec_treejungletop3"},
    {"dec_treepurple1", "dec_treepurple1"},
    {"dec_treered1", "dec_treered1"},
    {"dec_treetop1", "dec_treetop1"},
    {"dec_window1", "dec_window1"},
    {"dec_window2", "dec_window2"},
};
}  // namespace

DecorationDefinitionRecord::DecorationDefinitionRecord(std::string aName, std::string aPicture,
                                                       std::optional<eng::Point> aPivot)
    : name(std::move(aName)), cl(std::move(aPicture)), pivot(aPivot) {}

// A filled list is left alone, so calling this again adds no duplicates and keeps the records
// already handed out.
void DecorationDefinitionRecord::init() {
    if (!DECORATIONLIST.empty()) return;
    for (const Row& r : kRows) {
        std::optional<eng::Point> pivot;
        // An absent pivot stays an empty optional, which createSpriteWithTexture tells apart from
        // a pivot at (0, 0).
        if (r.hasPivot) pivot = eng::Point{r.pivotX, r.pivotY};
        DECORATIONLIST.push_back(std::make_shared<DecorationDefinitionRecord>(r.name, r.picture, pivot));
    }
}

// Fills the list on first use, so callers need not run init first. The search is linear and exact,
// and an unknown name gives null. The result is the shared definition itself, not a copy, so a
// change to it is seen by everyone.
std::shared_ptr<DecorationDefinitionRecord> DecorationDefinitionRecord::Decoration(const std::string& aName) {
    if (DECORATIONLIST.empty()) init();
    for (auto& d : DECORATIONLIST)
        if (d->name == aName) return d;
    return nullptr;
}

// Reads the table directly, so it works before init and gives picture names, not decoration names.
std::vector<std::string> DecorationDefinitionRecord::pictureNames() {
    std::vector<std::string> out;
    for (const Row& r : kRows) out.push_back(r.picture);
    return out;
}

// ------------------------------------------------------------------------------------ textures

eng::SpritePtr DecorationTextureManager::createSpriteWithTexture(const std::string& aName) {
    auto def = DecorationDefinitionRecord::Decoration(aName);
    // The engine is tested here because registry() below would throw without one; the caller gets
    // null instead, the same as for an unknown name.
    if (!def || !eng::Engine::current()) return nullptr;
    auto& registry = TextureManager::registry();
    // The texture is stored under the decoration's name, not the picture's: "barrel" is the id of
    // a texture drawn from "dec_barrel1". Code that asks the registry for "dec_barrel1" will not
    // find this one.
    eng::TexturePtr t = registry.get(aName);
    if (!t) {
        AssetClass c = Assets::getPicture(def->cl);
        if (c) t = TextureManager::getTextureFromSprite(aName, c);
        // Remembers the pictures already reported, so one that is missing is traced once per run
        // and not for every decoration placed with it.
        static std::set<std::string> told;
        if (!t && told.insert(def->cl).second) eng::trace("decoration: no picture " + def->cl);
    }
    // Still reached when no texture could be made, so a non-null result does not prove that there
    // is a picture.
    auto s = eng::Sprite::create(t);
    // The pivot point of the picture stands on the node's position.
    if (def->pivot) {
        s->pivotX = def->pivot->x;
        s->pivotY = def->pivot->y;
    }
    return s;
}

// Gives 0 for an unknown name as well as for a definition without a pivot, so it can be added to a
// position without a test.
double DecorationTextureManager::pivotY(const std::string& aName) {
    auto def = DecorationDefinitionRecord::Decoration(aName);
    return def && def->pivot ? def->pivot->y : 0.0;
}

// ------------------------------------------------------------------------------------ records

DecorationRecord::DecorationRecord(std::string aName, std::int32_t aLayer, std::int32_t aX, std::int32_t aY,
                                   std::int32_t aNumber)
    : textureName(std::move(aName)), layer(aLayer), point{static_cast<double>(aX), static_cast<double>(aY)} {
    // A zero layer is only reported and the record is built all the same; the number serves just
    // to identify it in the message.
    if (layer == 0) eng::trace("Layer is Zero " + std::to_string(aNumber));
    createSprite();
}

DecorationRecord::~DecorationRecord() { destroySprite(); }

// Does nothing while a sprite exists. If none could be made, for instance without an engine,
// sprite stays null and a later call tries again.
void DecorationRecord::createSprite() {
    if (sprite) return;
    sprite = DecorationTextureManager::createSpriteWithTexture(textureName);
    if (!sprite) return;
    sprite->cameraGroup = 1;
    // Adding the pivot's y cancels the upward shift the pivot causes, so point.y marks the top of
    // the picture with or without one. For "dec_treejungle1" at y 300 the node goes to 400, and
    // the pivot 100 down the picture brings its top back to 300. The pivot's x is not added, which
    // makes no difference while the table has it at 0; another value would move the picture
    // sideways.
    sprite->setPosition(point.x, point.y + DecorationTextureManager::pivotY(textureName));
}

// Also run by the destructor, so a record whose sprite was never made has to pass through here
// without effect.
void DecorationRecord::destroySprite() {
    if (!sprite) return;
    // The texture is shared by every record of the name; the map's sweep frees it.
    sprite = CleaningUtils::removeNodeAndDispose(sprite, false);
}
