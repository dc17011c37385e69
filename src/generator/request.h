#pragma once

#include <cstdint>
#include <string>

namespace kelvarin::generator {

// What to make. Every field takes part in the result: the same request gives
// the same puzzles, byte for byte, on any machine and with any threads.
struct Request {
    int width = 8;
    int height = 8;
    int marked = 2;  // marked pairs: a marked large and a marked small box each
    int plainLarge = 0;
    int plainSmall = 0;
    int minMoves = 1;     // the least optimal solution length accepted
    int minBoxMoves = 0;  // the least box moves of a solution accepted
    int count = 1;
    std::uint64_t seed = 1;
    int steps = 0;                // improvement steps per puzzle; 0 for DefaultSteps
    std::uint64_t maxStates = 0;  // configurations one room may reach; 0 for DefaultMaxStates
    // Configurations a random room may reach to start a run from; 0 for
    // DefaultStartStates. Rooms of many boxes seldom stay under the default.
    std::uint64_t startStates = 0;
    // Configurations one room may reach, when fewer than maxStates (which
    // then bounds only the positions a rating stores); 0 for maxStates.
    std::uint64_t maxConfigurations = 0;
    // What a puzzle must keep, as `kelvarin-cli rate` measures it.
    double maxWalking = 0.65;  // walking share of the fewest-moves solution
    double minBranching = 0;
    // Builds the room from this many chambers (0 for none), the marked
    // pairs and the plain boxes dealt out among them in turn, opening onto
    // a hall: each chamber is made as a room of its own, with a share of
    // the configurations, its boxes all opening towards its door.
    int chambers = 0;
    // -1, or the side (0 to 3: E, S, W, N) every box opens to. Such a box
    // never moves towards that side, so none leaves a chamber by a door
    // in that wall, and a solved pair can be stepped out of.
    int boxesOpen = -1;
};

// Why the request cannot be met, as a sentence; empty when it can be tried.
std::string RequestProblem(const Request& request);

// Four cycles of improvement: from a random room, from a fresh one, and
// twice more from the best of either.
inline constexpr int DefaultSteps = 400;
inline constexpr std::uint64_t DefaultMaxStates = 250'000;
inline constexpr std::uint64_t DefaultStartStates = 50'000;

// The steps and the states limit the request runs with, its zeros resolved.
int StepsFor(const Request& request);
std::uint64_t MaxStatesFor(const Request& request);
std::uint64_t MaxConfigurationsFor(const Request& request);
// Never more than MaxConfigurationsFor: a start must be a room the run may keep.
std::uint64_t StartStatesFor(const Request& request);

std::int64_t BoxCount(const Request& request);

}  // namespace kelvarin::generator
