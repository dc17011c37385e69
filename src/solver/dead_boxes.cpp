#include "solver/dead_boxes.h"

#include "model/cell_content.h"
#include "model/completion.h"

namespace kelvarin::solver {
namespace {

// A box is never carried towards its own opening.
bool CarriedTowards(int kind, int d) {
    return static_cast<int>(FrontSide(static_cast<Direction>(d))) != kind % 4;
}

int Opening(int kind) {
    for (int d = 0; d < DirectionCount; ++d) {
        if (!CarriedTowards(kind, d)) return d;
    }
    return 0;
}

// Rule: a small box on its own leaves its square only with the player
// inside it, never towards its opening and only onto a square of the region,
// and no large box ever enters its square (they enter floor only). If its
// three other neighbours lie outside the region it never moves again; if the
// player is outside it and the square before its opening lies outside the
// region, he never gets in (he can enter only from there), so again it never
// moves. Unplaced, it stays unplaced.
void MarkStuck(const Region& region, DeadBoxes& dead) {
    for (int kind = kFirstMarkedSmallKind; kind < kBoxKinds; ++kind) {
        for (int cell = 0; cell < region.Size(); ++cell) {
            bool canLeave = false;
            for (int d = 0; d < DirectionCount; ++d) {
                canLeave = canLeave || (CarriedTowards(kind, d) && region.next[cell][d] != kNoCell);
            }
            const bool canEnter = region.next[cell][Opening(kind)] != kNoCell;
            dead.carriedThere[kind][cell] |= canLeave ? 0 : 1;
            dead.leftThere[kind][cell] |= canLeave && canEnter ? 0 : 1;
        }
    }
}

// Rule: every move of a box is one square into the region, in a direction
// it may be carried in: for a large box one it does not open to; for a small
// box one it does not open to, or one that some large box of the region does
// not open to (when it rides in it). Ignoring every other box, the squares a
// box can ever stand on are therefore within the closure over those
// directions. If no square a marked small box can reach is one a marked large
// box can reach, the small box is never placed.
void MarkUnreachable(const Region& region, const Layout& layout, DeadBoxes& dead) {
    std::vector<std::uint8_t> target(static_cast<std::size_t>(region.Size()), 0);
    std::vector<int> queue;
    std::array<bool, DirectionCount> anyLarge{};
    for (int kind = 0; kind < kFirstSmallKind; ++kind) {
        for (int f = layout.first[kind]; f < layout.first[kind + 1]; ++f) {
            for (int d = 0; d < DirectionCount; ++d)
                anyLarge[d] = anyLarge[d] || CarriedTowards(kind, d);
            if (kind < kFirstMarkedLargeKind) continue;
            const std::size_t first = queue.size();
            if (!target[layout.start[f]]) queue.push_back(layout.start[f]);
            target[layout.start[f]] = 1;
            for (std::size_t i = first; i < queue.size(); ++i) {
                for (int d = 0; d < DirectionCount; ++d) {
                    const int next = region.next[queue[i]][d];
                    if (!CarriedTowards(kind, d) || next == kNoCell || target[next]) continue;
                    target[next] = 1;
                    queue.push_back(next);
                }
            }
        }
    }
    for (int kind = kFirstMarkedSmallKind; kind < kBoxKinds; ++kind) {
        // The cells from which some target can be reached, found backwards.
        std::vector<std::uint8_t> reaches = target;
        std::vector<int> back;
        for (int cell = 0; cell < region.Size(); ++cell) {
            if (reaches[cell]) back.push_back(cell);
        }
        for (std::size_t i = 0; i < back.size(); ++i) {
            for (int d = 0; d < DirectionCount; ++d) {
                if (!CarriedTowards(kind, d) && !anyLarge[d]) continue;
                const int from = region.next[back[i]][Opposite(static_cast<Direction>(d))];
                if (from == kNoCell || reaches[from]) continue;
                reaches[from] = 1;
                back.push_back(from);
            }
        }
        for (int cell = 0; cell < region.Size(); ++cell) {
            const std::uint8_t never = reaches[cell] ? 0 : 1;
            dead.carriedThere[kind][cell] |= never;
            dead.leftThere[kind][cell] |= never;
            dead.inLargeBox[kind][cell] |= never;
        }
    }
}

}  // namespace

DeadBoxes FindDeadBoxes(const Region& region, const Layout& layout, const Pruning& pruning) {
    DeadBoxes dead;
    for (int kind = kFirstMarkedSmallKind; kind < kBoxKinds; ++kind) {
        const auto cells = static_cast<std::size_t>(region.Size());
        dead.carriedThere[kind].assign(cells, 0);
        dead.leftThere[kind].assign(cells, 0);
        dead.inLargeBox[kind].assign(cells, 0);
    }
    if (pruning.stuckBoxes) MarkStuck(region, dead);
    if (pruning.unreachableTargets) MarkUnreachable(region, layout, dead);
    return dead;
}

bool StartHasDeadBox(const GameState& start, const Region& region, const DeadBoxes& dead) {
    for (int cell = 0; cell < region.Size(); ++cell) {
        const CellContent content = ContentOf(start.board[region.squares[cell]]);
        if (!IsStrayMarkedSmallBox(content)) continue;
        const int kind = KindOf(content.small, true);
        const auto& table = content.large.present ? dead.inLargeBox
                            : content.player      ? dead.carriedThere
                                                  : dead.leftThere;
        if (table[kind][cell]) return true;
    }
    return false;
}

}  // namespace kelvarin::solver
