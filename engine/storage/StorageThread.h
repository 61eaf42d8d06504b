#pragma once
// The one storage thread: durable file writes and SQL statements run on it, one job at a time, in
// the order they were posted. Started by the first post. Its answers reach the main thread through
// the main queue; settling the queue waits until every job posted so far has run (and so has
// posted its answer).
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace eng {

class StorageThread {
public:
    static StorageThread& instance();

    void post(std::function<void()> job);
    // Blocks until every job posted before the call has run.
    void waitIdle();
    // Waits for the queue to empty, then ends the thread (the next post starts it again).
    void stop();
    bool onStorageThread() const;

    ~StorageThread();

private:
    StorageThread();
    void run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace eng
