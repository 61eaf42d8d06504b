/*
 * Turns a quest row into members and back, and keeps the player's progress on the quest: kill
 * counts and a completion time. Lists travel as compressed text, with "|" between entries and ","
 * between fields, and short or missing fields fall back to defaults. Progress has its own text,
 * written by progressData and read by loadProgressText. saveQuestToServer sends the full row and
 * takes over the id that comes back.
 */
#include "quests/QuestBase.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "events/PlayerEvent.h"
#include "quests/QuestServices.h"
#include "utils/base/Compressor.h"
#include "engine/core/Text.h"

bool QuestBase::QUEST_CREATOR = false;

namespace {

using eng::split;

std::int32_t textToInt(const std::string& aText) { return eng::num::toInt32(eng::num::numberFromText(aText)); }

// A real from a list field; "NaN" (what a missing real writes as) reads back as not a number.
double textToReal(const std::string& aText) {
    if (aText == "NaN") return std::numeric_limits<double>::quiet_NaN();
    return eng::num::numberFromText(aText);
}

// An empty field stays empty and is not passed to the decompressor.
std::string unpack(const eng::Value& aValue) {
    std::string text = QuestBase::valueToText(aValue);
    if (text.empty()) return text;
    return Compressor::UnCompress(text);
}

// A row shorter than expected reads as null in its missing columns, which valueToInt turns into 0
// and valueToText into an empty string. The null is static so that the returned reference stays
// valid.
const eng::Value& field(const eng::ValueList& aRow, std::size_t aIndex) {
    static const eng::Value null;
    return aIndex < aRow.size() ? aRow[aIndex] : null;
}

// Only the first three fields are read: "3,12" gives type 3, value 12 and amount 1, the default.
// Further fields are ignored, and amount2 and amount3 come back as 0.
std::vector<QuestListEntry> readEntries(const std::string& aPacked) {
    std::vector<QuestListEntry> list;
    std::string text = aPacked.empty() ? std::string() : Compressor::UnCompress(aPacked);
    for (const std::string& piece : split(text, '|')) {
        // Skips the empty piece of an empty list or a trailing "|", so that neither becomes an
        // entry.
        if (piece.empty()) continue;
        std::vector<std::string> f = split(piece, ',');
        QuestListEntry e;
        e.type = textToInt(f[0]);
        e.value = f.size() > 1 ? textToInt(f[1]) : 0;
        e.amount = f.size() > 2 ? textToInt(f[2]) : 1;
        e.amount2 = 0;
        e.amount3 = 0;
        list.push_back(e);
    }
    return list;
}

std::string writeNumber(double aValue) { return eng::num::toShortest(aValue); }

}  // namespace

// A null row leaves every member at its default.
QuestBase::QuestBase(const eng::ValueList* aRow, bool aLight) {
    if (aRow) setQuestFromArray(*aRow, aLight);
}

std::int32_t QuestBase::valueToInt(const eng::Value& aValue) {
    if (aValue.isNumber()) return eng::num::toInt32(aValue.asNumber());
    if (aValue.isBool()) return aValue.asBool() ? 1 : 0;
    if (aValue.isString()) return textToInt(aValue.asString());
    return 0;
}

std::string QuestBase::valueToText(const eng::Value& aValue) {
    if (aValue.isString()) return aValue.asString();
    if (aValue.isNumber()) return eng::num::toShortest(aValue.asNumber());
    if (aValue.isBool()) return aValue.asBool() ? "true" : "false";
    return std::string();
}

// Cuts at every comma with no quoting, so a field cannot contain one. All values come out as text,
// which valueToInt converts when a number is needed.
eng::ValueList QuestBase::rowFromText(const std::string& aText) {
    eng::ValueList row;
    for (std::string& piece : split(aText, ',')) row.emplace_back(std::move(piece));
    return row;
}

void QuestBase::setQuestFromArray(const eng::ValueList& aRow, bool aLight) {
    questID = valueToInt(field(aRow, DATABASE_QUESTID_INDEX));
    _name = valueToText(field(aRow, DATABASE_QUESTNAME_INDEX));
    _startNPC = valueToInt(field(aRow, DATABASE_QUESTASSIGNNPC_INDEX));
    _startMap = valueToText(field(aRow, DATABASE_QUESTASSIGNMAP_INDEX));
    _finishMap = valueToText(field(aRow, DATABASE_QUESTCOMPLETIONMAP_INDEX));
    _finishNPC = valueToInt(field(aRow, DATABASE_QUESTCOMPLETIONNPC_INDEX));
    unpackRequirementsFromString(valueToText(field(aRow, DATABASE_QUESTREQS_INDEX)));
    // A light quest stops after its requirements. Objectives, rewards, texts and timing keep the
    // values they had.
    if (aLight) return;
    unpackObjectivesFromString(valueToText(field(aRow, DATABASE_QUESTOBJECTIVES_INDEX)));
    unpackRewardsFromString(valueToText(field(aRow, DATABASE_QUESTREWARDS_INDEX)));
    _preText = unpack(field(aRow, DATABASE_QUESTPRE_INDEX));
    _midText = unpack(field(aRow, DATABASE_QUESTDURING_INDEX));
    // The field holds the thanks text and the redo value: "Well done|3" gives that text and a
    // redoAfter of 3. The text itself must not contain "|", as it would be cut there. Without a
    // second part redoAfter is left as it was.
    std::vector<std::string> thanks = split(unpack(field(aRow, DATABASE_QUESTTHANKS_INDEX)), '|');
    _postText = thanks[0];
    if (thanks.size() > 1) redoAfter = textToInt(thanks[1]);
    const eng::Value& forcedField = field(aRow, DATABASE_QUESTFORCED_INDEX);
    // Accepts the number 1 or exactly the text "1". Nothing here sets forced back to false, so
    // loading another row into the same quest keeps an earlier true.
    if ((forcedField.isNumber() && forcedField.asNumber() == 1) ||
        (forcedField.isString() && forcedField.asString() == "1"))
        forced = true;
    _shortDescriptionText = unpack(field(aRow, DATABASE_QUESTSHORTDESC_INDEX));
    timeToComplete = valueToInt(field(aRow, DATABASE_QUESTTIMED_INDEX));
}

eng::ValueList QuestBase::questToArray() const {
    eng::ValueList row;
    row.emplace_back(questID);
    row.emplace_back(_name);
    row.emplace_back(_startMap);
    row.emplace_back(_startNPC);
    row.emplace_back(_finishMap);
    row.emplace_back(_finishNPC);
    // A list that was never unpacked is written as null, so a quest loaded light gives null
    // objectives and rewards.
    row.push_back(dataToString(_requirements));
    row.push_back(dataToString(_objectives));
    row.push_back(dataToString(_rewards));
    row.emplace_back(Compressor::Compress(_preText));
    row.emplace_back(Compressor::Compress(_midText));
    row.emplace_back(Compressor::Compress(_postText + "|" + std::to_string(redoAfter)));
    row.emplace_back(forced ? 1 : 0);
    row.emplace_back(Compressor::Compress(_shortDescriptionText));
    row.emplace_back(timeToComplete);
    return row;
}

// Replaces the whole list. The returned reference is to the member, so its contents change with
// the next unpack. An empty text leaves a list that is set but empty, which dataToString writes as
// compressed empty text and not as null.
const std::vector<QuestListEntry>& QuestBase::unpackRequirementsFromString(const std::string& aPacked) {
    _requirements = readEntries(aPacked);
    return *_requirements;
}

const std::vector<QuestListEntry>& QuestBase::unpackRewardsFromString(const std::string& aPacked) {
    _rewards = readEntries(aPacked);
    return *_rewards;
}

const std::vector<QuestObjective>& QuestBase::unpackObjectivesFromString(const std::string& aPacked) {
    std::vector<QuestObjective> list;
    std::string text = aPacked.empty() ? std::string() : Compressor::UnCompress(aPacked);
    for (const std::string& piece : split(text, '|')) {
        if (piece.empty()) continue;
        std::vector<std::string> f = split(piece, ',');
        QuestObjective o;
        o.type = textToInt(f[0]);
        o.value = f.size() > 1 ? textToInt(f[1]) : 0;
        // Kept as text, unlike the amount of requirements and rewards, because it can hold a word,
        // as the check below shows.
        o.amount = f.size() > 2 ? f[2] : std::string();
        if (f.size() > 3) o.amount2 = textToReal(f[3]);
        if (f.size() > 4) o.amount3 = textToReal(f[4]);
        o.arrowBehaviour = f.size() > 5 ? textToInt(f[5]) : 0;
        o.xCoOrd = f.size() > 6 ? textToInt(f[6]) : 0;
        o.yCoOrd = f.size() > 7 ? textToInt(f[7]) : 0;
        o.targetMap = f.size() > 8 ? f[8] : std::string();
        // These two names count as no target map.
        if (o.targetMap == "Small Map" || o.targetMap == "Areai") o.targetMap.clear();
        // This amount points the objective at "Dittisham", whatever map the entry gave.
        if (o.amount == "Areai") o.targetMap = "Dittisham";
        list.push_back(std::move(o));
    }
    _objectives = std::move(list);
    return *_objectives;
}

eng::Value QuestBase::dataToString(const std::optional<std::vector<QuestListEntry>>& aList) {
    if (!aList) return eng::Value();
    std::string text;
    for (std::size_t i = 0; i < aList->size(); ++i) {
        const QuestListEntry& e = (*aList)[i];
        if (i) text += "|";
        text += std::to_string(e.type) + "," + std::to_string(e.value) + "," + std::to_string(e.amount) + "," +
                std::to_string(e.amount2) + "," + std::to_string(e.amount3);
    }
    return eng::Value(Compressor::Compress(text));
}

eng::Value QuestBase::dataToString(const std::optional<std::vector<QuestObjective>>& aList) {
    if (!aList) return eng::Value();
    std::string text;
    for (std::size_t i = 0; i < aList->size(); ++i) {
        const QuestObjective& o = (*aList)[i];
        if (i) text += "|";
        text += std::to_string(o.type) + "," + std::to_string(o.value) + "," + o.amount + "," +
                writeNumber(o.amount2) + "," + writeNumber(o.amount3);
        // The arrow and position are written only with a map name longer than three characters.
        // Otherwise the entry ends after amount3, and all four fields read back as 0 or empty.
        if (o.targetMap.size() > 3)
            text += "," + std::to_string(o.arrowBehaviour) + "," + std::to_string(o.xCoOrd) + "," +
                    std::to_string(o.yCoOrd) + "," + o.targetMap;
    }
    return eng::Value(Compressor::Compress(text));
}

// Quest 7 with three kills of species 12 and no time gives "7|12,3|0" before compression. There is
// nothing to save only while no counter list exists and the time is 0; an existing but empty list
// is still written.
std::optional<std::string> QuestBase::progressData() const {
    if (!_killCounters && completionTime == 0) return std::nullopt;
    std::string text = std::to_string(questID) + "|";
    if (_killCounters)
        for (const auto& [species, count] : *_killCounters)
            text += std::to_string(species) + "," + std::to_string(count) + "|";
    text += std::to_string(completionTime);
    return Compressor::Compress(text);
}

// A piece with exactly two fields is a kill counter and any other sets completionTime, the last
// one winning. Earlier counters are discarded, even when there are no pieces.
void QuestBase::loadProgressText(const std::vector<std::string>& aPieces) {
    _killCounters = KillCounters{};
    for (const std::string& piece : aPieces) {
        std::vector<std::string> f = split(piece, ',');
        if (f.size() == 2)
            _killCounters->emplace_back(textToInt(f[0]), textToInt(f[1]));
        else
            completionTime = textToInt(f[0]);
    }
}

// The list is created by the first kill. A full counter stays at the 32-bit maximum instead of
// wrapping to a negative number.
void QuestBase::addQuestCreatureKilled(std::int32_t aSpecies) {
    if (!_killCounters) _killCounters = KillCounters{};
    for (auto& [species, count] : *_killCounters) {
        if (species == aSpecies) {
            if (count < std::numeric_limits<std::int32_t>::max()) ++count;
            return;
        }
    }
    _killCounters->emplace_back(aSpecies, 1);
}

// Gives the first match, so if loaded progress names a species twice, the later entry is not
// counted.
std::int32_t QuestBase::getQuestCreaturesKilled(std::int32_t aSpecies) const {
    if (!_killCounters) return 0;
    for (const auto& [species, count] : *_killCounters)
        if (species == aSpecies) return count;
    return 0;
}

void QuestBase::updateTime(std::int64_t aNow) {
    // A time of 0 means no limit, and the quest fails only once the time has passed: with 100, a
    // call at 100 does nothing and one at 101 raises the event. completionTime is not changed
    // here, so later calls raise it again.
    if (completionTime > 0 && completionTime < aNow) {
        eng::trace("Quest is failed!");
        dispatchEvent(PlayerEvent(PlayerEvent::ON_QUEST_FAILED));
    }
}

void QuestBase::saveQuestToServer() {
    // The answer may come after the quest is gone, so the callback holds only a weak reference and
    // drops the answer if the lock fails. The quest must be owned by a shared_ptr, or the
    // reference is empty and no new id is ever taken.
    std::weak_ptr<QuestBase> self = weak_from_this();
    QuestServices::doCall(
        "quests", "saveQuest",
        [self](const eng::Value& aAnswer) {
            eng::trace("onQuestSavedSuccess! " + valueToText(aAnswer));
            auto quest = self.lock();
            if (!quest) return;
            // Only a whole number is taken as the quest's new id.
            double n = std::nan("");
            if (aAnswer.isNumber()) {
                n = aAnswer.asNumber();
            } else if (aAnswer.isString()) {
                const std::string& s = aAnswer.asString();
                // Eleven characters are enough for the longest 32-bit number, "-2147483648".
                bool digits = !s.empty() && s.size() <= 11;
                for (std::size_t i = 0; digits && i < s.size(); ++i)
                    digits = (s[i] >= '0' && s[i] <= '9') || (i == 0 && s[i] == '-' && s.size() > 1);
                if (digits) n = eng::num::numberFromText(s);
            }
            // n is still NaN when the answer was no usable number, which the first test catches.
            // The range has to be checked before the cast, as converting a double that does not
            // fit is undefined: "99999999999" passes the digit test but is refused here.
            if (!std::isfinite(n) || n != std::trunc(n) || n < std::numeric_limits<std::int32_t>::min() ||
                n > std::numeric_limits<std::int32_t>::max()) {
                eng::trace("saveQuest answer ignored: not a quest id");
                return;
            }
            quest->questID = static_cast<std::int32_t>(n);
        },
        nullptr, eng::ValueList{eng::Value(questToArray())});
}
