#include "inter/SettingsScreen.h"

#include "inter/KitNodes.h"
#include "inter/PlainButton.h"
#include "utils/CleaningUtils.h"

bool SettingsScreen::OPEN = false;

SettingsScreen::SettingsScreen(Callback, Callback aOnClose) : _onClose(std::move(aOnClose)) {
    OPEN = true;
    auto root = KitNodes::root();
    _box = KitNodes::pictureSprite("inter_dialogbox");
    _box->cameraGroup = 2;
    root->addChild(_box);
    const char* captions[] = {"Music", "Sounds", "Pwr Wheel"};
    for (int i = 0; i < 3; ++i) {
        auto b = std::make_unique<PlainButton>(captions[i]);
        b->y(-110 + 90 * i);
        b->parent(_box);
        _toggles.push_back(std::move(b));
    }
    _close = KitNodes::pictureSprite("interface_close", true);
    _close->cameraGroup = 2;
    _close->setPosition(262, 140);
    _close->touchable = true;
    root->addChild(_close);
    _close->onTap().add(this, "SettingsScreen.close", [this](const eng::TouchEvent& aTap) {
        Callback cb = _onClose;
        if (cb) cb(aTap);
        cleanUp();
    });
}

SettingsScreen::~SettingsScreen() { cleanUp(); }

void SettingsScreen::cleanUp() {
    if (!_box && !_close) return;
    OPEN = false;
    for (auto& t : _toggles) t->cleanUp();
    _toggles.clear();
    _close = CleaningUtils::removeNodeAndDispose(_close, false);
    _box = KitNodes::removeAndDisposeUnshared(_box);
}
