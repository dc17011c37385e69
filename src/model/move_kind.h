#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "model/direction.h"

namespace kelvarin {

enum class MoveKind : std::uint8_t { Step, SmallBoxMove, LargeBoxMove };

struct Move {
    MoveKind kind;
    Direction direction;
};

// The history letter of each kind of move, indexed by direction.
inline constexpr std::array<std::array<char, DirectionCount>, 3> kMoveLetters{{
    {'u', 'd', 'l', 'r'},
    {'U', 'D', 'L', 'R'},
    {'N', 'S', 'W', 'E'},
}};

constexpr char MoveLetter(Move move) {
    return kMoveLetters[static_cast<std::size_t>(move.kind)]
                       [static_cast<std::size_t>(move.direction)];
}

// A move's place in the table above read row by row, 0 to 11, and back.
inline constexpr int MoveCount = static_cast<int>(kMoveLetters.size()) * DirectionCount;

constexpr int MoveIndex(Move move) {
    return static_cast<int>(move.kind) * DirectionCount + static_cast<int>(move.direction);
}

constexpr Move MoveAtIndex(int index) {
    return Move{static_cast<MoveKind>(index / DirectionCount),
                static_cast<Direction>(index % DirectionCount)};
}

// The same kind of move straight back.
constexpr Move Reversed(Move move) { return Move{move.kind, Opposite(move.direction)}; }

namespace letter_rules {

// A letter's index in the table above plus one, so that 0 means no letter.
constexpr std::array<std::uint8_t, 256> IndexLetters() {
    std::array<std::uint8_t, 256> index{};
    for (std::size_t kind = 0; kind < kMoveLetters.size(); ++kind) {
        for (std::size_t dir = 0; dir < DirectionCount; ++dir) {
            const auto letter = static_cast<unsigned char>(kMoveLetters[kind][dir]);
            const Move move{static_cast<MoveKind>(kind), static_cast<Direction>(dir)};
            index[letter] = static_cast<std::uint8_t>(1 + MoveIndex(move));
        }
    }
    return index;
}

inline constexpr std::array<std::uint8_t, 256> kLetterIndex = IndexLetters();

}  // namespace letter_rules

// The move a history letter names; none for any other character.
constexpr std::optional<Move> LetterMove(char letter) {
    const int index = letter_rules::kLetterIndex[static_cast<unsigned char>(letter)];
    if (index == 0) return std::nullopt;
    return MoveAtIndex(index - 1);
}

// Whether the letter records a move that carried a box, small or large.
constexpr bool IsBoxMoveLetter(char letter) {
    const std::optional<Move> move = LetterMove(letter);
    return move && move->kind != MoveKind::Step;
}

// The direction a letter stands for, whatever its kind: u U N are Up, and so on.
constexpr std::optional<Direction> LetterDirection(char letter) {
    const std::optional<Move> move = LetterMove(letter);
    if (!move) return std::nullopt;
    return move->direction;
}

}  // namespace kelvarin
