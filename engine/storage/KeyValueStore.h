#pragma once
// Local key-value stores: one JSON file per store in the data directory (DataDir.h).
//
// A store is opened by name; only the names of the fixed list below are accepted, so no outside
// text ever becomes part of a path. Reads come from memory. Every write changes memory at once and
// marks the store dirty; Storage::endFrame() (or flush()) turns the dirty stores into one durable
// write each (temporary file, fsync, rename, directory fsync) on the storage thread, so a store on
// the device is always either before or after a write, never half-written.
//
// A store file that is empty, truncated or not a JSON record is traced, set aside as
// "<name>.json.damaged" (nothing is deleted) and the store starts empty.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace eng {

class KeyValueStore {
public:
    // The store names the game uses. Add a new store here and nowhere else.
    static const std::vector<std::string>& knownNames();
    static bool isKnownName(const std::string& name);

    // The open store of that name, loaded from its file on first use; nullptr (and a trace line)
    // for a name outside the fixed list. The pointer stays valid until closeAll().
    static KeyValueStore* open(const std::string& name);

    const std::string& name() const { return _name; }

    // Reads. A missing key reads as null.
    bool has(const std::string& key) const;
    const Value& get(const std::string& key) const;
    // Typed reads with the value to use when the key is missing or holds another kind.
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    double getNumber(const std::string& key, double fallback = 0) const;
    std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) const;
    bool getBool(const std::string& key, bool fallback = false) const;
    std::vector<std::string> keys() const;
    const ValueMap& data() const { return _data; }

    // Writes: memory at once, the device at the next endFrame()/flush(). Opaque objects cannot be
    // stored and are written as null.
    void set(const std::string& key, Value value);
    void remove(const std::string& key);
    void clear();
    // Asks for the durable write of this store even when nothing changed (the original "flush").
    void markDirty() { _dirty = true; }
    bool dirty() const { return _dirty; }

    // Queues one durable write for every dirty store (called once per frame by the loop).
    static void commitAll();
    // Commits, waits for the storage thread, then forgets every open store (tests, and reopening
    // after the data directory changed).
    static void closeAll();

    // The file of a store name (for tests and tools).
    static std::string pathFor(const std::string& name);

    // JSON text of a store's content, and the reverse; fromJson answers false for text that is
    // not a JSON record.
    static std::string toJson(const ValueMap& data);
    static bool fromJson(const std::string& text, ValueMap& out, std::string& error);

    explicit KeyValueStore(std::string name);

private:
    void load();

    std::string _name;
    ValueMap _data;
    bool _dirty = false;
};

}  // namespace eng
