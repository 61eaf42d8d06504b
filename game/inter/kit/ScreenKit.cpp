/*
 * Builds the texts, pictures, name field and paged backdrop that several screens share, converting
 * design units to device units. A text is made at device size, shrunk if one line overruns its
 * field, then scaled back by 1 / R(). Its userData carries the full size, design size and centring
 * from text() to setText(), fit() and size(), so those methods expect texts made by text(). The
 * name field is placed directly in device units, while the backdrop's arrows undo the stretch of
 * the picture they hang on.
 */
#include "inter/kit/ScreenKit.h"

#include "engine/core/Log.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/StoreScreenServices.h"
#include "utils/media/AssetCreator.h"
#include "utils/base/InitGame.h"
#include "utils/media/NativeText.h"
#include "utils/media/TextureManager.h"

namespace {
// Falls back to 1 while no positive scale is set, because text() also divides by this value.
double R() { return InitGame::RESCALE > 0 ? InitGame::RESCALE : 1; }
bool centred(ScreenKit::Style s) { return s == ScreenKit::Style::CentredGlow || s == ScreenKit::Style::CentredPlain; }
}  // namespace

eng::SpritePtr ScreenKit::picture(const std::string& aName, int aWidth, int aHeight, std::uint32_t aArgb,
                                  bool aPermanent) {
    if (auto t = TextureManager::getPictureTexture(aName, aPermanent)) return eng::Sprite::create(t);
    return eng::Sprite::create(KitNodes::solidTexture(aName, aWidth, aHeight, aArgb));
}

eng::VectorTextPtr ScreenKit::text(Style aStyle, const eng::NodePtr& aParent, double aX, double aY, int aWidth,
                                   const std::string& aText, double aSize, bool aWrap) {
    // The field is measured in device units: with R() at 2, a width of 650 becomes 1300, and the
    // final scale of 0.5 shows it as 650 again.
    const int w = static_cast<int>(aWidth * R());
    eng::VectorTextPtr t;
    switch (aStyle) {
        case Style::CentredGlow:
            t = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(0, 0, 2, aParent, w, aText, aSize);
            break;
        case Style::LeftGlow:
            t = AssetCreator::CreateLeftFlashTextWhiteGlowLight(0, 0, 2, aParent, w, aText, aSize);
            break;
        case Style::LeftSolidGlow:
            t = AssetCreator::CreateLeftFlashTextSolidGlow(0, 0, 2, aParent, w, aText, aSize);
            break;
        case Style::CentredPlain:
            t = AssetCreator::CreateCenteredAlignedFlashTextNoGlow(0, 0, 2, aParent, w, aText, aSize,
                                                                   AssetCreator::TEXT_COLOUR);
            break;
        case Style::LeftPlain:
            t = AssetCreator::CreateLeftAlignedFlashTextNoGlow(0, 0, 2, aParent, w, aText, aSize,
                                                               AssetCreator::TEXT_COLOUR);
            break;
    }
    // A null text goes back to the caller as it is; setText(), fit() and size() all accept null.
    if (!t) return t;
    t->setWordWrap(aWrap);
    // A wrapped field is given a height of twelve times the font size, capped at 2048 device
    // units. Size 22 with R() at 2 gives 528.
    if (aWrap) t->setFieldSize(w, static_cast<int>(std::min(2048.0, aSize * R() * 12)));
    // The size the factory gave (some truncate it): a text is set smaller than that only to fit.
    t->userData["fullSize"] = eng::Value(t->format().size);
    // fullSize has to be stored before this call, since fit() reads it. Centring comes afterwards
    // because it depends on the size that fit() settled on.
    fit(t);
    if (centred(aStyle)) AssetCreator::centreShrunk(t, t->userData["fullSize"].asNumber());
    t->setScale(1 / R());
    t->setPosition(aX, aY);
    t->userData["designSize"] = eng::Value(aSize);
    t->userData["centred"] = eng::Value(centred(aStyle));
    return t;
}

void ScreenKit::setText(const eng::VectorTextPtr& aText, const std::string& aValue, double aSize) {
    if (!aText) return;
    // Compares design sizes, not drawn ones, so a text that was shrunk to fit still counts as
    // having the size it was asked for.
    if (aSize > 0 && aSize != size(aText)) {
        eng::TextFormat f = aText->format();
        f.size = aSize * R();
        aText->setFormat(f);
        aText->userData["designSize"] = eng::Value(aSize);
        // fit() and the centring below start from this value, so it must change together with the
        // format.
        aText->userData["fullSize"] = eng::Value(f.size);
    }
    // The new words go in before fit(), which has to measure them and not the old ones.
    aText->setText(aValue);
    fit(aText);
    if (aText->userData["centred"].asBool())
        AssetCreator::centreShrunk(aText, aText->userData["fullSize"].asNumber());
}

void ScreenKit::fit(const eng::VectorTextPtr& aText) {
    // A one-line text is set smaller when it would not fit its field (with its glow).
    if (!aText || aText->wordWrap()) return;
    // Starting from the full size, not the current one, keeps an earlier long caption from holding
    // a later short one at its reduced size.
    const double full = aText->userData["fullSize"].asNumber();
    if (full <= 0) return;
    double room = AssetCreator::fieldRoom(aText);
    AssetCreator::shrinkToFit(aText, full, room);
}

double ScreenKit::size(const eng::VectorTextPtr& aText) {
    return aText ? aText->userData["designSize"].asNumber() : 0;
}

std::unique_ptr<NativeText> ScreenKit::nameField(const std::string& aName, int aMaxChars, double aTop) {
    constexpr double kWidth = 460, kFontSize = 42;
    auto field = std::make_unique<NativeText>(1);
    field->returnKeyLabel("done");
    field->autoCorrect(true);
    field->textAlign("center");
    field->fontFamily("Delicious-Heavy");
    field->fontSize(kFontSize * R());
    field->borderThickness(0);
    field->maxChars(aMaxChars);
    field->width(kWidth * R());
    // Both stage sizes are in device units, with a 960 by 640 design stage as the fallback. For a
    // 1920 wide stage and R() at 2, the field is 920 wide and x is (1920 - 920) / 2 = 500.
    const double stageW = InitGame::STAGE_WIDTH > 0 ? InitGame::STAGE_WIDTH : 960 * R();
    const double stageH = InitGame::STAGE_HEIGHT > 0 ? InitGame::STAGE_HEIGHT : 640 * R();
    field->x((stageW - kWidth * R()) / 2);
    // A negative aTop puts the field's top above the centre: on a 1280 high stage with R() at 2,
    // -100 gives 640 - 200 = 440.
    field->y(stageH / 2 + aTop * R());
    field->text(aName);
    NativeText* raw = field.get();
    // The flag is shared, so copies of the listener see the same value. Only the first focus
    // selects the name; later ones leave the player's selection alone.
    auto first = std::make_shared<bool>(true);
    raw->addEventListener("focusIn", raw, "ScreenKit.nameField", [raw, first](const eng::Event&) {
        if (!*first) return;
        *first = false;
        raw->selectRange(0, static_cast<int>(raw->text().size()));
    });
    return field;
}

bool ScreenKit::hasVisibleCharacter(const std::string& aText) {
    // Space, tab, line feed and carriage return count as blanks; an empty text gives false.
    for (const char c : aText)
        if (!(c == ' ' || c == '\t' || c == '\n' || c == '\r')) return true;
    return false;
}

ScreenKit::PagedBackdrop ScreenKit::pagedBackdrop(const eng::NodePtr& aRoot, double aLeftX, double aRightX, double aY) {
    PagedBackdrop out;
    out.background = StoreScreenServices::pictureSprite("battlebg");
    out.background->cameraGroup = 2;
    aRoot->addChild(out.background);
    const double w = out.background->textureWidth();
    // Only the width is stretched, to the stage width in design units; a picture without width
    // keeps its scale, which avoids dividing by zero.
    if (w > 0) out.background->scaleX = InitGame::STAGE_WIDTH * InitGame::RESCALE_REVERSE / w;
    const double stretch = out.background->scaleX > 0 ? out.background->scaleX : 1;
    auto arrow = [&](double aX, double aFacing) {
        auto a = eng::Sprite::create(TextureManager::getPictureTexture("interface_bigarrow"));
        a->cameraGroup = 2;
        // The arrow inherits the backdrop's horizontal stretch, so x and scaleX are divided by it.
        // At a stretch of 1.25, an x of -300 is stored as -240 and shows at -300. The y needs no
        // such correction.
        a->setPosition(aX / stretch, aY);
        a->scaleX = aFacing / stretch;
        a->touchable = true;
        out.background->addChild(a);
        return a;
    };
    // A facing of -1 mirrors the same arrow picture for the left side.
    out.left = arrow(aLeftX, -1);
    out.right = arrow(aRightX, 1);
    return out;
}
