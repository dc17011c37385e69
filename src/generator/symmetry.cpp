#include "generator/symmetry.h"

#include <algorithm>
#include <array>
#include <vector>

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

// Open sides in the file's order E, S, W, N.
constexpr std::array<Step, 4> kSides{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};

// The four box characters, each run open E, S, W, N.
constexpr std::array<std::string_view, 4> kBoxRuns{"abcd", "efgh", "ABCD", "EFGH"};

Step Apply(const Symmetry& s, Step step) {
    return {s.rowFromRow * step.rows + s.rowFromCol * step.cols,
            s.colFromRow * step.rows + s.colFromCol * step.cols};
}

int SideOf(Step step) {
    for (int side = 0; side < 4; ++side)
        if (kSides[side].rows == step.rows && kSides[side].cols == step.cols) return side;
    return 0;
}

char Turned(const Symmetry& s, char cell) {
    for (const std::string_view run : kBoxRuns) {
        const auto side = run.find(cell);
        if (side != std::string_view::npos) return run[SideOf(Apply(s, kSides[side]))];
    }
    return cell;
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
