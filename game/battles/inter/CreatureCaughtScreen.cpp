/*
 * Announces a caught creature with its side view, name, stat lines and the CLOSE, INFO and
 * LEADERBOARD buttons. The constructor builds it all at once, making its own side view if none is
 * passed. INFO hides the texts, buttons and stat box and opens the stats screen through
 * BattleScreenServices; onCloseStats then takes over the name entered there and shows everything
 * again. CLOSE only calls the owner's callback, so the owner has to clean up or destroy the
 * screen. cleanUp works once and takes off the engine listeners and tweens tied to it.
 */
#include "battles/inter/CreatureCaughtScreen.h"

#include "battles/inter/HudTweens.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "engine/app/Engine.h"
#include "inter/kit/PlainButton.h"
#include "library/CreatureLibraryData.h"
#include "utils/services/GameCenterHandler.h"
#include "utils/services/GoogleAnalytics.h"
#include "utils/services/GoogleGamesHandler.h"

namespace {
constexpr const char* kTag = "CreatureCaughtScreen";
constexpr double kStatBoxX = -270, kStatBoxY = 150;
// The seven stat lines share the box's height (180), the first and last clear of its edges.
constexpr double kStatLineStep = 24, kFirstStatLineY = kStatBoxY - 3 * kStatLineStep;
// The name is centred at x -160 and ends left of the creature (x 100): at most 400 wide.
constexpr double kNameRoom = 400, kNameSize = 64;
}  // namespace

void CreatureCaughtScreen::setName(const std::string& aName) {
    if (!_name) return;
    _name->setText(aName);
    // A long name is set smaller, so that it stays on screen and off the creature.
    const double full = kNameSize * InitGame::RESCALE;
    double room = kNameRoom * InitGame::RESCALE;
    // The glow spreads to both sides of the text, so twice its blur comes off the room: with a
    // RESCALE of 2 and a blur of 10, 800 becomes 780.
    if (const auto& g = _name->glow()) room -= 2 * g->blurX;
    AssetCreator::shrinkToFit(_name, full, room);
    AssetCreator::centreShrunk(_name, full);
}

// The HP is the creature's own maximum, while the other six values come from its species record
// and read 0 without one. The line spacing is worked out for exactly seven entries, so adding one
// means changing kStatLineStep too.
std::vector<std::string> CreatureCaughtScreen::statLines(const CreatureData& aCreature) {
    auto s = aCreature.creatureLibraryData();
    auto n = [](int v) { return std::to_string(v); };
    return {"HP: " + n(aCreature.maxHP()),
            "ATK: " + n(s ? s->meleeAttack : 0),
            "DEF: " + n(s ? s->meleeDefense : 0),
            "RNG ATK: " + n(s ? s->rangeAttack : 0),
            "RNG DEF: " + n(s ? s->rangeDefense : 0),
            "SPD: " + n(s ? s->speed : 0),
            "AGILITY: " + n(s ? s->agility : 0)};
}

CreatureCaughtScreen::CreatureCaughtScreen(std::shared_ptr<CreatureData> aCreature, int, eng::SpritePtr,
                                           std::shared_ptr<SideviewCreature> aSideview, OnClose aOnClose)
    : _creature(std::move(aCreature)), _onClose(std::move(aOnClose)), _sideview(std::move(aSideview)) {
    auto root = BattleEngineBase::stageRoot();
    _holder = eng::Sprite::create();
    _holder->cameraGroup = 2;
    if (root) root->addChild(_holder);
    if (!_sideview && _creature) {
        _sideview = std::make_shared<SideviewCreature>(_holder);
        _sideview->setCreatureData(_creature);
        // Remembers that cleanUp must clean this view up; one passed in stays the caller's to
        // clean.
        _ownView = true;
    }
    auto species = _creature ? _creature->creatureLibraryData() : nullptr;
    if (GoogleAnalytics::ref) GoogleAnalytics::ref->trackEvent("Creatures", "CreaturesCaught", species ? species->name : "");
    if (_sideview) _sideview->flipCreature();
    _title = hud::centred(AssetCreator::CreateCenteredFlashTextWhiteGlow(-160, -100, 2, root, static_cast<int>(600 * InitGame::RESCALE),
                                                            "YOU'VE CAUGHT", 64));
    if (_title) {
        _title->setScale(InitGame::RESCALE_REVERSE);
        _title->cameraGroup = 2;
    }
    _close = std::make_shared<PlainButton>("CLOSE");
    if (root) _close->parent(root);
    _close->x(0);
    _close->y(270);
    _close->mouseClick([this](const eng::TouchEvent&) { onCloseClick(); });
    _name = hud::centred(AssetCreator::CreateCenteredFlashTextWhiteGlow(-160, -30, 2, root, static_cast<int>(600 * InitGame::RESCALE),
                                                           _creature ? hud::upper(_creature->name()) : "", 64));
    if (_name) {
        _name->setScale(InitGame::RESCALE_REVERSE);
        _name->cameraGroup = 2;
        _name->alpha = 0;
        setName(_name->text());
        // The tween is kept so that INFO can stop it; left running, it would fade the name back in
        // over the stats screen.
        _nameTween = hud::fade(_name, 1.5, 1);
    }
    showCreature();
    _info = std::make_shared<PlainButton>("INFO", 1);
    _info->align(1);
    if (root) _info->parent(root);
    _info->x(-340);
    _info->y(-280);
    _info->mouseClick([this](const eng::TouchEvent&) { onInfoClicked(); });
    _leaderboard = std::make_shared<PlainButton>("LEADERBOARD", 1);
    _leaderboard->align(1);
    if (root) _leaderboard->parent(root);
    _leaderboard->x(-340);
    _leaderboard->y(-200);
    _leaderboard->mouseClick([this](const eng::TouchEvent&) { onLeaderboardClicked(); });
    placeStatBox();
    if (_creature) {
        auto lines = statLines(*_creature);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto t = AssetCreator::CreateRightFlashTextWhiteGlowLight(
                0, 0, 2, root, static_cast<int>(300 * InitGame::RESCALE), lines[i], 22);
            if (t) {
                hud::rightEnd(t);
                // The lines end at x -100 and run from y 78 to 222 in steps of 24, which leaves 18
                // free at the top and bottom of a box reaching from 60 to 240.
                t->setPosition(kStatBoxX + 170, kFirstStatLineY + kStatLineStep * static_cast<double>(i));
                t->setScale(InitGame::RESCALE_REVERSE);
                t->cameraGroup = 2;
            }
            _stats.push_back(t);
        }
    }
}

CreatureCaughtScreen::~CreatureCaughtScreen() { cleanUp(); }

// Makes the box anew each time and inserts it at the title's index, so it lies just beneath the
// title and the stat lines added after it. With the title at index 5 the box takes 5 and the title
// moves to 6. Without a title on the stage it goes on top.
void CreatureCaughtScreen::placeStatBox() {
    auto root = BattleEngineBase::stageRoot();
    if (_statBox) _statBox = CleaningUtils::removeNodeAndDispose(_statBox, false);
    _statBox = hud::picture("interface_statbox");
    _statBox->setPosition(kStatBoxX, kStatBoxY);
    if (root) root->addChildAt(_statBox, _title && _title->parent() ? static_cast<std::size_t>(root->childIndex(_title.get())) : root->numChildren());
}

// Used at the start and again after the stats screen, which may have moved the creature aside:
// CaughtCreatureNameView slides it to x -320, and this brings it back to 100.
void CreatureCaughtScreen::showCreature() {
    if (!_sideview) return;
    auto d = _sideview->display();
    if (!d) return;
    auto t = hud::tween(d, 0.5, {eng::nodeProp(d, eng::NodeProp::X, 100), eng::nodeProp(d, eng::NodeProp::Alpha, 1)},
                        eng::Ease::QuartOut);
    if (t) t->delay(0.1);
}

// Leaves the creature's side view alone, since the stats screen goes on using it. Any value above
// 0 also rebuilds the stat box and sets the name again, which picks up a rename.
void CreatureCaughtScreen::setAlphaForAll(double aAlpha) {
    for (const eng::NodePtr& n : std::vector<eng::NodePtr>{_name, _title}) if (n) n->alpha = aAlpha;
    for (auto& t : _stats) if (t) t->alpha = aAlpha;
    if (_close) _close->alpha(aAlpha);
    if (_info) _info->alpha(aAlpha);
    if (_leaderboard && _leaderboard->node()) _leaderboard->node()->alpha = aAlpha;
    if (aAlpha > 0) placeStatBox();
    if (_statBox) _statBox->alpha = aAlpha;
    if (_name && _creature) setName(hud::upper(_creature->name()));
}

void CreatureCaughtScreen::onInfoClicked() {
    // An open stats screen blocks a second tap.
    if (_statsScreen || _cleaned) return;
    hud::kill(_nameTween);
    setAlphaForAll(0);
    auto& open = BattleScreenServices::hooks().openCreatureStats;
    if (open) _statsScreen = open(_holder, _sideview, [this] { onCloseStats(); }, true);
    // With no hook set, or one that opened nothing, the screen comes straight back instead of
    // staying hidden.
    if (!_statsScreen) setAlphaForAll(1);
}

void CreatureCaughtScreen::onCloseStats() {
    if (!_statsScreen) return;
    // Emptying the member first makes a repeated close during cleanUp return at the check above,
    // while the local pointer keeps the screen alive until the end.
    auto screen = std::move(_statsScreen);
    _statsScreen = nullptr;
    // The name is read before the screen is cleaned up and stored before setAlphaForAll, which
    // writes it into the heading.
    if (_creature) _creature->setName(screen->creatureName());
    screen->cleanUp();
    showCreature();
    setAlphaForAll(1);
}

// Auto update is switched on again in three ways: when the app becomes active, at a touch on the
// stage, and by a delayed call with a delay of 1. The two listeners are registered under this
// screen and kTag, the same pair cleanUp removes them by.
void CreatureCaughtScreen::onLeaderboardClicked() {
    auto* engine = eng::Engine::current();
    if (engine) {
        engine->onActivate().add(this, kTag, [engine] { engine->setAutoUpdate(true); });
        engine->onStageTouch().add(this, kTag, [engine](const eng::TouchEvent&) { engine->setAutoUpdate(true); });
    }
    // Google Games comes first and Game Center is tried only without it; with neither, no
    // leaderboard opens.
    if (GoogleGamesHandler::ref)
        GoogleGamesHandler::ref->showLeaderboard();
    else if (GameCenterHandler::ref)
        GameCenterHandler::ref->showLeaderboard();
    // The call looks the engine up again when it runs and captures nothing, so it depends on
    // neither this screen nor the pointer above.
    hud::later(this, 1, [] {
        if (auto* e = eng::Engine::current()) e->setAutoUpdate(true);
    });
}

void CreatureCaughtScreen::onCloseClick() {
    // A copy: the callback may clean this screen up, which drops the stored one.
    auto close = _onClose;
    if (close) close(*this);
}

void CreatureCaughtScreen::cleanUp() {
    if (_cleaned) return;
    // Set before anything is released, so that a nested call or the destructor's later one returns
    // at once. It also stops onInfoClicked from opening a stats screen from now on.
    _cleaned = true;
    if (auto* engine = eng::Engine::current()) {
        engine->onActivate().remove(this, kTag);
        engine->onStageTouch().remove(this, kTag);
    }
    CreatureTweens::manager().killTweensOf(this);
    // The fade works on _name, so it is stopped before the text is disposed of below.
    hud::kill(_nameTween);
    if (_statsScreen) _statsScreen->cleanUp();
    _statsScreen = nullptr;
    for (auto* b : {&_close, &_info, &_leaderboard})
        if (*b) (*b)->cleanUp();
    // A view made here was built on _holder and so goes before it; a view passed in is merely let
    // go.
    if (_ownView && _sideview) _sideview->cleanUp(true);
    _sideview = nullptr;
    _holder = CleaningUtils::removeNodeAndDispose(_holder, false);
    _title = CleaningUtils::removeNodeAndDisposeFlashText(_title);
    _name = CleaningUtils::removeNodeAndDisposeFlashText(_name);
    for (auto& t : _stats) CleaningUtils::removeNodeAndDisposeFlashText(t);
    _stats.clear();
    _statBox = CleaningUtils::removeNodeAndDispose(_statBox, false);
    _onClose = nullptr;
}
