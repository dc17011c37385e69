/*
 * Gives the shell tests a started shell wired to a fake desktop that records its calls as strings.
 * Tests run commands, take the calls made since the last look and compare them with strings built
 * here, or compare whole games with SameGame.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/shell.h"
#include "fake_desktop.h"
#include "model/game_state.h"
#include "resource_ids.h"

namespace kelvarin::testing {

// A started shell on built-in puzzle 1 whose start-up calls are forgotten,
// so each test sees only the calls of its own commands.
class ShellTest : public ::testing::Test {
  protected:
    ShellTest() {
        shell.Start();
        desktop.calls.clear();
    }

    void Run(std::initializer_list<int> commands) {
        for (int command : commands) shell.RunCommand(command);
    }

    // Leaves the list empty, so the next look sees only newer calls.
    std::vector<std::string> TakeCalls() { return std::exchange(desktop.calls, {}); }

    static std::string BuiltinTitle(int puzzle, int width, int height, int moves) {
        return "title Kelvarin [Built-in Puzzle # " + std::to_string(puzzle) + "] [" +
               std::to_string(width) + " x " + std::to_string(height) + "] (" +
               std::to_string(moves) + " moves)";
    }

    // Letters past the position are undone moves and are left out.
    std::string Applied() const {
        return {game->history.data(), static_cast<std::size_t>(game->historyPosition)};
    }

    std::unique_ptr<GameState> game = std::make_unique<GameState>();
    ShellState state;
    FakeDesktop desktop;
    // Declared last because it is built from references to the three members above, which must
    // exist first and outlive it.
    Shell shell{*game, state, desktop};
};

// Compares the raw bytes, so a change in history letters past the applied moves counts as well.
inline bool SameGame(const GameState& a, const GameState& b) {
    return std::memcmp(&a, &b, sizeof(GameState)) == 0;
}

}  // namespace kelvarin::testing
