#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "model/solution_text.h"
#include "puzzles/puzzle_file.h"

namespace kelvarin::testing {

// A position made from puzzle text, the letters played on it since, and
// what the player's square holds when no file can say it.
inline std::unique_ptr<GameState> FromText(std::string_view text, std::string_view played = "",
                                           CellCode playerSquare = Player) {
    auto game = testing::FloorGame();
    EXPECT_EQ(ParsePuzzleText(*game, text), PuzzleFileResult::Loaded);
    ReplaySolution(*game, played, [] {});
    if (playerSquare != Player) CellAt(*game, game->playerRow, game->playerCol) = playerSquare;
    return game;
}

// A room of the inner size given, a wall on each square with odds of one
// in `wallOdds`, and the pieces `drawPieces` gives (the player first) on
// free squares in random order; null when they do not fit.
template <class DrawPieces>
std::unique_ptr<GameState> RandomRoom(std::mt19937& random, int width, int height,
                                      unsigned wallOdds, const DrawPieces& drawPieces) {
    std::vector<std::string> rows(height + 2, std::string(width + 2, '#'));
    std::vector<std::pair<int, int>> free;
    for (int r = 1; r <= height; ++r) {
        for (int c = 1; c <= width; ++c) {
            if (random() % wallOdds == 0) continue;
            rows[r][c] = '-';
            free.emplace_back(r, c);
        }
    }
    std::shuffle(free.begin(), free.end(), random);
    const std::string pieces = drawPieces();
    if (pieces.size() > free.size()) return nullptr;
    for (std::size_t i = 0; i < pieces.size(); ++i) rows[free[i].first][free[i].second] = pieces[i];
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return FromText(text);
}

// Small rooms of random walls and boxes, seeded: one or two marked pairs,
// perhaps a plain box, the player somewhere free.
inline std::vector<std::unique_ptr<GameState>> RandomRooms(int count) {
    std::mt19937 random(20261218);
    std::vector<std::unique_ptr<GameState>> rooms;
    const std::string marked = "ABCDEFGH";
    const std::string plain = "abcdefgh";
    while (static_cast<int>(rooms.size()) < count) {
        const int width = 4 + static_cast<int>(random() % 3);
        const int height = 3 + static_cast<int>(random() % 3);
        auto room = RandomRoom(random, width, height, 7, [&] {
            const int pairs = 1 + static_cast<int>(random() % 2);
            std::string pieces = "@";
            for (int i = 0; i < pairs; ++i) {
                pieces += marked[random() % 4];
                pieces += marked[4 + random() % 4];
            }
            if (random() % 2) pieces += plain[random() % 8];
            return pieces;
        });
        if (room) rooms.push_back(std::move(room));
    }
    return rooms;
}

}  // namespace kelvarin::testing
