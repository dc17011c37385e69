#pragma once

#include <array>
#include <cstddef>

#include "model/cell_code.h"
#include "model/content_types.h"

namespace kelvarin {

namespace code_table {

// The codes are laid out in runs; each run is one shape of content with the
// marks it carries. Reading the runs in order numbers every code.
enum class RunShape : std::uint8_t {
    LoneLarge,        // 4 codes, one per open side
    LoneSmall,        // 4 codes
    NestWithPlayer,   // 12 codes, one per allowed pair of open sides
    Nest,             // 4 codes, both boxes open to the same side
    LargeWithPlayer,  // 4 codes
    SmallWithPlayer,  // 4 codes
};

struct CodeRun {
    RunShape shape;
    bool largeMarked;
    bool smallMarked;
};

inline constexpr std::array<CodeRun, 16> kRuns{{
    {RunShape::LoneLarge, false, false},
    {RunShape::LoneSmall, false, false},
    {RunShape::LoneLarge, true, false},
    {RunShape::LoneSmall, false, true},
    {RunShape::NestWithPlayer, true, true},
    {RunShape::Nest, true, true},
    {RunShape::LargeWithPlayer, true, false},
    {RunShape::SmallWithPlayer, false, true},
    {RunShape::NestWithPlayer, false, true},
    {RunShape::Nest, false, true},
    {RunShape::LargeWithPlayer, false, false},
    {RunShape::NestWithPlayer, true, false},
    {RunShape::Nest, true, false},
    {RunShape::SmallWithPlayer, false, false},
    {RunShape::NestWithPlayer, false, false},
    {RunShape::Nest, false, false},
}};

inline constexpr std::array<Side, 4> kSides{Side::E, Side::S, Side::W, Side::N};

constexpr Box MakeBox(bool marked, Side open) { return Box{true, marked, open}; }

inline constexpr int kKeyCount = BoxKeyCount * BoxKeyCount * 2;

constexpr int ContentKey(const CellContent& c) {
    return (BoxKey(c.large) * BoxKeyCount + BoxKey(c.small)) * 2 + static_cast<int>(c.player);
}

struct CodeTable {
    std::array<CellContent, CellCodeCount> content{};
    std::array<CellCode, kKeyCount> codeOfKey{};
    int next = 0;

    constexpr void Add(const CellContent& c) {
        content[static_cast<std::size_t>(next)] = c;
        if (!c.wall)
            codeOfKey[static_cast<std::size_t>(ContentKey(c))] = static_cast<CellCode>(next);
        ++next;
    }

    constexpr void AddRun(const CodeRun& run) {
        for (Side side : kSides) {
            const Box large = MakeBox(run.largeMarked, side);
            const Box small = MakeBox(run.smallMarked, side);
            switch (run.shape) {
                case RunShape::LoneLarge:
                    Add({.large = large});
                    break;
                case RunShape::LoneSmall:
                    Add({.small = small});
                    break;
                case RunShape::Nest:
                    Add({.large = large, .small = small});
                    break;
                case RunShape::LargeWithPlayer:
                    Add({.large = large, .player = true});
                    break;
                case RunShape::SmallWithPlayer:
                    Add({.small = small, .player = true});
                    break;
                case RunShape::NestWithPlayer:
                    AddNestsWithPlayer(run, side);
                    break;
            }
        }
    }

    // A small box holding the player may face any way but straight back
    // into the large box's opening.
    constexpr void AddNestsWithPlayer(const CodeRun& run, Side largeOpen) {
        for (Side smallOpen : kSides) {
            if (smallOpen == Opposite(largeOpen)) continue;
            Add({.large = MakeBox(run.largeMarked, largeOpen),
                 .small = MakeBox(run.smallMarked, smallOpen),
                 .player = true});
        }
    }
};

constexpr CodeTable BuildCodeTable() {
    CodeTable table;
    table.codeOfKey.fill(NoCode);
    table.Add({.wall = true});
    table.Add({.player = true});
    table.Add({});
    for (const CodeRun& run : kRuns) table.AddRun(run);
    return table;
}

inline constexpr CodeTable kTable = BuildCodeTable();
static_assert(kTable.next == CellCodeCount);

}  // namespace code_table

// Content of codes 0 to 98; a byte above 98 has the content of a wall, so
// that nothing ever enters or leaves it.
constexpr CellContent ContentOf(CellCode code) {
    if (!IsCellCode(code)) return CellContent{.wall = true};
    return code_table::kTable.content[code];
}

// The code with exactly this content, or NoCode when no code stands for it.
constexpr CellCode CodeOf(const CellContent& content) {
    if (content.wall) return Wall;
    return code_table::kTable.codeOfKey[static_cast<std::size_t>(code_table::ContentKey(content))];
}

}  // namespace kelvarin
