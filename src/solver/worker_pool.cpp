/*
 * Shares a job between the calling thread and helper threads that sleep between jobs. Run posts
 * the job under the mutex and raises the generation; a helper compares that with the last one it
 * saw, so it takes a job once, and then counts pending down. Helpers whose id is beyond the
 * workers asked for skip the job but still count down.
 */
#include "solver/worker_pool.h"

namespace kelvarin::solver {

WorkerPool::WorkerPool(int workers) : size_(workers < 1 ? 1 : workers) {}

void WorkerPool::Start() {
    try {
        for (int id = 1; id < size_; ++id) threads_.emplace_back([this, id] { Serve(id); });
    } catch (...) {
        Stop();
        throw;
    }
}

WorkerPool::~WorkerPool() { Stop(); }

void WorkerPool::Stop() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    start_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
}

void WorkerPool::Run(int workers, const std::function<void(int)>& job) {
    if (size_ == 1 || workers <= 1) {
        job(0);
        return;
    }
    if (threads_.empty()) Start();
    {
        std::lock_guard lock(mutex_);
        job_ = &job;
        workers_ = workers;
        pending_ = static_cast<int>(threads_.size());
        ++generation_;
    }
    start_.notify_all();
    job(0);
    std::unique_lock lock(mutex_);
    // The helpers hold only a pointer to the caller's job, so returning before they finish could
    // leave them calling a function that is gone.
    done_.wait(lock, [this] { return pending_ == 0; });
}

void WorkerPool::Serve(int id) {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        start_.wait(lock, [&] { return quit_ || generation_ != seen; });
        if (quit_) return;
        seen = generation_;
        const std::function<void(int)>* job = job_;
        const bool works = id < workers_;
        lock.unlock();
        if (works) (*job)(id);
        lock.lock();
        if (--pending_ == 0) done_.notify_one();
    }
}

}  // namespace kelvarin::solver
