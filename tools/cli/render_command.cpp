/*
 * Adds the `render` subcommand, which plays a script on a puzzle and writes the resulting board as
 * a PNG file. Render takes the position that PlayPuzzle leaves, chooses the picture's size, lays
 * down the background, draws the board over it and writes the file. ParseSize serves twice: as the
 * check on --size while the command line is read, and again in Render to get the numbers.
 */
#include <charconv>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "commands.h"
#include "png_writer.h"
#include "puzzle_options.h"
#include "render/raster.h"

namespace kelvarin::cli {
namespace {

// Large enough for any window on any screen, small enough to allocate.
constexpr int MaxPictureSide = 4096;

struct PictureSize {
    int width;
    int height;
};

struct RenderOptions {
    PuzzleOptions puzzle;
    // Kept as the text given; empty stands for no --size, and the puzzle then sets the size.
    std::string size;
    std::string out;
};

// The number must take up the whole text, so "", "+12" and "12px" are refused, as is a number too
// large for int. The range check then refuses 0 and 4097.
std::optional<int> ParseSide(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value < 1 || value > MaxPictureSide) return std::nullopt;
    return value;
}

// "WxH", both from 1 to MaxPictureSide.
std::optional<PictureSize> ParseSize(std::string_view text) {
    // Splits at the first x: "640x480" gives 640 and 480, while "640x480x2" leaves "480x2" as the
    // height, which ParseSide refuses.
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = ParseSide(text.substr(0, x));
    const auto height = ParseSide(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return PictureSize{*width, *height};
}

CLI::Validator SizeValidator() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            // To CLI11 an empty string means that the value passes; other text is the error
            // message.
            if (ParseSize(text)) return {};
            return "expected WIDTHxHEIGHT, each from 1 to " + std::to_string(MaxPictureSide);
        },
        "WxH");
}

// Just large enough for the puzzle's squares, as a window fitted to it shows.
std::optional<PictureSize> PuzzleSize(const GameState& game) {
    if (game.width < 1 || game.height < 1) return std::nullopt;
    return PictureSize{game.width * TileSize, game.height * TileSize};
}

void Render(const RenderOptions& options) {
    auto game = std::make_unique<GameState>();
    ShellState shell;
    if (!PlayPuzzle(options.puzzle, *game, shell)) return SetExitStatus(ExitError);
    const auto size = options.size.empty() ? PuzzleSize(*game) : ParseSize(options.size);
    // A given --size has already passed the validator, so a missing size here comes from a puzzle
    // with a width or height below 1.
    if (!size) {
        std::cerr << "error: the puzzle has no squares; give the picture's --size\n";
        return SetExitStatus(ExitError);
    }
    // The background goes first, so that it remains wherever DrawBoard paints nothing.
    RgbImage picture = FilledImage(size->width, size->height, WindowBackground);
    DrawBoard(game->board, AtlasImage(), picture);
    std::string error;
    if (!WritePng(options.out, picture, error)) {
        std::cerr << "error: " << options.out << ": " << error << "\n";
        return SetExitStatus(ExitError);
    }
}

}  // namespace

void AddRenderCommand(CLI::App& app) {
    // Shared with the callback, as the parser fills the struct after this function has returned.
    auto options = std::make_shared<RenderOptions>();
    auto* render = app.add_subcommand(
        "render", "set a puzzle up, run a script on it and draw the board as the window shows it");
    AddPuzzleOptions(*render, options->puzzle);
    render
        ->add_option("--size", options->size,
                     "the window's client area in pixels (default: the puzzle's squares)")
        ->check(SizeValidator());
    render->add_option("--out", options->out, "the PNG file to write")
        ->required()
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                return text.empty() ? "the value must not be empty" : "";
            },
            ""));
    render->callback([options] { Render(*options); });
}

}  // namespace kelvarin::cli
