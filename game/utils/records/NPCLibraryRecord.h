#pragma once
// The NPC look table: the 119 looks an NPC record can name by its look id (the row's place in the
// table, from 1). Rows 1 to 86 are people (pictures "npc_..."), rows 87 to 119 creature-shaped
// looks ("npcc_..."). A look's texture is registered under the row's name and shared by every NPC
// that shows it; the picture is a vector picture of the world pictures (npcs/<picture>.svg).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Texture.h"

class NPCLibraryRecord {
public:
    static constexpr int ROWS = 119;
    // The row shown for a look id the table has no row for.
    static constexpr int FALLBACK_ID = 1;

    // Raised by every construction and copied into the new row.
    static std::int32_t ID;
    static std::vector<std::shared_ptr<NPCLibraryRecord>> NPCLIST;

    NPCLibraryRecord(std::string aName, std::string aPicture);

    std::int32_t id = 0;
    std::string name;
    std::string picture;

    // Fills the table when it is empty, then the first row of that id, or none.
    static std::shared_ptr<NPCLibraryRecord> NPCFROMID(std::int32_t aID);
    // The row of the id, or the fallback row for an id outside the table.
    static std::shared_ptr<NPCLibraryRecord> lookFor(std::int32_t aID);
    // Appends the 119 rows in their fixed order.
    static void init();
    // Every picture name of the table, in row order, each once.
    static std::vector<std::string> pictureNames();

    // The look's texture: the one registered under the name, else drawn from the picture and
    // registered. None without an engine or when the picture is not packed (traced).
    eng::TexturePtr createTexture() const;
};
