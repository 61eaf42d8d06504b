// Fuzzes the quest table as it arrives from the server: the AMF3 answer is decoded, checked, and
// when taken every record is built into its quest. Any bytes must be refused or built, never
// crash, and what is taken stays within the table's bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/net/Amf.h"
#include "engine/storage/DataDir.h"
#include "quests/Quest.h"
#include "quests/QuestDB.h"
#include "quests/QuestServices.h"
#include "utils/base/Compressor.h"

namespace {

void setUp() {
    eng::setTraceSink([](const std::string&) {});
    static char dir[] = "/tmp/zvfuzz-XXXXXX";
    if (mkdtemp(dir)) {
        eng::DataDir::set(dir);
        std::atexit([] { std::filesystem::remove_all(dir); });
    }
    QuestServices::doCall = nullptr;
    QuestServices::readStore = nullptr;
    QuestServices::writeStore = nullptr;
    QuestServices::getItem = nullptr;
    QuestServices::speciesName = nullptr;
    new QuestDB();
}

// Seeds: the built-in table as the server would send it (texts of 15 fields), and a few records
// as lists whose packed texts are repeated (string references on the wire).
void writeSeeds(const std::string& corpus) {
    std::error_code ec;
    if (!std::filesystem::is_directory(corpus, ec) || !std::filesystem::is_empty(corpus, ec)) return;
    auto put = [&](const std::string& name, const eng::Value& table) {
        std::ofstream(corpus + "/" + name, std::ios::binary) << eng::amf::encodeAmf3(table);
    };
    eng::ValueList texts, lists;
    for (const auto& record : QuestDB::REF->allQuests()) {
        std::string text;
        for (std::size_t f = 0; f < record->values().size(); ++f)
            text += (f ? "," : "") + QuestBase::valueToText(record->values()[f]);
        texts.emplace_back(text);
        if (lists.size() < 4) lists.emplace_back(record->values());
    }
    put("builtin", eng::Value(texts));
    const std::string page = Compressor::Compress(std::string(2000, 'p'));
    for (auto& element : lists) {
        eng::ValueList row = element.asList();
        row[QuestBase::DATABASE_QUESTPRE_INDEX] = eng::Value(page);
        row[QuestBase::DATABASE_QUESTDURING_INDEX] = eng::Value(page);
        element = eng::Value(row);
    }
    put("lists", eng::Value(lists));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setUp();
    if (*argc > 1) writeSeeds((*argv)[*argc - 1]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    eng::Value answer;
    std::string error;
    if (!eng::amf::decodeAmf3(bytes, answer, error)) return 0;
    QuestDB& db = *QuestDB::REF;
    if (!db.doForceQuestUpdate(answer)) return 0;
    std::size_t unpacked = 0;
    for (const auto& record : db.allQuests()) {
        auto quest = record->quest();
        unpacked += quest->preText().size() + quest->midText().size() + quest->shortDescriptionText().size();
    }
    if (unpacked > QuestDB::MAX_TABLE_TEXT_BYTES) std::abort();
    db.getCreatedQuests();
    return 0;
}
