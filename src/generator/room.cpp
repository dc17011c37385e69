/*
 * Builds random rooms for a search to start from and varies them in small random steps. Squares
 * are passed around as indexes into the full board, so one row down is always BoardSize further,
 * whatever the puzzle's size. Most changes list the inner squares that qualify, pick one and swap
 * or overwrite it, which leaves the border alone. All chance comes from the Random passed in, so
 * adding, dropping or reordering draws changes the rooms a seed gives. WallInUnreachable is meant
 * to run after building or changing a room, since both can cut parts of it off.
 */
#include "generator/room.h"

#include <array>
#include <vector>

#include "model/content_types.h"
#include "model/direction.h"

namespace kelvarin::generator {
namespace {

constexpr int kSides = 4;

// Box codes come in runs of four, open E, S, W, N, from LargeE on.
constexpr bool IsBox(CellCode code) { return code >= LargeE && code <= MarkedSmallN; }
// Goes back to the first code of the box's run of four, then adds the side. A box at offset 6 from
// LargeE opens W (6 % 4 = 2); turned to side 3 it gets offset 6 - 2 + 3 = 7, the same kind open N.
// Valid only for box codes and sides 0 to 3.
constexpr CellCode Turned(CellCode box, int side) {
    return static_cast<CellCode>(box - (box - LargeE) % kSides + side);
}

using Squares = std::vector<int>;

// The direction whose moves leave a square by the side opposite this one.
constexpr Direction AwayFrom(Side side) {
    for (int d = 0; d < DirectionCount; ++d) {
        const auto direction = static_cast<Direction>(d);
        if (FrontSide(direction) == Opposite(side)) return direction;
    }
    return Direction::Up;
}

// Negative indexes are refused too: division truncates towards zero, so their row comes out as 0
// or less.
bool IsInner(const Puzzle& puzzle, int index) {
    const int row = index / BoardSize;
    const int col = index % BoardSize;
    return row > 0 && col > 0 && row < puzzle.height - 1 && col < puzzle.width - 1;
}

// The squares are listed row by row, and that fixed order is what lets the same draw pick the same
// square again.
template <typename Keep>
Squares InnerSquares(const Puzzle& puzzle, Keep keep) {
    Squares squares;
    for (int row = 1; row < puzzle.height - 1; ++row) {
        for (int col = 1; col < puzzle.width - 1; ++col) {
            const int index = CellIndex(row, col);
            if (keep(puzzle.cells[static_cast<std::size_t>(index)])) squares.push_back(index);
        }
    }
    return squares;
}

Squares SquaresHolding(const Puzzle& puzzle, CellCode code) {
    return InnerSquares(puzzle, [code](CellCode c) { return c == code; });
}

Squares BoxSquares(const Puzzle& puzzle) { return InnerSquares(puzzle, IsBox); }

// A random element, or -1 when there is none.
int Pick(const Squares& squares, Random& random) {
    if (squares.empty()) return -1;
    return squares[random.Below(static_cast<std::uint32_t>(squares.size()))];
}

CellCode& At(Puzzle& puzzle, int index) { return puzzle.cells[static_cast<std::size_t>(index)]; }

// The target must be plain floor, since its content is overwritten. Clearing the old square first
// keeps the player on the board even if both squares are the same.
void MovePlayerTo(Puzzle& puzzle, int index) {
    At(puzzle, CellIndex(puzzle.playerRow, puzzle.playerCol)) = Floor;
    At(puzzle, index) = Player;
    puzzle.playerRow = index / BoardSize;
    puzzle.playerCol = index % BoardSize;
}

// Leaves playerRow and playerCol as they are, so neither square may be the player's.
void Swap(Puzzle& puzzle, int a, int b) { std::swap(At(puzzle, a), At(puzzle, b)); }

// The chance of removing a wall is the walls' share of these squares, so an open room gains walls
// more often than it loses them.
void ToggleWall(Puzzle& puzzle, Random& random) {
    const int square =
        Pick(InnerSquares(puzzle, [](CellCode c) { return c == Wall || c == Floor; }), random);
    if (square >= 0) At(puzzle, square) = At(puzzle, square) == Wall ? Floor : Wall;
}

void MoveWall(Puzzle& puzzle, Random& random) {
    const int wall = Pick(SquaresHolding(puzzle, Wall), random);
    const int floor = Pick(SquaresHolding(puzzle, Floor), random);
    if (wall >= 0 && floor >= 0) Swap(puzzle, wall, floor);
}

void MoveBoxAnywhere(Puzzle& puzzle, Random& random) {
    const int box = Pick(BoxSquares(puzzle), random);
    const int floor = Pick(SquaresHolding(puzzle, Floor), random);
    if (box >= 0 && floor >= 0) Swap(puzzle, box, floor);
}

// One square over, onto floor; a box next to a wall may push through it,
// leaving the wall where the box stood.
void NudgeBox(Puzzle& puzzle, Random& random) {
    const int box = Pick(BoxSquares(puzzle), random);
    if (box < 0) return;
    const auto direction = static_cast<Direction>(random.Below(DirectionCount));
    const int target = box + RowStep(direction) * BoardSize + ColStep(direction);
    // A nudge towards the border, another box or the player changes nothing; no second direction
    // is tried.
    if (!IsInner(puzzle, target)) return;
    const CellCode there = At(puzzle, target);
    if (there == Floor || there == Wall) Swap(puzzle, box, target);
}

void TurnBox(Puzzle& puzzle, Random& random) {
    const int box = Pick(BoxSquares(puzzle), random);
    if (box < 0) return;
    const int side = (At(puzzle, box) - LargeE) % kSides;
    // Adds 1 to 3 to the side, modulo 4, so the box never keeps its side: from side 3, draws of 0,
    // 1 and 2 give sides 0, 1 and 2.
    At(puzzle, box) = Turned(At(puzzle, box), (side + 1 + random.Between(0, 2)) % kSides);
}

// The picks are independent and may name the same box, in which case nothing changes.
void SwapBoxes(Puzzle& puzzle, Random& random) {
    const Squares boxes = BoxSquares(puzzle);
    const int a = Pick(boxes, random);
    const int b = Pick(boxes, random);
    if (a >= 0 && b >= 0) Swap(puzzle, a, b);
}

void MovePlayerAnywhere(Puzzle& puzzle, Random& random) {
    const int floor = Pick(SquaresHolding(puzzle, Floor), random);
    if (floor >= 0) MovePlayerTo(puzzle, floor);
}

using MutationFn = void (*)(Puzzle&, Random&);

struct Mutation {
    MutationFn apply;
    std::uint32_t weight;
};

// The weights add up to 24, so a wall is toggled in 6 of 24 draws and two boxes are swapped in 1.
constexpr std::array<Mutation, 7> kMutations{{
    {ToggleWall, 6},
    {MoveWall, 4},
    {MoveBoxAnywhere, 3},
    {NudgeBox, 4},
    {TurnBox, 4},
    {SwapBoxes, 1},
    {MovePlayerAnywhere, 2},
}};

constexpr std::uint32_t TotalWeight() {
    std::uint32_t total = 0;
    for (const Mutation& mutation : kMutations) total += mutation.weight;
    return total;
}

// Walks the table, taking off each weight it passes. A draw of 11 leaves 5 after ToggleWall and 1
// after MoveWall, and 1 is below 3, so MoveBoxAnywhere runs.
void MutateOnce(Puzzle& puzzle, Random& random) {
    std::uint32_t draw = random.Below(TotalWeight());
    for (const Mutation& mutation : kMutations) {
        if (draw < mutation.weight) {
            mutation.apply(puzzle, random);
            return;
        }
        draw -= mutation.weight;
    }
}

// The marked pairs must come first, two codes each: RandomPuzzle drops the pairs it has already
// placed from the front of this list.
std::vector<CellCode> RequestedBoxes(const Request& request) {
    std::vector<CellCode> boxes;
    for (int i = 0; i < request.marked; ++i) {
        boxes.push_back(MarkedLargeE);
        boxes.push_back(MarkedSmallE);
    }
    for (int i = 0; i < request.plainLarge; ++i) boxes.push_back(LargeE);
    for (int i = 0; i < request.plainSmall; ++i) boxes.push_back(SmallE);
    return boxes;
}

Puzzle WalledRoom(const Request& request) {
    Puzzle puzzle;
    // Fills the whole board, not just the rectangle, because CheckPuzzle refuses anything but
    // Floor outside it.
    puzzle.cells.fill(Floor);
    puzzle.width = request.width;
    puzzle.height = request.height;
    for (int row = 0; row < puzzle.height; ++row) {
        for (int col = 0; col < puzzle.width; ++col) {
            const bool border =
                row == 0 || col == 0 || row == puzzle.height - 1 || col == puzzle.width - 1;
            if (border) CellAt(puzzle, row, col) = Wall;
        }
    }
    return puzzle;
}

// A marked small box and a marked large box in line with a floor square
// behind them, both open towards it: one step in and one carry solve the
// pair. Random rooms are seldom solvable; rooms made of such pairs mostly
// are, and the search takes them apart from there. False when no three
// squares in a line were free.
// When every box opens to one side, the small box is carried away from it.
bool PlacePairOneMoveApart(Puzzle& puzzle, Random& random, int boxesOpen) {
    constexpr int kTries = 20;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const int small = Pick(SquaresHolding(puzzle, Floor), random);
        auto direction = static_cast<Direction>(random.Below(DirectionCount));
        // The direction above is drawn even when it is replaced here, so an attempt uses the same
        // draws either way.
        if (boxesOpen >= 0) direction = AwayFrom(static_cast<Side>(boxesOpen));
        const int step = RowStep(direction) * BoardSize + ColStep(direction);
        const int behind = small - step;
        const int large = small + step;
        if (small < 0 || !IsInner(puzzle, behind) || !IsInner(puzzle, large)) continue;
        if (At(puzzle, behind) != Floor || At(puzzle, large) != Floor) continue;
        // For a direction running east the squares are floor, small box, large box from west to
        // east, and both boxes open W: the small one towards the player stepping in, the large one
        // towards the small box carried on.
        const int open = static_cast<int>(Opposite(FrontSide(direction)));
        At(puzzle, small) = Turned(MarkedSmallE, open);
        At(puzzle, large) = Turned(MarkedLargeE, open);
        return true;
    }
    return false;
}

}  // namespace

Puzzle RandomPuzzle(const Request& request, Random& random) {
    Puzzle puzzle = WalledRoom(request);
    // Holding this square keeps the boxes off it until the player gets his random place.
    At(puzzle, CellIndex(1, 1)) = Player;  // moved below, once the boxes stand
    puzzle.playerRow = 1;
    puzzle.playerCol = 1;
    const bool pairsHome = random.Chance(1, 2);
    int pairsPlaced = 0;
    for (int i = 0; pairsHome && i < request.marked; ++i)
        pairsPlaced += PlacePairOneMoveApart(puzzle, random, request.boxesOpen);
    std::vector<CellCode> boxes = RequestedBoxes(request);
    // Pairs that found no place stay in the list and are scattered like the other boxes.
    boxes.erase(boxes.begin(), boxes.begin() + 2 * pairsPlaced);
    for (CellCode box : boxes) {
        // The right side of the assignment is evaluated first, so the side is drawn before the
        // square. The boxes and the player must fit inside the walls, as RequestProblem demands,
        // or Pick would run out of floor and return -1.
        At(puzzle, Pick(SquaresHolding(puzzle, Floor), random)) =
            Turned(box, static_cast<int>(random.Below(kSides)));
    }
    MovePlayerAnywhere(puzzle, random);
    // Counted after the player has moved, so his square is not included. With 30 free squares, 10
    // to 30 percent gives 3 to 9 walls, and the lower bound of 5 percent gives 1. At most 30
    // percent is used, so the loop below always finds floor.
    const int free = static_cast<int>(SquaresHolding(puzzle, Floor).size());
    // Open rooms: most of the floor stays floor, as in the built-ins.
    const int walls = free * random.Between(pairsHome ? 5 : 10, 30) / 100;
    for (int i = 0; i < walls; ++i) At(puzzle, Pick(SquaresHolding(puzzle, Floor), random)) = Wall;
    return puzzle;
}

// Makes one to three changes: just one in 2/3 * 5/6 = 5/9 of the calls, three in 1/18. A later
// change may undo an earlier one.
void Mutate(Puzzle& puzzle, Random& random) {
    const int times =
        1 + static_cast<int>(random.Chance(1, 3)) + static_cast<int>(random.Chance(1, 6));
    for (int i = 0; i < times; ++i) MutateOnce(puzzle, random);
}

void OpenBoxesTo(Puzzle& puzzle, int side) {
    for (int square : BoxSquares(puzzle)) At(puzzle, square) = Turned(At(puzzle, square), side);
}

// A flood fill that marks squares as they are pushed, so none is pushed twice. The player's own
// square counts as reached without asking `passable`. A step of 1 from the last column lands in
// the first column of the next row, so `passable` has to turn down squares at the edge.
std::array<bool, CellCount> ReachedFromPlayer(const Puzzle& puzzle,
                                              bool (*passable)(const Puzzle&, int square)) {
    std::array<bool, CellCount> reached{};
    std::vector<int> frontier{CellIndex(puzzle.playerRow, puzzle.playerCol)};
    reached[static_cast<std::size_t>(frontier.front())] = true;
    constexpr std::array<int, 4> steps{-BoardSize, BoardSize, -1, 1};
    while (!frontier.empty()) {
        const int square = frontier.back();
        frontier.pop_back();
        for (int step : steps) {
            const int next = square + step;
            if (next < 0 || next >= CellCount || reached[static_cast<std::size_t>(next)] ||
                !passable(puzzle, next)) {
                continue;
            }
            reached[static_cast<std::size_t>(next)] = true;
            frontier.push_back(next);
        }
    }
    return reached;
}

// Boxes count as passable, so a square left unreached is cut off by walls alone, however the boxes
// are moved.
bool WallInUnreachable(Puzzle& puzzle) {
    const std::array<bool, CellCount> reached =
        ReachedFromPlayer(puzzle, [](const Puzzle& room, int square) {
            return IsInner(room, square) && room.cells[static_cast<std::size_t>(square)] != Wall;
        });
    bool boxesReached = true;
    for (int index : InnerSquares(puzzle, [](CellCode) { return true; })) {
        if (reached[static_cast<std::size_t>(index)]) continue;
        // The box is overwritten with wall just below, so after a false answer the puzzle lacks a
        // box and has to be dropped, as EvaluateBatch does.
        if (IsBox(At(puzzle, index))) boxesReached = false;
        At(puzzle, index) = Wall;
    }
    return boxesReached;
}

}  // namespace kelvarin::generator
