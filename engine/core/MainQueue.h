#pragma once
// The one main-thread queue: work that answers later (SQL results, HTTP answers, audio finished
// notices) is posted here from any thread and run at the start of the next frame, in the order it
// was posted. Tests drain it by hand.
//
// Answer sources (the storage thread) may register a settle function: settle() calls each, and
// each returns once every answer to work asked of it so far is posted. A fixed-step run settles
// before each drain, so a frame sees exactly the answers due before it, however fast the machine.
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainQueue {
public:
    static MainQueue& instance();

    void post(std::function<void()> fn);
    // Runs everything posted before the call, in order; work those items post waits for the next
    // drain (the next frame), so an item that posts itself cannot keep a frame from ending.
    // Returns the count run. An exception thrown by an item propagates; the items after it stay
    // queued.
    std::size_t drain();
    // As drain, but an exception thrown by one item goes to onError and the items after it still
    // run (none is lost).
    std::size_t drain(const std::function<void(std::exception_ptr)>& onError);
    // Drains until nothing is left (tests settling chains of answers; stops after 1000 rounds).
    std::size_t drainAll();
    std::size_t pending() const;

    // Registers (or, with a null function, drops) the settle function of an answer source.
    void setSettle(const void* source, std::function<void()> settle);
    // Waits until every registered source has posted the answers to what it was asked so far.
    void settle();

private:
    struct Source {
        const void* key;
        std::function<void()> settle;
    };
    std::vector<Source> _sources;  // main thread only
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _items;
};

}  // namespace eng
