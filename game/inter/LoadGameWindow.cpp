/*
 * Shows the save slots and turns a tap on one into a running game. gameSelected asks for the
 * slot's state; a record that is there at once leads to the close code or to the gender screen,
 * otherwise onSQLResult builds the record from the database row. A new game goes through
 * openGenderScreen, onGenderSelected and onNameSelected, which share the remembered parent node
 * and the _restartPending flag. takeDown removes the window's nodes but keeps the callback, so
 * passCode still works after it; cleanUp drops the callback as well.
 */
#include "inter/LoadGameWindow.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "inter/EnterName.h"
#include "inter/GameSaveButton.h"
#include "inter/GenderSelectScreen.h"
#include "inter/kit/KitNodes.h"
#include "inter/kit/PlainButton.h"
#include "inter/kit/ScreenKit.h"
#include "utils/media/CleaningUtils.h"
#include "utils/save/GameStateHooks.h"
#include "utils/save/GameStatePlayer.h"
#include "utils/save/GameStateUtility.h"

namespace {
bool isNull(const eng::Value& aV) { return aV.isNull(); }
// A saved field's column of the slot's row, as the slot's field table names it.
using F = GameStateUtility::Field;
const char* col(F aField) { return GameStateUtility::column(aField); }
// Takes a column held as a string or as a number: 7 comes back as "7". Null and other kinds give
// an empty string, which the money step treats as nothing saved.
std::string text(const eng::Value& aRow, const char* aColumn) {
    const eng::Value& v = aRow[aColumn];
    if (v.isString()) return v.asString();
    if (v.isNumber()) return eng::num::toShortest(v.asNumber());
    return std::string();
}
// The number 12 and the text "12" both give 12; a null column gives 0.
std::int32_t whole(const eng::Value& aRow, const char* aColumn) {
    const eng::Value& v = aRow[aColumn];
    if (v.isNumber()) return eng::num::toInt32(v.asNumber());
    if (v.isString()) return eng::num::toInt32(eng::num::numberFromText(v.asString()));
    return 0;
}
}  // namespace

LoadGameWindow::LoadGameWindow(CloseCallback aOnClose) : _onClose(std::move(aOnClose)) {
    _background = ScreenKit::picture("interface_largeblue", 620, 620, 0xFF2F7FB8);
    // Group 2 is what the shared interface camera made by MainMenu draws.
    _background->cameraGroup = 2;
    _background->y = -40;
    _heading = ScreenKit::text(ScreenKit::Style::CentredGlow, _background, 0, -160, 560, "SELECT A SAVE SLOT", 32);
    for (int i = 0; i < 4; ++i) {
        _slots[i] = std::make_unique<GameSaveButton>(i);
        _slots[i]->x(-20);
        // The slots stand 80 apart, at y -80, 0, 80 and 160, above the button at 275.
        _slots[i]->y(i * 80 - 80);
    }
    _mainMenu = std::make_unique<PlainButton>("Main Menu");
    _mainMenu->y(275);
    _mainMenu->mouseClick([this](const eng::TouchEvent&) { passCode(CODE_MAIN_MENU); });
}

LoadGameWindow::~LoadGameWindow() {
    cleanUp();
}

// The constructor leaves the background unattached, so the window shows only after this call. The
// parent is held weakly; if it has gone by the time a new-game screen opens, the scene root takes
// its place.
void LoadGameWindow::parent(const eng::NodePtr& aParent) {
    if (!aParent || !_background) return;
    _parentRef = aParent;
    aParent->addChild(_background);
    for (auto& s : _slots) {
        s->parent(_background);
        s->onMouseClick([this](int aIndex, bool aIsNewGame) { gameSelected(aIndex, aIsNewGame); });
    }
    _mainMenu->parent(_background);
}

GameSaveButton* LoadGameWindow::slot(int aIndex) const {
    return aIndex >= 0 && aIndex < 4 ? _slots[aIndex].get() : nullptr;
}

void LoadGameWindow::passCode(int aCode) {
    // A copy: the opener may drop this window's callback while it runs.
    CloseCallback cb = _onClose;
    // After cleanUp the callback is empty and the code is dropped.
    if (cb) cb(aCode);
}

void LoadGameWindow::gameSelected(int aIndex, bool aIsNewGame) {
    if (!_background) return;
    if (aIsNewGame) {
        GameStateUtility::loadGameState(aIndex, nullptr);
    } else {
        // The answer may come after the window has gone. cleanUp, which the destructor also runs,
        // resets _alive, so the lock fails and this is not touched.
        std::weak_ptr<bool> alive = _alive;
        GameStateUtility::loadGameState(aIndex, [this, alive](const eng::SqlResult& aResult) {
            if (alive.lock()) onSQLResult(aResult);
        });
    }
    GameStatePlayer* rec = GameStateHooks::record();
    // onNameSelected moves the map on from "Tutorial" to "Dittisham", so a record still on
    // "Tutorial" has the gender and name screens ahead of it.
    if (rec && rec->lastMap() == "Tutorial") {
        openGenderScreen();
    } else if (rec) {
        takeDown();
        passCode(CODE_ENTERED);
    }
    // Otherwise the slot's row is being read; onSQLResult goes on.
}

void LoadGameWindow::onSQLResult(const eng::SqlResult& aResult) {
    if (!aResult.ok) {
        eng::trace("LoadGameWindow: the slot's row could not be read: " + aResult.error);
        return;
    }
    try {
        const eng::Value* row = aResult.rows.empty() ? nullptr : &aResult.rows.front();
        // A row counts as a save only with a quest text of at least two characters and a last map
        // other than "Tutorial". No row, a null quest column or a one-character text starts a new
        // game instead.
        const bool restorable = row && (*row)[col(F::Quests)].isString() &&
                                (*row)[col(F::Quests)].asString().size() > 1 && text(*row, col(F::LastMap)) != "Tutorial";
        if (GameStateHooks::record() && GameStateHooks::cleanUpRecord) GameStateHooks::cleanUpRecord();
        GameStatePlayer* rec = GameStateHooks::createRecord ? GameStateHooks::createRecord() : nullptr;
        if (!rec) {
            eng::trace("LoadGameWindow: no player record could be made");
            return;
        }
        if (!restorable) {
            // A new game begins in the slot; the slot keeps what it holds until the player has
            // chosen a gender and confirmed a name (commitRestart).
            rec->setName("");
            _restartPending = true;
            openGenderScreen();
            return;
        }
        const eng::Value& r = *row;
        const std::int32_t timeAway =
            GameStateUtility::stampDifference(GameStateUtility::timeNow(), whole(r, "lastSaveTime"));
        rec->setName(text(r, col(F::PlayerName)));
        rec->setLastMap(text(r, col(F::LastMap)));
        rec->setGender(text(r, col(F::Gender)));
        if (!isNull(r[col(F::Creatures)]))
            rec->loadCreaturesFromString(text(r, col(F::Creatures)), true, false, timeAway);
        rec->setRuvuroriDone(whole(r, col(F::RuvuroriDone)));
        if (!isNull(r[col(F::PlayerStats)])) rec->unpackStatsFromString(text(r, col(F::PlayerStats)));
        // Counted after the creature text is unpacked, because the inventory, victories, money and
        // rest steps run only when at least one creature came back.
        const bool hasCreatures = rec->creatureCount() > 0;
        if (hasCreatures) rec->loadInventoryFromString(text(r, col(F::Inventory)));
        // Quests are read for every slot with a row, with or without creatures.
        rec->loadQuestsFromString(text(r, col(F::Quests)));
        if (hasCreatures) {
            rec->loadNPCVictories(text(r, col(F::NPCDefeats)));
            const std::string money = text(r, col(F::Money));
            if (!money.empty()) {
                // An empty or unreadable money text leaves both balances as the new record has
                // them.
                if (auto balances = GameStateUtility::readMoneyString(money)) {
                    rec->setSoftCurrency(balances->first);
                    rec->setHardCurrency(balances->second);
                }
            }
            rec->unrestRestedCreatures();
        }
        if (GameStateHooks::enterWorld) GameStateHooks::enterWorld();
        takeDown();
        // Comes last, because the opener may take this window down inside the callback.
        passCode(CODE_ENTERED);
    } catch (const std::exception& e) {
        eng::trace(std::string("LoadGameWindow: the slot's row could not be restored: ") + e.what());
    }
}

void LoadGameWindow::openGenderScreen() {
    eng::NodePtr parent = _parentRef.lock();
    takeDown();
    if (!parent) parent = KitNodes::root();
    _genderScreen = std::make_unique<GenderSelectScreen>([this] { onGenderSelected(); });
    // True when onSQLResult found no save to restore, false when gameSelected came straight here
    // with a record.
    _genderScreen->holdOnly(_restartPending);
    _genderScreen->parent(parent);
}

void LoadGameWindow::onGenderSelected() {
    eng::NodePtr parent = _parentRef.lock();
    if (!parent) parent = KitNodes::root();
    _nameScreen = std::make_unique<EnterName>([this] { onNameSelected(); });
    _nameScreen->parent(parent);
}

void LoadGameWindow::onNameSelected() {
    if (_nameScreen) _nameScreen->cleanUp();
    if (GameStatePlayer* rec = GameStateHooks::record()) {
        if (_restartPending) commitRestart(*rec);
        // Must follow commitRestart, which sets the map to "Tutorial"; the other order would leave
        // the new game there.
        rec->setLastMap(NEW_GAME_MAP);
    }
    passCode(CODE_ENTERED);
    // The opener may have taken this window down; only the static seam is reached from here.
    if (GameStateHooks::enterWorld) GameStateHooks::enterWorld();
}

// The name is copied before the record is reset and set again at the end. Clearing the flag first
// keeps a second call of onNameSelected from restarting the slot again.
void LoadGameWindow::commitRestart(GameStatePlayer& aRecord) {
    _restartPending = false;
    const std::string name = aRecord.name();
    // What a new game writes: the map "Tutorial" replaces the slot's row, then the choices.
    aRecord.setLastMap("Tutorial");
    aRecord.setRuvuroriDone(0);
    aRecord.unpackStatsFromString("");
    GameStateUtility::saveGender();
    if (!name.empty()) aRecord.setName(name);
}

// Can run twice, once when a game is chosen and again from cleanUp. The slot and button objects
// themselves stay allocated, since a tap on one of them may be what led here.
void LoadGameWindow::takeDown() {
    for (auto& s : _slots)
        if (s) s->cleanUp();
    if (_mainMenu) _mainMenu->cleanUp();
    _heading = CleaningUtils::removeNodeAndDisposeFlashText(_heading);
    _background = KitNodes::removeAndDisposeUnshared(_background);
}

void LoadGameWindow::cleanUp() {
    // Reset first, so that a database answer still on its way is ignored. It is not made again: a
    // window that was cleaned up no longer takes in a row.
    _alive.reset();
    _onClose = nullptr;
    takeDown();
    if (_genderScreen) _genderScreen->cleanUp();
    if (_nameScreen) _nameScreen->cleanUp();
}
