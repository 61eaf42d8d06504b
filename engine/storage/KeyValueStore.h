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
// "<name>.json.damaged" (or ".damaged.1", ".2" ... beside older copies; nothing is deleted) and
// the store starts empty. A store file that exists but cannot be read (no descriptors left, no
// permission, an I/O error) is traced and that store is never written in the run, so the save on
// the device is not replaced by an empty one. A write that fails leaves the store dirty: it is
// tried again, by the frames at a slower pace while it keeps failing (a second apart at first, up
// to half a minute), and at once by a flush (the quit's, or the app losing focus). Anything that
// is not a file (a directory, say) in the place of a store's temporary file is set aside as
// "<name>.json.tmp.damaged" when the store opens.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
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
    void markDirty() { ++_version; }
    // True until the store's latest content is on the device.
    bool dirty() const;
    // False when the store's file could not be read (or, damaged, not set aside): it is not
    // written in this run.
    bool writable() const { return _writable; }
    // True when the store's file was damaged and set aside when it was opened in this run.
    bool wasSetAside() const { return _setAside; }

    // Queues one durable write for every dirty store (called once per frame by the loop). A store
    // whose writes keep failing waits for its retry time unless aRetryNow.
    static void commitAll(bool aRetryNow = false);
    // Commits, waits for the storage thread, then forgets every open store (tests, and reopening
    // after the data directory changed).
    static void closeAll();

    // The file of a store name (for tests and tools).
    static std::string pathFor(const std::string& name);

    // JSON text of a store's content, and the reverse; fromJson answers false for text that is
    // not a JSON record.
    static std::string toJson(const ValueMap& data);
    // The same, tracing values that cannot be written as they are (nested too deeply, numbers
    // that are not finite) under the store's name.
    static std::string toJson(const ValueMap& data, const std::string& storeName);
    static bool fromJson(const std::string& text, ValueMap& out, std::string& error);

    explicit KeyValueStore(std::string name);

private:
    void load();

    // Shared with the writes on the storage thread.
    struct Writes {
        std::atomic<std::uint64_t> durable{0};  // the last version on the device
        std::atomic<int> inFlight{0};
        std::atomic<bool> failing{false};
    };

    std::string _name;
    ValueMap _data;
    std::uint64_t _version = 0;  // bumped by every change
    std::uint64_t _queued = 0;   // the last version handed to the storage thread
    std::shared_ptr<Writes> _writes = std::make_shared<Writes>();
    bool _writable = true;
    bool _setAside = false;
    bool _refusalTraced = false;
    // The pace of retries while writes fail.
    static constexpr std::chrono::milliseconds kFirstRetryDelay{1000};
    static constexpr std::chrono::milliseconds kMaxRetryDelay{30000};
    std::chrono::milliseconds _retryDelay{0};
    std::chrono::steady_clock::time_point _retryAt{};
};

}  // namespace eng
