#pragma once
// The pictures the store and the encyclopedia draw, and whether a store is open.
#include <functional>
#include <memory>
#include <string>

#include "engine/gfx/Texture.h"
#include "engine/scene/Sprite.h"

class CreatureLibraryData;

class StoreScreenServices {
public:
    // True from a world store's construction until its clean-up (WorldStore writes it): a bag
    // change while it is set takes no battle turn (PlayerBattleEntity reads it).
    static bool STORE_OPEN;

    // The texture of a screen picture (texture id = name): the packed interface picture of that
    // name, else the store's own drawing of it ("battlebg", "interface_itemhold",
    // "interface_bottomwhitebit"), else none (traced).
    static eng::TexturePtr picture(const std::string& aName);
    static eng::SpritePtr pictureSprite(const std::string& aName);
    // The side-view picture of a species: the species record's own, else the texture registered
    // under its picture name, else one read from the packed species picture
    // (creatures/<picture name>.png of the assets). None for a species without a picture.
    static eng::TexturePtr speciesPicture(const CreatureLibraryData& aSpecies);
};
