#pragma once
// The decorations the game knows: the fixed table of 101 definitions (name, picture, optional
// pivot), one placed decoration of a map (`DecorationRecord`) and the texture maker that turns a
// decoration's vector picture (decorations/<picture>.svg of the world pictures) into a texture
// registered under the decoration's name.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Transform.h"
#include "engine/scene/Sprite.h"

class DecorationDefinitionRecord {
public:
    static constexpr int COUNT = 101;

    DecorationDefinitionRecord(std::string aName, std::string aPicture, std::optional<eng::Point> aPivot = {});

    std::string name;
    // The packed vector picture drawn for the decoration.
    std::string cl;
    // The point of the picture (from its centre) that stands on the node's position.
    std::optional<eng::Point> pivot;

    static std::vector<std::shared_ptr<DecorationDefinitionRecord>> DECORATIONLIST;
    // Fills the table (once; a second call changes nothing).
    static void init();
    // The first definition of that name, or none (fills the table when it is empty).
    static std::shared_ptr<DecorationDefinitionRecord> Decoration(const std::string& aName);
    // Every picture name of the table, in table order.
    static std::vector<std::string> pictureNames();
};

class DecorationTextureManager {
public:
    // A new node showing the decoration's texture (made and registered under the name on first
    // use), or none when no definition has that name. Without an engine, none.
    static eng::SpritePtr createSpriteWithTexture(const std::string& aName);
    // The vertical pivot of the decoration's texture (0 without one).
    static double pivotY(const std::string& aName);
};

class DecorationRecord {
public:
    // Draw layer values: 0 bottom, 1 middle, 2 top, anything else super-bottom.
    DecorationRecord(std::string aName, std::int32_t aLayer, std::int32_t aX, std::int32_t aY, std::int32_t aNumber);
    ~DecorationRecord();
    DecorationRecord(const DecorationRecord&) = delete;
    DecorationRecord& operator=(const DecorationRecord&) = delete;

    std::string textureName;
    std::int32_t layer = 0;
    eng::Point point;
    std::int32_t distance = 0;
    eng::SpritePtr sprite;

    // Makes the node when there is none (not put on a layer).
    void createSprite();
    // Takes the node out of its layer and disposes it; the texture stays.
    void destroySprite();
};
