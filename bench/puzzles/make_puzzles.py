#!/usr/bin/env python3
"""Writes the solver benchmark's larger puzzles into this folder.

Each puzzle is drawn by a seeded random layout, then kept or dropped by hand
after `kelvarin-cli check` on it: solvable ones from a few hundred thousand
to a few hundred million positions, and one that is unsolvable though its
positions run to tens of millions. Then the room of 243 million positions
(to 42 moves) that the solver's core benchmark uses, and rooms of five
marked pairs: 12 and 13 the informed search proves, 14 and 15 it does not
yet within a minute.

Into quick/: rooms of 20 x 20 squares with five ready marked pairs and a
few plain boxes, for the quick search's hints, drawn by seed alone.

Two layouts:
- ready: every marked pair stands ready, a marked small box one or two
  squares from a marked large box that opens towards it, with the small
  box's own opening free; plain boxes and a few inner walls around them.
  The search still has to wade through every way of moving the other boxes.
- random: walls, marked boxes and plain boxes anywhere.
"""

import pathlib
import random

HERE = pathlib.Path(__file__).resolve().parent

STEP = {"N": (-1, 0), "S": (1, 0), "W": (0, -1), "E": (0, 1)}
OPPOSITE = {"N": "S", "S": "N", "W": "E", "E": "W"}
MARKED_LARGE = {"E": "A", "S": "B", "W": "C", "N": "D"}
MARKED_SMALL = {"E": "E", "S": "F", "W": "G", "N": "H"}
PLAIN = "abcdefgh"


def walled_room(width, height, inside):
    return [["#" if y in (0, height - 1) or x in (0, width - 1) else inside(y, x)
             for x in range(width)] for y in range(height)]


def ready_layout(seed, pairs, plain, size=None):
    r = random.Random(seed)
    w, h = size if size else (r.randint(10, 14), r.randint(10, 14))
    density = r.uniform(0.03, 0.12)
    g = walled_room(w, h, lambda y, x: "-")
    taken = set()

    def free(y, x):
        return 0 < y < h - 1 and 0 < x < w - 1 and g[y][x] == "-" and (y, x) not in taken

    placed = tries = 0
    while placed < pairs and tries < 1000:
        tries += 1
        y, x = r.randrange(1, h - 1), r.randrange(1, w - 1)
        d = r.choice("NSWE")
        gap = r.choice([1, 2])
        ly, lx = y + STEP[d][0] * gap, x + STEP[d][1] * gap
        side = r.choice([s for s in "NSWE" if s != d])
        ey, ex = y + STEP[side][0], x + STEP[side][1]
        cells = [(y, x), (ly, lx), (ey, ex)]
        if gap == 2:
            cells.append((y + STEP[d][0], x + STEP[d][1]))
        if not all(free(*c) for c in cells):
            continue
        g[y][x] = MARKED_SMALL[side]
        g[ly][lx] = MARKED_LARGE[OPPOSITE[d]]
        taken.update(cells)
        placed += 1
    cells = [(y, x) for y in range(1, h - 1) for x in range(1, w - 1) if free(y, x)]
    r.shuffle(cells)
    for _ in range(int(density * len(cells))):
        y, x = cells.pop()
        g[y][x] = "#"
    y, x = cells.pop()
    g[y][x] = "@"
    for _ in range(plain):
        y, x = cells.pop()
        g[y][x] = r.choice(PLAIN)
    return g


def random_layout(seed):
    r = random.Random(seed)
    w, h = r.randint(10, 14), r.randint(10, 14)
    pairs, plain = r.randint(2, 5), r.randint(0, 4)
    density = r.uniform(0.05, 0.25)
    g = walled_room(w, h, lambda y, x: "#" if r.random() < density else "-")
    free = [(y, x) for y in range(1, h - 1) for x in range(1, w - 1) if g[y][x] == "-"]
    r.shuffle(free)

    def put(c):
        y, x = free.pop()
        g[y][x] = c

    put("@")
    for _ in range(pairs):
        put(r.choice("ABCD"))
        put(r.choice("EFGH"))
    for _ in range(plain):
        put(r.choice(PLAIN))
    return g


# Drawn by hand; breadth first it stores 243 million positions.
ROOM_243M = ["##########", "#@---#---#", "#-b--E-d-#", "#--#---#-#", "#-H--a---#",
             "#---#--C-#", "#-f---#--#", "#--B---g-#", "#-----A--#", "##########"]

# File name: the layout, and plain boxes added by hand as (row, column, box).
PUZZLES = {
    "01_pairs2_plain3": (lambda: ready_layout(1006, 2, 3), []),
    "02_pairs3_plain1": (lambda: ready_layout(1009, 3, 1), []),
    "03_pairs3_plain3": (lambda: ready_layout(1013, 3, 3), []),
    "04_pairs3_plain3": (lambda: ready_layout(1049, 3, 3), []),
    "05_pairs4_plain1": (lambda: ready_layout(2010, 4, 1), []),
    "06_pairs3_plain2": (lambda: ready_layout(1005, 3, 2), []),
    "07_pairs3_plain2": (lambda: ready_layout(1017, 3, 2), []),
    "08_pairs3_plain3": (lambda: ready_layout(1017, 3, 2), [(10, 6, "d")]),
    "09_pairs3_plain3": (lambda: ready_layout(1017, 3, 2), [(7, 10, "c")]),
    "10_pairs3_plain3_unsolvable": (lambda: random_layout(104), []),
    "11_pairs2_plain4_243M": (lambda: [list(row) for row in ROOM_243M], []),
    "12_pairs5_plain1": (lambda: ready_layout(3002, 5, 1), []),
    "13_pairs5_plain1": (lambda: ready_layout(3014, 5, 1), []),
    "14_pairs5_plain2": (lambda: ready_layout(3029, 5, 2), []),
    "15_pairs5_plain2": (lambda: ready_layout(3013, 5, 2), []),
}

# Seeds of the 20 x 20 rooms, with their plain boxes.
QUICK = [(5001 + i, 2 + i % 3) for i in range(8)]


def write(path, g):
    path.write_text("\n".join("".join(row) for row in g) + "\n")


def main():
    for name, (layout, added) in PUZZLES.items():
        g = layout()
        for y, x, box in added:
            assert g[y][x] == "-", (name, y, x)
            g[y][x] = box
        write(HERE / f"{name}.kvn", g)
    (HERE / "quick").mkdir(exist_ok=True)
    for seed, plain in QUICK:
        write(HERE / "quick" / f"20x20_pairs5_plain{plain}_{seed}.kvn",
              ready_layout(seed, 5, plain, (20, 20)))


if __name__ == "__main__":
    main()
