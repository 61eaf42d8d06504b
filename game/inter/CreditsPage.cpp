/*
 * Shows a credits window over the map and puts the map back when it closes. The constructor blocks
 * the map, then builds shield, panel, close button and texts from the two tables; cleanUp undoes
 * this, whether called by a tap on the close button or by the destructor. The static OPEN lets one
 * window exist at a time, and _built marks the object that owns it.
 */
#include "inter/CreditsPage.h"

#include "inter/kit/KitNodes.h"
#include "inter/kit/LongButton.h"
#include "inter/kit/ScreenKit.h"
#include "maps/MapBase.h"
#include "utils/base/MapGate.h"
#include "utils/media/CleaningUtils.h"

bool CreditsPage::OPEN = false;

namespace {
struct Credit {
    const char* heading;
    double y;
    const char* name;
};
const Credit kCredits[] = {{"Developed By", -190, "Lanternfly Games"},
                           {"World Music By", -80, "Oskar Vendelin"},
                           {"Main Theme & Battle Music By", 30, "Quillwave Audio"}};
const char* const kRoles[][2] = {{"Game Design: ", "Mirela Ostrova"}, {"Programming: ", "Tobias Kerrane"}};
}  // namespace

CreditsPage::CreditsPage() {
    // A page made while another is open stays empty. Its _built is not set here, so its destructor
    // leaves the open page's OPEN flag and map block alone.
    if (OPEN) return;
    OPEN = true;
    _built = true;
    MapGate::cover(this);
    MapBase::MAP_ACTIVE = false;

    auto root = KitNodes::root();
    // While the window is up, only it takes taps.
    _shield = KitNodes::modalShield();
    _panel = ScreenKit::picture("interface_questlogbg", 760, 500, 0xFFDDEFF8);
    _panel->cameraGroup = 2;
    root->addChild(_panel);
    _close = KitNodes::pictureSprite("interface_close", true);
    _close->cameraGroup = 2;
    _close->touchable = true;
    _close->setPosition(CLOSE_X, CLOSE_Y);
    root->addChild(_close);
    // The callback holds this, so cleanUp has to remove it under the same owner and key.
    _close->onTap().add(this, "CreditsPage.close", [this](const eng::TouchEvent&) { cleanUp(); });

    for (const Credit& c : kCredits) {
        // The heading sits 20 above the entry's y and the name button 55 below it: for -190 that
        // is -210 and -135.
        _headings.push_back(ScreenKit::text(ScreenKit::Style::LeftGlow, _panel, -300, c.y - 20, 640, c.heading, 36));
        auto b = std::make_unique<LongButton>(c.name);
        b->parent(_panel);
        b->y(c.y + 55);
        b->scaleY(0.8);
        _names.push_back(std::move(b));
    }
    // Role lines start below the last credit and step by 35, so the two texts land at 142 and 177.
    double y = 155;
    for (const auto& r : kRoles) {
        _roles.push_back(ScreenKit::text(ScreenKit::Style::LeftPlain, _panel, 55 - 300, y - 13, 600,
                                         std::string(r[0]) + r[1], 26));
        y += 35;
    }
}

CreditsPage::~CreditsPage() {
    cleanUp();
}

void CreditsPage::cleanUp() {
    // Makes a second call harmless, such as the destructor's after a tap has closed the window.
    if (!_built) return;
    _built = false;
    OPEN = false;
    MapGate::uncover(this);
    MapBase::MAP_ACTIVE = true;
    for (auto& t : _headings) CleaningUtils::removeNodeAndDisposeFlashText(t);
    for (auto& t : _roles) CleaningUtils::removeNodeAndDisposeFlashText(t);
    _headings.clear();
    _roles.clear();
    // Each button cleans up its own nodes before the list drops the object.
    for (auto& b : _names) b->cleanUp(false);
    _names.clear();
    if (_close) _close->onTap().remove(this, "CreditsPage.close");
    _close = CleaningUtils::removeNodeAndDispose(_close, false);
    _panel = KitNodes::removeAndDisposeUnshared(_panel);
    _shield = KitNodes::removeShield(_shield);
}
