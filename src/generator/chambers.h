#pragma once

#include <optional>
#include <vector>

#include "generator/request.h"
#include "generator/search.h"

namespace kelvarin::generator {

// One chamber of a room built from chambers: its rectangle in the room,
// walls included (neighbours share a wall), the wall its door is in, and
// the boxes it holds.
struct Chamber {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    bool doorBelow = false;  // in its bottom wall, else in its top wall
    int marked = 0;
    int plainLarge = 0;
    int plainSmall = 0;
};

// The request's chambers: a row of them along the top of the room and a
// row along the bottom, with a hall of one or two rows between them, the
// marked pairs and then the plain boxes dealt out in turn. Empty when they
// do not fit: each needs at least 2 columns and 3 rows inside, a marked pair, and
// room for its boxes and the player.
std::vector<Chamber> ChamberLayout(const Request& request);

int Boxes(const Chamber& chamber);

// The least box moves chamber i is made with, when the room needs `wanted`
// and the chambers before it made `made`: its share, by its boxes among
// those of the chambers still to make, of what the room still lacks. The
// chambers to come make up for one that falls short, so none needs more,
// and a chamber of few boxes is not asked for as many moves as one of many.
int ChamberBoxMoves(int wanted, int made, const std::vector<Chamber>& chambers, std::size_t i);

// Makes each chamber as a room of its own, one after another, its boxes
// opening towards its door, each allowed the configurations left by those
// before it: no box ever leaves its chamber, so the room's configurations
// are about their product and stay within the request's states. The
// chambers then get a door onto the hall each, and the room is set at its
// farthest configuration and rated in full. Nothing when a chamber is not
// found or the room breaks the request's rules.
std::optional<Found> SearchChambers(const SearchSetup& setup, int index, int attempt);

}  // namespace kelvarin::generator
