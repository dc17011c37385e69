#include "generator/search.h"

#include <algorithm>
#include <vector>

#include "generator/chambers.h"
#include "generator/design.h"
#include "generator/parallel.h"
#include "generator/random.h"
#include "generator/room.h"

namespace kelvarin::generator {
namespace {

// Candidates per step: fixed, so that the threads only share out the work.
constexpr int kBatch = 64;
// Batches of random rooms tried before a run gives up on finding a solvable one.
constexpr int kSeedBatches = 8;
// The annealing temperature, in score points, falls linearly over a cycle
// of steps; each cycle starts again, so a long search is many short ones
// and any budget of steps is used alike.
constexpr double kStartTemperature = 8.0;
constexpr double kEndTemperature = 0.5;
constexpr int kCycle = 100;
// A candidate may store this many times the configurations of the room it
// was made from, and at least the floor: rooms that stray far from the
// present size are cut off early instead of holding up the whole step.
constexpr std::uint64_t kStatesGrowth = 3;
constexpr std::uint64_t kStatesFloor = 20'000;

// Phases of fresh starts are numbered apart from the steps.
constexpr std::uint64_t kFreshPhase = 1ULL << 40;

struct Candidate {
    Puzzle puzzle;
    Evaluation evaluation;
};

bool Stopped(const SearchSetup& setup) { return setup.stop && setup.stop->load(); }

// Larger is better.
bool Better(const Evaluation& a, const Evaluation& b) { return a.score > b.score; }

class Run {
  public:
    Run(const SearchSetup& setup, int index, int attempt)
        : setup_(setup),
          index_(static_cast<std::uint64_t>(index)),
          attempt_(static_cast<std::uint64_t>(attempt)),
          maxStates_(MaxStatesFor(setup.request)),
          maxConfigurations_(MaxConfigurationsFor(setup.request)),
          random_(DeriveSeed(setup.request.seed, index_, attempt_, 0, 0)) {}

    std::optional<Found> Go() {
        if (!Start()) return best_;
        const int steps = StepsFor(setup_.request);
        for (int step = 0; step < steps && !Stopped(setup_); ++step) {
            if (!Step(step)) break;
            if (setup_.onStep) setup_.onStep(step + 1, best_);
        }
        return best_;
    }

  private:
    std::uint64_t CandidateSeed(std::uint64_t phase, int i) const {
        return DeriveSeed(setup_.request.seed, index_, attempt_, phase,
                          static_cast<std::uint64_t>(i));
    }

    // Evaluates the batch made by `make`; false when a stop cut it short.
    template <typename Make>
    bool EvaluateBatch(std::vector<Candidate>& batch, std::uint64_t maxStates, Make make) {
        batch.assign(kBatch, Candidate{});
        ParallelFor(kBatch, setup_.threads, [&](int i) {
            Candidate& candidate = batch[static_cast<std::size_t>(i)];
            candidate.puzzle = make(i);
            if (!WallInUnreachable(candidate.puzzle)) return;
            bool overLimit = false;
            std::optional<Design> design =
                DesignFrom(candidate.puzzle, maxStates, setup_.stop, &overLimit);
            if (overLimit && setup_.overLimit) *setup_.overLimit = true;
            if (!design) return;
            candidate.puzzle = design->puzzle;
            candidate.evaluation = design->evaluation;
        });
        return !Stopped(setup_);
    }

    void OpenBoxes(Puzzle& puzzle) const {
        if (setup_.request.boxesOpen >= 0) OpenBoxesTo(puzzle, setup_.request.boxesOpen);
    }

    std::uint64_t StatesLimit(std::uint64_t parentStates) const {
        return std::min(maxConfigurations_, std::max(kStatesFloor, kStatesGrowth * parentStates));
    }

    // The best solved candidate, the first of equals; -1 for none.
    int Choose(const std::vector<Candidate>& batch) const {
        int chosen = -1;
        for (int i = 0; i < kBatch; ++i) {
            const Evaluation& e = batch[static_cast<std::size_t>(i)].evaluation;
            if (!e.solvable) continue;
            if (chosen < 0 || Better(e, batch[static_cast<std::size_t>(chosen)].evaluation)) {
                chosen = i;
            }
        }
        return chosen;
    }

    // A solvable random room to go on from; its random numbers are those of
    // the phase.
    bool Start(std::uint64_t phase = 0) {
        std::vector<Candidate> batch;
        for (int round = 0; round < kSeedBatches; ++round) {
            const bool whole = EvaluateBatch(batch, StartStatesFor(setup_.request), [&](int i) {
                Random random(CandidateSeed(phase, round * kBatch + i));
                Puzzle puzzle = RandomPuzzle(setup_.request, random);
                OpenBoxes(puzzle);
                return puzzle;
            });
            if (!whole) return false;
            const int chosen = Choose(batch);
            if (chosen < 0) continue;
            current_ = batch[static_cast<std::size_t>(chosen)];
            Offer(current_);
            return !Stopped(setup_);
        }
        return false;
    }

    bool Step(int step) {
        std::vector<Candidate> batch;
        const bool whole =
            EvaluateBatch(batch, StatesLimit(current_.evaluation.explored), [&](int i) {
                Random random(CandidateSeed(static_cast<std::uint64_t>(step) + 1, i));
                Puzzle puzzle = current_.puzzle;
                Mutate(puzzle, random);
                OpenBoxes(puzzle);
                return puzzle;
            });
        if (!whole) return false;
        // One draw per step whatever happens, so that the run's random
        // numbers never depend on how the batch turned out.
        const double draw = static_cast<double>(random_.Below(1u << 20)) / (1u << 20);
        const int chosen = Choose(batch);
        if (chosen >= 0) {
            const Candidate& candidate = batch[static_cast<std::size_t>(chosen)];
            if (Accept(candidate.evaluation, draw, step)) current_ = candidate;
            if (!Offer(candidate)) return false;
        }
        if ((step + 1) % kCycle != 0) return true;
        // Cycles take turns: one from a fresh room, one from the best so far.
        const int cycle = (step + 1) / kCycle;
        if (cycle % 2 == 1) {
            const bool fresh = Start(kFreshPhase + static_cast<std::uint64_t>(cycle));
            if (Stopped(setup_)) return false;
            if (fresh) return true;
        }
        if (best_) current_ = Candidate{best_->puzzle, best_->evaluation};
        return true;
    }

    // Better is always taken; worse with a chance that shrinks with the loss
    // and the temperature (T / (T + loss): plain arithmetic, the same
    // everywhere, where exp() may differ in its last bit between libraries).
    bool Accept(const Evaluation& candidate, double draw, int step) const {
        const double loss = current_.evaluation.score - candidate.score;
        if (!Better(current_.evaluation, candidate)) return true;
        const double progress = static_cast<double>(step % kCycle) / kCycle;
        const double temperature =
            kStartTemperature + (kEndTemperature - kStartTemperature) * progress;
        return draw < temperature / (temperature + loss);
    }

    // Rates the candidate and makes it the best when it beats it and keeps
    // the request's rules; false when a stop cut the rating short. Its score
    // before rating leaves out the walking, which only lowers it, so a
    // candidate that does not beat the best unrated never will.
    bool Offer(const Candidate& candidate) {
        if (best_ && !Better(candidate.evaluation, best_->evaluation)) return true;
        if (setup_.taken && setup_.taken(candidate.puzzle)) return true;
        const Evaluation rated = Evaluate(candidate.puzzle, maxStates_, setup_.stop);
        if (Stopped(setup_)) return false;
        if (!rated.rated || !KeepsRequest(setup_.request, rated.measures)) return true;
        if (best_ && !Better(rated, best_->evaluation)) return true;
        best_ = Found{candidate.puzzle, rated, rated.measures.boxMoves};
        return true;
    }

    const SearchSetup& setup_;
    std::uint64_t index_;
    std::uint64_t attempt_;
    std::uint64_t maxStates_;
    std::uint64_t maxConfigurations_;
    Random random_;
    Candidate current_;
    std::optional<Found> best_;
};

}  // namespace

bool KeepsRequest(const Request& request, const rating::Measures& m) {
    const bool plain = request.plainLarge + request.plainSmall > 0;
    return m.moves >= request.minMoves && m.boxMoves >= request.minBoxMoves &&
           m.walkingShare <= request.maxWalking && m.branching >= request.minBranching &&
           m.wallLines == 0 && (!plain || m.plainBoxShare > 0);
}

std::optional<Found> SearchPuzzle(const SearchSetup& setup, int index, int attempt) {
    if (setup.request.chambers > 0) return SearchChambers(setup, index, attempt);
    return Run(setup, index, attempt).Go();
}

}  // namespace kelvarin::generator
