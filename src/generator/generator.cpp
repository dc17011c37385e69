/*
 * Makes a request's puzzles one after another, running the search for each until a run succeeds or
 * its attempts are used up. A StopWatch thread turns the time limit and the caller's cancel into
 * one stop flag, which the search and the loops here read. Plans of finished puzzles join those to
 * avoid, so each search is checked against all earlier results.
 */
#include "generator/generator.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "generator/puzzle.h"
#include "generator/search.h"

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
        // Zero, negative, NaN and very large limits all fail this test and mean no limit. With no
        // cancel flag either, no thread is started.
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
                // With a cancel flag the thread sleeps 20 ms at a time, or less when the end is
                // nearer: with 8 ms left it sleeps 8. Without one it sleeps straight through to
                // the end.
                const Clock::time_point wake =
                    cancel ? std::min<Clock::time_point>(end, now + kCancelPoll) : end;
                // The predicate is always false, so the wait ends at the wake time or when the
                // jthread is asked to stop, not on a stray wakeup.
                wake_.wait_until(lock, token, wake, [] { return false; });
            }
            // When the destructor ended the wait, the flag stays as it was: the work finished by
            // itself.
            if (!token.stop_requested()) flag = true;
        });
    }

  private:
    std::mutex mutex_;
    std::condition_variable_any wake_;
    // Declared last so that it is destroyed first: its destructor asks the thread to stop and
    // joins it while the mutex and condition are still alive.
    std::jthread timer_;
};

GeneratedPuzzle Describe(const Found& found) {
    return GeneratedPuzzle{
        .text = PuzzleText(found.puzzle),
        .width = found.puzzle.width,
        .height = found.puzzle.height,
        .moves = found.evaluation.measures.moves,
        .boxMoves = found.boxMoves,
        .solution = found.evaluation.solution,
        .explored = found.evaluation.explored,
        .measures = found.evaluation.measures,
    };
}

Plan PlanOfPuzzle(const Puzzle& puzzle) {
    auto game = std::make_unique<GameState>();
    SetUpGame(puzzle, *game);
    return PlanOf(*game);
}

bool IsNearCopy(const std::vector<Plan>& plans, const Plan& plan) {
    return std::any_of(plans.begin(), plans.end(), [&](const Plan& other) {
        return PlanSimilarity(other, plan) >= NearCopySimilarity;
    });
}

}  // namespace

GenerateResult Generate(const Request& request, const RunControl& control,
                        const std::vector<Plan>& avoid) {
    // Declared before the watch, whose thread writes to it, so that it outlives that thread.
    std::atomic<bool> stop{false};
    std::atomic<bool> overLimit{false};
    const StopWatch watch(control.timeLimitSeconds, control.cancel, stop);
    GenerateResult result;
    std::vector<Plan> plans = avoid;
    // Holds `plans` by reference and so sees each puzzle added later. The list grows only between
    // searches, after SearchPuzzle has returned.
    const auto taken = [&](const Puzzle& puzzle) {
        return IsNearCopy(plans, PlanOfPuzzle(puzzle));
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
                    progress.bestMoves = best ? best->evaluation.measures.moves : 0;
                    if (control.onProgress) control.onProgress(progress);
                },
            .taken = taken,
        };
        bool made = false;
        bool anyRoom = false;
        for (int attempt = 0; attempt < RunsPerPuzzle && !made && !stop; ++attempt) {
            const std::optional<Found> found = SearchPuzzle(setup, index, attempt);
            anyRoom = anyRoom || found;
            // A puzzle returned after the stop flag went up is still kept, since only the result
            // is tested here.
            if (!found) continue;
            plans.push_back(PlanOfPuzzle(found->puzzle));
            result.puzzles.push_back(Describe(*found));
            made = true;
        }
        // One puzzle that cannot be made ends the whole request, with the earlier ones still in
        // the result. A stopped search is not counted as a failure and gets its status below.
        if (!made && !stop) {
            result.status = GenerateStatus::NotFound;
            result.positionLimit = !anyRoom && overLimit;
            return result;
        }
    }
    const bool all = static_cast<int>(result.puzzles.size()) == request.count;
    const bool cancelled = control.cancel && control.cancel->load();
    // Completeness is tested first, so a cancel or time limit that comes after the last puzzle
    // still reports Done.
    result.status = all         ? GenerateStatus::Done
                    : cancelled ? GenerateStatus::Cancelled
                                : GenerateStatus::TimeUp;
    return result;
}

}  // namespace kelvarin::generator
