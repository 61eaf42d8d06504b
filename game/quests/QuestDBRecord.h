#pragma once
// The light index of one quest record: its id and the maps and NPCs at both ends, read when the
// record is added, and the record's values as they came. The quest itself is built on first demand
// and kept until it is dropped.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Value.h"

class Quest;

class QuestDBRecord {
public:
    explicit QuestDBRecord(eng::ValueList aValues);

    // The built quest, built from the kept values on first read (a full read) and kept.
    std::shared_ptr<Quest> quest();
    // Drops the built quest, whatever is given.
    void setQuest(const std::shared_ptr<Quest>& aAnything = nullptr);
    // The built quest, or null when it has not been built; never builds.
    std::shared_ptr<Quest> questObjectOnly() const { return _quest; }

    const eng::ValueList& values() const { return _values; }

    std::int32_t questID = 0;
    std::string startMapName;
    std::int32_t startNPCID = 0;
    std::string finishMapName;
    std::int32_t finishNPCID = 0;

private:
    eng::ValueList _values;
    std::shared_ptr<Quest> _quest;
};
