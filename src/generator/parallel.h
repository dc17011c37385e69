#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace kelvarin::generator {

// Runs job(i) for every i below count on up to `threads` threads, the
// calling one included, and returns when all are done. Jobs write only
// their own results, so which thread runs which job changes nothing.
template <typename Job>
void ParallelFor(int count, int threads, const Job& job) {
    const int workers = std::clamp(threads, 1, std::max(count, 1));
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int i = next++; i < count; i = next++) job(i);
    };
    std::vector<std::jthread> helpers;
    helpers.reserve(static_cast<std::size_t>(workers - 1));
    for (int t = 1; t < workers; ++t) helpers.emplace_back(work);
    work();
}

}  // namespace kelvarin::generator
