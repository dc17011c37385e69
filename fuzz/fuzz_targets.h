#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelvarin::fuzz {

// Every target takes one input of any length and checks its invariants; a
// broken one aborts. libFuzzer drives them through fuzz_main.cpp, and the
// unit tests replay the committed seeds and findings through them.
using Target = int (*)(const std::uint8_t* data, std::size_t size);

// Puzzle file bytes: a rejected file leaves the game record as it was; an
// accepted one holds only the codes a file can write, reads back the same
// when written out again, and puts the player on a player square.
int PuzzleReader(const std::uint8_t* data, std::size_t size);

// Bytes as commands on a built-in puzzle: moves, undo, redo, restart,
// reload, and records changed from outside.
int GameDriver(const std::uint8_t* data, std::size_t size);

// A text of any length replayed as a solution, and the copied solution
// replayed again.
int SolutionReplay(const std::uint8_t* data, std::size_t size);

// A clipboard text of any length pasted through the shell's command.
int Paste(const std::uint8_t* data, std::size_t size);

// Arbitrary boards, picture sizes and copies through the copy list and the
// rasterizer.
int BoardDrawing(const std::uint8_t* data, std::size_t size);

// The window title and the load failure box with long and unterminated
// paths and any numbers.
int WindowTitle(const std::uint8_t* data, std::size_t size);

// A random small room, and moves made in it, searched two ways: on one
// thread and on several, with the pruning rules and without, or for fewest
// letters and for fewest box moves. Every solution replays to solved in
// its letters, and the two agree.
int SolverRooms(const std::uint8_t* data, std::size_t size);

// Arguments of any kind, options and subcommands of the program among
// them, parsed as kelvarin-cli parses its command line, without the work:
// each is run, asks for help, or is a usage error with a reason.
int CliOptions(const std::uint8_t* data, std::size_t size);

// A request to generate, of any numbers: the check accepts exactly those
// that fit, and a room made for an accepted one holds its boxes and reads
// back from its file.
int GenerateRequest(const std::uint8_t* data, std::size_t size);

// The folder generate writes, from what stood there before (nothing, an
// earlier run, a file, a folder of other files, a link) and puzzles made
// from a few bytes: it holds either what it held or exactly the run's
// files and an index of them, each file reading back to its puzzle.
int GenerateFiles(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
    std::string_view name;
    Target run;
};

inline constexpr NamedTarget Targets[] = {
    {"puzzle_reader", PuzzleReader},       {"game_driver", GameDriver},
    {"solution_replay", SolutionReplay},   {"paste", Paste},
    {"board_drawing", BoardDrawing},       {"window_title", WindowTitle},
    {"solver_rooms", SolverRooms},         {"cli_options", CliOptions},
    {"generate_request", GenerateRequest}, {"generate_files", GenerateFiles},
};

}  // namespace kelvarin::fuzz
