/*
 * Runs the render command of the command line program as a child process and compares the PNG it
 * writes, pixel for pixel, with the same board drawn inside the test. Both sides start from the
 * same puzzle and script, so a difference points to the command's own handling of options, size or
 * output. The last test checks the exit status of refused requests and that they leave no file
 * behind.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/script.h"
#include "puzzles/builtin_puzzles.h"
#include "puzzles/puzzle_file.h"
#include "render/raster.h"

namespace kelvarin {
namespace {

// The process id keeps test programs running at the same time from overwriting each other's files.
// Within one process the tests must pick different names.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("kelvarin_render_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

// The arguments pass through the shell, so callers must quote characters that it would interpret.
// The result is the exit status, or -1 if the shell could not be started or did not exit normally.
int RunCli(const std::string& arguments) {
    const std::string command =
        std::string(KELVARIN_CLI_PATH) + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads a PNG back with libpng as 8-bit RGB; an empty picture if it cannot.
RgbImage ReadPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return {};
    // The header has been read by now, so the size is known. The format must be set before the
    // pixels are read, since it tells libpng what to convert them to.
    png.format = PNG_FORMAT_RGB;
    RgbImage image = FilledImage(static_cast<int>(png.width), static_cast<int>(png.height), {});
    // A row stride of 0 means rows packed without padding, which is how the pixel buffer is laid
    // out.
    const bool read = png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return read ? image : RgbImage{};
}

RgbImage Drawn(const GameState& game, int width, int height) {
    // The fill shows through wherever DrawBoard copies nothing.
    RgbImage picture = FilledImage(width, height, {1, 2, 3});
    DrawBoard(game.board, AtlasImage(), picture);
    return picture;
}

TEST(CliRender, DrawsTheBoardAfterTheScriptAtTheWindowsSize) {
    struct Case {
        int builtin;
        std::string script;
        std::string size;  // empty: the puzzle's own
        int width, height;
    };
    // 300 x 200 cuts through tiles, as 5 tiles are 265 pixels and 6 are 318. 2650 is 50 tiles of
    // 53, the whole board, and 1 x 1 is the smallest picture.
    const Case cases[] = {
        {1, "", "", 5 * 53, 5 * 53},
        {1, "uldRR", "", 5 * 53, 5 * 53},
        {8, "lurdRL<<>", "300x200", 300, 200},
        {9, "uuuurr<", "2650x2650", 2650, 2650},
        {13, "", "1x1", 1, 1},
    };
    const std::string out = TempPath("board.png");
    for (const Case& c : cases) {
        // Without the single quotes the shell would take "<" and ">" in a script as redirections.
        const std::string args = "render --builtin " + std::to_string(c.builtin) + " --script '" +
                                 c.script + "'" + (c.size.empty() ? "" : " --size " + c.size) +
                                 " --out " + out;
        ASSERT_EQ(RunCli(args), 0) << args;
        auto game = std::make_unique<GameState>();
        ShellState shell;
        shell.currentPuzzle = c.builtin;
        LoadBuiltinPuzzle(*game, c.builtin);
        RunScript(*game, shell, c.script);
        const RgbImage png = ReadPng(out);
        ASSERT_EQ(png.width, c.width) << args;
        ASSERT_EQ(png.height, c.height) << args;
        EXPECT_TRUE(png.pixels == Drawn(*game, c.width, c.height).pixels) << args;
    }
    std::filesystem::remove(out);
}

TEST(CliRender, DrawsAPuzzleFileAtItsOwnSize) {
    const std::string puzzle = TempPath("wide.kvn"), out = TempPath("wide.png");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the program opens it.
    std::ofstream(puzzle) << "#######\n#@-cF-#\n#######\n";
    ASSERT_EQ(RunCli("render --file " + puzzle + " --script rr --out " + out), 0);
    auto game = std::make_unique<GameState>();
    ASSERT_EQ(LoadPuzzleFile(*game, puzzle.c_str()), PuzzleFileResult::Loaded);
    RunScript(*game, ShellState{0, {}}, "rr");
    const RgbImage png = ReadPng(out);
    ASSERT_EQ(png.width, 7 * 53);
    ASSERT_EQ(png.height, 3 * 53);
    EXPECT_TRUE(png.pixels == Drawn(*game, 7 * 53, 3 * 53).pixels);
    std::filesystem::remove(puzzle);
    std::filesystem::remove(out);
}

TEST(CliRender, RefusesBadRequestsAndWritesNothing) {
    const std::string out = TempPath("refused.png");
    struct Case {
        std::string args;
        int status;
    };
    // Status 2 goes with a request that is wrong in itself, such as a missing option or a
    // malformed or excessive size. Status 1 goes with a well-formed request whose files cannot be
    // used.
    const Case cases[] = {
        {"render --builtin 1", 2},
        {"render --out " + out, 2},
        {"render --builtin 19 --out " + out, 2},
        {"render --builtin 1 --size 0x5 --out " + out, 2},
        {"render --builtin 1 --size 300 --out " + out, 2},
        {"render --builtin 1 --size 30x --out " + out, 2},
        {"render --builtin 1 --size -3x4 --out " + out, 2},
        {"render --builtin 1 --size 4097x10 --out " + out, 2},
        {"render --file " + TempPath("missing.kvn") + " --out " + out, 1},
        {"render --builtin 1 --script-file " + TempPath("missing.txt") + " --out " + out, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunCli(c.args), c.status) << c.args;
        // The cases share one path, so a file left by any of them would also fail those after it.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.args;
    }
    EXPECT_EQ(RunCli("render --builtin 1 --out " + TempPath("no_such_dir") + "/board.png"), 1);
}

}  // namespace
}  // namespace kelvarin
