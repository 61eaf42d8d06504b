/*
 * Runs posted jobs one at a time on a thread that starts with the first post. One mutex guards the
 * queue and both flags; _wake tells the worker about jobs or stopping, and _idle tells waiters
 * that nothing is queued or running. MainQueue gets waitIdle() as its settle hook, for as long as
 * this object lives.
 */
#include "engine/storage/StorageThread.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"

namespace eng {

StorageThread& StorageThread::instance() {
    static StorageThread t;
    return t;
}

StorageThread::StorageThread() {
    MainQueue::instance().setSettle(this, [this] { waitIdle(); });
}

StorageThread::~StorageThread() {
    stop();
    MainQueue::instance().setSettle(this, nullptr);
}

void StorageThread::post(std::function<void()> job) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_thread.joinable()) {
        _stopping = false;
        _thread = std::thread([this] { run(); });
    }
    _jobs.push_back(std::move(job));
    _wake.notify_one();
}

void StorageThread::waitIdle() {
    std::unique_lock<std::mutex> lock(_mutex);
    // A job that waited here for itself would never return, because _busy stays true until it
    // ends.
    if (_thread.joinable() && _thread.get_id() == std::this_thread::get_id()) return;
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

void StorageThread::stop() {
    std::thread t;
    {
        std::unique_lock<std::mutex> lock(_mutex);
        if (!_thread.joinable()) return;
        _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
        _stopping = true;
        _wake.notify_all();
        // Moving the thread out leaves _thread not joinable, so a later post() starts a new one.
        // The join happens after unlocking, since run() needs the mutex to leave its wait.
        t = std::move(_thread);
    }
    t.join();
}

bool StorageThread::onStorageThread() const { return std::this_thread::get_id() == _thread.get_id(); }

void StorageThread::run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_jobs.empty()) return;  // stopping with nothing left
        auto job = std::move(_jobs.front());
        _jobs.pop_front();
        _busy = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            std::string what = e.what();
            MainQueue::instance().post([what] { trace("storage: job failed: " + what); });
        } catch (...) {
            MainQueue::instance().post([] { trace("storage: job failed"); });
        }
        lock.lock();
        // Cleared only after the job, or the report of its exception, is finished, so waiters find
        // its messages already posted.
        _busy = false;
        if (_jobs.empty()) _idle.notify_all();
    }
}

}  // namespace eng
