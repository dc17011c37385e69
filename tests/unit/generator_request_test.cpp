/*
 * Compares RequestProblem's answer, word for word, for requests on both sides of each limit, where
 * an empty answer means that the request can be tried.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "generator/request.h"

namespace kelvarin::generator {
namespace {

struct RequestCase {
    Request request;
    std::string problem;  // empty for a request that can be tried
};

TEST(GeneratorRequest, RefusesWhatCannotBeMade) {
    // Fields not named keep their defaults, so a case such as minMoves = 0 relies on those being
    // valid. A marked pair is two boxes, and the player needs a square too: 3x5 has 1 * 3 = 3
    // inner squares for 2 + 1, which fits, while 5x5 has 9 for 2 + 3 + 4 + 1 = 10. The two huge
    // cases need a sum wider than 32 bits: 2 * 2^30 + 2^30 = 3221225472, and 4 * INT_MAX =
    // 8589934588.
    const RequestCase cases[] = {
        {{.width = 10, .height = 10, .marked = 3}, ""},
        {{.width = 3, .height = 5, .marked = 1}, ""},  // three inner squares: just fits
        {{.width = 50, .height = 50}, ""},
        {{.width = 2, .height = 10}, "the size 2x10 is out of range: width and height are 3 to 50"},
        {{.width = 10, .height = 51},
         "the size 10x51 is out of range: width and height are 3 to 50"},
        {{.width = 8, .height = 8, .marked = 0}, "a puzzle needs at least one marked pair"},
        {{.width = 4, .height = 4, .marked = 2},
         "4 boxes and the player do not fit in the 4 squares inside the walls of a 4x4 puzzle"},
        {{.width = 5, .height = 5, .marked = 1, .plainLarge = 3, .plainSmall = 4},
         "9 boxes and the player do not fit in the 9 squares inside the walls of a 5x5 puzzle"},
        {{.width = 6, .height = 6, .marked = 1 << 30, .plainSmall = 1 << 30},
         "3221225472 boxes and the player do not fit in the 16 squares inside the walls of a 6x6 "
         "puzzle"},
        {{.width = 6, .height = 6, .marked = INT_MAX, .plainLarge = INT_MAX, .plainSmall = INT_MAX},
         "8589934588 boxes and the player do not fit in the 16 squares inside the walls of a 6x6 "
         "puzzle"},
        {{.width = 8, .height = 8, .plainSmall = -1},
         "the numbers of plain boxes cannot be negative"},
        {{.minMoves = 0}, "the least number of moves must be 1 to 30000"},
        {{.minMoves = 30001}, "the least number of moves must be 1 to 30000"},
        {{.minBoxMoves = -1}, "the least number of box moves must be 0 to 30000"},
        {{.count = 0}, "the count must be 1 to 10000"},
        {{.steps = -1}, "the steps must be 1 to 1000000 (0 for 400)"},
    };
    for (const RequestCase& c : cases) {
        EXPECT_EQ(RequestProblem(c.request), c.problem)
            << c.request.width << "x" << c.request.height;
    }
}

}  // namespace
}  // namespace kelvarin::generator
