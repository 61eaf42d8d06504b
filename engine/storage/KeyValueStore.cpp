/*
 * Keeps named stores in memory and writes the changed ones to JSON files in the background. open()
 * hands out one object per known name, reading its file through load() the first time. A change
 * raises _version; commitAll() compares that with the durable counter, turns the data into text on
 * the calling thread and posts the text, not the live map, to the storage thread. The posted job
 * reports back through the atomics in Writes, so _data needs no lock against it. closeAll()
 * destroys the stores, so pointers from open() must not be used after it.
 */
#include "engine/storage/KeyValueStore.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Num.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/FileOps.h"
#include "engine/storage/StorageThread.h"

namespace eng {
namespace {

constexpr int kMaxDepth = 64;

// The map is built on the first call and owns the stores; clearing it in closeAll() is what ends
// the pointers given out by open().
std::map<std::string, std::unique_ptr<KeyValueStore>>& openStores() {
    static std::map<std::string, std::unique_ptr<KeyValueStore>> stores;
    return stores;
}

// What could not be written as it was: counted while writing, traced once per write.
struct WriteLosses {
    int tooDeep = 0;
    int notFinite = 0;
};

// Goes down one call per level. `losses` is shared by the whole walk, so toJson() can trace
// totals. Null, and kinds without a case of their own, come out as null.
nlohmann::json toJsonValue(const Value& v, int depth, WriteLosses& losses) {
    switch (v.kind()) {
        case Value::Kind::Bool:
            return v.asBool();
        case Value::Kind::Number: {
            double d = v.asNumber();
            // JSON has no form for NaN or infinity, so the number is gone when the store is read
            // again.
            if (!std::isfinite(d)) {
                ++losses.notFinite;
                return nullptr;
            }
            // Whole numbers below 2 to the 53rd go out as integers: 3.0 is written 3, while 2.5
            // stays 2.5. The size test also keeps the cast within the int64 range.
            if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0) return static_cast<std::int64_t>(d);
            return d;
        }
        case Value::Kind::String:
            return v.asString();
        case Value::Kind::List: {
            auto arr = nlohmann::json::array();
            if (depth >= kMaxDepth) {
                if (!v.asList().empty()) ++losses.tooDeep;
                return arr;
            }
            for (auto& e : v.asList()) arr.push_back(toJsonValue(e, depth + 1, losses));
            return arr;
        }
        case Value::Kind::Map: {
            auto obj = nlohmann::json::object();
            if (depth >= kMaxDepth) {
                if (!v.asMap().empty()) ++losses.tooDeep;
                return obj;
            }
            for (auto& [k, e] : v.asMap()) obj[k] = toJsonValue(e, depth + 1, losses);
            return obj;
        }
        default:
            return nullptr;
    }
}

// JSON numbers of each type become double, so integers past 2 to the 53rd are rounded:
// 9007199254740993 reads as 9007199254740992. There is one call per nesting level, which
// fromJson() bounds beforehand with nestingDepth().
Value fromJsonValue(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean:
            return Value(j.get<bool>());
        case nlohmann::json::value_t::number_integer:
            return Value(static_cast<double>(j.get<std::int64_t>()));
        // The parser gives non-negative integers this type and negative ones the signed type, so
        // both cases are needed.
        case nlohmann::json::value_t::number_unsigned:
            return Value(static_cast<double>(j.get<std::uint64_t>()));
        case nlohmann::json::value_t::number_float:
            return Value(j.get<double>());
        case nlohmann::json::value_t::string:
            return Value(j.get<std::string>());
        case nlohmann::json::value_t::array: {
            ValueList l;
            l.reserve(j.size());
            for (auto& e : j) l.push_back(fromJsonValue(e));
            return Value(std::move(l));
        }
        case nlohmann::json::value_t::object: {
            ValueMap m;
            for (auto it = j.begin(); it != j.end(); ++it) m.emplace(it.key(), fromJsonValue(it.value()));
            return Value(std::move(m));
        }
        default:
            return Value();
    }
}

// Deepest bracket nesting outside strings; stops counting past the limit.
int nestingDepth(const std::string& text) {
    // Brackets in strings must not count: {"a":["[["]} gives 2, one for the brace and one for the
    // list. After a backslash the next character is skipped, so an escaped quote does not end the
    // string. Unbalanced text needs no care here, as the parser refuses it afterwards.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}') --depth;
        // One step past the limit is enough for the caller's test, so the answer is at most 65.
        if (deepest > kMaxDepth) break;
    }
    return deepest;
}

}  // namespace

const std::vector<std::string>& KeyValueStore::knownNames() {
    static const std::vector<std::string> names = {
        "save0", "save1", "save2", "save3",  // the four save slots
        "lastsave",                          // the last slot played
        "musicon", "soundson", "powerwheel", // settings
        "qs2",                               // the quest table last received from the server
        "gateway",                           // the server's address
        "gameservices",                      // local achievements and leaderboard scores
    };
    return names;
}

bool KeyValueStore::isKnownName(const std::string& name) {
    const auto& names = knownNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

KeyValueStore* KeyValueStore::open(const std::string& name) {
    if (!isKnownName(name)) {
        trace("storage: refused unknown store \"" + name + "\"");
        return nullptr;
    }
    auto& stores = openStores();
    auto it = stores.find(name);
    if (it != stores.end()) return it->second.get();
    auto store = std::make_unique<KeyValueStore>(name);
    store->load();
    // The store is kept whatever load() found, so a later open() gives the same object and does
    // not try the file again.
    return stores.emplace(name, std::move(store)).first->second.get();
}

KeyValueStore::KeyValueStore(std::string name) : _name(std::move(name)) {}

// "save0" gives save0.json in the data directory. An unknown name gives "", which load() and
// commitAll() take as no file to touch.
std::string KeyValueStore::pathFor(const std::string& name) {
    if (!isKnownName(name)) return "";
    return DataDir::file(name + ".json");
}

// Runs once, from open(), before anyone else has the store. It leaves _version at 0, so a store
// just read is not dirty and its file is not rewritten until something changes.
void KeyValueStore::load() {
    _data.clear();
    const std::string path = pathFor(_name);
    if (path.empty()) return;
    // A kill between writing the temporary file and renaming it leaves it behind; the store file
    // itself is whole either way.
    const std::string tmp = path + ".tmp";
    // ENOENT is the usual case: the last write ended with its rename and left no temporary file.
    if (FileOps::current().unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        // Something that is no file (a directory, say) has the temporary's name: every write would
        // fail on it, in this run and later ones. It is moved aside as a damaged store is.
        std::string why;
        const std::string aside = setFileAside(tmp, why);
        if (aside.empty())
            trace("storage: the temporary file of store "" + _name + "" cannot be removed or set aside (" + why +
                  "); writing the store fails until it is gone");
        else
            trace("storage: the temporary file of store "" + _name + "" could not be removed; it is kept as " +
                  aside);
    }
    std::string text, error;
    switch (readFile(path, text, error)) {
        case FileRead::Missing:
            return;  // no file yet: an empty store
        case FileRead::Failed:
            // The save is on the device but cannot be read now: it must not be replaced.
            _writable = false;
            trace("storage: store \"" + _name + "\" cannot be read (" + error +
                  "); it is kept as it is and not written in this run");
            return;
        case FileRead::Ok:
            break;
    }
    if (fromJson(text, _data, error)) return;
    _data.clear();
    std::string why;
    const std::string aside = setFileAside(path, why);
    if (aside.empty()) {
        // A later write would rename its file over the damaged one, which is the only copy, so
        // writing is turned off.
        _writable = false;
        trace("storage: store \"" + _name + "\" is damaged (" + error + ") and cannot be set aside (" + why +
              "); it starts empty and is not written in this run");
        return;
    }
    // _writable stays true: the path is free now, and the first change creates a new file there.
    _setAside = true;
    trace("storage: store \"" + _name + "\" is damaged (" + error + "); it starts empty, the old file is kept as " +
          aside);
}

std::string KeyValueStore::toJson(const ValueMap& data) { return toJson(data, ""); }

// Losses are added up over the whole tree first, so a store with hundreds of bad numbers gives one
// trace line. An empty storeName, as the one-argument form passes, is traced as "a store".
std::string KeyValueStore::toJson(const ValueMap& data, const std::string& storeName) {
    auto obj = nlohmann::json::object();
    WriteLosses losses;
    for (auto& [k, v] : data) obj[k] = toJsonValue(v, 1, losses);
    const std::string who = storeName.empty() ? std::string("a store") : "store \"" + storeName + "\"";
    if (losses.tooDeep > 0)
        trace("storage: " + who + ": " + std::to_string(losses.tooDeep) + " value(s) nested deeper than " +
              std::to_string(kMaxDepth) + " written empty");
    if (losses.notFinite > 0)
        trace("storage: " + who + ": " + std::to_string(losses.notFinite) +
              " number(s) that are not finite written as null");
    return obj.dump();
}

// The depth is measured on the raw text before the recursive conversion can see it. On failure
// `out` is left empty and `error` holds the reason, which load() traces.
bool KeyValueStore::fromJson(const std::string& text, ValueMap& out, std::string& error) {
    out.clear();
    if (text.empty()) {
        error = "empty file";
        return false;
    }
    if (nestingDepth(text) > kMaxDepth) {
        error = "nested too deeply";
        return false;
    }
    // The last argument turns exceptions off, so bad text comes back as a discarded value instead
    // of a throw.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not JSON";
        return false;
    }
    // Text such as [1,2] or 7 is valid JSON but has no keys to fill a store with.
    if (!j.is_object()) {
        error = "not a JSON record";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) out.emplace(it.key(), fromJsonValue(it.value()));
    return true;
}

bool KeyValueStore::has(const std::string& key) const { return _data.count(key) != 0; }

// The null for a missing key is one static object, so the reference outlives the call. Use a
// reference to a stored value before the store changes again.
const Value& KeyValueStore::get(const std::string& key) const {
    static const Value null;
    auto it = _data.find(key);
    return it == _data.end() ? null : it->second;
}

// Numbers and booleans are turned into text, so the fallback is left for a missing key, null, a
// list or a map.
std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) const {
    const Value& v = get(key);
    if (v.isString()) return v.asString();
    if (v.isNumber()) return num::toShortest(v.asNumber());
    if (v.isBool()) return v.asBool() ? "true" : "false";
    return fallback;
}

// Text is handed to num::numberFromText whatever it holds, and that answer is returned instead of
// the fallback.
double KeyValueStore::getNumber(const std::string& key, double fallback) const {
    const Value& v = get(key);
    if (v.isNumber() || v.isBool()) return v.asNumber();
    if (v.isString()) return num::numberFromText(v.asString());
    return fallback;
}

std::int32_t KeyValueStore::getInt(const std::string& key, std::int32_t fallback) const {
    if (!has(key) || get(key).isNull()) return fallback;
    const Value& v = get(key);
    // Kinds that give no number are turned away first, so the fallback is returned as it is and
    // not passed through num::toInt32.
    if (!v.isNumber() && !v.isBool() && !v.isString()) return fallback;
    return num::toInt32(getNumber(key, fallback));
}

bool KeyValueStore::getBool(const std::string& key, bool fallback) const {
    const Value& v = get(key);
    if (v.isBool() || v.isNumber()) return v.asBool();
    // Only the exact text "true" counts; "1" and "True" read as false, not as the fallback.
    if (v.isString()) return v.asString() == "true";
    return fallback;
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> out;
    for (auto& [k, v] : _data) out.push_back(k);
    return out;
}

void KeyValueStore::set(const std::string& key, Value value) {
    if (value.isObject()) value = Value();
    _data[key] = std::move(value);
    // Raised without comparing old and new, so setting the same value again also leads to a write,
    // as does removing an absent key.
    ++_version;
}

void KeyValueStore::remove(const std::string& key) {
    _data.erase(key);
    ++_version;
}

void KeyValueStore::clear() {
    _data.clear();
    ++_version;
}

// After two changes _version is 2; a finished write of version 1 sets durable to 1, and the store
// stays dirty until version 2 is written.
bool KeyValueStore::dirty() const { return _version > _writes->durable.load(); }

// For each open store this decides in turn: nothing new, not writable, already on its way, waiting
// for its retry time, or write now. It does not wait for the disk, and a store passed over is
// looked at again by the next call.
void KeyValueStore::commitAll(bool aRetryNow) {
    const auto now = std::chrono::steady_clock::now();
    for (auto& [name, store] : openStores()) {
        // The job below captures this shared_ptr, so the counters live as long as the job needs
        // them, even without the store.
        auto writes = store->_writes;
        if (store->_version <= writes->durable.load()) {
            store->_retryDelay = {};
            continue;
        }
        if (!store->_writable) {
            // The store stays dirty and comes by here every frame, so the flag keeps this to one
            // line.
            if (!store->_refusalTraced) {
                store->_refusalTraced = true;
                trace("storage: store \"" + name + "\" was not read, so it is not written: changes stay in memory");
            }
            continue;
        }
        // A newer version is queued behind the one on its way; a failed write (nothing on its way
        // and still not durable) is queued again: the store stays dirty until a write succeeds.
        if (store->_version <= store->_queued && writes->inFlight.load() > 0) continue;
        // A write that keeps failing is tried at a slower and slower pace (up to kMaxRetryDelay
        // apart), not every frame, unless a flush asks for it now.
        const bool failing = writes->failing.load();
        if (failing && !aRetryNow && now < store->_retryAt) continue;
        if (failing) {
            // The delay doubles up to the cap: 1000, 2000, 4000, 8000, 16000, then 30000 ms
            // instead of 32000. _retryAt begins at the clock's zero, so the very first retry goes
            // out without a wait.
            store->_retryDelay = std::min(kMaxRetryDelay, std::max(kFirstRetryDelay, store->_retryDelay * 2));
            store->_retryAt = now + store->_retryDelay;
        } else {
            store->_retryDelay = {};
        }
        std::string path = pathFor(name);
        if (path.empty()) continue;
        std::string text = toJson(store->_data, name);
        // Taken together with the text: a change made later raises _version above this number, so
        // finishing this write does not hide it.
        const std::uint64_t version = store->_version;
        store->_queued = version;
        // Raised before the post, so the job cannot lower the count first.
        writes->inFlight.fetch_add(1);
        StorageThread::instance().post([path = std::move(path), text = std::move(text), name = name, writes, version] {
            std::string err = writeFileDurably(path, text);
            if (err.empty()) {
                // Raises durable but never lowers it: with durable at 5, a job for version 3
                // leaves it at 5. A failed exchange reloads `seen` and the test runs again.
                std::uint64_t seen = writes->durable.load();
                while (seen < version && !writes->durable.compare_exchange_weak(seen, version)) {
                }
                // exchange answers the old value, so only a switch between failing and working is
                // traced, not each attempt.
                if (writes->failing.exchange(false))
                    MainQueue::instance().post([name] { trace("storage: store \"" + name + "\" is written again"); });
            } else if (!writes->failing.exchange(true)) {
                MainQueue::instance().post([name, err] {
                    trace("storage: writing store \"" + name + "\" failed: " + err + "; it is tried again");
                });
            }
            // Comes last: once commitAll() reads zero, durable and failing already tell how this
            // write ended, so a failed one is paced as a retry.
            writes->inFlight.fetch_sub(1);
        });
    }
}

void KeyValueStore::closeAll() {
    // The argument skips the retry wait, so a store that is backing off gets one more try.
    commitAll(true);
    // Without this wait a store opened again could unlink the temporary file of a write still
    // under way.
    StorageThread::instance().waitIdle();
    openStores().clear();
}

}  // namespace eng
