#pragma once

#include <string_view>

namespace kelvarin::cli {

// One line of progress on standard error, rewritten in place, shown only
// when standard error is a terminal. Times are seconds since the work began:
// nothing is drawn before delaySeconds, and redraws come at most every
// intervalSeconds however often the work reports. Cleared when destroyed.
class ProgressLine {
  public:
    ProgressLine(double delaySeconds, double intervalSeconds);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Whether a line shown at this time would be drawn.
    bool Due(double seconds) const;
    // Draws the text when it is due.
    void Show(double seconds, std::string_view text);
    // Takes the line away, so that what follows starts on a clean line.
    void Clear();

  private:
    bool enabled_;
    double delaySeconds_;
    double intervalSeconds_;
    bool shown_ = false;
    double drawnAt_ = 0;
};

}  // namespace kelvarin::cli
