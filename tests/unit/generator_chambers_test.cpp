#include <gtest/gtest.h>

#include <vector>

#include "generator/chambers.h"

namespace kelvarin::generator {
namespace {

Request Rooms(int width, int height, int marked, int chambers, int plainLarge = 0,
              int plainSmall = 0) {
    return Request{.width = width,
                   .height = height,
                   .marked = marked,
                   .plainLarge = plainLarge,
                   .plainSmall = plainSmall,
                   .chambers = chambers};
}

// The chambers of a band run wall to wall across the room, each sharing a
// wall with the next; the top band starts at the top wall and the bottom
// one ends at the bottom wall; every box asked for is in one chamber.
void ExpectTiled(const Request& request, const std::vector<Chamber>& chambers) {
    int marked = 0;
    int plain = 0;
    int nextLeft[2] = {0, 0};
    for (const Chamber& c : chambers) {
        const int band = c.doorBelow ? 0 : 1;
        EXPECT_EQ(c.left, nextLeft[band]);
        nextLeft[band] = c.left + c.width - 1;
        EXPECT_EQ(c.doorBelow ? c.top : c.top + c.height, c.doorBelow ? 0 : request.height);
        EXPECT_GE(c.marked, 1);
        EXPECT_LE(2 * c.marked + c.plainLarge + c.plainSmall + 1, (c.width - 2) * (c.height - 2));
        marked += c.marked;
        plain += c.plainLarge + c.plainSmall;
    }
    EXPECT_EQ(nextLeft[0], request.width - 1);
    EXPECT_EQ(nextLeft[1], request.width - 1);
    EXPECT_EQ(marked, request.marked);
    EXPECT_EQ(plain, request.plainLarge + request.plainSmall);
}

TEST(GeneratorChambers, LayOutTheRoomOrRefuseIt) {
    struct Case {
        Request request;
        std::size_t chambers;  // 0: refused
    };
    const Case cases[] = {
        {Rooms(16, 16, 5, 2), 2},        // three pairs in one chamber, two in the other
        {Rooms(16, 16, 5, 5, 1, 2), 5},  // three along the top, two along the bottom
        {Rooms(13, 11, 2, 2), 2},        // three rows inside, a hall of one
        {Rooms(11, 12, 3, 3, 0, 1), 3},  // three rows inside, a hall of two
        {Rooms(16, 16, 5, 1), 0},        // one chamber alone
        {Rooms(16, 16, 2, 3), 0},        // a chamber without a marked pair
        {Rooms(13, 10, 2, 2), 0},        // two rows inside each chamber
        {Rooms(6, 11, 4, 4), 0},         // two chambers side by side in four inner columns
        {Rooms(4, 11, 2, 2, 0, 8), 0},   // 2 x 3 inside: no room for 6 boxes and the player
    };
    for (const Case& c : cases) {
        const std::vector<Chamber> chambers = ChamberLayout(c.request);
        EXPECT_EQ(chambers.size(), c.chambers) << c.request.width << "x" << c.request.height;
        EXPECT_EQ(RequestProblem(c.request).empty(), c.chambers > 0);
        if (!chambers.empty()) ExpectTiled(c.request, chambers);
    }
}

// What the room still lacks is shared by boxes among the chambers still to
// make, rounded up, so the last chamber is asked for all that is left.
TEST(GeneratorChambers, ShareTheBoxMovesTheRoomStillLacks) {
    const std::vector<Chamber> chambers = ChamberLayout(Rooms(16, 16, 3, 2, 0, 1));
    ASSERT_EQ(chambers.size(),
              2u);  // two pairs and the plain box in the first, a pair in the other
    struct Case {
        int wanted;
        int made;
        std::size_t chamber;
        int least;
    };
    const Case cases[] = {
        {40, 0, 0, 29},   // five boxes of seven
        {40, 30, 1, 10},  // the last: all that is left
        {40, 12, 1, 28},  // one that fell short is made up for
        {40, 45, 1, 0},   // nothing left
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChamberBoxMoves(c.wanted, c.made, chambers, c.chamber), c.least)
            << c.wanted << " " << c.made << " " << c.chamber;
    }
}

}  // namespace
}  // namespace kelvarin::generator
