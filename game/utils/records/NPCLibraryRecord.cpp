/*
 * Serves the NPC looks from one fixed table, as shared row records and as textures. The rows in
 * kRows are the source: init makes a record of each, and the constructor numbers it from the
 * shared counter ID, so a row's id equals its place in the table only while the counter starts at
 * 0. NPCFROMID fills NPCLIST on first use and scans it, and lookFor puts a fallback row behind it.
 * createTexture asks the texture registry under the row's name first and goes to the picture only
 * when nothing is registered there.
 */
#include "utils/records/NPCLibraryRecord.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/gfx/TextureRegistry.h"
#include "utils/media/Assets.h"
#include "utils/media/TextureManager.h"

// The last id handed out. The constructor raises it before copying it, so starting from 0 gives
// the first row id 1.
std::int32_t NPCLibraryRecord::ID = 0;
std::vector<std::shared_ptr<NPCLibraryRecord>> NPCLibraryRecord::NPCLIST;

namespace {
// Holds plain pointers to string literals, so the table needs no construction at start-up and can
// be read before NPCLIST is filled.
struct Row {
    const char* name;
    const char* picture;
};
// The order is data: an id is a position, so a row inserted or removed shifts the id of each row
// after it. "Goon" (43) and "Goon 1" (44) share one picture but have separate names, and so
// separate registered textures.
const Row kRows[] = {
    {"Antonio", "npc_antonio"},
    {"Arena Master", "npc_arenamaster"},
    {"Av Assistant", "npc_avassistant"},
    {"Masked Hero", "npc_maskedhero"},
    {"Bear", "npc_bear"},
    {"Ben", "npc_ben"},
    {"Bird", "npc_bird"},
    {"Bounty", "npc_bounty"},
    {"Boy Boring", "npc_boyboring"},
    {"Bratty", "npc_bratty"},
    {"Buntis Rider", "npc_buntisrider"},
    {"Buntis Rider2", "npc_buntisrider2"},
    {"Crab Head", "npc_crabhead"},
    {"Cult 1", "npc_cult1"},
    {"Cult 1a", "npc_cult1a"},
    {"Cult 2", "npc_cult2"},
    {"Cult 2a", "npc_cult2a"},
    {"Cult 3", "npc_cult3"},
    {"Cult 3a", "npc_cult3a"},
    {"Cult 4", "npc_cult4"},
    {"Cult 4a", "npc_cult4a"},
    {"Cult 5", "npc_cult5"},
    {"Cult 5a", "npc_cult5a"},
    {"Cult 6", "npc_cult6"},
    {"Cult 6a", "npc_cult6a"},
    {"Cult 7", "npc_cult7"},
    {"Cult 7a", "npc_cult7a"},
    {"Dandylion1", "npc_dandylion1"},
    {"Dock Worker", "npc_dockworker"},
    {"Dojo", "npc_dojo"},
    {"Edward", "npc_edward"},
    {"Electric 1", "npc_electric1"},
    {"Firepanda 1", "npc_firepanda1"},
    {"Flamoose 1", "npc_flamoose1"},
    {"Flofox 1", "npc_flofox1"},
    {"Girl 1", "npc_girl1"},
    {"Girl 2", "npc_girl2"},
    {"Girl 3", "npc_girl3"},
    {"Girl Blue", "npc_girlblue"},
    {"Girl Plain", "npc_girlplain"},
    {"Gladiator", "npc_gladiator"},
    {"Good Trainer", "npc_goodtrainer"},
    {"Goon", "npc_goon1"},
    {"Goon 1", "npc_goon1"},
    {"Goon 2", "npc_goon2"},
    {"Goon 3", "npc_goon3"},
    {"Goon 4", "npc_goon4"},
    {"Goon 5", "npc_goon5"},
    {"Goon 6", "npc_goon6"},
    {"Goon 7", "npc_goon7"},
    {"Goon 8", "npc_goon8"},
    {"Goon 9", "npc_goon9"},
    {"Goon 10", "npc_goon10"},
    {"Goon 11", "npc_goon11"},
    {"Goon 12", "npc_goon12"},
    {"Goon 13", "npc_goon13"},
    {"Goon 14", "npc_goon14"},
    {"Goon 15", "npc_goon15"},
    {"Goon 16", "npc_goon16"},
    {"Gretel", "npc_gretel"},
    {"Hansal", "npc_hansal"},
    {"Hunter", "npc_hunter"},
    {"Jaclyn", "npc_jaclyn"},
    {"Jorge", "npc_jorge"},
    {"Jorge Frozen", "npc_jorgefrozen"},
    {"Kid Aviator", "npc_kidaviator"},
    {"Laura", "npc_laura"},
    {"Logan", "npc_logan"},
    {"Michael", "npc_michael"},
    {"Mikel", "npc_mikel"},
    {"Mum", "npc_mum"},
    {"Niptune", "npc_niptune"},
    {"Phil", "npc_phil"},
    {"Pink Hair", "npc_pinkhair"},
    {"Plain Kid", "npc_plainkid"},
    {"Poacher", "npc_poacher"},
    {"Red Riding Hood", "npc_redridinghood"},
    {"Salcombe Witch", "npc_salcombewitch"},
    {"Serena", "npc_serena"},
    {"Serina 1", "npc_serina1"},
    {"Snob 1", "npc_snob1"},
    {"Ted 1", "npc_ted1"},
    {"Trainer 2", "npc_trainer2"},
    {"Trainer 3", "npc_trainer3"},
    {"Trainer 4", "npc_trainer4"},
    {"Trainer 5", "npc_trainer5"},
    {"Monster Air", "npcc_monsterair"},
    {"Monster Alistinker", "npcc_monsteralistinker"},
    {"Monster Aquanine", "npcc_monsteraquanine"},
    {"Monster Arcane", "npcc_monsterarcane"},
    {"Monster Arcane 2", "npcc_monsterarcane2"},
    {"Monster Arcane 3", "npcc_monsterarcane3"},
    {"Monster Bananteater", "npcc_monsterbananteater"},
    {"Monster Cat1", "npcc_monstercat1"},
    {"Monster Cat Bigger", "npcc_monstercatbigger"},
    {"Monster Chicklit", "npcc_monsterchicklit"},
    {"Monster Chipmunkey1", "npcc_monsterchipmunkey1"},
    {"Monster Crab Big1", "npcc_monstercrabbig1"},
    {"Monster Dozer 1", "npcc_monsterdozer1"},
    {"Monster Electro 1", "npcc_monsterelectro1"},
    {"Monster Electro Bug1", "npcc_monsterelectrobug1"},
    {"Monster Equinair1", "npcc_monsterequinair1"},
    {"Monster Fire 1", "npcc_monsterfire1"},
    {"Monster Fish 1", "npcc_monsterfish1"},
    {"Monster Flamoose1", "npcc_monsterflamoose1"},
    {"Monster Flying Rhino", "npcc_monsterflyingrhino"},
    {"Monster Gorillamp", "npcc_monstergorillamp"},
    {"Monster Grass 1", "npcc_monstergrass1"},
    {"Monste Ice 1r", "npcc_monsteice1r"},
    {"Monster Ice Big", "npcc_monstericebig"},
    {"Monster Ice Biggy", "npcc_monstericebiggy"},
    {"Monster Ice Smally", "npcc_monstericesmally"},
    {"Monster MechaDozer", "npcc_monstermechadozer"},
    {"Monster Penguin 1", "npcc_monsterpenguin1"},
    {"Monster Purrpetal", "npcc_monsterpurrpetal"},
    {"Monster Shino1", "npcc_monstershino1"},
    {"Monster Tails1", "npcc_monstertails1"},
    {"Monster Turtle1", "npcc_monsterturtle1"},
    {"Monster Water Mouse 1", "npcc_monsterwatermouse1"},
};
}  // namespace

NPCLibraryRecord::NPCLibraryRecord(std::string aName, std::string aPicture)
    : name(std::move(aName)), picture(std::move(aPicture)) {
    // A record built anywhere else uses up a number too, which is why NPCFROMID resets the counter
    // before it fills the table.
    id = ++ID;
}

void NPCLibraryRecord::init() {
    // Appends without emptying the list, so a second call straight after the first would add the
    // same looks again as ids 120 to 238.
    for (const Row& r : kRows) NPCLIST.push_back(std::make_shared<NPCLibraryRecord>(r.name, r.picture));
}

std::shared_ptr<NPCLibraryRecord> NPCLibraryRecord::NPCFROMID(std::int32_t aID) {
    if (NPCLIST.empty()) {
        // The ids count from the first row of the table.
        ID = 0;
        init();
    }
    // The scan compares ids instead of indexing the list, so 0, a negative id or 120 simply
    // matches nothing and ends in null.
    for (auto& r : NPCLIST)
        if (r->id == aID) return r;
    return nullptr;
}

// Id 44 gives "Goon 1", while id 500 has no row and gives row 1, "Antonio". The answer is non-null
// as long as FALLBACK_ID names a row of the table.
std::shared_ptr<NPCLibraryRecord> NPCLibraryRecord::lookFor(std::int32_t aID) {
    if (auto r = NPCFROMID(aID)) return r;
    return NPCFROMID(FALLBACK_ID);
}

std::vector<std::string> NPCLibraryRecord::pictureNames() {
    std::vector<std::string> out;
    // Comparing with the previous name alone is enough because rows sharing a picture stand next
    // to each other: npc_goon1 is taken for "Goon" and skipped for "Goon 1", so 119 rows give 118
    // names. A repeat placed elsewhere in the table would be listed twice.
    for (const Row& r : kRows)
        if (out.empty() || out.back() != r.picture) out.push_back(r.picture);
    return out;
}

eng::TexturePtr NPCLibraryRecord::createTexture() const {
    try {
        auto& registry = TextureManager::registry();
        if (auto t = registry.get(name)) return t;
        AssetClass c = Assets::getPicture(picture);
        if (!c) {
            // Told once per look, not at every NPC of every map.
            static std::set<std::string> told;
            // insert reports true only for a picture not yet in the set, so "Goon" and "Goon 1"
            // would cause one trace between them.
            if (told.insert(picture).second) eng::trace("NPC look: no picture " + picture);
            return nullptr;
        }
        return TextureManager::getTextureFromSprite(name, c);
    } catch (const std::exception& e) {
        // An exception from the registry or the drawing ends here as null, so callers handle it
        // just like a picture that is not found.
        eng::trace(std::string("NPC look: ") + e.what());
        return nullptr;
    }
}
