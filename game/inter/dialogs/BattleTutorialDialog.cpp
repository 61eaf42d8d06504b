/*
 * Shows one numbered lesson from a fixed table as a box with text, page arrows, an optional button
 * and an optional pointer. The constructor looks the lesson up, fills the title, adds the button
 * and pointer, then splits the body into pages and shows the first. Arrow taps move _page and
 * redraw both text and arrows; a button tap goes through report to the owner's callback with a
 * result code. _open is true from construction until cleanUp and gates paging and reporting, so
 * late taps change nothing.
 */
#include "inter/dialogs/BattleTutorialDialog.h"

#include "engine/core/Log.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/PlainButton.h"
#include "maps/MapBase.h"
#include "maps/assets/QuestArrow.h"
#include "utils/base/MapGate.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/InitGame.h"
#include "utils/base/TutorialManager.h"

namespace {
constexpr int kInterfaceCamera = 2;
constexpr int kMapCamera = 1;
constexpr double kHalfAlpha = 0.5;

struct Lesson {
    int number;
    const char* title;
    const char* body;
    const char* button;  // null: no button
    int result;
};

// Lessons are looked up by number, not by position, and the numbers have gaps: there is no 5, for
// example. A "^" in a body starts a new page. body must not be null, since the constructor turns
// it into a std::string; lesson 11 has an empty one because its text is worked out from the three
// values. The result 0 of lessons 15 and 16 is never reported, as they have no button.
const Lesson kLessons[] = {
    {1, "Moves",
     "Most attacking moves need the power wheel. The wheel sets how much power you put into a move and how "
     "accurately it is performed.",
     "Show Me", BattleTutorialDialog::RESULT_SHOW_ME},
    {2, "Moves",
     "The more power you put into a move, the more energy it uses. Not every move uses the power bar.", "Ok!",
     BattleTutorialDialog::RESULT_OK},
    {3, "Potions",
     "Potions can be used in place of a move in any battle to recover health, but using one costs you that turn.",
     "Ok!", BattleTutorialDialog::RESULT_OK},
    {4, "Swap Zorode Vezuvede",
     "You can take up to three creatures into a battle and swap them at any time with the indicated button. "
     "Swapping before a creature faints forfeits its move for that turn.",
     "Ok!", BattleTutorialDialog::RESULT_OK},
    {6, "Your Ranch",
     "This is your ranch. You are brought here when all of your creatures have fainted, or whenever you tap the "
     "ranch button.^Resting creatures recover their health and energy. Use the Rest button below to set a "
     "creature to rest.",
     "Ok!", BattleTutorialDialog::RESULT_OK},
    {10, "Crystal",
     "Lower a creature's health and resistance first to give your crystal a better chance. The crystal wheel is "
     "used to catch it.",
     "Show Me", BattleTutorialDialog::RESULT_SHOW_ME_CRYSTAL},
    {11, "Crystal Results", "", "Ok!", BattleTutorialDialog::RESULT_OK},
    {12, "Crystal",
     "Crystals do not work while the target's resistance is high. Learn about bait first.", "Baits",
     BattleTutorialDialog::RESULT_BAITS},
    {15, "Bait", "Bait lowers a creature's resistance. Tap the bait button above now.", nullptr, 0},
    {16, "Bait", "Use this bait to lower the creature's resistance.", nullptr, 0},
    {20, "Status Effects",
     "Status effects greatly improve your chance of catching difficult creatures. They include confusion, "
     "paralysis, burns, freezing and poison.",
     "Ok!", BattleTutorialDialog::RESULT_OK},
};

const Lesson* findLesson(int aNumber) {
    for (const auto& l : kLessons)
        if (l.number == aNumber) return &l;
    return nullptr;
}

// Starts with one empty page, so the result is never empty: "" gives one blank page, and "a^b"
// gives "a" and "b". The separator itself is dropped, and two in a row leave a blank page between
// them.
std::vector<std::string> splitPages(const std::string& aBody) {
    std::vector<std::string> out(1);
    for (char c : aBody) {
        if (c == '^')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// The limits are strict, so a value on a limit takes the lower wording: 1.1 is good, 0.9 is ok and
// 0.5 is poor.
const char* line(double aValue, const char* aPerfect, const char* aGood, const char* aOk, const char* aPoor) {
    if (aValue > 1.1) return aPerfect;
    if (aValue > 0.9) return aGood;
    if (aValue > 0.5) return aOk;
    return aPoor;
}
}  // namespace

// For example, 1.2, 1.0 and 0.3 give a perfect health line, a good resistance line and a poor
// crystal line.
std::string BattleTutorialDialog::crystalResultLines(double aHealth, double aResistance, double aCrystal) {
    std::string out;
    out += line(aHealth, "Health Bar: Perfect! Good Work!",
                "Health Bar: Good! You can always cause more damage to slow this bar down",
                "Health Bar: Ok! Cause more damage to slow this bar down",
                "Health Bar: Poor, cause more damage to slow this bar down");
    out += "\n";
    out += line(aResistance, "Resistance Bar: Perfect! Good Work!",
                "Resistance Bar: Good! You can use bait to slow this bar down",
                "Resistance Bar: Ok! Use Bait to slow this bar down",
                "Resistance Bar: Poor, Use bait to slow this bar down");
    out += "\n";
    out += line(aCrystal, "Crystal Bar: Perfect! Good Work!",
                "Crystal Bar: Good! You can use better Cyrstals to slow this bar down",
                "Crystal Bar: Ok! Use better Crystals to slow this bar down",
                "Crystal Bar: Poor, Use better Crystals to slow this bar down");
    out += "\n";
    return out;
}

BattleTutorialDialog::BattleTutorialDialog(int aLesson, CloseCallback aOnClose, double aHealthValue,
                                           double aResistanceValue, double aCrystalValue)
    : _lesson(aLesson), _onClose(std::move(aOnClose)) {
    _open = true;
    auto root = KitNodes::root();
    _box = KitNodes::pictureSprite("inter_dialogbox");
    _box->cameraGroup = kInterfaceCamera;
    _box->setPosition(0, 0);
    root->addChild(_box);

    const double r = InitGame::RESCALE;
    // The field width is multiplied by RESCALE here and both texts are scaled by RESCALE_REVERSE
    // further down, so the two have to change together.
    _titleText = AssetCreator::CreateLeftAlignedFlashTextNoGlow(-225, -185, kInterfaceCamera, _box,
                                                                static_cast<int>(450 * r), "", 30);
    _bodyText = AssetCreator::CreateLeftAlignedFlashTextNoGlow(-225, -130, kInterfaceCamera, _box,
                                                               static_cast<int>(450 * r), "...", 20);
    _bodyText->setFieldSize(_bodyText->fieldWidth(), static_cast<int>(300 * r));

    const Lesson* lesson = findLesson(aLesson);
    std::string body;
    // An unknown number still builds the box: the title stays empty, the body becomes one blank
    // page and no button is added, so such a lesson never reports a result.
    if (!lesson) {
        eng::trace("tutorial: no lesson " + std::to_string(aLesson));
    } else {
        _titleText->setText(lesson->title);
        body = aLesson == 11 ? crystalResultLines(aHealthValue, aResistanceValue, aCrystalValue) : lesson->body;
        if (lesson->button) addButton(lesson->button, lesson->result);
        switch (aLesson) {
            case 3: pointAt(-50, -200); break;
            case 4: pointAt(-200, -200); break;
            case 6: pointAt(-120, -210); break;
            case 12: pointAt(-75, 220); break;
            case 15: pointAt(25, -200); break;
            case 16: pointAt(0, -10); break;
            default: break;
        }
    }

    // The page arrows are not in this block because they copy the box's camera group when they are
    // created below, so the switch has to happen before that.
    if (aLesson == 6) {
        // The ranch lesson shows through the map camera.
        _box->cameraGroup = kMapCamera;
        _titleText->cameraGroup = kMapCamera;
        _bodyText->cameraGroup = kMapCamera;
        if (_arrow) _arrow->camera(kMapCamera);
    }
    if (aLesson == 15) TutorialManager::WANTED_CLICK = TutorialManager::BUTTON_BAIT;
    if (aLesson == 16) {
        TutorialManager::WANTED_CLICK = TutorialManager::BUTTON_INVENTORY_ITEM;
        _box->setPosition(-200, 115);  // out of the bag screen's way
    }

    root->addChild(_box);  // to the front
    _pages = splitPages(body);
    _titleText->setScale(InitGame::RESCALE_REVERSE);
    _bodyText->setScale(InitGame::RESCALE_REVERSE);

    _leftArrow = KitNodes::pictureSprite("interface_bigarrow", true);
    _rightArrow = KitNodes::pictureSprite("interface_bigarrow", true);
    for (auto* a : {&_leftArrow, &_rightArrow}) {
        (*a)->cameraGroup = _box->cameraGroup;
        (*a)->setScale(0.8);
        _box->addChild(*a);
    }
    // Set after the loop's setScale, which would otherwise overwrite the negative value.
    _leftArrow->scaleX = -0.8;  // mirrored
    _leftArrow->setPosition(-215, 160);
    _rightArrow->setPosition(-125, 160);
    _leftArrow->onTap().add(this, "left", [this](const eng::TouchEvent&) { onLeftArrow(); });
    _rightArrow->onTap().add(this, "right", [this](const eng::TouchEvent&) { onRightArrow(); });
    showArrowsForPage();
    showPage();
    root->addChild(_box);
}

BattleTutorialDialog::~BattleTutorialDialog() {
    *_alive = false;
    cleanUp();
}

void BattleTutorialDialog::addButton(const std::string& aCaption, int aResult) {
    _button = std::make_unique<PlainButton>(aCaption);
    _button->parent(_box);
    _button->x(150);
    _button->y(160);
    _button->node()->cameraGroup = _box->cameraGroup;
    // The handler keeps only the code and turns it back into a call; RESULT_OK and any code
    // without a case of its own end in onOk, which reports RESULT_OK.
    _button->mouseClick([this, aResult](const eng::TouchEvent&) {
        switch (aResult) {
            case RESULT_SHOW_ME: onShowMe(); break;
            case RESULT_SHOW_ME_CRYSTAL: onShowMeCrystal(); break;
            case RESULT_BAITS: onDoBait(); break;
            default: onOk(); break;
        }
    });
}

void BattleTutorialDialog::pointAt(double aX, double aY) {
    _arrow = std::make_unique<QuestArrow>();
    _arrow->pointArrowToTarget({aX, aY}, nullptr, false, true);
}

void BattleTutorialDialog::report(int aResult) {
    if (!_open) return;
    // The callback is copied because the owner may call cleanUp from inside it, and that empties
    // _onClose while it would still be running.
    auto cb = _onClose;
    if (cb) cb(aResult);
}

std::string BattleTutorialDialog::title() const { return _titleText ? _titleText->text() : std::string(); }

std::string BattleTutorialDialog::pageText() const {
    return _page >= 0 && _page < static_cast<int>(_pages.size()) ? _pages[_page] : std::string();
}

// A single page is both first and last, so both arrows are dim and take no taps. With two pages,
// page 0 leaves only the right arrow live and page 1 only the left.
void BattleTutorialDialog::showArrowsForPage() {
    if (!_leftArrow || !_rightArrow) return;
    const bool first = _page <= 0, last = _page >= static_cast<int>(_pages.size()) - 1;
    _leftArrow->alpha = first ? kHalfAlpha : 1;
    _leftArrow->touchable = !first;
    _rightArrow->alpha = last ? kHalfAlpha : 1;
    _rightArrow->touchable = !last;
}

void BattleTutorialDialog::showPage() {
    if (_bodyText) _bodyText->setText(pageText());
}

// Checks the range itself and does not rely on the arrow being untouchable, since it is public and
// can be called directly. On the last page it does nothing.
void BattleTutorialDialog::onRightArrow() {
    if (!_open || _page >= static_cast<int>(_pages.size()) - 1) return;
    ++_page;
    showPage();
    showArrowsForPage();
}

void BattleTutorialDialog::onLeftArrow() {
    if (!_open || _page <= 0) return;
    --_page;
    showPage();
    showArrowsForPage();
}

void BattleTutorialDialog::cleanUp() {
    MapGate::uncover(this);
    if (!_open) return;
    // Cleared before anything is taken down, so that report and the page handlers already return
    // early and a second call stops at the test above.
    _open = false;
    if (_arrow) _arrow->cleanUp(), _arrow.reset();
    if (_titleText) _titleText = CleaningUtils::removeNodeAndDisposeFlashText(_titleText);
    if (_bodyText) _bodyText = CleaningUtils::removeNodeAndDisposeFlashText(_bodyText);
    if (_button) _button->cleanUp(), _button.reset();
    if (_leftArrow) _leftArrow->removeTouchListeners(), _leftArrow = CleaningUtils::removeNodeAndDispose(_leftArrow, false);
    if (_rightArrow) _rightArrow->removeTouchListeners(), _rightArrow = CleaningUtils::removeNodeAndDispose(_rightArrow, false);
    // The box goes after the texts, button and page arrows that stand on it.
    if (_box) _box = KitNodes::removeAndDisposeUnshared(_box);
    _onClose = nullptr;
}
