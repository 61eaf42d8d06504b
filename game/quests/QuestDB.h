#pragma once
// The quest database: the game's quest table as a list of light record indexes, handing out quests
// built on first demand. Built once at start-up (`REF`) and alive for the whole run.
//
// The table is the one last received from the server (store "qs2", key "quests") when one is
// stored; otherwise the built-in table, and the server is asked once for a fresh one, which is
// stored for the next start. Server tables are checked before they are used or stored.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "quests/QuestDBRecord.h"

class Quest;

class QuestDB {
public:
    static constexpr const char* STORE_NAME = "qs2";
    static constexpr const char* STORE_KEY = "quests";
    static constexpr const char* SERVICE = "quests";
    static constexpr const char* LOAD_METHOD = "loadquests";

    // The quest database, set by the first construction, cleared when that one is destroyed.
    static QuestDB* REF;

    // The built-in quest table text from the resource registry: records of 15 comma fields, each
    // followed by "|"; "" (traced) when it cannot be read.
    static std::string builtInQuestTable();

    // Start-up: takes the stored table, or the built-in one and asks the server. A second database
    // made while one exists stays empty and is not the quest database.
    QuestDB();
    ~QuestDB();
    QuestDB(const QuestDB&) = delete;
    QuestDB& operator=(const QuestDB&) = delete;

    // The record list, in table order.
    const std::vector<std::shared_ptr<QuestDBRecord>>& allQuests() const { return _records; }

    // The built quest of the first record with that id, or null.
    std::shared_ptr<Quest> getQuestByID(std::int32_t aID = -1);
    // The quests of the given ids, in table order; the ids found are taken out of the list, so it
    // keeps only the ids that no record has. Ids may be numbers or digit texts.
    std::vector<std::shared_ptr<Quest>> getQuestByIDs(std::vector<eng::Value>& aIDs);
    std::vector<std::shared_ptr<Quest>> getQuestByIDs(std::vector<std::int32_t>& aIDs);
    // The records assigned or handed in on that map, in table order.
    std::vector<std::shared_ptr<QuestDBRecord>> getQuestsRelatedToMap(const std::string& aMapName) const;
    // The quests built so far, in table order; every record drops its built quest.
    std::vector<std::shared_ptr<Quest>> getCreatedQuests();
    // Replaces the whole table with the given records and stores them. A table that is not a
    // non-empty list of well-formed records is refused (traced, false) and the current one stays.
    bool doForceQuestUpdate(const eng::Value& aRecords);

    // The most one packed text of a quest record may unpack to, and all the packed texts of a
    // table together (each quest built keeps its own unpacked copy). The built-in table's longest
    // text is under 300 bytes and all its texts together about 36 KiB.
    static constexpr std::size_t MAX_TEXT_BYTES = 16u << 10;
    static constexpr std::size_t MAX_TABLE_TEXT_BYTES = 1u << 20;

    // Whether a server answer is a non-empty list of well-formed quest records (each a list of 15
    // values or a text of 15 comma fields, with a whole-number id and whole numbers or empty texts for
    // both NPC ids and the time limit), whose packed texts unpack within the bounds above. aWhy,
    // when given, receives the first fault found.
    static bool isWellFormedTable(const eng::Value& aTable, std::string* aWhy = nullptr);

    // The server's answer to "loadquests": checked, stored and appended.
    void onQuestsLoaded(const eng::Value& aAnswer);

private:
    void addRecord(const eng::Value& aElement);

    bool _isDatabase = false;
    std::vector<std::shared_ptr<QuestDBRecord>> _records;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
