#pragma once
// Small helpers the game screens share: pictures that fall back to a plain panel while their
// artwork is not packed, and the screens' text styles, sized in design units (the texts are drawn
// at device size and scaled back, as the kit's texts are).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/VectorText.h"

class NativeText;

class ScreenKit {
public:
    enum class Style { CentredGlow, LeftGlow, LeftPlain, LeftSolidGlow, CentredPlain };

    // A sprite of the packed picture of that name; when it is not packed, a plain panel of that
    // size and colour under the same texture id (traced once by the kit).
    static eng::SpritePtr picture(const std::string& aName, int aWidth, int aHeight, std::uint32_t aArgb,
                                  bool aPermanent = false);
    // A text of that style on aParent at design (aX, aY): centred styles are centred on the point,
    // left styles have their top-left corner there. aWidth and aSize are design units.
    static eng::VectorTextPtr text(Style aStyle, const eng::NodePtr& aParent, double aX, double aY, int aWidth,
                                   const std::string& aText, double aSize, bool aWrap = false);
    // Rewrites a text made by text(), keeping its style, at a new size (0 keeps the size).
    static void setText(const eng::VectorTextPtr& aText, const std::string& aValue, double aSize = 0);
    // The design size a text made by text() was given. A one-line text longer than its field is
    // drawn smaller than that, so that it fits.
    static double size(const eng::VectorTextPtr& aText);

    // The creature-name field of the starter choice and the stats screen: one line, "done" on the
    // return key, the game font at 42, centred text, 460 wide and centred across the screen, its top
    // aTop design units below the screen's centre. It starts with aName; the first focus selects
    // it all, so what is typed takes its place. The caller puts it on the stage.
    static std::unique_ptr<NativeText> nameField(const std::string& aName, int aMaxChars, double aTop);
    // Whether a name holds a character that shows (not only blanks).
    static bool hasVisibleCharacter(const std::string& aText);

    // The battle backdrop the store and the encyclopedia stand on, stretched across the stage on
    // aRoot, with the two page arrows hung on it at design (aLeftX, aY) and (aRightX, aY): they keep
    // their size and places beside the boxes, which are not stretched with it.
    struct PagedBackdrop {
        eng::SpritePtr background, left, right;
    };
    static PagedBackdrop pagedBackdrop(const eng::NodePtr& aRoot, double aLeftX, double aRightX, double aY);

private:
    static void fit(const eng::VectorTextPtr& aText);
};
