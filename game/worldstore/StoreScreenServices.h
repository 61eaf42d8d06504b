#pragma once
// What the store and the encyclopedia need of classes that live elsewhere: the HUD bar's close
// mark and battle currency boxes (GeneralInterface, filled by the HUD bar when it lands), and the
// pictures both screens draw. A hook left empty does nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/gfx/Texture.h"
#include "engine/scene/Sprite.h"

class CreatureLibraryData;

class StoreScreenServices {
public:
    struct Hooks {
        // GeneralInterface::showCloseBtn(index), hideCloseBtn(), hideCloseFrom(index).
        std::function<void(int)> showCloseBtn;
        std::function<void()> hideCloseBtn;
        std::function<void(int)> hideCloseFrom;
        // GeneralInterface::onBattleInterface() / cleanBattleInterfaceDisplay().
        std::function<void()> onBattleInterface;
        std::function<void()> cleanBattleInterfaceDisplay;
    };
    static Hooks& hooks();
    static void resetForTests();

    static void showCloseBtn(int aIndex);
    static void hideCloseBtn();
    static void hideCloseFrom(int aIndex);
    static void onBattleInterface();
    static void cleanBattleInterfaceDisplay();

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
