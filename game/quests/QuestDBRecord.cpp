/*
 * Reads the few fields needed for searching when a record is made and leaves the costly full read
 * to the first `quest()` call.
 */
#include "quests/QuestDBRecord.h"

#include "quests/Quest.h"

namespace {
// A short record yields null for its missing fields; the static value keeps the returned reference
// valid.
const eng::Value& at(const eng::ValueList& aValues, std::size_t aIndex) {
    static const eng::Value null;
    return aIndex < aValues.size() ? aValues[aIndex] : null;
}
}  // namespace

QuestDBRecord::QuestDBRecord(eng::ValueList aValues) : _values(std::move(aValues)) {
    questID = QuestBase::valueToInt(at(_values, QuestBase::DATABASE_QUESTID_INDEX));
    startMapName = QuestBase::valueToText(at(_values, QuestBase::DATABASE_QUESTASSIGNMAP_INDEX));
    startNPCID = QuestBase::valueToInt(at(_values, QuestBase::DATABASE_QUESTASSIGNNPC_INDEX));
    finishMapName = QuestBase::valueToText(at(_values, QuestBase::DATABASE_QUESTCOMPLETIONMAP_INDEX));
    finishNPCID = QuestBase::valueToInt(at(_values, QuestBase::DATABASE_QUESTCOMPLETIONNPC_INDEX));
}

std::shared_ptr<Quest> QuestDBRecord::quest() {
    if (!_quest) _quest = std::make_shared<Quest>(_values);
    return _quest;
}

// The kept values stay, so the next `quest()` call builds afresh.
void QuestDBRecord::setQuest(const std::shared_ptr<Quest>&) { _quest.reset(); }
