#include "engine/storage/KeyValueStore.h"

#include <algorithm>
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
#include "engine/storage/StorageThread.h"

namespace eng {
namespace {

constexpr int kMaxDepth = 64;

std::map<std::string, std::unique_ptr<KeyValueStore>>& openStores() {
    static std::map<std::string, std::unique_ptr<KeyValueStore>> stores;
    return stores;
}

nlohmann::json toJsonValue(const Value& v, int depth) {
    switch (v.kind()) {
        case Value::Kind::Bool:
            return v.asBool();
        case Value::Kind::Number: {
            double d = v.asNumber();
            if (!std::isfinite(d)) return nullptr;
            if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0) return static_cast<std::int64_t>(d);
            return d;
        }
        case Value::Kind::String:
            return v.asString();
        case Value::Kind::List: {
            auto arr = nlohmann::json::array();
            if (depth >= kMaxDepth) return arr;
            for (auto& e : v.asList()) arr.push_back(toJsonValue(e, depth + 1));
            return arr;
        }
        case Value::Kind::Map: {
            auto obj = nlohmann::json::object();
            if (depth >= kMaxDepth) return obj;
            for (auto& [k, e] : v.asMap()) obj[k] = toJsonValue(e, depth + 1);
            return obj;
        }
        default:
            return nullptr;
    }
}

Value fromJsonValue(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean:
            return Value(j.get<bool>());
        case nlohmann::json::value_t::number_integer:
            return Value(static_cast<double>(j.get<std::int64_t>()));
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
    return stores.emplace(name, std::move(store)).first->second.get();
}

KeyValueStore::KeyValueStore(std::string name) : _name(std::move(name)) {}

std::string KeyValueStore::pathFor(const std::string& name) {
    if (!isKnownName(name)) return "";
    return DataDir::file(name + ".json");
}

void KeyValueStore::load() {
    _data.clear();
    const std::string path = pathFor(_name);
    if (path.empty()) return;
    std::string text;
    if (!readWholeFile(path, text)) return;  // no file yet: an empty store
    std::string error;
    if (fromJson(text, _data, error)) return;
    _data.clear();
    const std::string aside = path + ".damaged";
    std::rename(path.c_str(), aside.c_str());
    trace("storage: store \"" + _name + "\" is damaged (" + error + "); it starts empty, the old file is kept as " +
          aside);
}

std::string KeyValueStore::toJson(const ValueMap& data) {
    auto obj = nlohmann::json::object();
    for (auto& [k, v] : data) obj[k] = toJsonValue(v, 1);
    return obj.dump();
}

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
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "not a JSON record";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) out.emplace(it.key(), fromJsonValue(it.value()));
    return true;
}

bool KeyValueStore::has(const std::string& key) const { return _data.count(key) != 0; }

const Value& KeyValueStore::get(const std::string& key) const {
    static const Value null;
    auto it = _data.find(key);
    return it == _data.end() ? null : it->second;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) const {
    const Value& v = get(key);
    if (v.isString()) return v.asString();
    if (v.isNumber()) return num::toShortest(v.asNumber());
    if (v.isBool()) return v.asBool() ? "true" : "false";
    return fallback;
}

double KeyValueStore::getNumber(const std::string& key, double fallback) const {
    const Value& v = get(key);
    if (v.isNumber() || v.isBool()) return v.asNumber();
    if (v.isString()) return num::numberFromText(v.asString());
    return fallback;
}

std::int32_t KeyValueStore::getInt(const std::string& key, std::int32_t fallback) const {
    if (!has(key) || get(key).isNull()) return fallback;
    const Value& v = get(key);
    if (!v.isNumber() && !v.isBool() && !v.isString()) return fallback;
    return num::toInt32(getNumber(key, fallback));
}

bool KeyValueStore::getBool(const std::string& key, bool fallback) const {
    const Value& v = get(key);
    if (v.isBool() || v.isNumber()) return v.asBool();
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
    _dirty = true;
}

void KeyValueStore::remove(const std::string& key) {
    _data.erase(key);
    _dirty = true;
}

void KeyValueStore::clear() {
    _data.clear();
    _dirty = true;
}

void KeyValueStore::commitAll() {
    for (auto& [name, store] : openStores()) {
        if (!store->_dirty) continue;
        store->_dirty = false;
        std::string path = pathFor(name);
        if (path.empty()) continue;
        std::string text = toJson(store->_data);
        StorageThread::instance().post([path = std::move(path), text = std::move(text), name = name] {
            std::string err = writeFileDurably(path, text);
            if (!err.empty())
                MainQueue::instance().post([name, err] { trace("storage: writing store \"" + name + "\" failed: " + err); });
        });
    }
}

void KeyValueStore::closeAll() {
    commitAll();
    StorageThread::instance().waitIdle();
    openStores().clear();
}

}  // namespace eng
