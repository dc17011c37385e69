#include "generator/symmetry.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "model/cell_content.h"
#include "puzzles/puzzle_chars.h"

namespace kelvarin::generator {
namespace {

// A symmetry as the matrix taking a step (rows down, columns right) to the
// step it becomes; the board is shifted back into place afterwards.
struct Symmetry {
    int rowFromRow, rowFromCol, colFromRow, colFromCol;
    bool squareOnly;
};

constexpr std::array<Symmetry, 8> kSymmetries{{
    {1, 0, 0, 1, false},    // identity
    {-1, 0, 0, -1, false},  // half turn
    {1, 0, 0, -1, false},   // mirror left to right
    {-1, 0, 0, 1, false},   // mirror top to bottom
    {0, -1, 1, 0, true},    // quarter turn counterclockwise
    {0, 1, -1, 0, true},    // quarter turn clockwise
    {0, 1, 1, 0, true},     // mirror in the main diagonal
    {0, -1, -1, 0, true},   // mirror in the other diagonal
}};

struct Step {
    int rows, cols;
};

// The step out of a square through each side, in the order E, S, W, N.
constexpr std::array<Step, 4> kSides{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};

Step Apply(const Symmetry& s, Step step) {
    return {s.rowFromRow * step.rows + s.rowFromCol * step.cols,
            s.colFromRow * step.rows + s.colFromCol * step.cols};
}

Side SideOf(Step step) {
    for (int side = 0; side < 4; ++side)
        if (kSides[side].rows == step.rows && kSides[side].cols == step.cols)
            return static_cast<Side>(side);
    return Side::E;
}

void Turn(const Symmetry& s, Box& box) {
    if (box.present) box.open = SideOf(Apply(s, kSides[static_cast<std::size_t>(box.open)]));
}

// The file's character for the square turned: a box opens to the side its
// opening turns to; every other character stays.
char Turned(const Symmetry& s, char cell) {
    const std::optional<CellCode> code = PuzzleCharCode(static_cast<unsigned char>(cell));
    if (!code) return cell;
    CellContent content = ContentOf(*code);
    if (!content.large.present && !content.small.present) return cell;
    Turn(s, content.large);
    Turn(s, content.small);
    return PuzzleCharOf(CodeOf(content));
}

std::vector<std::string_view> Rows(std::string_view text) {
    std::vector<std::string_view> rows;
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        rows.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return rows;
}

std::string Transformed(const Symmetry& s, const std::vector<std::string_view>& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.front().size());
    // A negative coefficient counts from the far side of the board.
    const int rowShift = (s.rowFromRow < 0 ? height - 1 : 0) + (s.rowFromCol < 0 ? width - 1 : 0);
    const int colShift = (s.colFromRow < 0 ? height - 1 : 0) + (s.colFromCol < 0 ? width - 1 : 0);
    std::vector<std::string> out(static_cast<std::size_t>(height),
                                 std::string(static_cast<std::size_t>(width), ' '));
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const Step to = Apply(s, {row, col});
            out[static_cast<std::size_t>(to.rows + rowShift)]
               [static_cast<std::size_t>(to.cols + colShift)] =
                   Turned(s, rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
        }
    }
    std::string text;
    for (const std::string& line : out) text += line + '\n';
    return text;
}

}  // namespace

std::string CanonicalText(std::string_view text) {
    const std::vector<std::string_view> rows = Rows(text);
    if (rows.empty()) return std::string(text);
    const bool square = rows.size() == rows.front().size();
    std::string best;
    for (const Symmetry& s : kSymmetries) {
        if (s.squareOnly && !square) continue;
        std::string candidate = Transformed(s, rows);
        if (best.empty() || candidate < best) best = std::move(candidate);
    }
    return best;
}

}  // namespace kelvarin::generator
