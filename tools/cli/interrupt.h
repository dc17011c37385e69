#pragma once

#include <atomic>
#include <csignal>
#include <initializer_list>
#include <vector>

namespace kelvarin::cli {

// For as long as it lives, the signals given (Ctrl+C's SIGINT by default)
// raise a flag instead of ending the program, so that long work can stop
// cleanly and keep what it has. One lives at a time.
class InterruptCatcher {
  public:
    explicit InterruptCatcher(std::initializer_list<int> signals = {SIGINT});
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

    // Raised by a caught signal; the work's cancel flag.
    const std::atomic<bool>& Flag() const;
    bool Caught() const { return Flag().load(); }

  private:
    struct Previous {
        int signal;
        struct sigaction action;
    };
    std::vector<Previous> previous_;
};

}  // namespace kelvarin::cli
