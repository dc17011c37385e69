/*
 * Keeps one status line on a terminal, with the caller supplying the clock: Due decides, Show
 * draws and Clear erases.
 */
#include "progress_line.h"

#include <unistd.h>

#include <iostream>

namespace kelvarin::cli {

ProgressLine::ProgressLine(double delaySeconds, double intervalSeconds)
    : enabled_(::isatty(STDERR_FILENO) == 1),
      delaySeconds_(delaySeconds),
      intervalSeconds_(intervalSeconds) {}

ProgressLine::~ProgressLine() { Clear(); }

bool ProgressLine::Due(double seconds) const {
    if (!enabled_ || seconds < delaySeconds_) return false;
    // With no line shown the interval is not waited for, so Show draws at once after Clear.
    return !shown_ || seconds >= drawnAt_ + intervalSeconds_;
}

void ProgressLine::Show(double seconds, std::string_view text) {
    if (!Due(seconds)) return;
    drawnAt_ = seconds;
    // The escape erases what a longer earlier text left.
    std::cerr << "\r" << text << "\033[K" << std::flush;
    shown_ = true;
}

void ProgressLine::Clear() {
    if (shown_) std::cerr << "\r\033[K" << std::flush;
    shown_ = false;
}

}  // namespace kelvarin::cli
