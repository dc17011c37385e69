#include "generator/chambers.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

#include "generator/design.h"
#include "generator/generator.h"
#include "generator/random.h"
#include "generator/room.h"

namespace kelvarin::generator {
namespace {

// A pair needs three rows: the player below (or above) the small box, the
// small box, and the large box it is carried into, all opening one way.
constexpr int kMinInnerHeight = 3;
constexpr int kMinInnerWidth = 2;
// Box sides, as codes run: E, S, W, N.
constexpr int kOpenSouth = 1;
constexpr int kOpenNorth = 3;
// Chamber rooms tried before a chamber counts as not found: some leave no
// floor by the wall the door goes in.
constexpr int kChamberRuns = 2 * RunsPerPuzzle;
// Fewer configurations than this make no chamber worth playing.
constexpr std::uint64_t kLeastChamberStates = 8;
// The chambers' random numbers are numbered apart from the steps'.
constexpr std::uint64_t kChamberPhase = 1ULL << 41;

struct Band {
    int top = 0;
    int count = 0;
    bool doorBelow = false;
};

// Inner widths that share out the room's inner columns less the walls
// between chambers, the first ones a column wider when they do not divide.
std::vector<int> InnerWidths(int width, int count) {
    const int total = width - 1 - count;
    std::vector<int> widths(static_cast<std::size_t>(count), total / count);
    for (int i = 0; i < total % count; ++i) ++widths[static_cast<std::size_t>(i)];
    return widths;
}

// The largest x with x to the power n at most value, n at least 1.
std::uint64_t IntegerRoot(std::uint64_t value, int n) {
    const auto fits = [&](std::uint64_t x) {
        std::uint64_t power = 1;
        for (int i = 0; i < n; ++i) {
            if (power > value / x) return false;
            power *= x;
        }
        return true;
    };
    std::uint64_t low = 1;  // fits
    std::uint64_t high = value + 1;
    while (high - low > 1) {
        const std::uint64_t middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

// The room alone has to keep the request's branching: its configurations
// are about the product of its chambers' and its box moves their sum, so
// one chamber's lower branching is made up by another's higher. The
// chamber's score still counts branching below the collection's bound
// against it.
Request ChamberRequest(const Request& request, const Chamber& chamber, std::uint64_t seed,
                       std::uint64_t states, int minBoxMoves) {
    Request sub = request;
    sub.width = chamber.width;
    sub.height = chamber.height;
    sub.marked = chamber.marked;
    sub.plainLarge = chamber.plainLarge;
    sub.plainSmall = chamber.plainSmall;
    sub.minMoves = 1;  // the room's least moves are the whole room's
    sub.minBoxMoves = minBoxMoves;
    sub.minBranching = 0;
    sub.count = 1;
    sub.seed = seed;
    sub.maxStates = MaxStatesFor(request);
    sub.maxConfigurations = states;
    sub.startStates = states;
    sub.chambers = 0;
    sub.boxesOpen = chamber.doorBelow ? kOpenSouth : kOpenNorth;
    return sub;
}

// The floor the player walks to from the start without entering a box.
std::array<bool, CellCount> WalkedFloor(const Puzzle& puzzle) {
    return ReachedFromPlayer(puzzle, [](const Puzzle& room, int square) {
        return room.cells[static_cast<std::size_t>(square)] == Floor;
    });
}

// The column of the chamber's door, next to floor the player walks to at
// its start, the one nearest the player's square: the chamber's own fewest
// moves start there, so the walk in from the hall adds the least.
int DoorColumn(const Puzzle& room, bool doorBelow) {
    const std::array<bool, CellCount> walked = WalkedFloor(room);
    const int inside = doorBelow ? room.height - 2 : 1;
    const auto distance = [&](int col) {
        return std::abs(col - room.playerCol) + std::abs(inside - room.playerRow);
    };
    int best = -1;
    for (int col = 1; col < room.width - 1; ++col) {
        if (!walked[static_cast<std::size_t>(CellIndex(inside, col))]) continue;
        if (best < 0 || distance(col) < distance(best)) best = col;
    }
    return best;
}

Puzzle HallRoom(const Request& request, int hallTop, int hallRows) {
    Puzzle room;
    room.cells.fill(Floor);
    room.width = request.width;
    room.height = request.height;
    for (int row = 0; row < room.height; ++row) {
        for (int col = 0; col < room.width; ++col) {
            const bool hall =
                row >= hallTop && row < hallTop + hallRows && col > 0 && col < room.width - 1;
            CellAt(room, row, col) = hall ? Floor : Wall;
        }
    }
    room.playerRow = hallTop;
    room.playerCol = (room.width - 1) / 2;
    CellAt(room, room.playerRow, room.playerCol) = Player;
    return room;
}

// Lays the chamber's room into the whole room with its door open.
void PlaceChamber(Puzzle& room, const Chamber& chamber, const Puzzle& made, int door) {
    for (int row = 0; row < made.height; ++row) {
        for (int col = 0; col < made.width; ++col) {
            CellCode code = CellAt(made, row, col);
            if (code == Player) code = Floor;
            CellAt(room, chamber.top + row, chamber.left + col) = code;
        }
    }
    const int wall = chamber.doorBelow ? chamber.height - 1 : 0;
    CellAt(room, chamber.top + wall, chamber.left + door) = Floor;
}

// Moves the player to the hall's square when it can walk there: the same
// configuration, and a start at the first chamber's door rather than in
// the first corner of the area.
void StartInTheHall(Puzzle& start, int row, int col) {
    if (!WalkedFloor(start)[static_cast<std::size_t>(CellIndex(row, col))]) return;
    CellAt(start, start.playerRow, start.playerCol) = Floor;
    CellAt(start, row, col) = Player;
    start.playerRow = row;
    start.playerCol = col;
}

struct MadeChamber {
    Found found;
    int door = -1;
};

// The chamber as a room of its own, made with the request's steps and
// threads, with a place for its door; nothing when no run found one.
std::optional<MadeChamber> MakeChamber(const SearchSetup& setup, const Request& sub,
                                       const Chamber& chamber) {
    const SearchSetup chamberSetup{
        .request = sub, .threads = setup.threads, .stop = setup.stop, .onStep = setup.onStep};
    for (int attempt = 0; attempt < kChamberRuns; ++attempt) {
        std::optional<Found> found = SearchPuzzle(chamberSetup, 0, attempt);
        if (setup.stop && setup.stop->load()) return std::nullopt;
        if (!found) continue;
        const int door = DoorColumn(found->puzzle, chamber.doorBelow);
        if (door >= 0) return MadeChamber{*found, door};
    }
    return std::nullopt;
}

}  // namespace

int Boxes(const Chamber& chamber) {
    return 2 * chamber.marked + chamber.plainLarge + chamber.plainSmall;
}

int ChamberBoxMoves(int wanted, int made, const std::vector<Chamber>& chambers, std::size_t i) {
    const int needed = std::max(0, wanted - made);
    int boxes = 0;
    for (std::size_t j = i; j < chambers.size(); ++j) boxes += Boxes(chambers[j]);
    return (needed * Boxes(chambers[i]) + boxes - 1) / boxes;
}

std::vector<Chamber> ChamberLayout(const Request& request) {
    const int count = request.chambers;
    const int hallRows = (request.height - 4) % 2 == 0 ? 2 : 1;
    const int innerHeight = (request.height - 4 - hallRows) / 2;
    if (count < 2 || count > request.marked || innerHeight < kMinInnerHeight) return {};
    const std::array<Band, 2> bands{{
        {.top = 0, .count = count - count / 2, .doorBelow = true},
        {.top = innerHeight + 2 + hallRows, .count = count / 2, .doorBelow = false},
    }};
    std::vector<Chamber> chambers;
    for (const Band& band : bands) {
        int left = 0;
        for (int width : InnerWidths(request.width, band.count)) {
            if (width < kMinInnerWidth) return {};
            chambers.push_back({.top = band.top,
                                .left = left,
                                .width = width + 2,
                                .height = innerHeight + 2,
                                .doorBelow = band.doorBelow});
            left += width + 1;
        }
    }
    const auto dealt = [&](int box) -> Chamber& {
        return chambers[static_cast<std::size_t>(box % count)];
    };
    for (int pair = 0; pair < request.marked; ++pair) ++dealt(pair).marked;
    for (int box = 0; box < request.plainLarge + request.plainSmall; ++box) {
        ++(box < request.plainLarge ? dealt(box).plainLarge : dealt(box).plainSmall);
    }
    for (const Chamber& chamber : chambers) {
        const int inside = (chamber.width - 2) * (chamber.height - 2);
        const int boxes = Boxes(chamber);
        if (boxes + 1 > inside) return {};
    }
    return chambers;
}

std::optional<Found> SearchChambers(const SearchSetup& setup, int index, int attempt) {
    const Request& request = setup.request;
    const std::vector<Chamber> chambers = ChamberLayout(request);
    if (chambers.empty()) return std::nullopt;
    const int hallTop = chambers.front().height;
    Puzzle room = HallRoom(request, hallTop, chambers.back().top - hallTop);
    const std::uint64_t maxStates = MaxStatesFor(request);
    std::uint64_t left = maxStates;
    int firstDoor = room.playerCol;
    int boxMoves = 0;
    for (std::size_t i = 0; i < chambers.size(); ++i) {
        const int still = static_cast<int>(chambers.size() - i);
        const std::uint64_t share = IntegerRoot(left, still);
        if (share < kLeastChamberStates) return std::nullopt;
        const std::uint64_t seed =
            DeriveSeed(request.seed, static_cast<std::uint64_t>(index),
                       static_cast<std::uint64_t>(attempt), kChamberPhase, i);
        const Request sub =
            ChamberRequest(request, chambers[i], seed, share,
                           ChamberBoxMoves(request.minBoxMoves, boxMoves, chambers, i));
        const std::optional<MadeChamber> made = MakeChamber(setup, sub, chambers[i]);
        if (!made) return std::nullopt;
        PlaceChamber(room, chambers[i], made->found.puzzle, made->door);
        if (i == 0) firstDoor = chambers[i].left + made->door;
        left /= std::max<std::uint64_t>(1, made->found.evaluation.measures.configurations);
        boxMoves += made->found.boxMoves;
    }
    if (!WallInUnreachable(room)) return std::nullopt;
    bool overLimit = false;
    const std::optional<Design> design = DesignFrom(room, maxStates, setup.stop, &overLimit);
    if (overLimit && setup.overLimit) *setup.overLimit = true;
    if (!design) return std::nullopt;
    Puzzle start = design->puzzle;
    StartInTheHall(start, hallTop, firstDoor);
    if (setup.taken && setup.taken(start)) return std::nullopt;
    const Evaluation rated = Evaluate(start, maxStates, setup.stop);
    if (!rated.rated || !KeepsRequest(request, rated.measures)) return std::nullopt;
    return Found{start, rated, rated.measures.boxMoves};
}

}  // namespace kelvarin::generator
