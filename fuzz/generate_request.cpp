#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "fuzz_check.h"
#include "fuzz_targets.h"
#include "generator/puzzle.h"
#include "generator/puzzle_check.h"
#include "generator/random.h"
#include "generator/request.h"
#include "generator/room.h"
#include "puzzles/puzzle_facts.h"
#include "puzzles/puzzle_file.h"

namespace kelvarin::fuzz {
namespace {

// The input: a byte whose bits say which of the request's first eight
// numbers are read whole (four bytes, any value) rather than from one
// signed byte, so that most requests are near the sizes and counts the
// checks turn on; then the numbers in the request's order, the seed and
// the states limit always whole (eight bytes).
class Numbers {
  public:
    Numbers(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
        whole_ = Byte();
    }

    template <typename T>
    T Next() {
        const bool whole = sizeof(T) == 8 || ((whole_ >> field_++) & 1) != 0;
        if (!whole) return static_cast<T>(static_cast<std::int8_t>(Byte()));
        std::make_unsigned_t<T> value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            value |= static_cast<std::make_unsigned_t<T>>(Byte()) << (8 * i);
        }
        return static_cast<T>(value);
    }

  private:
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::uint8_t whole_ = 0;
    int field_ = 0;
};

generator::Request ReadRequest(const std::uint8_t* data, std::size_t size) {
    Numbers numbers(data, size);
    generator::Request request;
    request.width = numbers.Next<int>();
    request.height = numbers.Next<int>();
    request.marked = numbers.Next<int>();
    request.plainLarge = numbers.Next<int>();
    request.plainSmall = numbers.Next<int>();
    request.minMoves = numbers.Next<int>();
    request.count = numbers.Next<int>();
    request.steps = numbers.Next<int>();
    request.seed = numbers.Next<std::uint64_t>();
    request.maxStates = numbers.Next<std::uint64_t>();
    return request;
}

// What the check must have made sure of, worked out again in 64 bits.
bool Fits(const generator::Request& r) {
    const auto side = [](int n) { return n >= 3 && n <= BoardSize; };
    if (!side(r.width) || !side(r.height)) return false;
    const std::int64_t boxes =
        2 * std::int64_t{r.marked} + std::int64_t{r.plainLarge} + std::int64_t{r.plainSmall};
    const std::int64_t inside = std::int64_t{r.width - 2} * (r.height - 2);
    return r.marked >= 1 && r.plainLarge >= 0 && r.plainSmall >= 0 && boxes + 1 <= inside &&
           r.minMoves >= 1 && r.minMoves <= HistoryCapacity && r.count >= 1 && r.count <= 10'000 &&
           r.steps >= 0 && r.steps <= 1'000'000;
}

// Rooms are made only for requests of this many squares inside the walls
// at most: each wall and box is placed by a walk over the whole room, so
// that a 50 x 50 room costs as much as a thousand small ones.
constexpr int kMostSquaresInside = 64;

// A room made for the request holds exactly its boxes and one player,
// closed in by walls, and is written as a file the game reads back the
// same.
void CheckRoom(const generator::Request& request) {
    generator::Random random(request.seed);
    generator::Puzzle puzzle = generator::RandomPuzzle(request, random);
    static const auto game = std::make_unique<GameState>();
    generator::SetUpGame(puzzle, *game);
    FUZZ_CHECK(generator::CheckPuzzle(*game) == generator::PuzzleProblem::None);
    const BoxCounts boxes = CountBoxes(*game);
    FUZZ_CHECK(boxes.markedLarge == request.marked && boxes.markedSmall == request.marked);
    FUZZ_CHECK(boxes.large == request.plainLarge && boxes.small == request.plainSmall);

    generator::Mutate(puzzle, random);
    generator::SetUpGame(puzzle, *game);
    FUZZ_CHECK(generator::CheckPuzzle(*game) == generator::PuzzleProblem::None);
    const BoxCounts mutated = CountBoxes(*game);
    FUZZ_CHECK(mutated.large == boxes.large && mutated.markedLarge == boxes.markedLarge);
    FUZZ_CHECK(mutated.small == boxes.small && mutated.markedSmall == boxes.markedSmall);

    const std::string text = generator::PuzzleText(puzzle);
    FUZZ_CHECK(!text.empty());
    static const auto read = std::make_unique<GameState>();
    FUZZ_CHECK(ParsePuzzleText(*read, text) == PuzzleFileResult::Loaded);
    FUZZ_CHECK(std::memcmp(read->board.data(), game->board.data(), sizeof(Board)) == 0);
    FUZZ_CHECK(read->width == puzzle.width && read->height == puzzle.height);
    FUZZ_CHECK(read->playerRow == puzzle.playerRow && read->playerCol == puzzle.playerCol);
}

}  // namespace

int GenerateRequest(const std::uint8_t* data, std::size_t size) {
    const generator::Request request = ReadRequest(data, size);
    const std::string problem = generator::RequestProblem(request);
    FUZZ_CHECK(problem.empty() == Fits(request));
    if (!problem.empty()) {
        // One sentence for the line after "error: ".
        FUZZ_CHECK(problem.find('\n') == std::string::npos);
        return 0;
    }
    FUZZ_CHECK(generator::StepsFor(request) >= 1 && generator::StepsFor(request) <= 1'000'000);
    FUZZ_CHECK(generator::MaxStatesFor(request) >= 1);
    FUZZ_CHECK(generator::BoxCount(request) ==
               2 * request.marked + request.plainLarge + request.plainSmall);
    if ((request.width - 2) * (request.height - 2) <= kMostSquaresInside) CheckRoom(request);
    return 0;
}

}  // namespace kelvarin::fuzz
