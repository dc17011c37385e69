/*
 * Rates a puzzle in two phases: an exploration of its box configurations, then a search for a
 * fewest-moves solution. Rate takes the box-play, dead-end and room measures from the first phase
 * and the move counts from the second. Several functions fill the same Measures in turn, and
 * ScoreOf reads what they left there, so the score has to be computed last. GradeOf then maps a
 * score to its grade through a table of bounds.
 */
#include "rating/rating.h"

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "model/move_kind.h"
#include "rating/configurations.h"
#include "rating/shape.h"

namespace kelvarin::rating {
namespace {

struct GradeBound {
    Grade grade;
    double below;  // scores below this have the grade, unless a lower bound holds
    std::string_view name;
};

// Kept in rising order of bound, because GradeOf takes the first one above the score, and in the
// order of Grade's enumerators, because GradeName uses the enumerator as index.
constexpr std::array<GradeBound, 5> kGrades{{
    {Grade::Novice, 20, "Novice"},
    {Grade::Apprentice, 40, "Apprentice"},
    {Grade::Adept, 70, "Adept"},
    {Grade::Expert, 110, "Expert"},
    {Grade::Master, INFINITY, "Master"},
}};

constexpr double kBitsWeight = 2.0;
constexpr double kLosingWeight = 20.0;

// An empty whole gives 0 instead of a division by zero, as for a start that needs no box move.
double Share(double part, double whole) { return whole > 0 ? part / whole : 0; }

bool IsStep(char letter) {
    const std::optional<Move> move = LetterMove(letter);
    return move && move->kind == MoveKind::Step;
}

int ThreadsOf(int threads) {
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one.
    return threads > 0 ? threads
                       : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace

// Walks one fewest-box-moves path and counts the options at each configuration before its last.
// Some fields are added to, not set, so the measures must arrive with those counts at zero.
void MeasureBoxPlay(const Configurations& configurations, std::uint32_t from, Measures& m) {
    const std::vector<std::uint32_t> path = configurations.BoxOptimalPath(from);
    m.boxMoves = static_cast<int>(path.size()) - 1;
    for (std::uint32_t id = 0; id < configurations.Count(); ++id)
        m.solvableConfigurations += configurations.Solvable(id);
    m.configurations = configurations.Count();
    int options = 0;
    int nonLosing = 0;
    int oneOption = 0;
    int plain = 0;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        int here = 0;
        bool taken = false;
        const std::span<const std::uint32_t> moves = configurations.MovesFrom(path[i]);
        for (std::size_t move = 0; move < moves.size(); ++move) {
            ++options;
            here += configurations.Solvable(moves[move]);
            // Several moves may lead to the configuration that comes next on the path. Only the
            // first is taken as the one played, so a decision adds its flags once, while each such
            // move still counts as an option.
            if (taken || moves[move] != path[i + 1]) continue;
            taken = true;
            const std::uint8_t flags = configurations.FlagsOf(path[i], move);
            plain += (flags & CarriesPlainBox) != 0;
            m.boxEntries += (flags & EntersLargeBox) != 0;
            m.boxExits += (flags & LeavesLargeBox) != 0;
        }
        nonLosing += here;
        oneOption += here == 1;
    }
    m.nonLosingPerDecision = Share(nonLosing, m.boxMoves);
    m.oneOptionShare = Share(oneOption, m.boxMoves);
    // Pooled over all decisions, not averaged per decision: with 3 and 5 options of which 1 and 3
    // keep the puzzle solvable, this is 4 / 8 = 0.5, while nonLosingPerDecision is 2 and
    // oneOptionShare 0.5.
    m.losingShare = Share(options - nonLosing, options);
    m.plainBoxShare = Share(plain, m.boxMoves);
    // The even growth per box move that would reach the count: 1000 solvable configurations over 3
    // box moves give 10. With no box moves the exponent would divide by zero.
    m.branching = m.boxMoves > 0
                      ? std::pow(static_cast<double>(m.solvableConfigurations), 1.0 / m.boxMoves)
                      : 1.0;
}

void MeasureRoom(const GameState& start, const Configurations& configurations, Measures& m) {
    const Shape shape = ShapeOf(start, configurations.PlayerRegion());
    m.floorShare = Share(shape.floor, shape.innerArea);
    m.corridorShare = Share(shape.corridors, shape.floor);
    m.boxesPer10Floor = Share(10.0 * shape.boxes, shape.floor);
    m.wallLines = shape.wallLines;
}

std::string_view GradeName(Grade grade) { return kGrades[static_cast<std::size_t>(grade)].name; }

Grade GradeOf(double score) {
    for (const GradeBound& bound : kGrades) {
        // The bound itself belongs to the next grade: a score of exactly 20 is Apprentice.
        if (score < bound.below) return bound.grade;
    }
    // Reached only by scores that compare below nothing, infinity and NaN.
    return Grade::Master;
}

double ScoreOf(const Measures& m) {
    // The floor of 1 keeps the logarithm at 0 or above when no configuration has been counted.
    const double bits =
        std::log2(std::max<double>(1, static_cast<double>(m.solvableConfigurations)));
    // For example, 30 box moves, 1024 solvable configurations (10 bits), half the decisions forced
    // and a quarter of the options losing give 30 + 2 * 10 * 0.5 + 20 * 0.25 = 45, an Adept.
    return m.boxMoves + kBitsWeight * bits * (1 - m.oneOptionShare) + kLosingWeight * m.losingShare;
}

RateResult Rate(const GameState& start, const RateOptions& options) {
    const auto began = std::chrono::steady_clock::now();
    RateResult result;
    Measures& m = result.measures;
    {
        // Lives only in this block, so its memory is given back before the search starts. That is
        // why the peak below is the larger of the two phases, not their sum.
        auto configurations = std::make_unique<Configurations>(start);
        const solver::Stop stop = configurations->Explore({.limits = options.limits,
                                                           .cancel = options.cancel,
                                                           .onProgress = options.onProgress,
                                                           .threads = ThreadsOf(options.threads)});
        result.explored.states = configurations->Count();
        result.explored.peakMemoryBytes = configurations->MemoryBytes();
        if (stop != solver::Stop::None) {
            // The outcome is still the Limit that RateResult starts with.
            result.stop = stop;
            return result;
        }
        // Configuration 0 stands for the start; an unsolvable one ends the rating before any
        // measure is taken.
        if (!configurations->Solvable(0)) {
            result.outcome = solver::Outcome::Unsolvable;
            return result;
        }
        MeasureBoxPlay(*configurations, 0, m);
        m.nearDeadEnd = configurations->FirstDeadEnd(NearDeadEndMoves);
        MeasureRoom(start, *configurations, m);
    }
    const double spent =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    solver::SolveOptions search;
    search.objective = solver::Objective::Moves;
    search.limits = solver::LimitsAfter(options.limits, spent);
    search.threads = options.threads;
    search.onProgress = options.onProgress;
    search.cancel = options.cancel;
    const solver::SolveResult solved = solver::SolveCanonical(start, search);
    // States add up over both phases.
    result.explored.states += solved.explored.states;
    result.explored.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    result.explored.peakMemoryBytes =
        std::max(result.explored.peakMemoryBytes, solved.explored.peakMemoryBytes);
    result.outcome = solved.outcome;
    result.stop = solved.stop;
    // Without a solution the box and room measures stay in the result, but moves, walkingShare and
    // score keep their zeros.
    if (solved.outcome != solver::Outcome::Solved) return result;
    result.solution = solved.solution;
    m.moves = solved.moves;
    int steps = 0;
    for (char letter : solved.solution) steps += IsStep(letter);
    m.walkingShare = Share(steps, m.moves);
    m.score = ScoreOf(m);
    return result;
}

}  // namespace kelvarin::rating
