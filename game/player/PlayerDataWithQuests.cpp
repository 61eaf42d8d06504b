/*
 * Keeps the player's quests in two lists, active and completed, next to a list of completed ids
 * and a table of completion times that outlive the quest objects. A quest enters through addQuest,
 * leaves through setQuestComplete or onQuestFailed, and the one-second ticker checks deadlines and
 * lets repeatable quests go once their delay is over. The state is written as one packed string
 * and rebuilt from it by loadQuestsFromString, completed quests first. The rest draws a panel and
 * arrows for the live quest, picked by an index into the active list, so changes to that list are
 * followed by a refresh that rechecks the index.
 */
#include "player/PlayerDataWithQuests.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>

#include "creatureinfo/CreatureDataRestable.h"
#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "events/PlayerEvent.h"
#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "inventory/PlayerInventory.h"
#include "quests/Quest.h"
#include "quests/QuestDB.h"
#include "utils/base/AppTrace.h"
#include "utils/base/Compressor.h"
#include "utils/save/GameStateUtility.h"
#include "utils/base/TickTimer.h"
#include "engine/core/Text.h"
#include "engine/app/Engine.h"
#include "quests/QuestObjective.h"
#include "inter/kit/KitNodes.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/CleaningUtils.h"
#include "utils/media/TextureManager.h"
#include "utils/base/BattleState.h"

// Both hooks start out empty, so a caller tests the function itself before calling it.
std::function<bool()> PlayerDataWithQuests::mapShown;
std::function<bool()> PlayerDataWithQuests::questLogOpen;

namespace {

const char* const kTickerTag = "onTimer";
const char* const kFailTag = "PlayerDataWithQuests.onQuestFailed";

using eng::split;

std::int64_t now() { return TickTimer::time(); }

// The cast to unsigned char matters: toupper is undefined for a negative char, which a byte of
// non-ASCII text can be.
std::string upper(std::string aText) {
    for (char& c : aText) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return aText;
}

// Whole hours from a time to now, the fraction dropped.
std::int64_t hoursSince(std::int64_t aTime) { return (now() - aTime) / 3600; }

}  // namespace

const std::vector<std::pair<std::int32_t, std::int32_t>>& PlayerDataWithQuests::KEY_ITEMS() {
    // Pairs of quest id and item id: completed quest 143 goes with item 40003. setQuestComplete
    // walks them while a save is loaded.
    static const std::vector<std::pair<std::int32_t, std::int32_t>> items = {
        {143, 40003}, {123, 40001}, {132, 40002}, {159, 40005}, {150, 40004}};
    return items;
}

PlayerDataWithQuests::PlayerDataWithQuests() {
    // A tick that carries no seconds count is passed on as 1.
    TickTimer::addSecondTicker(
        tickerOwner(), kTickerTag, [this](std::optional<int> aSeconds) { onTimer(aSeconds.value_or(1)); },
        aliveToken());
}

// The listeners capture this object by raw pointer while the quests are shared, so a quest that
// lives on must not keep one.
PlayerDataWithQuests::~PlayerDataWithQuests() {
    for (auto& q : _activeQuests) stopListening(q);
    for (auto& q : _completedQuests) stopListening(q);
}

// ------------------------------------------------------------------------------------ status

std::int32_t PlayerDataWithQuests::questStatus(const Quest& aQuest) const {
    // The active list is asked first, so a quest accepted again reports its progress even while
    // its id still counts as completed.
    for (auto& q : _activeQuests)
        if (q->questID == aQuest.questID)
            return q->objectivesComplete(this) ? QuestBase::STATUS_COMPLETE : QuestBase::STATUS_ACTIVE;
    // Completed quests are answered before canStart is asked, so a finished quest is not offered
    // as available.
    if (questIsComplete(aQuest.questID)) return QuestBase::STATUS_INACTIVE;
    return aQuest.canStart(this);
}

bool PlayerDataWithQuests::questIsActive(std::int32_t aQuestID) const {
    return std::any_of(_activeQuests.begin(), _activeQuests.end(), [&](auto& q) { return q->questID == aQuestID; });
}

// Two sources count: the quest objects completed, and the bare ids read from a save, which still
// answer when no quest object was made for them.
bool PlayerDataWithQuests::questIsComplete(std::int32_t aQuestID) const {
    return std::any_of(_completedQuests.begin(), _completedQuests.end(),
                       [&](auto& q) { return q->questID == aQuestID; }) ||
           std::find(_definateCompleted.begin(), _definateCompleted.end(), aQuestID) != _definateCompleted.end();
}

// Id 0 means that no quest is asked for, so it counts as completed; hasStartedQuest treats it the
// same way.
bool PlayerDataWithQuests::hasCompletedQuest(std::int32_t aQuestID) const {
    return aQuestID == 0 || questIsComplete(aQuestID);
}

// ------------------------------------------------------------------------------------ listening

void PlayerDataWithQuests::listenTo(const std::shared_ptr<Quest>& aQuest) {
    // The owner and tag here must match those in stopListening, or the listener would stay on the
    // quest.
    aQuest->addEventListener(PlayerEvent::QUEST_FAILED, tickerOwner(), kFailTag,
                             [this](const eng::Event& e) { onQuestFailed(e); });
}

void PlayerDataWithQuests::stopListening(const std::shared_ptr<Quest>& aQuest) {
    if (aQuest) aQuest->removeEventListener(PlayerEvent::QUEST_FAILED, tickerOwner(), kFailTag);
}

void PlayerDataWithQuests::removeQuestNPCDefeats(const Quest& aQuest, bool aStoreEach) {
    auto npcs = aQuest.getNPCSToDefeat();
    // With aStoreEach false, the store flag is true for the last entry alone: three NPCs give
    // false, false, true. A quest without NPCs to defeat stores nothing.
    for (std::size_t i = 0; i < npcs.size(); ++i)
        removeDefeatNPC(npcs[i].id, npcs[i].map, aStoreEach || i + 1 == npcs.size());
}

void PlayerDataWithQuests::removeDefinate(std::int32_t aQuestID) {
    std::erase(_definateCompleted, aQuestID);
}

// Keeps one time per quest id: a repeated completion overwrites the earlier time instead of adding
// a second entry that completionTimeOf would not reach.
void PlayerDataWithQuests::recordCompletionTime(std::int32_t aQuestID, std::int64_t aTime) {
    for (auto& [id, time] : _completionTimes) {
        if (id == aQuestID) {
            time = aTime;
            return;
        }
    }
    _completionTimes.emplace_back(aQuestID, aTime);
}

std::optional<std::int64_t> PlayerDataWithQuests::completionTimeOf(std::int32_t aQuestID) const {
    for (auto& [id, time] : _completionTimes)
        if (id == aQuestID) return time;
    return std::nullopt;
}

// ------------------------------------------------------------------------------------ changes

bool PlayerDataWithQuests::addQuest(const std::shared_ptr<Quest>& aQuest, bool aSave, bool aForce) {
    if (!aQuest) return false;
    try {
        // aForce skips just this status check; the items below must still be added for the quest
        // to be accepted.
        if (!aForce && questStatus(*aQuest) != QuestBase::STATUS_AVAILABLE) {
            AppTrace::dbg("Quest Status was not Available");
            return false;
        }
        // Items the player lacks are collected first and added in one call. If that fails, the
        // quest has no deadline set, no listener and no place in the list yet, so there is nothing
        // to undo.
        std::vector<std::shared_ptr<Item>> deliveries;
        for (auto& item : aQuest->getQuestItems())
            if (item && hasItem(item->id) < 1) deliveries.push_back(item);
        if (!addBulkItems(deliveries)) return false;
        // timeToComplete is in minutes and completionTime in seconds: 30 minutes accepted at time
        // 1000 gives 1000 + 1800 = 2800. A deadline that still lies ahead is kept; one that is 0
        // or past is set anew.
        if (aQuest->timeToComplete > 0 && (aQuest->completionTime == 0 || aQuest->completionTime < now()))
            aQuest->completionTime = static_cast<std::int32_t>(now() + static_cast<std::int64_t>(aQuest->timeToComplete) * 60);
        listenTo(aQuest);
        _activeQuests.push_back(aQuest);
        if (mapShown && mapShown()) updateActiveQuestSprite();
        if (aSave) saveQuests();
        return true;
    } catch (const std::exception& e) {
        eng::trace(std::string("Error: ") + e.what());
        return false;
    }
}

void PlayerDataWithQuests::onQuestFailed(const eng::Event& aEvent) {
    std::shared_ptr<Quest> failed;
    // The event names its sender by its dispatcher base, so each quest is cast to that base before
    // the pointers are compared. A sender that is not active leaves failed empty, and the event is
    // ignored.
    for (auto& q : _activeQuests)
        if (static_cast<const eng::EventDispatcher*>(q.get()) == aEvent.target) failed = q;
    if (!failed) return;
    auto active = std::find_if(_activeQuests.begin(), _activeQuests.end(),
                               [&](auto& q) { return q->questID == failed->questID; });
    if (active != _activeQuests.end()) {
        // This copy keeps the quest alive while its entry is erased from the list.
        std::shared_ptr<Quest> quest = *active;
        removeQuestNPCDefeats(*quest, true);
        stopListening(quest);
        _activeQuests.erase(std::find(_activeQuests.begin(), _activeQuests.end(), quest));
    }
    // The player's own event goes out after the removal, so its listeners find the quest gone from
    // the active list. The quest travels with the event because they can no longer look it up
    // there.
    raise(PlayerEvent::QUEST_FAILED, {{"quest", eng::Value::object(failed)}});
    saveQuests();
    CreatureDataRestable::PostMessage(upper(failed->name()) + " FAILED");
    raise(PlayerEvent::QUESTS_CHANGED);
}

void PlayerDataWithQuests::setQuestComplete(const std::shared_ptr<Quest>& aQuest, std::int64_t aCompletionTime,
                                            bool aSave) {
    if (!aQuest) return;
    try {
        if (aQuest->redoAfter != 0) {
            // redoAfter is in whole hours, and a value of 0 or below means that no delay ever runs
            // out. With redoAfter 24, a completion 25 hours ago ends here: the NPC defeats and the
            // completed id are dropped and the quest does not join the completed list. At exactly
            // 24 hours it is still listed, and the next tick releases it.
            if (aQuest->redoAfter > 0 && aQuest->redoAfter < hoursSince(aCompletionTime)) {
                removeQuestNPCDefeats(*aQuest, false);
                removeDefinate(aQuest->questID);
                return;
            }
        }
        // A false aSave is how loadQuestsFromString calls this, so key items are put back during a
        // load and not when a quest is handed in during play.
        if (!aSave) {
            try {
                for (auto [quest, item] : KEY_ITEMS())
                    if (quest == aQuest->questID && hasItem(item) == 0 && myInventory())
                        myInventory()->addItem(item, 1, true);
            } catch (...) {
                eng::trace("couldnt set quest complete!");
                throw;
            }
        }
        // The match is by id, so the object passed in need not be the one in the active list.
        // During a load nothing is active yet; the times have then already been taken from the
        // save string.
        auto active = std::find_if(_activeQuests.begin(), _activeQuests.end(),
                                   [&](auto& q) { return q->questID == aQuest->questID; });
        if (active != _activeQuests.end()) {
            _activeQuests.erase(active);
            recordCompletionTime(aQuest->questID, aCompletionTime);
        }
        raise(PlayerEvent::QUESTS_CHANGED);
        _completedQuests.push_back(aQuest);
        if (aSave) saveQuests();
    } catch (...) {
    }
    // Reached after an exception too, so the panel follows whatever state the active list was left
    // in. The early return for an elapsed delay skips it.
    updateActiveQuestSprite();
}

void PlayerDataWithQuests::addWildCreatureDefeat(std::int32_t aSpecies) {
    // Walks a copy, so a call that changes the active list cannot upset the loop. Each quest that
    // reports progress causes its own save.
    auto active = _activeQuests;
    for (auto& q : active)
        if (q->addDefeatedCreature(aSpecies)) saveQuests();
}

// ------------------------------------------------------------------------------------ the ticker

void PlayerDataWithQuests::onTimer(std::int32_t) {
    // A quest failing leaves the list at once; the one behind it is checked at the next tick.
    for (std::size_t i = 0; i < _activeQuests.size(); ++i) {
        // The local pointer keeps the quest alive when updateTime makes it fail and onQuestFailed
        // takes it off the list.
        std::shared_ptr<Quest> q = _activeQuests[i];
        // A completionTime of 0 means the quest has no deadline.
        if (q->completionTime > 0) {
            eng::trace("Seconds remaining: " + std::to_string(q->timeRemaining(now())));
            q->updateTime(now());
        }
    }
    bool released = false;
    for (std::size_t i = 0; i < _completedQuests.size();) {
        std::shared_ptr<Quest> q = _completedQuests[i];
        if (q->redoAfter != 0) {
            // Without a recorded time the completion counts as just now, which gives 0 hours, so
            // such a quest is not released here.
            const std::int64_t since = completionTimeOf(q->questID).value_or(now());
            // Hours are whole: with redoAfter 24, a quest done 23 hours 59 minutes ago gives 23
            // and stays, and one minute later it gives 24 and goes.
            if (q->redoAfter > 0 && q->redoAfter <= hoursSince(since)) {
                removeQuestNPCDefeats(*q, false);
                removeDefinate(q->questID);
                // The next quest moves into position i, so the loop continues without raising i;
                // raising it would skip that quest.
                _completedQuests.erase(_completedQuests.begin() + static_cast<std::ptrdiff_t>(i));
                released = true;
                continue;
            }
        }
        ++i;
    }
    // One save covers all the quests released in this pass.
    if (released) saveQuests();
    if (panelShown()) updateActiveQuestSprite();
}

// ------------------------------------------------------------------------------------ save string

std::string PlayerDataWithQuests::questsToText() const {
    // The text is made of fields closed by bars: active ids, completed ids, then one progress
    // piece for each active quest that has any. Active 12 and 15 with completed 17 give
    // "12,15|17|" before the progress.
    std::string active;
    for (std::size_t i = 0; i < _activeQuests.size(); ++i)
        active += (i ? "," : "") + std::to_string(_activeQuests[i]->questID);
    std::vector<std::string> done;
    for (auto& q : _completedQuests) {
        std::string entry = std::to_string(q->questID);
        // Repeatable quests carry their completion time in base 36 after a dash: quest 30
        // completed at time 1296 becomes "30-100". The loader splits on the same dash.
        if (q->redoAfter != 0) entry += "-" + eng::num::toBase36(completionTimeOf(q->questID).value_or(now()));
        done.push_back(entry);
    }
    // Adds ids known to be completed that have no quest object in the list, so they survive the
    // next save. Ids already written above are left out, or they would appear twice.
    for (auto it = _definateCompleted.rbegin(); it != _definateCompleted.rend(); ++it) {
        const std::int32_t id = *it;
        if (std::none_of(_completedQuests.begin(), _completedQuests.end(), [&](auto& q) { return q->questID == id; }))
            done.push_back(std::to_string(id));
    }
    std::string completed;
    for (std::size_t i = 0; i < done.size(); ++i) completed += (i ? "," : "") + done[i];
    std::string text = active + "|" + completed + "|";
    for (auto& q : _activeQuests)
        if (auto progress = q->progressData()) text += *progress + "|";
    return text;
}

std::string PlayerDataWithQuests::saveQuests() {
    const std::string packed = Compressor::Compress(questsToText());
    GameStateUtility::saveQuests(packed);
    return packed;
}

void PlayerDataWithQuests::loadQuestsFromString(const std::string& aString) {
    // Listeners come off before the lists are cleared, since afterwards the quests could no longer
    // be reached through them. The completed ids and times are not cleared; the loaded ones are
    // merged into them.
    for (auto& q : _activeQuests) stopListening(q);
    for (auto& q : _completedQuests) stopListening(q);
    _activeQuests.clear();
    _completedQuests.clear();

    std::string text = Compressor::UnCompress(aString);
    // An empty text is read as quest 55 active and nothing completed.
    if (text.empty()) text = "55|";
    std::vector<std::string> pieces = split(text, '|');
    if (pieces.size() < 2) return;

    std::vector<std::int32_t> activeIDs;
    for (const std::string& id : split(pieces[0], ',')) activeIDs.push_back(eng::num::toInt32(eng::num::parseInt(id, 10)));
    // A long save string is read in time linear in its length: every look-up below goes through
    // a hash index, never a walk of a list per entry.
    std::vector<std::int32_t> completedIDs;
    // Seeded with the ids already held, so the check further down adds an id once even when the
    // string repeats it.
    std::unordered_set<std::int32_t> definite(_definateCompleted.begin(), _definateCompleted.end());
    std::unordered_map<std::int32_t, std::size_t> timeAt;
    // emplace keeps the first position for an id, which is the entry completionTimeOf finds as
    // well.
    for (std::size_t i = 0; i < _completionTimes.size(); ++i) timeAt.emplace(_completionTimes[i].first, i);
    for (const std::string& entry : split(pieces[1], ',')) {
        // "30-100" splits into id 30 and time 100 in base 36, which is 1296. An entry without a
        // dash leaves any time already held untouched.
        std::vector<std::string> f = split(entry, '-');
        const std::int32_t id = eng::num::toInt32(eng::num::parseInt(f[0], 10));
        if (f.size() > 1) {
            const std::int64_t time = eng::num::parseIntOr(f[1], 36, 0);
            // The position offered is the one a new entry will get at the end of the table. If the
            // id is already known, emplace returns its old position instead, and the time there is
            // overwritten.
            auto [at, added] = timeAt.emplace(id, _completionTimes.size());
            if (added)
                _completionTimes.emplace_back(id, time);
            else
                _completionTimes[at->second].second = time;
        }
        completedIDs.push_back(id);
        if (definite.insert(id).second) _definateCompleted.push_back(id);
    }

    // Ids and times have been merged by this point, so questIsComplete can answer for them even
    // when there is no database to make quest objects.
    QuestDB* db = QuestDB::REF;
    if (!db) {
        eng::trace("No quest database: the saved quests are not read");
        return;
    }
    // Completed quests go in before the active ones, because addQuest below checks the quest's
    // status, which depends on what is completed. A quest without a time is passed time 0.
    for (auto& q : db->getQuestByIDs(completedIDs)) setQuestComplete(q, completionTimeOf(q->questID).value_or(0), false);
    // A quest is taken once; one that is complete, or already taken, is not offered again.
    std::unordered_set<std::int32_t> taken;
    for (auto& q : _completedQuests) taken.insert(q->questID);
    for (auto& q : _activeQuests) taken.insert(q->questID);
    // Inserting into taken while looping also stops an id listed twice. addQuest runs without
    // force, so a saved quest whose status is not available is left out, and without saving, so a
    // half-read state does not replace the stored one.
    for (auto& q : db->getQuestByIDs(activeIDs)) {
        if (!taken.insert(q->questID).second) continue;
        addQuest(q, false, false);
    }
    // Built after the active quests are in, since progress can be handed only to quests that were
    // accepted.
    std::unordered_map<std::int32_t, std::vector<std::shared_ptr<Quest>>> activeByID;
    for (auto& q : _activeQuests) activeByID[q->questID].push_back(q);
    for (std::size_t i = 2; i < pieces.size(); ++i) {
        if (pieces[i].empty()) continue;
        // Each progress piece is packed by itself and, once unpacked, has its own fields between
        // bars. The first is the quest id and the rest go to loadProgressText; a piece for a quest
        // that is not active is skipped.
        std::vector<std::string> parts = split(Compressor::UnCompress(pieces[i]), '|');
        const std::int32_t id = eng::num::toInt32(eng::num::parseInt(parts[0], 10));
        auto active = activeByID.find(id);
        if (active == activeByID.end()) continue;
        std::vector<std::string> rest(parts.begin() + 1, parts.end());
        for (auto& q : active->second) q->loadProgressText(rest);
    }
    // The live quest is stored by id, because its index can differ between loads. 0 means none is
    // stored, and an id that is not active leaves the index as it was.
    const std::int32_t live = GameStateUtility::liveQuest();
    if (live != 0)
        for (std::size_t i = 0; i < _activeQuests.size(); ++i)
            if (_activeQuests[i]->questID == live) liveQuestIndex = static_cast<std::int32_t>(i);
}

// ------------------------------------------------------------------------------------ queries

std::shared_ptr<Quest> PlayerDataWithQuests::getQuestByID(std::int32_t aQuestID) const {
    // Searches active quests only, so a completed quest gives null.
    for (auto& q : _activeQuests)
        if (q->questID == aQuestID) return q;
    return nullptr;
}

std::shared_ptr<Quest> PlayerDataWithQuests::getQuestByName(const std::string& aName) const {
    for (auto& q : _activeQuests)
        if (q->name() == aName) return q;
    return nullptr;
}

bool PlayerDataWithQuests::hasStartedQuest(std::int32_t aQuestID) const { return aQuestID == 0 || questIsActive(aQuestID); }

void PlayerDataWithQuests::setQuestToActive(std::int32_t aQuestID) {
    // i moves on only when nothing was erased, so neighbouring entries with the same id are all
    // moved. Nothing is saved and no event is raised here.
    for (std::size_t i = 0; i < _completedQuests.size();) {
        if (_completedQuests[i]->questID == aQuestID) {
            _activeQuests.push_back(_completedQuests[i]);
            _completedQuests.erase(_completedQuests.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

std::string PlayerDataWithQuests::getTimeTillReAttemptQuest(std::int32_t aQuestID) const {
    for (auto& q : _completedQuests) {
        if (q->questID != aQuestID || q->redoAfter == 0) continue;
        const std::int64_t since = now() - completionTimeOf(aQuestID).value_or(now());
        // Shows the largest unit that fits and drops the rest: with redoAfter 2 and 1800 seconds
        // gone, 7200 - 1800 = 5400 gives "1 hours", 600 gives "10 minutes" and 45 gives "45
        // seconds".
        const std::int64_t r = static_cast<std::int64_t>(q->redoAfter) * 3600 - since;
        if (r / 3600 > 0) return std::to_string(r / 3600) + " hours till you can reattempt the quest";
        if (r / 60 != 0) return std::to_string(r / 60) + " minutes till you can reattempt the quest";
        return std::to_string(r) + " seconds till you can reattempt the quest";
    }
    // Empty when the quest is not in the completed list or cannot be repeated.
    return "";
}

bool PlayerDataWithQuests::canSeeItem(const Item& aItem) const {
    // An item with either price is visible to everyone; one without a price shows only while an
    // active quest needs it.
    if (aItem.softPrice != 0 || aItem.premiumPrice != 0) return true;
    return std::any_of(_activeQuests.begin(), _activeQuests.end(),
                       [&](auto& q) { return q->requiresItemToComplete(aItem.id, this); });
}

bool PlayerDataWithQuests::canSeeItem(const std::string& aItemRecord) const {
    // The item id is the first comma-separated field of the record, in base 36. An id the
    // catalogue does not know is judged by the active quests alone, as there is no price to look
    // at.
    const std::int32_t id = eng::num::toInt32(eng::num::parseInt(split(aItemRecord, ',')[0], 36));
    if (auto* catalogue = ItemsManager::ref)
        if (auto item = catalogue->getItem(id)) return canSeeItem(*item);
    return std::any_of(_activeQuests.begin(), _activeQuests.end(),
                       [&](auto& q) { return q->requiresItemToComplete(id, this); });
}

// ------------------------------------------------------------------------------------ live quest

std::shared_ptr<Quest> PlayerDataWithQuests::getActiveQuest() {
    if (liveQuestIndex >= 0 && liveQuestIndex < static_cast<std::int32_t>(_activeQuests.size()))
        return _activeQuests[static_cast<std::size_t>(liveQuestIndex)];
    // This call answers null even when quests are active; with the index back at 0, the next call
    // finds the first one.
    liveQuestIndex = 0;
    if (!_activeQuests.empty()) GameStateUtility::liveQuest(_activeQuests.front()->questID);
    return nullptr;
}

void PlayerDataWithQuests::setActiveQuestToMostRecent() {
    if (!_activeQuests.empty()) {
        // addQuest appends, so the last entry is the quest accepted most recently.
        liveQuestIndex = static_cast<std::int32_t>(_activeQuests.size() - 1);
        GameStateUtility::liveQuest(_activeQuests.back()->questID);
    }
    updateActiveQuestSprite();
}

PlayerDataWithQuests::ArrowHooks& PlayerDataWithQuests::arrowHooks() {
    static ArrowHooks hooks;
    return hooks;
}

namespace {
constexpr const char* kPanelTag = "PlayerDataWithQuests.panel";
constexpr const char* kPanelPicture = "interface_livequest";
// The panel's place is this point of its picture, measured from the picture's centre.
constexpr double kPanelPivotX = 185;
// The line's top left corner, from the panel's place.
constexpr double kPanelTextX = -420, kPanelTextY = -25;
constexpr double kPanelPivotY = -15;
// The line's scale, the smallest it is set at, and the room the bubble leaves it before the switch.
constexpr double kPanelTextScale = 0.7;
constexpr double kPanelTextMinScale = PlayerDataWithQuests::LINE_MIN_SCALE;
constexpr double kPanelTextWidth = PlayerDataWithQuests::LINE_WIDTH;
constexpr double kPanelTextHeight = PlayerDataWithQuests::LINE_HEIGHT;
// From one line to the next when a long text takes two.
constexpr double kPanelLineSpacing = 44;
constexpr std::int32_t kBanishmentQuest = 17;

eng::NodePtr sceneRoot() {
    // When the screenRoot hook is set its answer is final: a null from it is not replaced by the
    // engine's root.
    if (PlayerDataWithCreatures::screenRoot) return PlayerDataWithCreatures::screenRoot();
    if (eng::Engine* e = eng::Engine::current()) return e->root();
    return nullptr;
}

std::string timeLeft(std::int64_t aSeconds) {
    if (aSeconds < 0) aSeconds = 0;
    const std::int64_t m = aSeconds / 60, sec = aSeconds % 60;
    // 125 seconds gives "2:05", while less than a minute shows bare seconds, such as "45".
    if (m <= 0) return std::to_string(sec);
    return std::to_string(m) + ":" + (sec < 10 ? "0" : "") + std::to_string(sec);
}
}  // namespace

std::string PlayerDataWithQuests::liveQuestLine(const Quest& aQuest) const {
    const std::vector<std::string> texts = aQuest.objectiveCompletionAsArray(this, false, true);
    static const std::string done = "(Complete)";
    std::string line;
    if (texts.size() > 1) {
        // With several objectives the line counts the open ones: three texts of which one is
        // "(Complete)" give the short description and " x 2". A single open objective shows its
        // own text.
        const auto open = std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t != done; });
        line = open == 0 ? aQuest.shortDescriptionText() + " (Complete)"
                         : aQuest.shortDescriptionText() + " x " + std::to_string(open);
    } else if (!texts.empty()) {
        line = texts.front() == done ? aQuest.shortDescriptionText() + " (Complete)" : texts.front();
    }
    // The progress texts leave out an item to find after NPCs to defeat; while the bag still lacks
    // it, the line says so rather than "(Complete)".
    if (line.size() >= done.size() && line.compare(line.size() - done.size(), done.size(), done) == 0 &&
        aQuest.objectiveList())
        for (const QuestObjective& o : *aQuest.objectiveList())
            if (o.type == QuestBase::QUEST_FINDITEM && !aQuest.objectiveMet(o, this)) {
                line = aQuest.shortDescriptionText() + " - " + std::to_string(hasItem(o.value)) + "/" + o.amount;
                break;
            }
    if (aQuest.questID == kBanishmentQuest && ruvuroriFlag() == 1) line = "Leave Greenway...";
    // Added last, because the check for "(Complete)" above looks at the end of the line. 90
    // seconds left adds " (1:30)".
    if (aQuest.timeToComplete > 0) line += " (" + timeLeft(aQuest.timeRemaining(now())) + ")";
    return line;
}

double PlayerDataWithQuests::setPanelLine(eng::TextureFontText& aText, const std::string& aLine) {
    // A long line is set smaller, or on two lines, so that it stays inside the panel's bubble,
    // clear of the switch.
    return aText.fit(aLine, kPanelTextWidth, kPanelTextHeight, kPanelTextScale, kPanelTextMinScale, kPanelLineSpacing);
}

void PlayerDataWithQuests::createActiveQuestSprite() {
    // An open quest log leaves an existing panel as it is, whereas a battle removes it.
    if (questLogOpen && questLogOpen()) return;
    if (BattleState::BATTLE_ACTIVE) {
        cleanActiveQuestSprite();
        return;
    }
    if (_activeQuests.empty()) return;
    eng::NodePtr root = sceneRoot();
    if (!root || !eng::Engine::current()) return;
    // The arrows' layer must exist before the arrows are rebuilt below, since that method gives up
    // without one.
    if (!_arrowsSprite) {
        _arrowsSprite = eng::Node::create();
        _arrowsSprite->cameraGroup = 2;
    }
    if (!activeQuestSprite) {
        auto panel = eng::Sprite::create(TextureManager::getPictureTexture(kPanelPicture));
        panel->cameraGroup = 2;
        panel->pivotX = kPanelPivotX;
        panel->pivotY = kPanelPivotY;
        panel->setPosition(PANEL_X, PANEL_Y);
        // Only the switch takes taps: the rest of the panel lets them through to the map (an NPC
        // drawn under it, a walk).
        auto switchArea = eng::Sprite::create(KitNodes::solidTexture(
            "livequest_switch", static_cast<int>(SWITCH_WIDTH), static_cast<int>(SWITCH_HEIGHT), 0xFFFFFFFFu));
        // Fully transparent: the switch is drawn in the panel's picture, and this child just gives
        // the tap an area. Its position equals the pivot, which puts its corner at the panel's
        // place.
        switchArea->alpha = 0;
        switchArea->cameraGroup = 2;
        switchArea->setPosition(kPanelPivotX, kPanelPivotY);
        switchArea->touchable = true;
        panel->addChild(switchArea);
        _panelText = AssetCreator::CreateTextureTextLargeBlue(static_cast<int>(kPanelTextX + kPanelPivotX),
                                                              static_cast<int>(kPanelTextY + kPanelPivotY), 2, false, "Text",
                                                              kPanelTextScale);
        panel->addChild(_panelText);
        // Taps arrive in the picture's coordinates, and taking off the pivot measures them from
        // the panel's place: local (200, 10) becomes (15, 25), inside the 55 by 65 switch.
        panel->onTap().add(this, kPanelTag, [this](const eng::TouchEvent& e) {
            onPanelTapped(e.localX - kPanelPivotX, e.localY - kPanelPivotY);
        });
        activeQuestSprite = panel;
        root->addChild(activeQuestSprite);
        root->addChild(_arrowsSprite);
    }
    root->addChild(activeQuestSprite);
    root->addChild(_arrowsSprite);
    // activeQuestSprite is set by now, so updateActiveQuestSprite does not call back into this
    // method.
    updateActiveQuestSpriteQuestArrows();
    updateActiveQuestSprite();
}

void PlayerDataWithQuests::onPanelTapped(double aX, double aY) {
    if (!(aX > 0 && aX < SWITCH_WIDTH)) return;
    if (aY > 0 && aY < SWITCH_HEIGHT && !_activeQuests.empty()) {
        // Steps to the next active quest and wraps: with three quests, index 2 goes to 0. The id
        // is stored so that a later load can find the same quest.
        liveQuestIndex = (liveQuestIndex + 1) % static_cast<std::int32_t>(_activeQuests.size());
        GameStateUtility::liveQuest(_activeQuests[static_cast<std::size_t>(liveQuestIndex)]->questID);
    }
    updateActiveQuestSpriteQuestArrows();
    updateActiveQuestSprite();
}

void PlayerDataWithQuests::cleanActiveQuestSprite() {
    std::vector<std::shared_ptr<LiveQuestArrow>> arrows;
    // The member list is emptied before any arrow is cleaned, so code reached from cleanUp does
    // not meet arrows that are half gone.
    arrows.swap(_arrows);
    for (auto& a : arrows)
        if (a) a->cleanUp();
    if (_arrowsSprite) {
        _arrowsSprite->removeAllChildren();
        _arrowsSprite = CleaningUtils::removeNodeAndDispose(_arrowsSprite, false);
    }
    if (_panelText) _panelText = CleaningUtils::removeNodeAndDisposeText(_panelText);
    if (activeQuestSprite) activeQuestSprite = CleaningUtils::removeNodeAndDispose(activeQuestSprite, false);
}

void PlayerDataWithQuests::updateActiveQuestSprite() {
    std::shared_ptr<Quest> live;
    // The index can fall outside the list after quests leave it. That counts as having no live
    // quest, and the panel is taken down.
    if (liveQuestIndex >= 0 && liveQuestIndex < static_cast<std::int32_t>(_activeQuests.size()))
        live = _activeQuests[static_cast<std::size_t>(liveQuestIndex)];
    if (!live) {
        cleanActiveQuestSprite();
        return;
    }
    if (!activeQuestSprite) {
        createActiveQuestSprite();
        return;
    }
    if (_panelText) {
        setPanelLine(*_panelText, liveQuestLine(*live));
    }
    // Passing no pair re-aims the arrows with the remembered avatar and map, if these are still
    // the ones shown.
    updateQuestArrows(nullptr, nullptr);
}

void PlayerDataWithQuests::updateActiveQuestSpriteQuestArrows() {
    std::vector<std::shared_ptr<LiveQuestArrow>> old;
    // Old arrows are cleaned up before the checks below, so none for an earlier quest stay behind
    // when new ones cannot be made.
    old.swap(_arrows);
    for (auto& a : old)
        if (a) a->cleanUp();
    auto& hooks = arrowHooks();
    if (!hooks.shownMap || !hooks.makeArrow) return;
    // Plain names, not a structured binding: the arrows' lambda below captures them.
    const auto shown = hooks.shownMap();
    MapUnit* avatar = shown.first;
    MapWithNPCs* map = shown.second;
    if (!avatar || !map) return;
    if (liveQuestIndex < 0 || liveQuestIndex >= static_cast<std::int32_t>(_activeQuests.size())) {
        // Resets to the first quest and builds no arrows in this call; the next call builds them.
        liveQuestIndex = 0;
        if (!_activeQuests.empty()) GameStateUtility::liveQuest(_activeQuests.front()->questID);
        return;
    }
    if (!_arrowsSprite) return;
    std::shared_ptr<Quest> live = _activeQuests[static_cast<std::size_t>(liveQuestIndex)];
    auto add = [&](const QuestObjective* aObjective) {
        std::shared_ptr<LiveQuestArrow> arrow = hooks.makeArrow(aObjective, live);
        if (!arrow) return;
        if (auto n = arrow->arrowNode()) _arrowsSprite->addChild(n);
        arrow->updateArrow(avatar, map);
        _arrows.push_back(arrow);
    };
    // A finished quest gets a single arrow with no objective, which asks for the hand-in arrow.
    // Otherwise each open objective gets one, except those of type 4.
    if (live->objectivesComplete(this)) {
        add(nullptr);
    } else {
        for (const QuestObjective& o : live->uncompletedObjectivesAsArray(this))
            if (o.type != 4) add(&o);
    }
}

void PlayerDataWithQuests::updateQuestArrows(MapUnit* aAvatar, MapWithNPCs* aMap) {
    if (aAvatar && aMap) {
        _avatarRef = aAvatar;
        _mapRef = aMap;
    } else if (auto& shown = arrowHooks().shownMap) {
        // The pair remembered is only good while that map is the one shown.
        auto [avatar, map] = shown();
        // Clearing the avatar alone is enough, as the test below needs both pointers.
        if (map != _mapRef || avatar != _avatarRef) _avatarRef = nullptr;
    }
    if (!_avatarRef || !_mapRef) return;
    auto arrows = _arrows;
    for (auto& a : arrows)
        if (a) a->updateArrow(_avatarRef, _mapRef);
}

// ------------------------------------------------------------------------------------ chain

void PlayerDataWithQuests::defeatNPC(std::int32_t aNPCID, const std::string& aMap, const std::string& aNPCName,
                                     std::int32_t aIsRepeatable, bool aDoSave) {
    // The defeat is recorded first, so the refreshed panel line and arrows can take it into
    // account.
    PlayerDataWithCreatures::defeatNPC(aNPCID, aMap, aNPCName, aIsRepeatable, aDoSave);
    updateActiveQuestSprite();
}

void PlayerDataWithQuests::cleanUp() {
    // The ticker goes first, so onTimer no longer runs while the lists are taken apart.
    TickTimer::removeSecondTicker(tickerOwner(), kTickerTag);
    cleanActiveQuestSprite();
    for (auto* list : {&_activeQuests, &_completedQuests}) {
        std::vector<std::shared_ptr<Quest>> quests;
        // Each list is emptied before its quests are cleaned up, so anything that looks at it
        // meanwhile finds no quest half cleaned.
        quests.swap(*list);
        for (auto& q : quests) {
            stopListening(q);
            q->cleanUp();
        }
    }
    // A quest released by onTimer is in neither list but may still hold the listener, so the
    // quests the database created are gone through as well.
    if (QuestDB::REF)
        for (auto& q : QuestDB::REF->getCreatedQuests()) stopListening(q);
    PlayerDataWithCreatures::cleanUp();
}

void PlayerDataWithQuests::saveAll() {
    saveQuests();
    PlayerDataWithCreatures::saveAll();
}
