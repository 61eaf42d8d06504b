/*
 * Keeps the quest table as light records and answers lookups by id or map, building full quests
 * only when they are asked for. Text records and list records both pass through `recordValues`, so
 * the checks and the record constructor see the same 15 values. Tables from the store or the
 * server must pass `isWellFormedTable` before `addRecord` takes them; the built-in text is split
 * and added directly. Lookups by id depend on table order, because the first record with an id
 * wins.
 */
#include "quests/QuestDB.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "quests/Quest.h"
#include "quests/QuestServices.h"
#include "utils/base/Compressor.h"
#include "utils/media/Assets.h"

QuestDB* QuestDB::REF = nullptr;


namespace {

// A whole number that fits 32 bits: a number, or a text of an optional "-" and digits.
bool isWholeNumber(const eng::Value& aValue) {
    // At most ten digits are accepted, which covers every 32-bit value, and the range test at the
    // end settles the rest: "3000000000" has ten digits but exceeds 2147483647, so it is refused.
    // An empty text, a lone "-" and a number with a fraction fail too.
    double n;
    if (aValue.isNumber()) {
        n = aValue.asNumber();
    } else if (aValue.isString()) {
        const std::string& s = aValue.asString();
        std::size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
        if (s.size() == start || s.size() > start + 10) return false;
        for (std::size_t i = start; i < s.size(); ++i)
            if (s[i] < '0' || s[i] > '9') return false;
        n = eng::num::numberFromText(s);
    } else {
        return false;
    }
    return std::isfinite(n) && n == std::trunc(n) && n >= std::numeric_limits<std::int32_t>::min() &&
           n <= std::numeric_limits<std::int32_t>::max();
}

// The fields that hold packed text.
constexpr std::size_t kPackedFields[] = {
    QuestBase::DATABASE_QUESTREQS_INDEX,     QuestBase::DATABASE_QUESTOBJECTIVES_INDEX,
    QuestBase::DATABASE_QUESTREWARDS_INDEX,  QuestBase::DATABASE_QUESTPRE_INDEX,
    QuestBase::DATABASE_QUESTDURING_INDEX,   QuestBase::DATABASE_QUESTTHANKS_INDEX,
    QuestBase::DATABASE_QUESTSHORTDESC_INDEX};

bool isTextOrNull(const eng::Value& aValue) { return aValue.isString() || aValue.isNull(); }

// Callers must have checked that the element is a list or a text, since anything that is not a
// list is read as text here.
eng::ValueList recordValues(const eng::Value& aElement) {
    if (aElement.isList()) return aElement.asList();
    return QuestBase::rowFromText(aElement.asString());
}

}  // namespace

std::string QuestDB::builtInQuestTable() {
    // Through the resource registry, from the assets folder the game runs with.
    std::string text = Assets::getQuestsText();
    if (text.empty()) eng::trace("Built-in quest table could not be read");
    return text;
}

QuestDB::QuestDB() {
    // A second database leaves `REF` alone and returns before reading or asking for anything.
    if (REF) return;
    REF = this;
    _isDatabase = true;

    // An unset store function counts as nothing stored, so start-up goes on with the built-in
    // table.
    eng::Value stored = QuestServices::readStore ? QuestServices::readStore(STORE_NAME, STORE_KEY) : eng::Value();
    // The stored table came from the server once: it is checked as an answer is before use.
    std::string why;
    if (!stored.isNull() && isWellFormedTable(stored, &why)) {
        for (const eng::Value& element : stored.asList()) addRecord(element);
        return;
    }
    // The rejected value is not erased here; a later good server answer is written under the same
    // store and key.
    if (!stored.isNull()) eng::trace("Stored quest table ignored (" + why + "); using the built-in table");

    const std::string table = builtInQuestTable();
    std::size_t start = 0;
    // Empty pieces are skipped and the last record needs no closing bar: "a||b" adds "a" and "b".
    // When no bar is left, `at` becomes the text's size, so `start` moves past the end and the
    // loop stops.
    while (start < table.size()) {
        std::size_t at = table.find('|', start);
        if (at == std::string::npos) at = table.size();
        if (at > start) addRecord(eng::Value(table.substr(start, at - start)));
        start = at + 1;
    }

    // The answer may come after this database is destroyed. `_alive` dies with it, so the lock
    // then fails and the captured `this` is not touched.
    std::weak_ptr<int> alive = _alive;
    if (QuestServices::doCall)
        QuestServices::doCall(
            SERVICE, LOAD_METHOD,
            [this, alive](const eng::Value& aAnswer) {
                if (alive.lock()) onQuestsLoaded(aAnswer);
            },
            nullptr, eng::ValueList{});  // a failure only gets the server link's trace
}

QuestDB::~QuestDB() {
    // Destroying a second, empty database must not clear the pointer to the real one.
    if (REF == this) REF = nullptr;
}

void QuestDB::addRecord(const eng::Value& aElement) {
    if (!aElement.isList() && !aElement.isString()) {
        eng::trace("Quest table element skipped: not a record");
        return;
    }
    _records.push_back(std::make_shared<QuestDBRecord>(recordValues(aElement)));
}

// Works in two passes: the first proves the shape of every record, the second measures the packed
// texts and can therefore index the fields without checking again. It stops at the first fault,
// and `aWhy` is written only on failure.
bool QuestDB::isWellFormedTable(const eng::Value& aTable, std::string* aWhy) {
    auto fail = [aWhy](const std::string& aReason) {
        if (aWhy) *aWhy = aReason;
        return false;
    };
    if (!aTable.isList()) return fail("the answer is not a list");
    const eng::ValueList& list = aTable.asList();
    if (list.empty()) return fail("the list is empty");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const eng::Value& element = list[i];
        std::string where = "record " + std::to_string(i);
        if (!element.isList() && !element.isString()) return fail(where + " is neither a list nor a text");
        eng::ValueList values = recordValues(element);
        // The count must be tested before any field is read, as the checks below index up to field
        // 14.
        if (values.size() != QuestBase::RECORD_FIELDS)
            return fail(where + " has " + std::to_string(values.size()) + " fields, not 15");
        if (!isWholeNumber(values[QuestBase::DATABASE_QUESTID_INDEX])) return fail(where + " has no whole-number id");
        // The NPC ids and the time limit may also be left empty (read as 0).
        for (std::size_t f : {QuestBase::DATABASE_QUESTASSIGNNPC_INDEX, QuestBase::DATABASE_QUESTCOMPLETIONNPC_INDEX,
                              QuestBase::DATABASE_QUESTTIMED_INDEX})
            if (!isWholeNumber(values[f]) && !(values[f].isString() && values[f].asString().empty()))
                return fail(where + " field " + std::to_string(f) + " is not a whole number");
        // Numbers pass as well, because the reader turns names and maps into text with
        // `valueToText`.
        for (std::size_t f : {QuestBase::DATABASE_QUESTNAME_INDEX, QuestBase::DATABASE_QUESTASSIGNMAP_INDEX,
                              QuestBase::DATABASE_QUESTCOMPLETIONMAP_INDEX})
            if (!values[f].isString() && !values[f].isNumber())
                return fail(where + " field " + std::to_string(f) + " is not a text");
        for (std::size_t f : kPackedFields)
            if (!isTextOrNull(values[f])) return fail(where + " field " + std::to_string(f) + " is not packed text");
        const eng::Value& forced = values[QuestBase::DATABASE_QUESTFORCED_INDEX];
        if (!forced.isNumber() && !forced.isString())
            return fail(where + " field 12 is neither a number nor a text");
    }
    // What the packed texts unpack to: every quest built from the table keeps its own copy, so
    // each text and the whole table are bounded. A text repeated across records (one string
    // reference on the wire) is unpacked once here but counted every time.
    std::unordered_map<std::string, std::size_t> sizes;
    // With 16 KiB allowed per text and 1 MiB per table, 64 texts of full size just fit and one
    // more byte fails. Testing after each addition keeps the sum far from overflowing.
    std::size_t total = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        eng::ValueList values = recordValues(list[i]);
        for (std::size_t f : kPackedFields) {
            if (!values[f].isString() || values[f].asString().empty()) continue;
            auto known = sizes.find(values[f].asString());
            if (known == sizes.end())
                known = sizes.emplace(values[f].asString(),
                                      Compressor::unpackedSize(values[f].asString(), MAX_TEXT_BYTES)).first;
            if (known->second > MAX_TEXT_BYTES)
                return fail("record " + std::to_string(i) + " field " + std::to_string(f) +
                            " unpacks to more than " + std::to_string(MAX_TEXT_BYTES) + " bytes");
            total += known->second;
            if (total > MAX_TABLE_TEXT_BYTES)
                return fail("the texts of the table unpack to more than " + std::to_string(MAX_TABLE_TEXT_BYTES) +
                            " bytes (at record " + std::to_string(i) + ")");
        }
    }
    return true;
}

// The answer is added behind the records already loaded. An id present in both is therefore still
// found at its earlier record during this run, while the next start reads the stored answer in
// place of the built-in table.
void QuestDB::onQuestsLoaded(const eng::Value& aAnswer) {
    std::string why;
    if (!isWellFormedTable(aAnswer, &why)) {
        eng::trace("Quest table from the server ignored: " + why);
        return;
    }
    if (QuestServices::writeStore) QuestServices::writeStore(STORE_NAME, STORE_KEY, aAnswer);
    for (const eng::Value& element : aAnswer.asList()) addRecord(element);
}

// The record keeps the quest it builds, so repeated calls return the same object until the record
// drops it.
std::shared_ptr<Quest> QuestDB::getQuestByID(std::int32_t aID) {
    for (auto& record : _records)
        if (record->questID == aID) return record->quest();
    return nullptr;
}

// Example: with records of ids 5, 7, 5 and the request 7, 5, 9, 5, `firstRecord` maps 5 to 0 and 7
// to 1, and `asked` becomes 2, 1, 0. The result is quest 5 twice, then quest 7, and the list keeps
// only 9.
std::vector<std::shared_ptr<Quest>> QuestDB::getQuestByIDs(std::vector<eng::Value>& aIDs) {
    // In one pass over each list: the first record of every id, then how many times each record
    // is asked for. The answer is in table order, an id listed twice gives its quest twice, and
    // the ids no record has stay in the list in their order.
    std::unordered_map<std::int32_t, std::size_t> firstRecord;
    // `emplace` leaves an existing key alone, which makes the first record of a repeated id the
    // one used, as in `getQuestByID`.
    for (std::size_t r = 0; r < _records.size(); ++r) firstRecord.emplace(_records[r]->questID, r);
    std::vector<std::size_t> asked(_records.size(), 0);
    std::vector<eng::Value> unknown;
    for (eng::Value& id : aIDs) {
        std::optional<std::int32_t> n;
        // The range is tested before the cast because converting an out-of-range double to an
        // integer is undefined. A NaN fails the comparison with its own truncation and ends up
        // among the unknown ids.
        if (id.isNumber() && id.asNumber() == std::trunc(id.asNumber()) &&
            id.asNumber() >= std::numeric_limits<std::int32_t>::min() &&
            id.asNumber() <= std::numeric_limits<std::int32_t>::max())
            n = static_cast<std::int32_t>(id.asNumber());
        else if (id.isString() && isWholeNumber(id))
            n = static_cast<std::int32_t>(eng::num::numberFromText(id.asString()));
        auto found = n ? firstRecord.find(*n) : firstRecord.end();
        if (found == firstRecord.end()) {
            unknown.push_back(std::move(id));
            continue;
        }
        ++asked[found->second];
    }
    aIDs = std::move(unknown);
    std::vector<std::shared_ptr<Quest>> out;
    for (std::size_t r = 0; r < _records.size(); ++r)
        for (std::size_t k = 0; k < asked[r]; ++k) out.push_back(_records[r]->quest());
    return out;
}

// Doubles hold every 32-bit integer exactly, so the ids left over convert back unchanged.
std::vector<std::shared_ptr<Quest>> QuestDB::getQuestByIDs(std::vector<std::int32_t>& aIDs) {
    std::vector<eng::Value> ids(aIDs.begin(), aIDs.end());
    auto out = getQuestByIDs(ids);
    aIDs.clear();
    for (const eng::Value& id : ids) aIDs.push_back(eng::num::toInt32(id.asNumber()));
    return out;
}

// Compares only the light index, so no quest is built; a record that starts and ends on the map is
// listed once.
std::vector<std::shared_ptr<QuestDBRecord>> QuestDB::getQuestsRelatedToMap(const std::string& aMapName) const {
    std::vector<std::shared_ptr<QuestDBRecord>> out;
    for (const auto& record : _records)
        if (record->startMapName == aMapName || record->finishMapName == aMapName) out.push_back(record);
    return out;
}

std::vector<std::shared_ptr<Quest>> QuestDB::getCreatedQuests() {
    std::vector<std::shared_ptr<Quest>> out;
    for (auto& record : _records) {
        // The pointer is taken before the record lets go of it, so the returned list keeps the
        // quest alive. A later lookup builds a new object, separate from the one returned here.
        if (auto quest = record->questObjectOnly()) out.push_back(std::move(quest));
        record->setQuest();
    }
    return out;
}

bool QuestDB::doForceQuestUpdate(const eng::Value& aRecords) {
    std::string why;
    if (!isWellFormedTable(aRecords, &why)) {
        eng::trace("Quest table update refused: " + why);
        return false;
    }
    // Clearing comes only after the check, so a refused table leaves the records untouched. Quests
    // already handed out live on through their shared pointers, but lookups now build new ones.
    _records.clear();
    if (QuestServices::writeStore) QuestServices::writeStore(STORE_NAME, STORE_KEY, aRecords);
    for (const eng::Value& element : aRecords.asList()) addRecord(element);
    return true;
}
