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

// The move a history letter names; none for any other character.
constexpr std::optional<Move> LetterMove(char letter) {
    for (std::size_t kind = 0; kind < kMoveLetters.size(); ++kind) {
        for (std::size_t dir = 0; dir < DirectionCount; ++dir) {
            if (kMoveLetters[kind][dir] == letter) {
                return Move{static_cast<MoveKind>(kind), static_cast<Direction>(dir)};
            }
        }
    }
    return std::nullopt;
}

// The direction a letter stands for, whatever its kind: u U N are Up, and so on.
constexpr std::optional<Direction> LetterDirection(char letter) {
    const std::optional<Move> move = LetterMove(letter);
    if (!move) return std::nullopt;
    return move->direction;
}

}  // namespace kelvarin
