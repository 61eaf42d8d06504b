#pragma once
// Typed-string events with a free params record, dispatched to listeners by type. A listener is
// known by (owner, tag): adding it twice for one type keeps one. Safe to add or remove during a
// dispatch.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "engine/core/Value.h"

namespace eng {

class Event {
public:
    explicit Event(std::string aType, ValueMap aParams = {}) : type(std::move(aType)), params(std::move(aParams)) {}
    virtual ~Event() = default;
    std::string type;
    ValueMap params;
    // The dispatcher that sent the event; set by dispatchEvent.
    const void* target = nullptr;

    const Value& param(const std::string& key) const {
        static const Value null;
        auto it = params.find(key);
        return it == params.end() ? null : it->second;
    }
};

class EventDispatcher {
public:
    using Listener = std::function<void(const Event&)>;
    virtual ~EventDispatcher() = default;

    bool addEventListener(const std::string& type, const void* owner, const std::string& tag, Listener fn) {
        return _signals[type].add(owner, tag, std::move(fn));
    }
    bool removeEventListener(const std::string& type, const void* owner, const std::string& tag) {
        auto it = _signals.find(type);
        return it != _signals.end() && it->second.remove(owner, tag);
    }
    // Removes every listener an owner hung on this dispatcher, for every type.
    void removeListenersOf(const void* owner) {
        for (auto& [type, sig] : _signals) sig.removeOwner(owner);
    }
    void removeAllEventListeners() {
        for (auto& [type, sig] : _signals) sig.removeAll();
    }
    bool hasEventListener(const std::string& type) const {
        auto it = _signals.find(type);
        return it != _signals.end() && !it->second.empty();
    }
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (auto& [type, sig] : _signals) n += sig.size();
        return n;
    }
    void dispatchEvent(Event& event) {
        event.target = this;
        auto it = _signals.find(event.type);
        if (it == _signals.end()) return;
        it->second.dispatch(event);
    }
    void dispatchEvent(Event&& event) { dispatchEvent(event); }

private:
    std::map<std::string, Signal<const Event&>> _signals;
};

}  // namespace eng
