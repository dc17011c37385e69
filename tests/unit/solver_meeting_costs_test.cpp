#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "solver/meeting_costs.h"

namespace kelvarin::solver {
namespace {

using Costs = MeetingCosts::Costs;
using Sides = MeetingCosts::Sides;

// Every one-to-one assignment of the boxes, box by box, with at most one
// box across: the cheapest of them all.
std::uint32_t CheapestOfAll(const Costs& cost, const Sides& smallSide, const Sides& largeSide,
                            int n, int m, int box, std::uint32_t taken, bool crossed) {
    if (box == n) return 0;
    std::uint32_t least = MeetingCosts::kNever;
    for (int j = 0; j < m; ++j) {
        const bool across = smallSide[box] != largeSide[j];
        if ((taken >> j & 1) != 0 || cost[box][j] == MeetingCosts::kNever || (across && crossed))
            continue;
        const std::uint32_t rest = CheapestOfAll(cost, smallSide, largeSide, n, m, box + 1,
                                                 taken | 1u << j, crossed || across);
        if (rest != MeetingCosts::kNever) least = std::min(least, cost[box][j] + rest);
    }
    return least;
}

// Random costs, some pairs impossible, over one to four sides: as many
// large boxes as boxes or more (no boxes at all too), all on one side, or
// spread so that none or several boxes would gain by going across.
TEST(SolverMeetingCosts, CheapestAssignmentIsTheCheapestOfAll) {
    std::mt19937 random(11);
    for (int round = 0; round < 4000; ++round) {
        const int m = 1 + static_cast<int>(random() % 7);
        const int n = static_cast<int>(random() % static_cast<unsigned>(m + 1));
        const unsigned sides = 1 + random() % 4;
        Costs cost{};
        Sides smallSide{};
        Sides largeSide{};
        for (int i = 0; i < n; ++i) smallSide[i] = static_cast<int>(random() % sides);
        for (int j = 0; j < m; ++j) largeSide[j] = static_cast<int>(random() % sides);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < m; ++j) {
                cost[i][j] = random() % 5 == 0 ? MeetingCosts::kNever : random() % 30;
            }
        }
        ASSERT_EQ(MeetingCosts::CheapestAssignment(cost, smallSide, largeSide, n, m),
                  CheapestOfAll(cost, smallSide, largeSide, n, m, 0, 0, false))
            << "round " << round;
    }
}

}  // namespace
}  // namespace kelvarin::solver
