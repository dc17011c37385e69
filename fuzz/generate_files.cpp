#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_targets.h"
#include "generator/generator.h"
#include "output_folder.h"
#include "puzzle_index.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_text.h"

namespace kelvarin::fuzz {
namespace {

namespace fs = std::filesystem;

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A folder of its own for the whole run, on a memory file system where
// there is one, so that writing files costs little; removed at the end.
// Even there a run costs about half a millisecond, most of it the
// system's: each makes, writes, renames and removes a dozen files and
// folders, so this target runs near 2,000 times a second, not 10,000.
struct Workspace {
    fs::path path;
    Workspace() {
        const fs::path shm = "/dev/shm";
        const fs::path under = fs::is_directory(shm) ? shm : fs::temp_directory_path();
        std::string pattern = (under / "kelvarin-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~Workspace() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Every entry under the folder: a file's bytes, a link's target, "/" for
// a folder.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::end(it); ++it) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (it->is_symlink()) {
            entries[name] = "-> " + fs::read_symlink(it->path()).string();
        } else if (it->is_directory()) {
            entries[name] = "/";
        } else {
            entries[name] = Read(it->path());
        }
    }
    return entries;
}

// What stands where generate is told to write, before the run.
enum class Before { Nothing, EarlierRun, EmptyFolder, Stranger, File, LinkToEarlierRun, Count };

// An earlier run's files: puzzles and an index, as a run leaves them.
void MakeEarlierRun(const fs::path& folder, int files) {
    fs::create_directory(folder);
    for (int i = 0; i < files; ++i) Write(folder / cli::PuzzleFileName(i, files), "#@#\n");
    Write(folder / "index.json", "{\"puzzles\": []}\n");
}

void SetUp(Before before, const fs::path& out, const fs::path& elsewhere, int files) {
    switch (before) {
        case Before::EarlierRun:
            return MakeEarlierRun(out, files);
        case Before::EmptyFolder:
            fs::create_directory(out);
            return;
        case Before::Stranger:
            MakeEarlierRun(out, files);
            Write(out / "notes.txt", "mine");
            return;
        case Before::File:
            Write(out, "a file");
            return;
        case Before::LinkToEarlierRun:
            MakeEarlierRun(elsewhere, files);
            fs::create_directory_symlink(elsewhere, out);
            return;
        default:
            return;
    }
}

// A small room inside walls, from a few bytes: its inner width and height
// (1 to 4), its player's square, and a byte for each other square.
constexpr std::string_view kSquareChars = "----##abcdefghABCDEFGH";

std::string RoomText(Input& input) {
    const int width = 1 + input.Byte() % 4;
    const int height = 1 + input.Byte() % 4;
    const int player = input.Byte() % (width * height);
    const std::string wall(static_cast<std::size_t>(width) + 2, '#');
    std::string text = wall + "\n";
    for (int square = 0; square < width * height; ++square) {
        if (square % width == 0) text += '#';
        text += square == player ? '@' : kSquareChars[input.Byte() % kSquareChars.size()];
        if (square % width == width - 1) text += "#\n";
    }
    return text + wall + "\n";
}

constexpr std::string_view kLetters = "udlrUDLRNSWE";

// A puzzle as the generator hands it over, its file text written by the
// puzzle writer from what the reader made of the room.
generator::GeneratedPuzzle MakePuzzle(Input& input) {
    static const auto game = std::make_unique<GameState>();
    FUZZ_CHECK(ParsePuzzleText(*game, RoomText(input)) == PuzzleFileResult::Loaded);
    generator::GeneratedPuzzle puzzle;
    puzzle.text = PuzzleText(game->board, game->width, game->height);
    FUZZ_CHECK(!puzzle.text.empty());
    puzzle.width = game->width;
    puzzle.height = game->height;
    const int letters = input.Byte() % 8;
    for (int i = 0; i < letters; ++i) puzzle.solution += kLetters[input.Byte() % kLetters.size()];
    puzzle.moves = letters;
    puzzle.boxMoves = input.Byte() % (letters + 1);
    puzzle.explored = std::uint64_t{input.Byte()} << (input.Byte() % 57);
    return puzzle;
}

// The folder holds exactly the run's files and index.json, each file the
// puzzle's text, which the game reads back to the same puzzle.
void CheckWritten(const fs::path& folder, const std::vector<generator::GeneratedPuzzle>& puzzles,
                  int count) {
    std::map<std::string, std::string> expected{
        {"index.json", cli::PuzzleIndex(puzzles, count).dump(2) + "\n"}};
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        expected[cli::PuzzleFileName(static_cast<int>(i), count)] = puzzles[i].text;
    }
    FUZZ_CHECK(Snapshot(folder) == expected);

    const auto index = nlohmann::json::parse(Read(folder / "index.json"), nullptr, false);
    FUZZ_CHECK(index.is_object() && index["puzzles"].size() == puzzles.size());
    static const auto game = std::make_unique<GameState>();
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const auto& entry = index["puzzles"][i];
        const generator::GeneratedPuzzle& puzzle = puzzles[i];
        FUZZ_CHECK(entry["name"] == cli::PuzzleFileName(static_cast<int>(i), count));
        FUZZ_CHECK(entry["width"] == puzzle.width && entry["height"] == puzzle.height);
        FUZZ_CHECK(entry["moves"] == puzzle.moves && entry["boxMoves"] == puzzle.boxMoves);
        FUZZ_CHECK(entry["solution"] == puzzle.solution && entry["explored"] == puzzle.explored);
        const fs::path file = folder / entry["name"].get<std::string>();
        FUZZ_CHECK(LoadPuzzleFile(*game, file.c_str()) == PuzzleFileResult::Loaded);
        FUZZ_CHECK(PuzzleText(game->board, game->width, game->height) == puzzle.text);
    }
}

}  // namespace

int GenerateFiles(const std::uint8_t* data, std::size_t size) {
    static const Workspace workspace;
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(workspace.path)) left.push_back(entry.path());
    for (const fs::path& path : left) fs::remove_all(path);
    const fs::path out = workspace.path / "out";
    const fs::path elsewhere = workspace.path / "elsewhere";

    Input input(data, size);
    const auto before = static_cast<Before>(input.Byte() % static_cast<int>(Before::Count));
    SetUp(before, out, elsewhere, 1 + input.Byte() % 3);
    const int made = input.Byte() % 4;
    // Up to five digits in the names, and runs that made fewer than asked.
    const int count = std::min(10'000, made + (input.Byte() % 2 == 0 ? 0 : 1 + input.Byte() * 40));
    std::vector<generator::GeneratedPuzzle> puzzles;
    for (int i = 0; i < made; ++i) puzzles.push_back(MakePuzzle(input));
    const bool finished = input.Byte() % 4 != 0;

    const bool refused = before == Before::Stranger || before == Before::File;
    const bool kept = refused || !finished || puzzles.empty();
    const auto start = kept ? Snapshot(workspace.path) : std::map<std::string, std::string>{};
    std::string error;
    bool prepared = false;
    bool committed = false;
    {
        cli::OutputFolder folder;
        prepared = folder.Prepare(out.string(), error);
        // A run that made nothing, or ended before its files were written,
        // leaves the folder as it was.
        if (prepared && finished && !puzzles.empty()) {
            committed = folder.Commit(puzzles, count, error);
            FUZZ_CHECK(committed);
        }
    }

    // A folder that holds what no run wrote, or that is a file, is refused
    // before any work, and everything stays as it was; nothing is left
    // beside the folder once the run is over.
    FUZZ_CHECK(prepared != refused);
    FUZZ_CHECK(prepared || !error.empty());
    FUZZ_CHECK(committed != kept);
    if (kept) {
        FUZZ_CHECK(Snapshot(workspace.path) == start);
        return 0;
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(workspace.path)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    if (before == Before::LinkToEarlierRun) {
        FUZZ_CHECK((names == std::vector<std::string>{"elsewhere", "out"}));
        FUZZ_CHECK(fs::is_symlink(out) && fs::read_symlink(out) == elsewhere);
        CheckWritten(elsewhere, puzzles, count);
    } else {
        FUZZ_CHECK(names == std::vector<std::string>{"out"});
        CheckWritten(out, puzzles, count);
    }
    return 0;
}

}  // namespace kelvarin::fuzz
