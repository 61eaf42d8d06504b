#include "inter/LoadGameWindow.h"

#include "inter/PlainButton.h"
#include "utils/CleaningUtils.h"

LoadGameWindow::LoadGameWindow(CloseCallback aOnClose) : _onClose(std::move(aOnClose)) {
    _layer = eng::Node::create();
    _layer->cameraGroup = 2;
    _mainMenu = std::make_unique<PlainButton>("Main Menu");
    _mainMenu->y(250);
    _mainMenu->parent(_layer);
    _mainMenu->mouseClick([this](const eng::TouchEvent&) {
        CloseCallback cb = _onClose;
        if (cb) cb(10);
    });
}

LoadGameWindow::~LoadGameWindow() { cleanUp(); }

void LoadGameWindow::parent(const eng::NodePtr& aParent) {
    if (_layer && aParent) aParent->addChild(_layer);
}

void LoadGameWindow::cleanUp() {
    if (_mainMenu) _mainMenu->cleanUp();
    _layer = CleaningUtils::removeNodeAndDispose(_layer, false);
}
