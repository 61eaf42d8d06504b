#include "inter/CreditsPage.h"

#include "inter/KitNodes.h"
#include "utils/AssetCreator.h"
#include "utils/CleaningUtils.h"
#include "utils/InitGame.h"

bool CreditsPage::OPEN = false;

CreditsPage::CreditsPage(Callback, Callback) {
    OPEN = true;
    auto root = KitNodes::root();
    _box = KitNodes::pictureSprite("inter_dialogbox");
    _box->cameraGroup = 2;
    root->addChild(_box);
    _title = AssetCreator::CreateCenteredFlashTextWhiteGlowLight(0, -150, 2, _box,
                                                                 static_cast<int>(450 * InitGame::RESCALE), "CREDITS", 40);
    KitNodes::centre(_title);
    _title->setScale(InitGame::RESCALE_REVERSE);
    _close = KitNodes::pictureSprite("interface_close", true);
    _close->cameraGroup = 2;
    _close->setPosition(262, 140);
    _close->touchable = true;
    root->addChild(_close);
    _close->onTap().add(this, "CreditsPage.close", [this](const eng::TouchEvent&) { cleanUp(); });
}

CreditsPage::~CreditsPage() { cleanUp(); }

void CreditsPage::cleanUp() {
    if (!_box && !_close) return;
    OPEN = false;
    _title = CleaningUtils::removeNodeAndDisposeFlashText(_title);
    _close = CleaningUtils::removeNodeAndDispose(_close, false);
    _box = KitNodes::removeAndDisposeUnshared(_box);
}
