/*
 * Turns the JSON quest sources into the text table the game loads, and proves that the result
 * still is the table the game expects. compileQuests validates each record against the world
 * outline and the known ids and lays it out as 15 fields, tableText joins these into one text, and
 * checkTable reads that text back through the game's own Quest class and compares it with fixed
 * ids, totals and sample records. checkTable needs both the compiled list and the text made from
 * it, since it names source files in its errors. The separators are nested: "|" between records,
 * "," between fields, and inside packed fields again "|" and "," for lists and "^" for pages. That
 * is why the plain fields and the page texts are checked for these characters. dumpTable prints a
 * finished table without checking it.
 */
#include "questsc/QuestTable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Num.h"
#include "lib/ContentError.h"
#include "lib/FileOut.h"
#include "quests/Quest.h"
#include "utils/base/Compressor.h"
#include "engine/core/Text.h"

namespace questsc {

using nlohmann::json;
using zvtools::check;
using zvtools::fail;

namespace {

// compileQuests exempts this id from the rule that a prior quest must exist, and checkTable
// insists that 1007 names it.
constexpr std::int32_t NO_SUCH_QUEST = 105;  // the prior quest of 1007, which no record has

std::string rec(std::int32_t aID) { return "quest " + std::to_string(aID); }

using eng::split;

// The separator stands only between parts, so an empty list gives "", which is how a quest without
// objectives or rewards is stored.
std::string join(const std::vector<std::string>& aParts, const std::string& aSep) {
    std::string out;
    for (std::size_t i = 0; i < aParts.size(); ++i) out += (i ? aSep : "") + aParts[i];
    return out;
}

// Texts are plain printable ASCII; the only token is "<PlayerName>".
void checkText(const std::string& aText, const std::string& aFile, const std::string& aRec, const std::string& aWhat) {
    // Going through unsigned char makes the bytes of non-ASCII characters count as 128 and up, so
    // the upper bound refuses them. Line breaks and tabs fall below 0x20.
    for (unsigned char c : aText)
        check(c >= 0x20 && c <= 0x7E, aFile, aRec, aWhat + ": only printable ASCII characters, one line");
    std::size_t at = 0;
    // Each "<" must begin the full token, which is 12 characters long. Stepping over those 12 lets
    // the search go on behind it, so a text may hold the token more than once.
    while ((at = aText.find('<', at)) != std::string::npos) {
        check(aText.compare(at, 12, "<PlayerName>") == 0, aFile, aRec, aWhat + ": the only token is <PlayerName>");
        at += 12;
    }
    check(aText.find('>') == std::string::npos || aText.find("<PlayerName>") != std::string::npos, aFile, aRec,
          aWhat + ": stray \">\"");
}

// Joins the pages under one key into a single text, so ["A", "B"] becomes "A^B". A missing key
// gives "", and checkTable later decides which quests may go without that text.
std::string pagesText(const json& aQuest, const char* aKey, const std::string& aFile, const std::string& aRec) {
    if (!aQuest.contains(aKey)) return "";
    const json& pages = aQuest[aKey];
    check(pages.is_array(), aFile, aRec, std::string("\"") + aKey + "\" is a list of pages");
    std::vector<std::string> out;
    for (const json& p : pages) {
        // The type is tested first, because get<std::string>() throws a JSON error without file
        // and quest on anything else.
        check(p.is_string() && !p.get<std::string>().empty(), aFile, aRec,
              std::string("\"") + aKey + "\": every page is a non-empty text");
        std::string page = p.get<std::string>();
        checkText(page, aFile, aRec, aKey);
        // A "^" inside a page would be read as a page break, turning one list entry into two
        // pages.
        check(page.find('^') == std::string::npos, aFile, aRec,
              std::string("\"") + aKey + "\": pages are list entries, not \"^\"");
        out.push_back(page);
    }
    return join(out, "^");
}

// Only numbers written as integers pass: 3 is accepted, while 3.0 and "3" are refused.
std::int32_t intOf(const json& aObj, const char* aKey, const std::string& aFile, const std::string& aRec) {
    // contains must come first, since operator[] on a const JSON object needs the key to exist.
    check(aObj.contains(aKey) && aObj[aKey].is_number_integer(), aFile, aRec,
          std::string("needs a whole number \"") + aKey + "\"");
    return aObj[aKey].get<std::int32_t>();
}

// Serves both the quest's "from" and "to" places and the objectives. The returned name is known to
// be in the outline, so callers may use the result of aWorld.map(name) without a null test.
std::string mapOf(const json& aObj, const World& aWorld, const std::string& aFile, const std::string& aRec) {
    check(aObj.contains("map") && aObj["map"].is_string(), aFile, aRec, "needs a \"map\"");
    std::string name = aObj["map"].get<std::string>();
    check(aWorld.map(name) != nullptr, aFile, aRec, "map \"" + name + "\" is not in the world outline");
    return name;
}

struct Place {
    std::string map;
    std::int32_t npc = 0;
};

Place placeOf(const json& aQuest, const char* aKey, const World& aWorld, const std::string& aFile,
              const std::string& aRec) {
    check(aQuest.contains(aKey) && aQuest[aKey].is_object(), aFile, aRec,
          std::string("needs \"") + aKey + "\": {\"map\", \"npc\"}");
    Place p;
    p.map = mapOf(aQuest[aKey], aWorld, aFile, aRec);
    p.npc = intOf(aQuest[aKey], "npc", aFile, aRec);
    // mapOf has already refused unknown maps, so the outline entry used here is not null. The
    // order of the two calls matters.
    check(aWorld.map(p.map)->npc(p.npc) != nullptr, aFile, aRec,
          std::string("\"") + aKey + "\": map \"" + p.map + "\" has no NPC " + std::to_string(p.npc) +
              " in the world outline");
    return p;
}

// One objective entry, always written with all nine fields.
void checkKnown(const std::set<std::int32_t>& aIDs, std::int32_t aID, const std::string& aTable, const char* aWhat,
                const std::string& aFile, const std::string& aRec) {
    // An empty id set means there is nothing to compare with, and then every id passes.
    if (aIDs.empty()) return;
    check(aIDs.count(aID) > 0, aFile, aRec,
          std::string(aWhat) + " " + std::to_string(aID) + " is not in " + aTable);
}

// Builds the entry in the order kind, value, amount, amount2, amount3, arrow, column, row, map.
// Catching species 27 with a count of 1 and no map gives the catch constant followed by
// ",27,1,0,0,0,1,1,Small Map".
std::string objectiveText(const json& aObj, const World& aWorld, const KnownIDs& aKnown, const std::string& aFile,
                          const std::string& aRec) {
    check(aObj.is_object(), aFile, aRec, "an objective is a record");
    static const std::vector<std::pair<const char*, int>> KINDS = {
        {"catch", QuestBase::QUEST_CATCH},          {"defeat", QuestBase::QUEST_DEFEATNPC},
        {"find", QuestBase::QUEST_FINDITEM},        {"kill", QuestBase::QUEST_KILLCREATURES},
        {"drop", QuestBase::QUEST_GETITEMSFROMCREATURE}, {"deliver", QuestBase::QUEST_DELIVERITEM}};
    // 0 stands for "no kind found yet", which relies on none of the kind constants being 0.
    int kind = 0;
    const char* kindKey = nullptr;
    for (const auto& [key, k] : KINDS)
        if (aObj.contains(key)) {
            // Still seeing 0 here proves this is the first kind key. A record with both "find" and
            // "kill" is refused at the second one.
            check(kind == 0, aFile, aRec, "an objective has one kind");
            kind = k;
            kindKey = key;
        }
    check(kind != 0, aFile, aRec, "an objective is one of catch, defeat, find, kill, drop, deliver");
    static const std::set<std::string> KEYS = {"catch", "defeat", "find", "kill", "drop", "deliver",
                                               "count", "map",   "tile", "from", "chance", "arrow"};
    // Refusing unknown keys turns a misspelt optional field, such as "arow", into an error instead
    // of a silently used default.
    for (auto it = aObj.begin(); it != aObj.end(); ++it)
        check(KEYS.count(it.key()), aFile, aRec, "objective: unknown field \"" + it.key() + "\"");

    std::int32_t value = intOf(aObj, kindKey, aFile, aRec);
    check(value > 0, aFile, aRec, std::string("objective \"") + kindKey + "\" names an id above 0");
    if (kind == QuestBase::QUEST_CATCH || kind == QuestBase::QUEST_KILLCREATURES)
        checkKnown(aKnown.species, value, aKnown.speciesFile, "species", aFile, aRec);
    if (kind == QuestBase::QUEST_FINDITEM || kind == QuestBase::QUEST_GETITEMSFROMCREATURE ||
        kind == QuestBase::QUEST_DELIVERITEM)
        checkKnown(aKnown.items, value, aKnown.itemsFile, "item", aFile, aRec);
    std::string amount, amount2 = "0", amount3 = "0";
    // These defaults fill the last three fields when the objective names no target, because the
    // entry must keep its nine fields.
    std::string targetMap = "Small Map";
    std::int32_t x = 1, y = 1;
    // For a defeat the value is the NPC's id, which counts only within its map, so the amount
    // field carries the map name in place of a count. NPC 8 of Dittisham gives value 8 and amount
    // "Dittisham".
    if (kind == QuestBase::QUEST_DEFEATNPC) {
        amount = mapOf(aObj, aWorld, aFile, aRec);
        check(aWorld.map(amount)->npc(value) != nullptr, aFile, aRec,
              "defeat: map \"" + amount + "\" has no NPC " + std::to_string(value) + " in the world outline");
    } else {
        std::int32_t count = intOf(aObj, "count", aFile, aRec);
        check(count >= 1, aFile, aRec, "objective count is at least 1");
        amount = std::to_string(count);
        if (aObj.contains("map")) targetMap = mapOf(aObj, aWorld, aFile, aRec);
    }
    // A drop uses all three amounts: how many items, the chance in percent and the species that
    // drops them. Item 5 with count 3, chance 80 and from 27 gives value 5 and amounts 3, 80 and
    // 27.
    if (kind == QuestBase::QUEST_GETITEMSFROMCREATURE) {
        std::int32_t chance = intOf(aObj, "chance", aFile, aRec);
        check(chance > 0 && chance <= 100, aFile, aRec, "drop chance is 1 to 100 percent");
        std::int32_t from = intOf(aObj, "from", aFile, aRec);
        check(from > 0, aFile, aRec, "drop: \"from\" names a species");
        checkKnown(aKnown.species, from, aKnown.speciesFile, "species", aFile, aRec);
        amount2 = std::to_string(chance);
        amount3 = std::to_string(from);
    } else {
        // For the other kinds both fields would be written as 0 whatever the source says, so
        // giving them is an error.
        check(!aObj.contains("chance") && !aObj.contains("from"), aFile, aRec,
              "\"chance\" and \"from\" belong to drop objectives");
    }
    if (aObj.contains("tile")) {
        const json& t = aObj["tile"];
        check(t.is_array() && t.size() == 2 && t[0].is_number_integer() && t[1].is_number_integer(), aFile, aRec,
              "\"tile\" is [column, row]");
        // Without its own map the tile would be paired with the default map name.
        check(aObj.contains("map"), aFile, aRec, "a target tile needs its \"map\"");
        x = t[0].get<std::int32_t>();
        y = t[1].get<std::int32_t>();
        // With both numbers above 1, a given target cannot be mistaken for the default 1,1.
        check(x > 1 && y > 1, aFile, aRec, "target tiles start at column and row 2");
    }
    std::int32_t arrow = aObj.contains("arrow") ? intOf(aObj, "arrow", aFile, aRec) : 0;
    return join({std::to_string(kind), std::to_string(value), amount, amount2, amount3, std::to_string(arrow),
                 std::to_string(x), std::to_string(y), targetMap},
                ",");
}

// Gives five fields: type, value, amount and two zeros. {"coins": 50} becomes "2,50,0,0,0" and
// {"item": 35, "amount": 2} becomes "3,35,2,0,0".
std::string rewardText(const json& aObj, const KnownIDs& aKnown, const std::string& aFile, const std::string& aRec) {
    check(aObj.is_object(), aFile, aRec, "a reward is a record");
    if (aObj.contains("coins")) {
        check(aObj.size() == 1, aFile, aRec, "a coin reward is {\"coins\": N}");
        std::int32_t coins = intOf(aObj, "coins", aFile, aRec);
        check(coins > 0, aFile, aRec, "coin rewards are above 0");
        return "2," + std::to_string(coins) + ",0,0,0";
    }
    check(aObj.contains("item"), aFile, aRec, "a reward is {\"coins\": N} or {\"item\": ID, \"amount\": N}");
    for (auto it = aObj.begin(); it != aObj.end(); ++it)
        check(it.key() == "item" || it.key() == "amount", aFile, aRec, "reward: unknown field \"" + it.key() + "\"");
    std::int32_t item = intOf(aObj, "item", aFile, aRec);
    check(item != 0, aFile, aRec, "item rewards name an item");
    checkKnown(aKnown.items, item, aKnown.itemsFile, "item", aFile, aRec);
    // A left-out amount is stored as 0, which means once. checkTable treats 0 and 1 as the same
    // when it compares the named records.
    std::int32_t amount = aObj.contains("amount") ? intOf(aObj, "amount", aFile, aRec) : 0;
    check(amount >= 0, aFile, aRec, "reward amounts are 0 (once) or more");
    return "3," + std::to_string(item) + "," + std::to_string(amount) + ",0,0";
}

}  // namespace

// Collects the "id" of each record in the named list. Entries without a whole-number id are
// skipped rather than refused, so the set may be smaller than the list, and checkKnown takes an
// empty set as "do not check".
std::set<std::int32_t> readTableIDs(const std::filesystem::path& aFile, const std::string& aListKey) {
    const std::string file = aFile.generic_string();
    json doc = zvtools::readJson(aFile);
    check(doc.is_object() && doc.contains(aListKey) && doc[aListKey].is_array(), file, "",
          "needs a \"" + aListKey + "\" list");
    std::set<std::int32_t> ids;
    for (const json& r : doc[aListKey])
        if (r.is_object() && r.contains("id") && r["id"].is_number_integer()) ids.insert(r["id"].get<std::int32_t>());
    return ids;
}

// Reads every .json file of the folder itself, not of its subfolders. Ids must be unique across
// all files, and the result is ordered by id, so how quests are spread over files does not affect
// the table.
std::vector<CompiledQuest> compileQuests(const std::filesystem::path& aFolder, const World& aWorld,
                                         const KnownIDs& aKnown) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(aFolder))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified. With sorted paths a repeated id is reported against the same
    // file on every machine.
    std::sort(files.begin(), files.end());
    check(!files.empty(), aFolder.generic_string(), "", "no quest sources (*.json)");

    std::vector<CompiledQuest> out;
    std::map<std::int32_t, std::string> seen;
    // The priors are only collected while reading, since a quest may follow one from a file that
    // is read later.
    std::vector<std::pair<std::int32_t, std::int32_t>> priors;  // (quest, prior) for the cross check
    for (const auto& path : files) {
        const std::string file = path.generic_string();
        json doc = zvtools::readJson(path);
        check(doc.is_object() && doc.contains("quests") && doc["quests"].is_array(), file, "",
              "needs a \"quests\" list");
        for (const json& q : doc["quests"]) {
            check(q.is_object() && q.contains("id") && q["id"].is_number_integer(), file, "",
                  "a quest without a whole-number id");
            CompiledQuest c;
            c.file = file;
            c.id = q["id"].get<std::int32_t>();
            const std::string r = rec(c.id);
            // The message is built even when the check passes. Without the conditional, seen[c.id]
            // would add an empty entry for each new id.
            check(!seen.count(c.id), file, r, "id already used in " + (seen.count(c.id) ? seen[c.id] : ""));
            seen[c.id] = file;
            static const std::set<std::string> KEYS = {"id",         "name",    "main",     "from",
                                                       "to",         "after",   "timeLimit", "objectives",
                                                       "rewards",    "offer",   "progress", "thanks",
                                                       "summary"};
            for (auto it = q.begin(); it != q.end(); ++it)
                check(KEYS.count(it.key()), file, r, "unknown field \"" + it.key() + "\"");

            std::string name = q.contains("name") ? q["name"].get<std::string>() : "";
            checkText(name, file, r, "name");
            // The name is stored unpacked, so either character would cut the record apart when the
            // table is split.
            check(name.find(',') == std::string::npos && name.find('|') == std::string::npos, file, r,
                  "a name holds no \",\" or \"|\"");
            check(q.contains("main") && q["main"].is_boolean(), file, r, "needs \"main\": true or false");
            Place from = placeOf(q, "from", aWorld, file, r);
            Place to = placeOf(q, "to", aWorld, file, r);

            std::string reqs;
            // "after": null counts the same as no "after": the requirement text stays empty. A
            // prior of 1000 gives "3,1000,0,0,0", and checkTable expects the game to read this as
            // one prior-quest requirement.
            if (q.contains("after") && !q["after"].is_null()) {
                std::int32_t prior = intOf(q, "after", file, r);
                check(prior != c.id, file, r, "a quest cannot follow itself");
                reqs = "3," + std::to_string(prior) + ",0,0,0";
                priors.emplace_back(c.id, prior);
            }

            std::vector<std::string> objectives, rewards;
            if (q.contains("objectives")) {
                check(q["objectives"].is_array(), file, r, "\"objectives\" is a list");
                std::size_t n = 0;
                // The number in the error text counts from 1, so "quest 14 objective 2" is the
                // second entry of the list.
                for (const json& o : q["objectives"])
                    objectives.push_back(objectiveText(o, aWorld, aKnown, file, r + " objective " + std::to_string(++n)));
            }
            if (q.contains("rewards")) {
                check(q["rewards"].is_array(), file, r, "\"rewards\" is a list");
                std::size_t n = 0;
                for (const json& w : q["rewards"])
                    rewards.push_back(rewardText(w, aKnown, file, r + " reward " + std::to_string(++n)));
            }

            std::string offer = pagesText(q, "offer", file, r);
            std::string progress = pagesText(q, "progress", file, r);
            std::string thanks = pagesText(q, "thanks", file, r);
            // The thanks text is packed below together with "|0", so a "|" of its own would add
            // another part to that field.
            check(thanks.find('|') == std::string::npos, file, r, "the thanks text holds no \"|\"");
            std::string summary;
            if (q.contains("summary")) {
                check(q["summary"].is_string(), file, r, "\"summary\" is one line of text");
                summary = q["summary"].get<std::string>();
                checkText(summary, file, r, "summary");
                check(summary.find('^') == std::string::npos, file, r, "the summary is a single page");
            }
            std::int32_t timeLimit = q.contains("timeLimit") ? intOf(q, "timeLimit", file, r) : 0;
            check(timeLimit >= 0, file, r, "the time limit is in minutes, 0 for none");

            // The position is the meaning here: the game finds the fields by index, so the order
            // and the number of 15 must fit QuestBase. Lists and long texts are packed because
            // they hold "," or "|" themselves, while ids, the name, map names and flags stay
            // plain.
            c.fields = {std::to_string(c.id),
                        name,
                        from.map,
                        std::to_string(from.npc),
                        to.map,
                        std::to_string(to.npc),
                        Compressor::Compress(reqs),
                        Compressor::Compress(join(objectives, "|")),
                        Compressor::Compress(join(rewards, "|")),
                        Compressor::Compress(offer),
                        Compressor::Compress(progress),
                        Compressor::Compress(thanks + "|0"),
                        q["main"].get<bool>() ? "1" : "0",
                        Compressor::Compress(summary),
                        std::to_string(timeLimit)};
            out.push_back(std::move(c));
        }
    }
    // Now that all files are read, each prior must be a known id. Quest was entered in seen before
    // its prior was collected, so seen[quest] finds its file.
    for (const auto& [quest, prior] : priors)
        if (prior != NO_SUCH_QUEST)
            check(seen.count(prior), seen[quest], rec(quest), "follows quest " + std::to_string(prior) + ", which no source has");
    // expectedIDs rises from start to end and checkTable compares position by position, so the
    // table has to be in id order.
    std::stable_sort(out.begin(), out.end(), [](const CompiledQuest& a, const CompiledQuest& b) { return a.id < b.id; });
    return out;
}

// The last record gets its "|" too. Two records give "a|b|", which splits into "a", "b" and an
// empty piece that checkTable requires and then drops.
std::string tableText(const std::vector<CompiledQuest>& aQuests) {
    std::string text;
    for (const CompiledQuest& c : aQuests) text += join(c.fields, ",") + "|";
    return text;
}

namespace {

// One quest that must come out exactly as written here. The amount in objectives is text because
// it is a map name for defeats and a count for other kinds. The times in rewards is 0 for coins
// and at least 1 for items.
struct Expected {
    std::int32_t id;
    const char* fromMap;
    std::int32_t fromNPC;
    const char* toMap;
    std::int32_t toNPC;
    std::int32_t prior;  // 0 none
    std::vector<std::tuple<std::int32_t, std::int32_t, std::string>> objectives;  // kind, value, amount
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> rewards;    // kind, value, times
    bool main;
};

// A sample of quests compared in full, besides the totals over the whole table. The row for 1013,
// for instance, says that it goes from NPC 4 to NPC 2 of Dittisham, follows 1000, and gives item
// 38 once and item 35 twice. Changing one of these quests in the sources means changing its row
// too.
const std::vector<Expected>& namedRecords() {
    static const std::vector<Expected> rows = {
        {999, "Dittisham", 1, "Dittisham", 3, 0, {}, {}, true},
        {1000, "Dittisham", 3, "Dittisham", 4, 999, {}, {}, true},
        {1013, "Dittisham", 4, "Dittisham", 2, 1000, {}, {{3, 38, 1}, {3, 35, 2}}, true},
        {1014, "Dittisham", 2, "Dittisham", 2, 1013, {{1, 27, "1"}}, {{2, 50, 0}, {3, 35, 2}, {3, 38, 1}}, true},
        {1015, "Dittisham", 2, "Dittisham", 2, 1014, {}, {{3, 48, 1}, {3, 51, 1}, {3, 53, 1}, {3, 58, 1}}, true},
        {18, "Dittisham", 25, "Dittisham", 25, 1015, {{3, 8, "Dittisham"}}, {{2, 50, 0}}, true},
        {1019, "Dittisham", 25, "Dittisham", 6, 20, {}, {{2, 25, 0}}, true},
        {12, "Dittisham", 6, "Greenway", 2, 1019, {{10, 80, "1"}}, {{2, 50, 0}}, true},
        {17, "Greenway", 3, "Greenway", 4, 16, {}, {}, true},
        {27, "Bowden", 1, "Bowden", 2, 17, {}, {}, true},
        {37, "Bowden", 12, "Bowden", 12, 33, {{1, 51, "1"}}, {{2, 100, 0}, {3, 1, 2}}, false},
        {53, "Kingsbridge", 3, "Cartel Floor Five", 1, 52, {{3, 1, "Cartel Floor Five"}}, {{2, 200, 0}}, true},
        {55, "Kingsbridge", 2, "Alvington", 4, 53, {}, {{2, 150, 0}}, true},
        {75, "Dittisham", 4, "Jamestown", 8, 74,
         {{3, 1, "Jamestown"}, {3, 2, "Jamestown"}, {3, 3, "Jamestown"}, {3, 4, "Jamestown"}, {3, 5, "Jamestown"},
          {3, 6, "Jamestown"}, {3, 7, "Jamestown"}},
         {{2, 500, 0}}, true},
    };
    return rows;
}

// The ranges hold 20, 15, 44, 1, 17 and 3 ids, which makes 100. They are added in rising order,
// the order compileQuests sorts by.
std::vector<std::int32_t> expectedIDs() {
    std::vector<std::int32_t> ids;
    for (int i = 12; i <= 31; ++i) ids.push_back(i);
    for (int i = 33; i <= 47; ++i) ids.push_back(i);
    for (int i = 49; i <= 92; ++i) ids.push_back(i);
    ids.push_back(96);
    for (int i = 999; i <= 1015; ++i) ids.push_back(i);
    for (int i = 1017; i <= 1019; ++i) ids.push_back(i);
    return ids;
}

// Pages are one more than the "^" marks between them, so "A^B" counts 2. The empty text needs its
// own case, or it would count as one page.
std::size_t countPages(const std::string& aText) {
    return aText.empty() ? 0 : static_cast<std::size_t>(std::count(aText.begin(), aText.end(), '^')) + 1;
}

}  // namespace

// Works from coarse to fine: the shape of the text, the ids, the rules for each quest, the totals,
// and at last the named quests. The later steps look quests up by id and depend on the id
// comparison having passed.
void checkTable(const std::vector<CompiledQuest>& aQuests, const std::string& aTable) {
    // Read the table exactly as the game does: split at "|", drop the piece after the last one,
    // split each record at ",".
    std::vector<std::string> pieces = split(aTable, '|');
    check(!pieces.empty() && pieces.back().empty(), "quest table", "", "the table ends with \"|\"");
    pieces.pop_back();
    // A separator that slipped into a record unpacked would show up here as an extra piece.
    check(pieces.size() == aQuests.size(), "quest table", "", "record count differs from the sources");

    std::map<std::int32_t, const CompiledQuest*> source;
    // The pointers lead into aQuests, which outlives this map. They serve only to name the source
    // file in errors.
    for (const CompiledQuest& c : aQuests) source[c.id] = &c;
    auto fileOf = [&](std::int32_t aID) { return source.count(aID) ? source[aID]->file : std::string("quest table"); };
    auto whole = [](const std::string& aWhat) { return "quest table (" + aWhat + ")"; };

    std::vector<std::shared_ptr<Quest>> quests;
    for (const std::string& piece : pieces) {
        eng::ValueList row = QuestBase::rowFromText(piece);
        auto q = std::make_shared<Quest>(row);
        check(row.size() == QuestBase::RECORD_FIELDS, fileOf(q->questID), rec(q->questID), "record has not 15 fields");
        // Every objective entry carries all nine fields.
        std::string objectives = Compressor::UnCompress(row[QuestBase::DATABASE_QUESTOBJECTIVES_INDEX].asString());
        if (!objectives.empty())
            for (const std::string& o : split(objectives, '|'))
                check(split(o, ',').size() == 9, fileOf(q->questID), rec(q->questID), "objective without nine fields");
        quests.push_back(std::move(q));
    }

    // Ids, in table order.
    std::vector<std::int32_t> ids;
    for (const auto& q : quests) ids.push_back(q->questID);
    std::vector<std::int32_t> want = expectedIDs();
    // Running to the longer of the two lists finds both missing and surplus ids. If 13 is missing,
    // 14 stands at index 1; it is a valid id, so 13 is reported as missing. If 32 is added, it
    // stands at index 20 where 33 is wanted and is reported as not belonging to the table.
    for (std::size_t i = 0; i < std::max(ids.size(), want.size()); ++i) {
        if (i < ids.size() && i < want.size() && ids[i] == want[i]) continue;
        if (i < ids.size() && std::find(want.begin(), want.end(), ids[i]) == want.end())
            fail(fileOf(ids[i]), rec(ids[i]), "is not an id of the game's quest table");
        fail("quest table", i < want.size() ? rec(want[i]) : "",
             "the table holds 100 quests with ids 12-31, 33-47, 49-92, 96, 999-1015, 1017-1019 in that order; " +
                 (i < want.size() ? "quest " + std::to_string(want[i]) + " is missing" : "too many records"));
    }

    auto expectCount = [&](std::size_t aGot, std::size_t aWant, const std::string& aWhat) {
        check(aGot == aWant, whole(aWhat), "",
              aWhat + ": " + std::to_string(aGot) + " where the table has " + std::to_string(aWant));
    };

    // The six ids without a prior quest leave 94 of the 100 with one, and the five without a
    // reward leave 95. The totals below repeat these numbers, so a change to either set has to be
    // made there as well.
    const std::set<std::int32_t> NO_REQ = {96, 999, 1009, 1010, 1011, 1012};
    const std::set<std::int32_t> NO_REW = {17, 27, 30, 999, 1000};
    std::size_t withReq = 0, withObj = 0, objTotal = 0, withRew = 0, rewTotal = 0, coinRew = 0, itemRew = 0;
    std::size_t offerNames = 0, thanksNames = 0, mains = 0, arrowsOff = 0;
    std::map<std::int32_t, std::size_t> kinds;
    std::set<double> dropChances;
    std::set<std::int32_t> itemAmounts;
    std::set<std::string> assignMaps, finishMaps;
    for (const auto& q : quests) {
        const std::int32_t id = q->questID;
        const std::string f = fileOf(id), r = rec(id);
        const auto& reqs = *q->requirementList();
        if (NO_REQ.count(id)) {
            check(reqs.empty(), f, r, "this quest has no requirement");
        } else {
            // The size is tested first, so reqs[0] is read only when there is exactly one entry.
            check(reqs.size() == 1 && reqs[0].type == QuestBase::REQ_PRIOR_QUEST && reqs[0].amount == 0, f, r,
                  "needs exactly one prior quest (\"after\")");
            ++withReq;
        }
        // 105 is not an id of the table, so this link cannot be checked against a record and is
        // compared directly.
        if (id == 1007) check(q->preceedingQuest() == NO_SUCH_QUEST, f, r, "must follow quest 105");

        const auto& objs = *q->objectiveList();
        if (!objs.empty()) {
            check(objs.size() <= 7, f, r, "at most 7 objectives");
            ++withObj;
        }
        objTotal += objs.size();
        // Only tallies are made in this loop. They are compared with the expected totals once all
        // quests have been seen.
        for (const QuestObjective& o : objs) {
            ++kinds[o.type];
            if (o.arrowBehaviour != 0) ++arrowsOff;
            if (o.type == QuestBase::QUEST_GETITEMSFROMCREATURE) dropChances.insert(o.amount2);
        }

        const auto& rews = *q->rewardList();
        if (NO_REW.count(id)) check(rews.empty(), f, r, "this quest has no reward");
        else check(!rews.empty(), f, r, "this quest has rewards");
        if (!rews.empty()) ++withRew;
        rewTotal += rews.size();
        for (const QuestListEntry& w : rews) {
            if (w.type == QuestBase::REW_CASH) {
                ++coinRew;
                check(w.value >= 25 && w.value <= 1000, f, r, "coin rewards are 25 to 1000");
            } else if (w.type == QuestBase::REW_ITEM) {
                ++itemRew;
                itemAmounts.insert(w.amount);
                check(w.amount >= 0 && w.amount <= 2, f, r, "item reward amounts are 0, 1 or 2");
            } else {
                fail(f, r, "rewards are coins or items");
            }
        }

        check(countPages(q->preText()) <= 5, f, r, "the offer has at most five pages");
        check(countPages(q->postText()) <= 4, f, r, "the thanks text has at most four pages");
        if (q->preText().find("<PlayerName>") != std::string::npos) ++offerNames;
        if (q->postText().find("<PlayerName>") != std::string::npos) ++thanksNames;
        if (id == 999 || id == 1000) {
            check(q->preText().empty() && q->midText().empty(), f, r, "has no offer and no in-progress text");
        } else {
            check(!q->preText().empty() && !q->midText().empty(), f, r, "needs an offer and an in-progress text");
        }
        check(!q->postText().empty(), f, r, "needs a thanks text");
        // Comparing the two truth values tests both directions at once: 1001 must have no short
        // description, and every other quest must have one. The name check for 1007 works the same
        // way.
        check((id == 1001) == q->shortDescriptionText().empty(), f, r,
              id == 1001 ? "has no short description" : "needs a short description");
        check((id == 1007) == q->name().empty(), f, r, id == 1007 ? "has an empty name" : "needs a name");
        check(q->redoAfter == 0, f, r, "built-in quests cannot be repeated");
        if (q->forced) ++mains;
        // Quest 37 has 10 minutes, quest 1007 has 60, and all others must have no limit.
        std::int32_t limit = id == 37 ? 10 : id == 1007 ? 60 : 0;
        check(q->timeToComplete == limit, f, r, "time limit must be " + std::to_string(limit) + " minutes");
        assignMaps.insert(q->startMap());
        finishMaps.insert(q->finishMap());
    }

    // These totals describe the table as a whole, so adding or removing one objective or reward in
    // the sources needs matching changes here. They also fit together: 85 + 58 + 7 + 6 + 5 + 2
    // kinds make the 163 objectives, and 92 coin and 31 item rewards make the 123 entries.
    expectCount(withReq, 94, "records with a prior quest");
    expectCount(withObj, 73, "records with objectives");
    expectCount(objTotal, 163, "objectives");
    expectCount(kinds[QuestBase::QUEST_DEFEATNPC], 85, "defeat-NPC objectives");
    expectCount(kinds[QuestBase::QUEST_CATCH], 58, "catch objectives");
    expectCount(kinds[QuestBase::QUEST_GETITEMSFROMCREATURE], 7, "item-from-creature objectives");
    expectCount(kinds[QuestBase::QUEST_KILLCREATURES], 6, "kill objectives");
    expectCount(kinds[QuestBase::QUEST_FINDITEM], 5, "find-item objectives");
    expectCount(kinds[QuestBase::QUEST_DELIVERITEM], 2, "deliver objectives");
    expectCount(arrowsOff, 1, "objectives whose arrow stays (\"arrow\" not 0)");
    // Comparing whole sets refuses a new chance as well as one that is no longer used. The doubles
    // compare exactly because the sources allow whole percentages only.
    check(dropChances == std::set<double>{50, 80, 100}, whole("drop chances"), "",
          "the drop chances are 100, 80 and 50 percent, each used");
    expectCount(withRew, 95, "records with rewards");
    expectCount(rewTotal, 123, "reward entries");
    expectCount(coinRew, 92, "coin rewards");
    expectCount(itemRew, 31, "item rewards");
    check(itemAmounts == std::set<std::int32_t>{0, 1, 2}, whole("item reward amounts"), "",
          "item rewards use the amounts 0, 1 and 2");
    expectCount(offerNames, 21, "offer texts with <PlayerName>");
    expectCount(thanksNames, 18, "thanks texts with <PlayerName>");
    expectCount(mains, 49, "main quests");
    // These count different maps, not quests, as the names were gathered in sets.
    expectCount(assignMaps.size(), 20, "maps of assigning NPCs");
    expectCount(finishMaps.size(), 26, "maps of completion NPCs");

    std::map<std::int32_t, std::shared_ptr<Quest>> byID;
    for (const auto& q : quests) byID[q->questID] = q;

    for (const Expected& e : namedRecords()) {
        // operator[] would give a null pointer for an id that is not in the table. The id
        // comparison above has passed by now, so each id listed here and below must be in
        // expectedIDs.
        const auto& q = byID[e.id];
        const std::string f = fileOf(e.id), r = rec(e.id);
        check(q->startMap() == e.fromMap && q->startNPC() == e.fromNPC, f, r,
              std::string("is assigned by NPC ") + std::to_string(e.fromNPC) + " of \"" + e.fromMap + "\"");
        check(q->finishMap() == e.toMap && q->finishNPC() == e.toNPC, f, r,
              std::string("is handed in to NPC ") + std::to_string(e.toNPC) + " of \"" + e.toMap + "\"");
        check(q->preceedingQuest() == e.prior, f, r, "must follow quest " + std::to_string(e.prior));
        check(q->forced == e.main, f, r, e.main ? "is a main quest" : "is a side quest");
        std::vector<std::tuple<std::int32_t, std::int32_t, std::string>> objs;
        for (const QuestObjective& o : *q->objectiveList()) objs.emplace_back(o.type, o.value, o.amount);
        // The vectors are compared entry by entry, so the order of the objectives in the source
        // matters too. The same holds for the rewards below.
        check(objs == e.objectives, f, r, "objectives differ from the ones the game relies on");
        std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> rews;
        // Brings both spellings of "once" to the same form: an item stored with amount 0 or 1
        // compares as 1, and 2 stays 2. Coins compare as 0 whatever their amount field holds.
        for (const QuestListEntry& w : *q->rewardList())
            rews.emplace_back(w.type, w.value, w.type == QuestBase::REW_ITEM ? (w.amount == 0 ? 1 : w.amount) : 0);
        check(rews == e.rewards, f, r, "rewards differ from the ones the game relies on");
    }

    // The main story: each quest follows the one before it.
    const std::vector<std::int32_t> story = {999, 1000, 1013, 1014, 1015, 18, 19, 20, 1019, 12, 13, 14, 15, 16, 17, 27};
    // Starts at the second entry, since each step looks back at the one before. That 999 has no
    // prior and is a main quest is covered by its own row in namedRecords.
    for (std::size_t i = 1; i < story.size(); ++i) {
        check(byID[story[i]]->preceedingQuest() == story[i - 1], fileOf(story[i]), rec(story[i]),
              "the main story runs " + std::to_string(story[i - 1]) + " then " + std::to_string(story[i]));
        check(byID[story[i]]->forced, fileOf(story[i]), rec(story[i]), "is a main quest");
    }
    // Defeats followed by one find-item objective.
    for (std::int32_t id : {21, 24, 61, 77}) {
        const auto& objs = *byID[id]->objectiveList();
        // The size test comes first, so back() is not called on an empty list.
        bool shape = objs.size() >= 2 && objs.back().type == QuestBase::QUEST_FINDITEM;
        // The last entry is left out by i + 1 < size, as it is the find-item objective. With three
        // objectives, entries 0 and 1 must be defeats. The loop ends as soon as shape turns false.
        for (std::size_t i = 0; shape && i + 1 < objs.size(); ++i) shape = objs[i].type == QuestBase::QUEST_DEFEATNPC;
        check(shape, fileOf(id), rec(id), "has defeat-NPC objectives followed by one find-item objective");
    }
}

// Prints what the game would read from a table, for people to look at. Empty pieces are skipped,
// which covers the one after the final "|".
std::string dumpTable(const std::string& aTable) {
    std::ostringstream out;
    for (const std::string& piece : split(aTable, '|')) {
        if (piece.empty()) continue;
        eng::ValueList row = QuestBase::rowFromText(piece);
        Quest q(row);
        out << "quest " << q.questID << " \"" << q.name() << "\"" << (q.forced ? " main" : " side") << "\n";
        out << "  from " << q.startMap() << " " << q.startNPC() << "  to " << q.finishMap() << " " << q.finishNPC()
            << "  after " << q.preceedingQuest() << "  limit " << q.timeToComplete << "\n";
        // Objectives and rewards are shown in their stored form, with entries joined by "|", and
        // not through the parsed lists, so every field of an entry can be seen. A record too short
        // to hold the field prints an empty text.
        for (std::size_t f : {QuestBase::DATABASE_QUESTOBJECTIVES_INDEX, QuestBase::DATABASE_QUESTREWARDS_INDEX}) {
            std::string text = row.size() > f ? Compressor::UnCompress(row[f].asString()) : "";
            out << (f == QuestBase::DATABASE_QUESTREWARDS_INDEX ? "  rewards: " : "  objectives: ") << text << "\n";
        }
        out << "  offer: " << q.preText() << "\n  progress: " << q.midText() << "\n  thanks: " << q.postText()
            << "\n  summary: " << q.shortDescriptionText() << "\n";
    }
    return out.str();
}

}  // namespace questsc
