#pragma once
// Factories of the game's texts. Vector texts are made at device resolution: the font size is
// multiplied by InitGame::RESCALE and the width is given in device pixels (callers pass a design
// width times RESCALE) and capped at 2048; the caller scales the node by RESCALE_REVERSE. The
// camera-group argument of the vector-text factories is accepted and ignored. Texture-font texts
// draw from Assets::fontTextureAtlas at its size (52) times the scale given.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/TextureFontText.h"
#include "engine/text/VectorText.h"

class AssetCreator {
public:
    static constexpr std::uint32_t TEXT_COLOUR = 0x042C43;
    static constexpr int NEW_FIELD_HEIGHT = 100;
    static constexpr double TEXTURE_TEXT_TRACKING = -6;

    static eng::VectorTextPtr CreateLeftAlignedFlashTextNoGlow(int aX, int aY, int aDefaultCamera,
                                                               const eng::NodePtr& aParent, int aWidth,
                                                               const std::string& aDefaultText = "",
                                                               double aFontSize = 48,
                                                               std::uint32_t aFontColour = 0x000000);
    static eng::VectorTextPtr CreateCenteredAlignedFlashTextNoGlow(int aX, int aY, int aDefaultCamera,
                                                                   const eng::NodePtr& aParent, int aWidth,
                                                                   const std::string& aDefaultText = "",
                                                                   double aFontSize = 48,
                                                                   std::uint32_t aFontColour = 0x000000);
    static eng::VectorTextPtr CreateCenteredFlashTextWhiteGlow(int aX, int aY, int aDefaultCamera,
                                                               const eng::NodePtr& aParent, int aWidth,
                                                               const std::string& aDefaultText = "",
                                                               double aFontSize = 48);
    static eng::VectorTextPtr CreateCenteredFlashTextWhiteGlowLight(
        int aX, int aY, int aDefaultCamera, const eng::NodePtr& aParent, int aWidth,
        const std::string& aDefaultText = "", double aFontSize = 48, int aGlowSize = 8, int aStrength = 2,
        std::uint32_t aFontColour = TEXT_COLOUR, std::uint32_t aGlowColour = 0xFFFFFF);
    static eng::VectorTextPtr CreateLeftFlashTextWhiteGlowLight(int aX, int aY, int aDefaultCamera,
                                                                const eng::NodePtr& aParent, int aWidth,
                                                                const std::string& aDefaultText = "",
                                                                double aFontSize = 48);
    static eng::VectorTextPtr CreateRightFlashTextWhiteGlowLight(
        int aX, int aY, int aDefaultCamera, const eng::NodePtr& aParent, int aWidth,
        const std::string& aDefaultText = "", double aFontSize = 48, std::uint32_t aFontColour = TEXT_COLOUR,
        double aGlowSize = 8, double aStrength = 2, std::uint32_t aGlowColour = 0xFFFFFF);
    static eng::VectorTextPtr CreateCenteredFlashTextSolidGlow(int aX, int aY, int aDefaultCamera,
                                                               const eng::NodePtr& aParent, int aWidth,
                                                               const std::string& aDefaultText = "",
                                                               double aFontSize = 48,
                                                               std::uint32_t aFontColour = 0x000000,
                                                               std::uint32_t aGlowColour = 0xFFFFFF);
    static eng::VectorTextPtr CreateLeftFlashTextSolidGlow(int aX, int aY, int aDefaultCamera,
                                                           const eng::NodePtr& aParent, int aWidth,
                                                           const std::string& aDefaultText = "",
                                                           double aFontSize = 48,
                                                           std::uint32_t aFontColour = 0x000000,
                                                           std::uint32_t aGlowColour = 0xFFFFFF);

    static eng::TextureFontTextPtr CreateTextureTextStandard(int aX, int aY, int aDefaultCamera,
                                                             bool aAddToRoot = false,
                                                             const std::string& aDefaultText = "",
                                                             double aDefaultScale = 1);
    // An empty text reference (nullopt) shows "". The blue multiplier 1.5 tints the glyphs blue.
    static eng::TextureFontTextPtr CreateTextureTextLargeBlue(int aX, int aY, int aDefaultCamera,
                                                              bool aAddToRoot = false,
                                                              const std::optional<std::string>& aDefaultText = "",
                                                              double aDefaultScale = 1);

    // A new empty sprite node in that camera group.
    static eng::SpritePtr createSprite(int aCameraGroup);

    // Sets the text's font size to aFontSize (device pixels) and lowers it, whole pixel by whole
    // pixel, until its widest line fits aMaxWidth device pixels (never below MIN_FIT_SIZE).
    // Captions and status lines that must stay inside their box are made this way.
    static constexpr double MIN_FIT_SIZE = 8;
    static void shrinkToFit(const eng::VectorTextPtr& aText, double aFontSize, double aMaxWidth);
    // The width of a text's field its letters may take: the field less its gutters and the glow's
    // reach at both ends (device pixels).
    static double fieldRoom(const eng::VectorTextPtr& aText);
    // Puts the pivot at the field's centre, lowered by half of what shrinkToFit took off the size
    // aFontSize, so that a shrunk line keeps the middle of the line it replaces.
    static void centreShrunk(const eng::VectorTextPtr& aText, double aFontSize);
};
