#pragma once
// Signals with listener identity: a listener is known by its owner and a tag, so adding the same
// listener twice keeps one. Adding or removing during a dispatch is safe; a listener removed during
// a dispatch is not called afterwards, one added during a dispatch is first called by the next one.
// A signal destroyed by one of its listeners calls none of the others.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct ListenerKey {
    const void* owner = nullptr;
    std::string tag;
    bool operator==(const ListenerKey& o) const { return owner == o.owner && tag == o.tag; }
};

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    Signal() = default;
    // A copy has the same listeners and a life of its own.
    Signal(const Signal& o) : _entries(o._entries), _anonCounter(o._anonCounter) {}
    Signal& operator=(const Signal& o) {
        if (this != &o) {
            _entries = o._entries;
            _anonCounter = o._anonCounter;
        }
        return *this;
    }
    ~Signal() { *_live = false; }

    // Adds a listener known by (owner, tag). Returns false when that listener is already present
    // (the existing one stays, as it was).
    bool add(const void* owner, std::string tag, Fn fn) {
        ListenerKey key{owner, std::move(tag)};
        for (auto& e : _entries)
            if (e->alive && e->key == key) return false;
        _entries.push_back(std::make_shared<Entry>(Entry{std::move(key), std::move(fn), true}));
        return true;
    }
    // Adds an anonymous listener; the returned key removes it.
    ListenerKey add(Fn fn) {
        ListenerKey key{this, "#anon" + std::to_string(++_anonCounter)};
        _entries.push_back(std::make_shared<Entry>(Entry{key, std::move(fn), true}));
        return key;
    }
    bool remove(const void* owner, const std::string& tag) { return remove(ListenerKey{owner, tag}); }
    bool remove(const ListenerKey& key) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->alive && (*it)->key == key) {
                (*it)->alive = false;
                _entries.erase(it);
                return true;
            }
        }
        return false;
    }
    // Removes every listener of one owner.
    void removeOwner(const void* owner) {
        for (auto& e : _entries)
            if (e->key.owner == owner) e->alive = false;
        std::erase_if(_entries, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
    }
    void removeAll() {
        for (auto& e : _entries) e->alive = false;
        _entries.clear();
    }
    bool has(const void* owner, const std::string& tag) const {
        ListenerKey key{owner, tag};
        for (auto& e : _entries)
            if (e->alive && e->key == key) return true;
        return false;
    }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    void dispatch(Args... args) {
        auto live = _live;         // tells whether a listener destroyed the signal
        auto snapshot = _entries;  // keeps entries (and their callables) alive during the dispatch
        for (auto& e : snapshot) {
            if (!*live) return;
            if (e->alive) e->fn(args...);
        }
    }
    // As dispatch, but an exception thrown by one listener goes to onError(std::exception_ptr)
    // and the listeners after it are still called.
    template <class OnError>
    void dispatchCatching(OnError&& onError, Args... args) {
        auto live = _live;
        auto snapshot = _entries;
        for (auto& e : snapshot) {
            if (!*live) return;
            if (!e->alive) continue;
            try {
                e->fn(args...);
            } catch (...) {
                onError(std::current_exception());
            }
        }
    }

private:
    struct Entry {
        ListenerKey key;
        Fn fn;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    std::uint64_t _anonCounter = 0;
    std::shared_ptr<bool> _live = std::make_shared<bool>(true);
};

}  // namespace eng
