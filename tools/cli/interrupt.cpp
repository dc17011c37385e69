/*
 * The constructor points the given signals at a handler that does nothing but set one process-wide
 * flag, and the destructor puts the earlier actions back.
 */
#include "interrupt.h"

namespace kelvarin::cli {
namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnInterrupt(int) { interrupted.store(true); }

}  // namespace

InterruptCatcher::InterruptCatcher(std::initializer_list<int> signals) {
    // Cleared before the handler goes in, so a signal caught by an earlier catcher does not cancel
    // the new work.
    interrupted.store(false);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int signal : signals) {
        Previous previous{signal, {}};
        ::sigaction(signal, &action, &previous.action);
        previous_.push_back(previous);
    }
}

InterruptCatcher::~InterruptCatcher() {
    for (const Previous& previous : previous_) {
        ::sigaction(previous.signal, &previous.action, nullptr);
    }
}

const std::atomic<bool>& InterruptCatcher::Flag() const { return interrupted; }

}  // namespace kelvarin::cli
