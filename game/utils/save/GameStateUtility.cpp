/*
 * Keeps each save slot in two places, a key-value store of its own and a row of the SQL table
 * saves. Setters go through saveField, which issues the row's statement and then writes the store
 * of the slot in GAME_STATE_INDEX; kSlotFields supplies key, column, type and new-game value to
 * both sides. The SQL side takes part only between CreateDB and closeDB, and its answers arrive
 * later through callbacks. loadGameState selects a slot, chooses between its store, its row and a
 * new game, and fills a player record obtained through GameStateHooks.
 */
#include "utils/save/GameStateUtility.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/KeyValueStore.h"
#include "utils/save/GameStateHooks.h"
#include "utils/save/GameStatePlayer.h"

// The slot that the getters and setters of saved fields work on. loadGameState and the reading
// form of lastGame both move it, so a value read after either belongs to the newly selected slot.
std::int32_t GameStateUtility::GAME_STATE_INDEX = 0;

namespace {

// Answers a reference so that CreateDB can replace the connection and closeDB can drop it. The
// static is built on first use, and callers take a copy of the pointer, which keeps the database
// alive until they are done.
std::shared_ptr<eng::SqlDatabase>& connection() {
    static std::shared_ptr<eng::SqlDatabase> db;
    return db;
}

// True for a slot means the table has a row for it, or that an insert has been issued; saveSQL
// chooses between UPDATE and INSERT by it. Check validSlot before indexing.
std::array<bool, GameStateUtility::SLOT_COUNT>& rowFlags() {
    static std::array<bool, GameStateUtility::SLOT_COUNT> flags{};
    return flags;
}

bool validSlot(std::int32_t slot) { return slot >= 0 && slot < GameStateUtility::SLOT_COUNT; }

// A slot's saved fields, the one list the store, the database row and the restore use: each
// field's key in the slot's store, its column of the saves table (none: the store alone keeps it),
// its kind and type, the value a new game starts with (none: a new game leaves it as it is), and
// whether writing it stamps the slot's save time. The columns stand in the table's order.
enum class Kind { Text, Whole, Flag };
struct SlotField {
    GameStateUtility::Field field;
    const char* key;
    // Null for a field that only the store keeps, so code walking the table tests it before using
    // it as a string.
    const char* column;
    Kind kind;
    std::optional<eng::Value> newGame;
    bool stamps;
};
using F = GameStateUtility::Field;
// createTable and savesShape are built from these rows, so adding, renaming or moving a column
// changes the shape an existing database must have to be accepted. A field that can live in the
// store alone gets a null column, as SeenRanch does. Key and column may differ (npcDefeats and
// npcvictories, money and currency), so code reading a database row must look values up by
// column().
const SlotField kSlotFields[] = {
    {F::PlayerName, "playerName", "playername", Kind::Text, eng::Value(""), false},
    {F::LastMap, "lastMap", "lastMap", Kind::Text, eng::Value("Tutorial"), true},
    {F::Gender, "gender", "gender", Kind::Text, eng::Value(""), false},
    {F::Creatures, "creatures", "creatures", Kind::Text, eng::Value(""), true},
    {F::RuvuroriDone, "ruvuroriDone", "ruvuroriDone", Kind::Whole, eng::Value(0), true},
    {F::PlayerStats, "playerStats", "playerStats", Kind::Text, std::nullopt, false},
    {F::Inventory, "inventory", "inventory", Kind::Text, eng::Value(""), true},
    {F::Quests, "quests", "quests", Kind::Text, eng::Value(""), true},
    {F::NPCDefeats, "npcDefeats", "npcvictories", Kind::Text, eng::Value(""), true},
    {F::Money, "money", "currency", Kind::Text, eng::Value("0|0"), true},
    {F::SeenRanch, "seenRanch", nullptr, Kind::Whole, eng::Value(0), true},
    {F::CrystalAdviceHidden, "crystalAdviceHidden", nullptr, Kind::Flag, eng::Value(false), false},
    {F::LiveQuest, "liveQuest", nullptr, Kind::Whole, std::nullopt, false},
};

const SlotField& slotField(GameStateUtility::Field aField) {
    for (const SlotField& f : kSlotFields)
        if (f.field == aField) return f;
    // Reached when a Field value is added without a row in kSlotFields; it throws at the first use
    // of that field.
    throw std::logic_error("GameStateUtility: a field without a row in the field table");
}

// The table's columns that the slot setters write.
bool knownColumn(const std::string& name) {
    return std::any_of(std::begin(kSlotFields), std::end(kSlotFields),
                       [&](const SlotField& f) { return f.column && name == f.column; });
}

eng::KeyValueStore* slotStore(std::int32_t slot) {
    // Stops a bad index before it becomes a store name: slot 0 opens "save0", while -1 is traced
    // and gives null. Callers therefore test the result.
    if (!validSlot(slot)) {
        eng::trace("GameStateUtility: no save slot " + std::to_string(slot));
        return nullptr;
    }
    return eng::KeyValueStore::open("save" + std::to_string(slot));
}

eng::KeyValueStore* currentStore() { return slotStore(GameStateUtility::GAME_STATE_INDEX); }

void traceError(const eng::SqlResult& r) {
    eng::trace("Error message:" + r.error);
    eng::trace("Details:" + r.details);
}

// Writes a key of the current slot's store, with the stamp when asked.
void storeValue(const std::string& key, eng::Value value, bool stamp) {
    auto* store = currentStore();
    if (!store) return;
    store->set(key, std::move(value));
    // loadGameState subtracts this stamp from the current time to get the time away. Fields
    // without the stamp, such as the player's name, can be written without shortening that time.
    if (stamp) store->set("lastSaveTime", eng::Value(GameStateUtility::timeNow()));
}

void deleteRows(std::int32_t slot) {
    auto db = connection();
    if (!db || !validSlot(slot)) return;
    // The slot's file was damaged and set aside in this run, or cannot be read: its rows may be
    // the only whole copy of the game, so they are kept in saves_kept before they go.
    auto* store = eng::KeyValueStore::open("save" + std::to_string(slot));
    if (!store || store->wasSetAside() || !store->writable()) {
        // WHERE 0 copies the column names but no rows. A table made this way has no primary key,
        // so rows kept on different occasions may carry the same id.
        db->execute("CREATE TABLE IF NOT EXISTS saves_kept AS SELECT * FROM saves WHERE 0");
        db->execute("INSERT INTO saves_kept SELECT * FROM saves WHERE savegameindex = :savegameindex",
                    {{"savegameindex", eng::Value(slot)}}, [slot](const eng::SqlResult& r) {
                        if (!r.ok)
                            eng::trace("GameStateUtility: the rows of slot " + std::to_string(slot) +
                                       " could not be kept: " + r.error);
                        else if (r.changes > 0)
                            eng::trace("GameStateUtility: the rows of slot " + std::to_string(slot) +
                                       " are kept in saves_kept (its save file was damaged or unreadable)");
                    });
    }
    // Issued after the copy into saves_kept; the other order would leave nothing to copy.
    db->execute("DELETE FROM saves WHERE savegameindex = :savegameindex", {{"savegameindex", eng::Value(slot)}});
    // Cleared at once, without waiting for the DELETE to run, so the next saveSQL issues an INSERT
    // that queues up behind it.
    rowFlags()[static_cast<std::size_t>(slot)] = false;
}

// cb runs only for a successful query. Without a connection, or when the query fails, it is not
// called at all, so a caller cannot count on an answer.
void readRows(const std::string& sql, std::int32_t slot, GameStateUtility::SqlCallback cb) {
    auto db = connection();
    if (!db) return;
    db->begin();
    db->execute(sql, {{"savegameindex", eng::Value(slot)}}, [cb = std::move(cb)](const eng::SqlResult& r) {
        if (r.ok && cb) cb(r);
    });
    db->commit();
}

// The table's columns, in order, with their types: the row's own, then the fields', then the
// row's bookkeeping.
std::vector<std::pair<std::string, std::string>> tableColumns() {
    std::vector<std::pair<std::string, std::string>> out = {{"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
                                                            {"savegameindex", "INTEGER"}};
    // Whole and Flag both become INTEGER. PlayerName gives "playername TEXT", RuvuroriDone gives
    // "ruvuroriDone INTEGER", and SeenRanch, having no column, gives nothing.
    for (const SlotField& f : kSlotFields)
        if (f.column) out.emplace_back(f.column, f.kind == Kind::Text ? "TEXT" : "INTEGER");
    out.emplace_back("deleted", "INTEGER");
    out.emplace_back("lastSaveTime", "INTEGER");
    return out;
}

std::string createTable() {
    std::string sql = "CREATE TABLE IF NOT EXISTS saves (";
    for (const auto& [name, type] : tableColumns()) sql += name + " " + type + ", ";
    // Each column was added with a trailing ", "; the last two characters go before the bracket
    // closes.
    sql.resize(sql.size() - 2);
    return sql + ")";
}

// A database whose table saves has other columns takes no save: it is set aside like a damaged one.
eng::SqlDatabase::TableShape savesShape() {
    eng::SqlDatabase::TableShape shape{"saves", {}};
    // Only the names go into the shape, so a changed column type alone does not show up in it.
    for (const auto& column : tableColumns()) shape.columns.emplace_back(column.first);
    return shape;
}

// The restore and the caption read the newest row of a slot: an older one may be left over.
const char* const kSlotRows = "SELECT * FROM saves WHERE savegameindex = :savegameindex ORDER BY id DESC";
// The comparison leaves out a NULL map as well as an empty one, because in SQL a comparison with
// NULL is not true.
const char* const kSlotRowsWithMap =
    "SELECT * FROM saves WHERE savegameindex = :savegameindex AND lastMap<>'' ORDER BY id DESC";

}  // namespace

// ------------------------------------------------------------------------------------ database

void GameStateUtility::CreateDB() {
    // From here hasSQLRow reads false for a slot until the last query below has reported its row
    // or saveSQL has issued an insert.
    rowFlags().fill(false);
    if (connection()) closeDB();
    auto db = eng::SqlDatabase::create();
    connection() = db;
    struct Progress {
        bool opened = false;
        bool tableMade = false;
    };
    // Shared by the three callbacks, which run after this function has returned, so it cannot live
    // on the stack.
    auto progress = std::make_shared<Progress>();
    db->open(
        eng::DataDir::file(DB_NAME),
        [progress](const eng::SqlResult& r) {
            if (r.ok)
                progress->opened = true;
            else
                traceError(r);
        },
        savesShape());
    // Issued at once: the storage thread runs them after the open, in this order.
    db->execute(createTable(), {}, [progress](const eng::SqlResult& r) {
        // After a failed open this statement fails as well; opened is then still false, and the
        // trouble already traced by the open is not traced again.
        if (r.ok)
            progress->tableMade = true;
        else if (progress->opened)
            traceError(r);
    });
    // Weak, so that a callback waiting in the database's own queue does not keep that database
    // alive.
    std::weak_ptr<eng::SqlDatabase> weak = db;
    // Every row counts, whatever its map (a NULL map included): a slot with a row is updated, never
    // given a second one.
    db->execute("SELECT savegameindex FROM saves", {},
                [progress, weak](const eng::SqlResult& r) {
                    if (!progress->tableMade) return;
                    if (weak.lock() != connection()) return;  // the connection was replaced meanwhile
                    if (!r.ok) {
                        traceError(r);
                        return;
                    }
                    for (auto& row : r.rows) {
                        const eng::Value& idx = row["savegameindex"];
                        double n = idx.asNumber(-1);
                        // The value becomes an array index, so it is checked fully first. The
                        // negated range test also turns away NaN, and trunc turns away fractions:
                        // 1.5 is ignored.
                        if (!idx.isNumber() || !(n >= 0 && n < SLOT_COUNT) || n != std::trunc(n)) {
                            eng::trace("GameStateUtility: a row of saves with a bad slot number is ignored");
                            continue;
                        }
                        rowFlags()[static_cast<std::size_t>(n)] = true;
                    }
                });
}

// With the flags cleared each slot reads as having no row, and later saves reach only the
// key-value store.
void GameStateUtility::closeDB() {
    if (auto db = connection()) db->close();
    connection().reset();
    rowFlags().fill(false);
}

bool GameStateUtility::hasSQLRow(std::int32_t aSlot) {
    return validSlot(aSlot) && rowFlags()[static_cast<std::size_t>(aSlot)];
}

void GameStateUtility::saveSQL(const std::vector<std::string>& aParameters, const eng::ValueList& aValues) {
    auto db = connection();
    if (!db) return;
    const std::int32_t slot = GAME_STATE_INDEX;
    // Names and values are paired by position, so lists of different length are dropped whole
    // instead of being matched in part.
    if (!validSlot(slot) || aParameters.size() != aValues.size() || aParameters.empty()) return;
    for (auto& p : aParameters) {
        // Column names are pasted into the statement, since SQL binds values but not identifiers.
        // That makes kSlotFields the list of permitted names, and one unknown name refuses the
        // whole save.
        if (!knownColumn(p)) {
            eng::trace("GameStateUtility: refused column \"" + p + "\"");
            return;
        }
    }
    eng::SqlDatabase::Params params;
    std::string sql;
    // Saving gender alone gives "UPDATE saves SET gender=:gender,lastSaveTime=:lastSaveTime WHERE
    // savegameindex=:savegameindex". The comma after each name is always right because
    // lastSaveTime follows, and the update reaches each row the slot has.
    if (rowFlags()[static_cast<std::size_t>(slot)]) {
        sql = "UPDATE saves SET ";
        for (auto& p : aParameters) sql += p + "=:" + p + ",";
        sql += "lastSaveTime=:lastSaveTime WHERE savegameindex=:savegameindex";
    } else {
        std::string names, values;
        for (auto& p : aParameters) {
            names += p + ",";
            values += ":" + p + ",";
        }
        // Only the named columns get a value; the slot's other columns stay NULL until their own
        // setters run.
        sql = "INSERT INTO saves (" + names + "savegameindex,lastSaveTime) VALUES (" + values +
              ":savegameindex,:lastSaveTime)";
        // Set when the insert is issued, not when it has succeeded, so a second save made before
        // the storage thread gets to it becomes an UPDATE and not another row.
        rowFlags()[static_cast<std::size_t>(slot)] = true;
    }
    for (std::size_t i = 0; i < aParameters.size(); ++i) {
        if (std::find(aParameters.begin(), aParameters.begin() + static_cast<long>(i), aParameters[i]) !=
            aParameters.begin() + static_cast<long>(i))
            continue;  // a column named twice is bound once
        params.emplace_back(aParameters[i], aValues[i]);
    }
    params.emplace_back("savegameindex", eng::Value(slot));
    // The row is stamped on each save, whereas the store is stamped only for fields whose stamps
    // flag is set, so the two times can differ.
    params.emplace_back("lastSaveTime", eng::Value(timeNow()));
    // A failing database is traced once, not on every save, until a save works again.
    db->execute(std::move(sql), std::move(params), [](const eng::SqlResult& r) {
        // Shared by all saves: ten failures in a row trace one line, while a failure, a success
        // and another failure trace two.
        static bool failing = false;
        if (r.ok) {
            failing = false;
        } else if (!failing) {
            failing = true;
            eng::trace("GameStateUtility: saving to the database failed: " + r.error + " (" + r.details + ")");
        }
    });
}

// ------------------------------------------------------------------------------------ values

const char* GameStateUtility::storeKey(Field aField) { return slotField(aField).key; }

// Null for a field that only the store keeps, so test it before building a string from it.
const char* GameStateUtility::column(Field aField) { return slotField(aField).column; }

// The SQL statement is only queued, while the store is written during the call, so a getter called
// right afterwards already sees the new value. A field without a column skips the database.
void GameStateUtility::saveField(Field aField, const eng::Value& aValue) {
    const SlotField& f = slotField(aField);
    if (f.column) saveSQL({f.column}, {aValue});
    storeValue(f.key, aValue, f.stamps);
}

void GameStateUtility::playerName(const std::string& aName) {
    saveField(Field::PlayerName, eng::Value(aName));
}

std::string GameStateUtility::lastMap() {
    auto* store = currentStore();
    return store ? store->getString(storeKey(Field::LastMap)) : "";
}

void GameStateUtility::lastMap(const std::string& aMap) {
    // An empty or one-character map name is ignored and the stored map stays.
    if (aMap.size() < 2) return;
    // Going back to "Tutorial" starts the slot's rows afresh. The delete has to come first: it
    // clears the row flag, so the saveField below inserts a new row. The other way round, that new
    // row would be deleted.
    if (aMap == "Tutorial") deleteRows(GAME_STATE_INDEX);
    saveField(Field::LastMap, eng::Value(aMap));
}

void GameStateUtility::saveGender() {
    // The value comes from the current record instead of a parameter, so without a record the
    // stored gender is left alone.
    GameStatePlayer* rec = GameStateHooks::record();
    if (!rec) return;
    std::string gender = rec->gender();
    saveField(Field::Gender, eng::Value(gender));
}

void GameStateUtility::saveCreatures(const std::string& aCreatures) {
    saveField(Field::Creatures, eng::Value(aCreatures));
}

void GameStateUtility::inventory(const std::string& aInventory) {
    saveField(Field::Inventory, eng::Value(aInventory));
}

void GameStateUtility::saveQuests(const std::string& aQuests) {
    saveField(Field::Quests, eng::Value(aQuests));
}

void GameStateUtility::npcDefeats(const std::string& aDefeats) {
    saveField(Field::NPCDefeats, eng::Value(aDefeats));
}

void GameStateUtility::saveMoney() {
    GameStatePlayer* rec = GameStateHooks::record();
    if (!rec) return;
    // Soft currency comes first: 250 soft and 3 hard are stored as "250|3".
    writeMoneyText(moneyString(rec->softCurrency(), rec->hardCurrency()));
}

// Takes finished text so that loadGameState can carry over a stored balance that was never applied
// to the record.
void GameStateUtility::writeMoneyText(const std::string& aMoney) {
    saveField(Field::Money, eng::Value(aMoney));
}

std::string GameStateUtility::stats() {
    auto* store = currentStore();
    return store ? store->getString(storeKey(Field::PlayerStats)) : "";
}

void GameStateUtility::stats(const std::string& aStats) {
    saveField(Field::PlayerStats, eng::Value(aStats));
}

std::int32_t GameStateUtility::ruvuroriDone() {
    auto* store = currentStore();
    return store ? store->getInt(storeKey(Field::RuvuroriDone), 0) : 0;
}

void GameStateUtility::ruvuroriDone(std::int32_t aDone) {
    saveField(Field::RuvuroriDone, eng::Value(aDone));
}

std::int32_t GameStateUtility::seenRanch() {
    auto* store = currentStore();
    return store ? store->getInt(storeKey(Field::SeenRanch), 0) : 0;
}

void GameStateUtility::seenRanch(std::int32_t aSeen) { saveField(Field::SeenRanch, eng::Value(aSeen)); }

bool GameStateUtility::crystalAdviceGiven() {
    auto* store = currentStore();
    // A missing key reads as already given, so the advice counts as open only where false was
    // stored, as a new game does.
    return store ? store->getBool(storeKey(Field::CrystalAdviceHidden), true) : true;
}

void GameStateUtility::crystalAdviceGiven(bool aHidden) {
    saveField(Field::CrystalAdviceHidden, eng::Value(aHidden));
}

std::int32_t GameStateUtility::liveQuest() {
    auto* store = currentStore();
    return store ? store->getInt(storeKey(Field::LiveQuest), 0) : 0;
}

void GameStateUtility::liveQuest(std::int32_t aQuestID) { saveField(Field::LiveQuest, eng::Value(aQuestID)); }

// ------------------------------------------------------------------------------------ settings

namespace {
// Settings have stores of their own, apart from the save slots, so they hold for all games and
// outlast a deleted slot. Each reads as on until it is first written.
bool readSetting(const char* store, const char* key) {
    auto* s = eng::KeyValueStore::open(store);
    return s ? s->getBool(key, true) : true;
}
void writeSetting(const char* store, const char* key, bool on) {
    if (auto* s = eng::KeyValueStore::open(store)) s->set(key, eng::Value(on));
}
}  // namespace

bool GameStateUtility::music() { return readSetting("musicon", "music"); }

void GameStateUtility::music(bool aOn) {
    writeSetting("musicon", "music", aOn);
    // The hook receives no value, so the setting is stored first; whatever reads music() from
    // inside the hook gets the new state.
    if (GameStateHooks::toggleMusic) GameStateHooks::toggleMusic();
}

bool GameStateUtility::sounds() { return readSetting("soundson", "sounds"); }

void GameStateUtility::sounds(bool aOn) {
    writeSetting("soundson", "sounds", aOn);
    if (GameStateHooks::setSoundsAllowed) GameStateHooks::setSoundsAllowed(aOn ? 2 : 1);
}

bool GameStateUtility::powerwheel() { return readSetting("powerwheel", "powerwheel"); }

void GameStateUtility::powerwheel(bool aOn) { writeSetting("powerwheel", "powerwheel", aOn); }

std::int32_t GameStateUtility::lastGame() {
    auto* store = eng::KeyValueStore::open("lastsave");
    if (!store || !store->has("lastGame")) return -1;
    std::int32_t slot = store->getInt("lastGame", -1);
    // -1 (written when the last game was deleted) means no last game; nothing else names a slot.
    if (!validSlot(slot)) {
        if (slot != -1) eng::trace("GameStateUtility: the last-slot pointer " + std::to_string(slot) + " is ignored");
        return -1;
    }
    // Reading the last game also selects its slot. This happens before the Tutorial test, so the
    // slot stays selected even when the answer is -1.
    GAME_STATE_INDEX = slot;
    auto* slotData = slotStore(slot);
    if (slotData && slotData->getString(storeKey(Field::LastMap)) == "Tutorial") return -1;
    return slot;
}

void GameStateUtility::lastGame(std::int32_t aSlot) {
    GameStatePlayer* rec = GameStateHooks::record();
    // Only a game past the Tutorial map with at least one creature is remembered. The test looks
    // at the current record, not at aSlot, so the record of that slot must be loaded before the
    // call.
    if (!rec || rec->lastMap() == "Tutorial" || rec->creatureCount() <= 0) return;
    if (auto* store = eng::KeyValueStore::open("lastsave")) store->set("lastGame", eng::Value(aSlot));
}

std::int32_t GameStateUtility::timeNow() {
    // Keeps the low 32 bits of the millisecond clock, which start over about every 49.7 days:
    // 4294967297 ms gives 1, and the upper half of the range reads as negative. Compare two stamps
    // with stampDifference, not with < or a plain subtraction.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(GameStateHooks::nowMs())));
}

std::int32_t GameStateUtility::stampDifference(std::int32_t aLater, std::int32_t aEarlier) {
    // Unsigned subtraction carries across the wrap: later -2147483648 and earlier 2147483647 are
    // one millisecond apart and give 1, where signed arithmetic would overflow. The result is
    // exact for gaps up to 2147483647 ms, about 24.8 days.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(aLater) - static_cast<std::uint32_t>(aEarlier));
}

std::string GameStateUtility::moneyString(std::int32_t aSoft, std::int32_t aHard) {
    return std::to_string(aSoft) + "|" + std::to_string(aHard);
}

std::optional<std::pair<std::int32_t, std::int32_t>> GameStateUtility::readMoneyString(const std::string& aText) {
    auto bar = aText.find('|');
    // Exactly one bar is required: "250|3" gives 250 and 3, while "250" and "1|2|3" give no
    // balance at all.
    if (bar == std::string::npos || aText.find('|', bar + 1) != std::string::npos) return std::nullopt;
    // A damaged string gives no balance below 0 or past the 32-bit maximum.
    auto part = [](const std::string& s) {
        const double n = eng::num::numberFromText(s);
        // Written as a negation so that NaN, which fails every comparison, becomes 0 along with
        // zero and negative numbers.
        if (!(n > 0)) return std::int32_t{0};
        // The limit is applied before the cast, because converting a double beyond the 32-bit
        // range to an integer is undefined.
        if (n >= 2147483647.0) return std::int32_t{2147483647};
        return static_cast<std::int32_t>(n);
    };
    return std::make_pair(part(aText.substr(0, bar)), part(aText.substr(bar + 1)));
}

// ------------------------------------------------------------------------------------ slots

void GameStateUtility::loadGameState(std::int32_t aIndex, SqlCallback aOnLoaded) {
    if (!validSlot(aIndex)) {
        eng::trace("GameStateUtility: no save slot " + std::to_string(aIndex));
        return;
    }
    // Selected before anything is read, because the setters called further down write to this slot
    // and take no index.
    GAME_STATE_INDEX = aIndex;
    auto* store = slotStore(aIndex);
    if (!store) return;

    std::int32_t timeAway = 0;
    const std::string storedMap = store->getString(storeKey(Field::LastMap));
    if (!storedMap.empty() && !store->getString(storeKey(Field::Creatures)).empty()) {
        // Must be worked out before the record is filled: setLastMap stores the map again, which
        // renews lastSaveTime and would bring the time away down to almost nothing.
        timeAway = stampDifference(timeNow(), store->getInt("lastSaveTime", 0));
    } else if (hasSQLRow(aIndex) && aOnLoaded) {
        // Loading stops here and no record is made in this call. The rows arrive later in
        // aOnLoaded, which has to carry on from there.
        readRows(kSlotRows, aIndex, std::move(aOnLoaded));
        return;
    } else if (storedMap.empty() || storedMap == "Tutorial") {
        // Writes straight to the store, so no row is created and no save time is stamped yet. The
        // player statistics and the live quest have no new-game value and keep whatever the store
        // holds. The map becomes "Tutorial", which lets the load continue past the empty-map check
        // below.
        for (const SlotField& f : kSlotFields)
            if (f.newGame) store->set(f.key, *f.newGame);
    }
    // Otherwise the store holds a game from before its first creature and no row can rebuild it:
    // it is loaded from the store as it is, never overwritten with a new game.

    const std::string map = store->getString(storeKey(Field::LastMap));
    // The literal text "null" counts as no map, just like an empty one.
    if (map.empty() || map == "null") return;

    // Remembered now because setName and setLastMap below save through saveSQL, whose first insert
    // sets the row flag; asked later, the slot would seem to have had a row all along.
    const bool hadNoRow = !hasSQLRow(aIndex);
    // The old record is cleaned up before its successor is built, since createRecord makes the new
    // one the current record.
    if (GameStateHooks::record() && GameStateHooks::cleanUpRecord) GameStateHooks::cleanUpRecord();
    GameStatePlayer* rec = GameStateHooks::createRecord ? GameStateHooks::createRecord() : nullptr;
    if (!rec) {
        eng::trace("GameStateUtility: no player record could be made");
        return;
    }
    rec->setName(store->getString(storeKey(Field::PlayerName)));
    rec->setLastMap(store->getString(storeKey(Field::LastMap)));
    rec->setGender(store->getString(storeKey(Field::Gender)));
    // Comes before the inventory, victories and money, because the creature count it produces
    // decides whether those are loaded.
    rec->loadCreaturesFromString(store->getString(storeKey(Field::Creatures)), true, false, timeAway);
    rec->setRuvuroriDone(store->getInt(storeKey(Field::RuvuroriDone), 0));
    rec->unpackStatsFromString(store->getString(storeKey(Field::PlayerStats)));

    const bool hasCreatures = rec->creatureCount() > 0;
    if (hasCreatures) rec->loadInventoryFromString(store->getString(storeKey(Field::Inventory)));
    // The quests of every slot with a row, so that a game saved during the opening story keeps
    // its quest state.
    if (hasCreatures || !hadNoRow) rec->loadQuestsFromString(store->getString(storeKey(Field::Quests)));
    if (hasCreatures) {
        rec->loadNPCVictories(store->getString(storeKey(Field::NPCDefeats)));
        const std::string money = store->getString(storeKey(Field::Money));
        if (!money.empty()) {
            // Text that does not split into two balances leaves the record's own currency values
            // as they are.
            if (auto balances = readMoneyString(money)) {
                rec->setSoftCurrency(balances->first);
                rec->setHardCurrency(balances->second);
            }
        }
        rec->unrestRestedCreatures();
    }
    // Needs the filled record: the setter tests its map and creature count, so calling it before
    // the roster is loaded would not remember this slot.
    lastGame(aIndex);

    // A slot without a row gets its fields written once more so that the table catches up with the
    // store. Name and map are missing from this list because the record's setters above have
    // already saved them.
    if (hadNoRow) {
        saveGender();
        rec->saveCreatures();
        ruvuroriDone(store->getInt(storeKey(Field::RuvuroriDone), 0));
        // A new game leaves the statistics unset; without this test an empty string would be
        // stored for them.
        if (store->has(storeKey(Field::PlayerStats))) stats(store->getString(storeKey(Field::PlayerStats)));
        inventory(store->getString(storeKey(Field::Inventory)));
        saveQuests(store->getString(storeKey(Field::Quests)));
        npcDefeats(store->getString(storeKey(Field::NPCDefeats)));
        // Without creatures the stored money was not applied to the record: copy the stored
        // string rather than the record's zeros, so no saved balance is lost.
        if (!hasCreatures && store->has(storeKey(Field::Money)))
            writeMoneyText(store->getString(storeKey(Field::Money)));
        else
            saveMoney();
    }

    // A game still on "Tutorial" ends here with its record ready but without entering the world.
    if (rec->lastMap() != "Tutorial" && GameStateHooks::enterWorld) GameStateHooks::enterWorld();
}

std::optional<GameStateUtility::Caption> GameStateUtility::dataShort(std::int32_t aIndex, SqlCallback aOnResult) {
    if (!validSlot(aIndex)) return std::nullopt;
    // The caption can come by two ways: the database rows reach aOnResult later, and the store's
    // caption is returned at once. The query is issued first, so aOnResult may still be called
    // when this function returns none.
    readRows(kSlotRowsWithMap, aIndex, std::move(aOnResult));
    auto* store = slotStore(aIndex);
    if (!store) return std::nullopt;
    std::string name = store->getString(storeKey(Field::PlayerName));
    std::string map = store->getString(storeKey(Field::LastMap));
    if (name.empty() || map.empty()) return std::nullopt;
    return Caption{name, map};
}

void GameStateUtility::deleteGameState(std::int32_t aIndex) {
    if (!validSlot(aIndex)) return;
    if (auto* store = slotStore(aIndex)) store->clear();
    deleteRows(aIndex);
    // The store is already cleared, so its map is empty and not "Tutorial", and a pointer to this
    // slot is still reported even if the game had been in the opening. The call also moves
    // GAME_STATE_INDEX to the slot the pointer names.
    if (lastGame() == aIndex) {
        // Written directly because the lastGame setter refuses to store anything without a record
        // that has creatures.
        if (auto* store = eng::KeyValueStore::open("lastsave")) store->set("lastGame", eng::Value(-1));
    }
}
