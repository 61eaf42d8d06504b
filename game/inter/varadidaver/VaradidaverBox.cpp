#include "inter/varadidaver/VaradidaverBox.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "inter/kit/KitNodes.h"
#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "library/CreatureLibraryData.h"
#include "player/PlayerData.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "inter/kit/StoreScreenServices.h"

namespace {
const char* kTapTag = "varadidaver_box";

eng::VectorTextPtr boxText(const eng::SpritePtr& aParent, int aX, int aY, const std::string& aText, double aSize) {
    // 200 device pixels wide, not scaled up with the screen.
    auto t = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(aX, aY, 2, aParent, 200, aText, aSize);
    KitNodes::centre(t);
    t->setScale(InitGame::RESCALE_REVERSE / VaradidaverBox::BASE_SCALE);
    return t;
}
// A field too low for its letters' tails (small screens make small fonts, whose lines the font
// sets a little taller than the field allows) grows downward until they show; the letters stay
// where they are.
void keepTailsWhole(const eng::VectorTextPtr& aText) {
    constexpr int kBottom = 8;
    for (int grown = 0; aText && grown < 8 && (aText->cutEdges() & kBottom); ++grown)
        aText->setFieldSize(aText->fieldWidth(), aText->fieldHeight() + 1);
}
// The box picture's inner width, in the box's own units, a text may take.
constexpr double kBoxInnerWidth = 76;
constexpr double kHabitatWidth = 56;  // centred 10 left of the middle: clear of the box's rim
constexpr double kHabitatSmallest = 12;

// A one-line text fitted to a width of the box, in the box's units.
void fitLine(const eng::VectorTextPtr& aText, double aSize, double aBoxWidth) {
    if (!aText || aText->scaleX == 0) return;
    AssetCreator::shrinkToFit(aText, aSize, aBoxWidth / aText->scaleX);
    if (aText->format().size < aSize) aText->pivotY = eng::VectorText::GUTTER + aText->textHeight() / 2;
}

// The habitat on one line, or on two balanced ones when one line would have to be set smaller
// than kHabitatSmallest; centred on its glyphs.
void fitHabitat(const eng::VectorTextPtr& aText) {
    if (!aText || aText->scaleX == 0 || aText->text().empty()) return;
    const double width = kHabitatWidth / aText->scaleX;
    fitLine(aText, 16, kHabitatWidth);
    if (aText->format().size >= kHabitatSmallest || aText->text().find(' ') == std::string::npos) return;
    aText->setWordWrap(true);
    aText->setFieldSize(static_cast<int>(width) + 2 * eng::VectorText::GUTTER, aText->fieldHeight() * 2);
    eng::TextFormat f = aText->format();
    for (f.size = 16; f.size > AssetCreator::MIN_FIT_SIZE; --f.size) {
        aText->setFormat(f);
        if (aText->numLines() <= 2 && aText->textWidth() <= width) break;
    }
    aText->setFormat(f);
    KitNodes::centre(aText);
    aText->pivotY = eng::VectorText::GUTTER + aText->textHeight() / 2;
}
}  // namespace

VaradidaverBox::VaradidaverBox(Record aCreature, double aFadeTime, Callback aOnItemClicked)
    : _creature(std::move(aCreature)), _onItemClicked(std::move(aOnItemClicked)) {
    auto player = PlayerData::ref;
    const int id = _creature ? _creature->id : 0;
    const bool seen = player && player->hasSeenCreature(id);
    const bool owned = player && player->hasOwnedCreature(id);

    _base = StoreScreenServices::pictureSprite("interface_itemhold");
    _base->cameraGroup = 2;
    _base->setScale(BASE_SCALE);
    eng::TexturePtr picture = _creature ? StoreScreenServices::speciesPicture(*_creature) : nullptr;
    if (picture) {
        _picture = eng::Sprite::create(picture);
        _picture->cameraGroup = 2;
        const double w = picture->width(), h = picture->height();
        const double fit = (w > 0 && h > 0) ? std::min(100 / w, 100 / h) : 1;
        _picture->setScale(0.625 * fit);
        if (!seen) _picture->setColour(0, 0, 0);
        _base->addChild(_picture);
    }
    _strip = StoreScreenServices::pictureSprite("interface_bottomwhitebit");
    _strip->cameraGroup = 2;
    _strip->setPosition(0, 20);
    _strip->scaleX = -0.08;
    _strip->scaleY = 0.15;
    _base->addChild(_strip);
    // A species without a picture hides its name as well while unseen.
    const std::string name = _creature ? (seen ? _creature->name : "????") : "";
    _name = boxText(_base, 0, -30, name, 20);
    fitLine(_name, 20, kBoxInnerWidth);
    keepTailsWhole(_name);
    _habitat = boxText(_base, -10, 20, _creature ? _creature->habitat : "", 16);
    fitHabitat(_habitat);
    keepTailsWhole(_habitat);
    if (picture && owned && ItemsManager::ref) {
        if (auto crystal = ItemsManager::ref->getItem(CRYSTAL_ITEM)) {
            _crystal = crystal->makeSprite();
            _crystal->cameraGroup = 2;
            _crystal->setPosition(35, 30);
            _crystal->setScale(0.35);
            _base->addChild(_crystal);
        }
    }
    _base->alpha = 0;
    KitNodes::tweens().to(_base.get(), 0.2, {eng::prop("alpha", _base->alpha, 1)})->delay(aFadeTime);
    _base->touchable = true;
    _base->onTap().add(this, kTapTag, [this](const eng::TouchEvent&) { onTap(); });
}

VaradidaverBox::~VaradidaverBox() { cleanUp(); }

void VaradidaverBox::x(double aX) {
    if (_base) _base->x = aX;
}
void VaradidaverBox::y(double aY) {
    if (_base) _base->y = aY;
}
void VaradidaverBox::parent(const eng::NodePtr& aParent) {
    if (_base && aParent) aParent->addChild(_base);
}

void VaradidaverBox::onTap() {
    if (!_creature || !_onItemClicked) return;
    auto creature = _creature;
    auto fn = _onItemClicked;
    fn(creature);
}

void VaradidaverBox::cleanUp(double) {
    if (!_base) return;
    _creature.reset();
    _onItemClicked = nullptr;
    _base->onTap().removeOwner(this);
    _base->touchable = false;
    if (eng::Engine::current()) {
        KitNodes::tweens().killTweensOf(_base.get());
        // The species picture is made again when next needed; one another node still shows
        // waits for the texture sweep.
        _picture = KitNodes::removeAndDisposeUnshared(_picture);
        _strip = KitNodes::removeAndDisposeUnshared(_strip);
    } else {
        _picture.reset(), _strip.reset();
    }
    _name = CleaningUtils::removeNodeAndDisposeFlashText(_name);
    _habitat = CleaningUtils::removeNodeAndDisposeFlashText(_habitat);
    if (_crystal) _crystal->removeFromParent();
    _crystal.reset();
    _base = CleaningUtils::removeNodeAndDispose(_base, false);
}
