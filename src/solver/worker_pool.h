#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kelvarin::solver {

// The workers a search asked for `asked` threads runs on: 0 asks for one
// per core.
inline int WorkerCount(int asked) {
    if (asked > 0) return asked;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

// Threads that run one job at a time together with the calling thread.
// The threads start with the first job that needs them, so that a search
// that never shares work out (a small puzzle, a build without threads)
// starts none.
class WorkerPool {
  public:
    explicit WorkerPool(int workers);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    int Size() const { return size_; }

    // Runs job(0) on the calling thread and job(1) to job(workers - 1) on
    // the pool's threads, and returns when all have returned. Throws when
    // a thread cannot be started.
    void Run(int workers, const std::function<void(int)>& job);

  private:
    void Start();
    void Serve(int id);
    void Stop();

    int size_ = 1;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable done_;
    const std::function<void(int)>* job_ = nullptr;
    int workers_ = 0;
    int pending_ = 0;
    std::uint64_t generation_ = 0;
    bool quit_ = false;
};

}  // namespace kelvarin::solver
