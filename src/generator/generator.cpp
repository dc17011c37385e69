#include "generator/generator.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "generator/puzzle.h"
#include "generator/search.h"
#include "generator/symmetry.h"

namespace kelvarin::generator {
namespace {

using Clock = std::chrono::steady_clock;

// Limits beyond this many seconds (about 30 years), infinity among them,
// are no limit: the clock's end would not fit in its own type.
constexpr double kLongestLimit = 1e9;
// How often a cancel is looked for; a signal handler can only set a flag.
constexpr std::chrono::milliseconds kCancelPoll{20};

// Raises the stop flag once the time is up or the caller cancels; nothing
// when there is neither a limit nor a way to cancel.
class StopWatch {
  public:
    StopWatch(double seconds, const std::atomic<bool>* cancel, std::atomic<bool>& flag) {
        const bool limited = seconds > 0 && seconds <= kLongestLimit;
        if (!limited && !cancel) return;
        const Clock::time_point end =
            limited ? Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(seconds))
                    : Clock::time_point::max();
        timer_ = std::jthread([this, end, cancel, &flag](std::stop_token token) {
            std::unique_lock lock(mutex_);
            while (!token.stop_requested()) {
                if (cancel && cancel->load()) break;
                const Clock::time_point now = Clock::now();
                if (now >= end) break;
                const Clock::time_point wake =
                    cancel ? std::min<Clock::time_point>(end, now + kCancelPoll) : end;
                wake_.wait_until(lock, token, wake, [] { return false; });
            }
            if (!token.stop_requested()) flag = true;
        });
    }

  private:
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread timer_;
};

GeneratedPuzzle Describe(const Found& found) {
    return GeneratedPuzzle{
        .text = PuzzleText(found.puzzle),
        .width = found.puzzle.width,
        .height = found.puzzle.height,
        .moves = found.evaluation.moves,
        .boxMoves = found.boxMoves,
        .solution = found.evaluation.solution,
        .explored = found.evaluation.explored,
    };
}

bool IsByteCopy(const std::vector<GeneratedPuzzle>& made, const std::string& text) {
    return std::any_of(made.begin(), made.end(),
                       [&](const GeneratedPuzzle& p) { return p.text == text; });
}

// A turned or mirrored copy of an earlier puzzle is the same puzzle to a
// player, so puzzles are compared in their shared form.
bool IsCopy(const std::vector<GeneratedPuzzle>& made, const std::string& text) {
    const std::string canonical = CanonicalText(text);
    return std::any_of(made.begin(), made.end(), [&](const GeneratedPuzzle& p) {
        return CanonicalText(p.text) == canonical;
    });
}

}  // namespace

GenerateResult Generate(const Request& request, const RunControl& control) {
    std::atomic<bool> stop{false};
    std::atomic<bool> overLimit{false};
    const StopWatch watch(control.timeLimitSeconds, control.cancel, stop);
    GenerateResult result;
    // Set once a run has come back with a turned or mirrored copy of an
    // earlier puzzle: from then on the runs steer clear of the puzzles
    // made, which small sizes, holding few good puzzles, need. Until then
    // the runs are left alone, so that they make what they always made.
    bool avoidCopies = false;
    const auto taken = [&](const Puzzle& puzzle) {
        return IsCopy(result.puzzles, PuzzleText(puzzle));
    };
    for (int index = 0; index < request.count && !stop; ++index) {
        GenerateProgress progress{
            .found = index, .count = request.count, .steps = StepsFor(request)};
        SearchSetup setup{
            .request = request,
            .threads = control.threads,
            .stop = &stop,
            .overLimit = &overLimit,
            .onStep =
                [&](int step, const std::optional<Found>& best) {
                    progress.step = step;
                    progress.bestMoves = best ? best->evaluation.moves : 0;
                    if (control.onProgress) control.onProgress(progress);
                },
        };
        bool made = false;
        bool anyRoom = false;
        int failed = 0;
        for (int attempt = 0; failed < RunsPerPuzzle && !made && !stop; ++attempt) {
            if (avoidCopies) setup.taken = taken;
            const std::optional<Found> found = SearchPuzzle(setup, index, attempt);
            anyRoom = anyRoom || found;
            if (!found || found->evaluation.moves < request.minMoves) {
                ++failed;
                continue;
            }
            GeneratedPuzzle puzzle = Describe(*found);
            if (IsByteCopy(result.puzzles, puzzle.text)) {
                ++failed;
                continue;
            }
            if (IsCopy(result.puzzles, puzzle.text)) {
                // Not a failed run: the next one avoids the copies, so at
                // most one run per puzzle ends here.
                avoidCopies = true;
                continue;
            }
            result.puzzles.push_back(std::move(puzzle));
            made = true;
        }
        if (!made && !stop) {
            result.status = GenerateStatus::NotFound;
            result.positionLimit = !anyRoom && overLimit;
            return result;
        }
    }
    const bool all = static_cast<int>(result.puzzles.size()) == request.count;
    const bool cancelled = control.cancel && control.cancel->load();
    result.status = all         ? GenerateStatus::Done
                    : cancelled ? GenerateStatus::Cancelled
                                : GenerateStatus::TimeUp;
    return result;
}

}  // namespace kelvarin::generator
