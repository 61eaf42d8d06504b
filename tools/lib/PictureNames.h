#pragma once
// Finds the picture names the game's sources ask for, so that the content build can list (and
// refuse) every name that no packed asset answers. A name counts when it is the first text
// argument of one of the picture getters (picture(...), pictureSprite(...), getPictureTexture(...),
// getPicture(...), getBitmapClass(...), getBitmap(...), EffectTextures::plain(...), the picture of
// setSprite(id, picture)), or when a text literal anywhere in the code starts the way the game's
// picture names do (avatar_, interface_, inter_, icon_, talent_, talents_, battlebg, battleBG,
// npcicon_, item_, creature_, npc_, npcc_, mainTitle): tables of names are read that way.
// Comments are skipped; ids of made textures (the first argument of solidTexture(...)) and name
// prefixes (a literal ending in "_") are not names.
#include <filesystem>
#include <string>
#include <vector>

namespace zvtools {

struct PictureNameUse {
    std::string name;
    std::string file;
    int line = 0;
};

std::vector<PictureNameUse> pictureNamesIn(const std::string& aSource, const std::string& aFile);

// Every .cpp and .h file under the folders, in a stable order.
std::vector<PictureNameUse> pictureNamesUnder(const std::vector<std::filesystem::path>& aFolders);

// The names that no asset in the assets folder answers, each once (first use kept), in name
// order. A name is answered by a registry entry (Assets) whose file exists, or by an item or
// creature picture file (items/<name>.png, creatures/<name>.png).
std::vector<PictureNameUse> unansweredNames(const std::vector<PictureNameUse>& aUses,
                                            const std::filesystem::path& aAssetsDir);

// Registry entries (Assets' main table and catalogue) whose file is missing from the assets
// folder, as "key (path)".
std::vector<std::string> missingRegistryFiles(const std::filesystem::path& aAssetsDir);

}  // namespace zvtools
