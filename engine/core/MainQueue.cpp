/*
 * Hands work from other threads to the thread that drains: post appends under the mutex, and a
 * drain swaps the whole list out under the mutex, then runs it unlocked. Running unlocked lets an
 * item call post without deadlocking. The settle functions sit in a separate list that takes no
 * lock, so setSettle and settle belong to the main thread.
 */
#include "engine/core/MainQueue.h"

namespace eng {

MainQueue& MainQueue::instance() {
    static MainQueue q;
    return q;
}

void MainQueue::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(_mutex);
    _items.push_back(std::move(fn));
}

std::size_t MainQueue::drain() {
    std::size_t count = 0;
    {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            batch.swap(_items);
        }
        for (std::size_t i = 0; i < batch.size(); ++i) {
            try {
                batch[i]();
            } catch (...) {
                // Nothing posted is lost: what is left of the batch goes back to the front.
                std::lock_guard<std::mutex> lock(_mutex);
                // Work posted while the batch ran is already in _items, so the rest goes ahead of
                // it to keep posting order. If B of A, B, C posts D and then throws, the queue
                // becomes C, D.
                _items.insert(_items.begin(), std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                              std::make_move_iterator(batch.end()));
                throw;
            }
            ++count;
        }
    }
    return count;
}

std::size_t MainQueue::drain(const std::function<void(std::exception_ptr)>& onError) {
    std::size_t count = 0;
    {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            batch.swap(_items);
        }
        for (auto& fn : batch) {
            // Counted before the call, so an item that throws is included, unlike in the plain
            // drain.
            ++count;
            try {
                fn();
            } catch (...) {
                if (onError) onError(std::current_exception());
            }
        }
    }
    return count;
}

std::size_t MainQueue::drainAll() {
    std::size_t count = 0;
    for (int round = 0; round < 1000 && pending() > 0; ++round) count += drain();
    return count;
}

void MainQueue::setSettle(const void* source, std::function<void()> settle) {
    for (auto it = _sources.begin(); it != _sources.end(); ++it) {
        if (it->key != source) continue;
        if (settle) it->settle = std::move(settle);
        else _sources.erase(it);
        return;
    }
    if (settle) _sources.push_back({source, std::move(settle)});
}

void MainQueue::settle() {
    for (auto& s : _sources) s.settle();
}

std::size_t MainQueue::pending() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _items.size();
}

}  // namespace eng
