#include "quests/QuestDB.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "quests/Quest.h"
#include "quests/QuestServices.h"
#include "utils/Assets.h"

QuestDB* QuestDB::REF = nullptr;


namespace {

// A whole number that fits 32 bits: a number, or a text of an optional "-" and digits.
bool isWholeNumber(const eng::Value& aValue) {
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

bool isTextOrNull(const eng::Value& aValue) { return aValue.isString() || aValue.isNull(); }

eng::ValueList recordValues(const eng::Value& aElement) {
    if (aElement.isList()) return aElement.asList();
    return QuestBase::rowFromText(aElement.asString());
}

// Ids given as digits match the record's id as numbers do.
bool idMatches(const eng::Value& aID, std::int32_t aRecordID) {
    if (aID.isNumber()) return aID.asNumber() == aRecordID;
    if (aID.isString() && isWholeNumber(aID)) return eng::num::numberFromText(aID.asString()) == aRecordID;
    return false;
}

}  // namespace

std::string QuestDB::builtInQuestTable() {
    // Through the resource registry, from the assets folder the game runs with.
    std::string text = Assets::getQuestsText();
    if (text.empty()) eng::trace("Built-in quest table could not be read");
    return text;
}

QuestDB::QuestDB() {
    if (REF) return;
    REF = this;
    _isDatabase = true;

    eng::Value stored = QuestServices::readStore ? QuestServices::readStore(STORE_NAME, STORE_KEY) : eng::Value();
    // The stored table came from the server once: it is checked as an answer is before use.
    std::string why;
    if (!stored.isNull() && isWellFormedTable(stored, &why)) {
        for (const eng::Value& element : stored.asList()) addRecord(element);
        return;
    }
    if (!stored.isNull()) eng::trace("Stored quest table ignored (" + why + "); using the built-in table");

    const std::string table = builtInQuestTable();
    std::size_t start = 0;
    while (start < table.size()) {
        std::size_t at = table.find('|', start);
        if (at == std::string::npos) at = table.size();
        if (at > start) addRecord(eng::Value(table.substr(start, at - start)));
        start = at + 1;
    }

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
    if (REF == this) REF = nullptr;
}

void QuestDB::addRecord(const eng::Value& aElement) {
    if (!aElement.isList() && !aElement.isString()) {
        eng::trace("Quest table element skipped: not a record");
        return;
    }
    _records.push_back(std::make_shared<QuestDBRecord>(recordValues(aElement)));
}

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
        if (values.size() != QuestBase::RECORD_FIELDS)
            return fail(where + " has " + std::to_string(values.size()) + " fields, not 15");
        if (!isWholeNumber(values[QuestBase::DATABASE_QUESTID_INDEX])) return fail(where + " has no whole-number id");
        // The NPC ids and the time limit may also be left empty (read as 0).
        for (std::size_t f : {QuestBase::DATABASE_QUESTASSIGNNPC_INDEX, QuestBase::DATABASE_QUESTCOMPLETIONNPC_INDEX,
                              QuestBase::DATABASE_QUESTTIMED_INDEX})
            if (!isWholeNumber(values[f]) && !(values[f].isString() && values[f].asString().empty()))
                return fail(where + " field " + std::to_string(f) + " is not a whole number");
        for (std::size_t f : {QuestBase::DATABASE_QUESTNAME_INDEX, QuestBase::DATABASE_QUESTASSIGNMAP_INDEX,
                              QuestBase::DATABASE_QUESTCOMPLETIONMAP_INDEX})
            if (!values[f].isString() && !values[f].isNumber())
                return fail(where + " field " + std::to_string(f) + " is not a text");
        for (std::size_t f : {QuestBase::DATABASE_QUESTREQS_INDEX, QuestBase::DATABASE_QUESTOBJECTIVES_INDEX,
                              QuestBase::DATABASE_QUESTREWARDS_INDEX, QuestBase::DATABASE_QUESTPRE_INDEX,
                              QuestBase::DATABASE_QUESTDURING_INDEX, QuestBase::DATABASE_QUESTTHANKS_INDEX,
                              QuestBase::DATABASE_QUESTSHORTDESC_INDEX})
            if (!isTextOrNull(values[f])) return fail(where + " field " + std::to_string(f) + " is not packed text");
        const eng::Value& forced = values[QuestBase::DATABASE_QUESTFORCED_INDEX];
        if (!forced.isNumber() && !forced.isString())
            return fail(where + " field 12 is neither a number nor a text");
    }
    return true;
}

void QuestDB::onQuestsLoaded(const eng::Value& aAnswer) {
    std::string why;
    if (!isWellFormedTable(aAnswer, &why)) {
        eng::trace("Quest table from the server ignored: " + why);
        return;
    }
    if (QuestServices::writeStore) QuestServices::writeStore(STORE_NAME, STORE_KEY, aAnswer);
    for (const eng::Value& element : aAnswer.asList()) addRecord(element);
}

std::shared_ptr<Quest> QuestDB::getQuestByID(std::int32_t aID) {
    for (auto& record : _records)
        if (record->questID == aID) return record->quest();
    return nullptr;
}

std::vector<std::shared_ptr<Quest>> QuestDB::getQuestByIDs(std::vector<eng::Value>& aIDs) {
    std::vector<std::shared_ptr<Quest>> out;
    for (auto& record : _records) {
        for (auto it = aIDs.begin(); it != aIDs.end();) {
            if (idMatches(*it, record->questID)) {
                out.push_back(record->quest());
                it = aIDs.erase(it);
            } else {
                ++it;
            }
        }
        if (aIDs.empty()) break;
    }
    return out;
}

std::vector<std::shared_ptr<Quest>> QuestDB::getQuestByIDs(std::vector<std::int32_t>& aIDs) {
    std::vector<eng::Value> ids(aIDs.begin(), aIDs.end());
    auto out = getQuestByIDs(ids);
    aIDs.clear();
    for (const eng::Value& id : ids) aIDs.push_back(eng::num::toInt32(id.asNumber()));
    return out;
}

std::vector<std::shared_ptr<QuestDBRecord>> QuestDB::getQuestsRelatedToMap(const std::string& aMapName) const {
    std::vector<std::shared_ptr<QuestDBRecord>> out;
    for (const auto& record : _records)
        if (record->startMapName == aMapName || record->finishMapName == aMapName) out.push_back(record);
    return out;
}

std::vector<std::shared_ptr<Quest>> QuestDB::getCreatedQuests() {
    std::vector<std::shared_ptr<Quest>> out;
    for (auto& record : _records) {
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
    _records.clear();
    if (QuestServices::writeStore) QuestServices::writeStore(STORE_NAME, STORE_KEY, aRecords);
    for (const eng::Value& element : aRecords.asList()) addRecord(element);
    return true;
}
