/*
 * Checks a request before a search and resolves its zeros into the limits the search runs with.
 * RequestProblem goes from the size through the counts to the chamber layout and returns a
 * sentence for the first test that fails. The limits are nested: the start limit is capped by the
 * configurations limit, and that by the states limit, so a small maxStates pulls the other two
 * down with it.
 */
#include "generator/request.h"

#include <algorithm>

#include "generator/chambers.h"
#include "generator/puzzle_check.h"
#include "model/game_state.h"

namespace kelvarin::generator {
namespace {

constexpr int kMaxSteps = 1'000'000;
constexpr int kMaxCount = 10'000;
constexpr double kMaxBranching = 16;

// Meaningful only once both sides are known to be in range: a 3x3 puzzle gives 1, a 50x50 one
// 2304.
int InnerSquares(const Request& request) { return (request.width - 2) * (request.height - 2); }

std::string Size(const Request& request) {
    return std::to_string(request.width) + "x" + std::to_string(request.height);
}

}  // namespace

// Wide enough for any three ints the options can hold.
std::int64_t BoxCount(const Request& request) {
    return 2 * std::int64_t{request.marked} + request.plainLarge + request.plainSmall;
}

std::string RequestProblem(const Request& request) {
    if (request.width < PuzzleMinSide || request.width > PuzzleMaxSide ||
        request.height < PuzzleMinSide || request.height > PuzzleMaxSide) {
        return "the size " + Size(request) + " is out of range: width and height are 3 to 50";
    }
    if (request.marked < 1) return "a puzzle needs at least one marked pair";
    if (request.plainLarge < 0 || request.plainSmall < 0) {
        return "the numbers of plain boxes cannot be negative";
    }
    // The added 1 is the player's square. An 8x8 puzzle has 6 * 6 = 36 inner squares and so takes
    // at most 35 boxes.
    if (BoxCount(request) + 1 > InnerSquares(request)) {
        return std::to_string(BoxCount(request)) + " boxes and the player do not fit in the " +
               std::to_string(InnerSquares(request)) + " squares inside the walls of a " +
               Size(request) + " puzzle";
    }
    if (request.minMoves < 1 || request.minMoves > HistoryCapacity) {
        return "the least number of moves must be 1 to " + std::to_string(HistoryCapacity);
    }
    if (request.minBoxMoves < 0 || request.minBoxMoves > HistoryCapacity) {
        return "the least number of box moves must be 0 to " + std::to_string(HistoryCapacity);
    }
    if (request.count < 1 || request.count > kMaxCount) {
        return "the count must be 1 to " + std::to_string(kMaxCount);
    }
    if (request.steps < 0 || request.steps > kMaxSteps) {
        return "the steps must be 1 to " + std::to_string(kMaxSteps) + " (0 for " +
               std::to_string(DefaultSteps) + ")";
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(request.maxWalking >= 0 && request.maxWalking <= 1)) {
        return "the largest walking share must be 0 to 1";
    }
    if (!(request.minBranching >= 0 && request.minBranching <= kMaxBranching)) {
        // std::to_string turns 16.0 into "16.000000"; keeping two characters drops the decimals
        // and works only while the bound has two digits.
        return "the least branching must be 0 to " + std::to_string(kMaxBranching).substr(0, 2);
    }
    if (request.boxesOpen < -1 || request.boxesOpen > 3) {
        return "the side every box opens to must be 0 to 3 (E, S, W, N), or -1 for any";
    }
    // Asked last, so ChamberLayout only gets a request whose size and box counts have passed.
    if (request.chambers != 0 && ChamberLayout(request).empty()) {
        return "the chambers must be 2 to the marked pairs, each at least 2 wide and 3 high inside "
               "with room "
               "for its boxes and the player, in a row along the top of a " +
               Size(request) + " room and one along the bottom with a hall between";
    }
    return "";
}

int StepsFor(const Request& request) {
    if (request.steps > 0) return request.steps;
    return DefaultSteps;
}

std::uint64_t MaxStatesFor(const Request& request) {
    if (request.maxStates > 0) return request.maxStates;
    return DefaultMaxStates;
}

std::uint64_t MaxConfigurationsFor(const Request& request) {
    const std::uint64_t states = MaxStatesFor(request);
    // With maxStates 0 and maxConfigurations 300,000 the answer is 250,000, the default states
    // limit.
    if (request.maxConfigurations == 0) return states;
    return std::min(request.maxConfigurations, states);
}

std::uint64_t StartStatesFor(const Request& request) {
    const std::uint64_t wanted = request.startStates > 0 ? request.startStates : DefaultStartStates;
    // With startStates 0 and maxConfigurations 30,000, the default of 50,000 is cut to 30,000.
    return std::min(wanted, MaxConfigurationsFor(request));
}

}  // namespace kelvarin::generator
