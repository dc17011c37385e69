#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/TARGET/.

  fuzz/seeds.py KELVARIN_CLI

The built-in puzzles come from kelvarin-cli; the rest are small inputs, one
for each kind of edge the target's input has. The files are committed; run
this again only to change them.
"""

import json
import shutil
import struct
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
CODE_CHARS = "#@-abcdefghABCDEFGH"
BUILTIN_COUNT = 18
LONG_TEXT = b"LONG"


def builtin_puzzles(cli):
    """Each built-in puzzle as the text of a puzzle file."""
    puzzles = []
    for number in range(1, BUILTIN_COUNT + 1):
        game = json.loads(subprocess.run([cli, "run", "--builtin", str(number), "--json"],
                                         check=True, capture_output=True).stdout)
        rows = ["".join(CODE_CHARS[code] for code in row[:game["width"]])
                for row in game["board"][:game["height"]]]
        puzzles.append("\n".join(rows).encode() + b"\n")
    return puzzles


def puzzle_reader(puzzles):
    seeds = {f"builtin-{n:02}.kvn": text for n, text in enumerate(puzzles, 1)}
    seeds.update({
        "crlf.kvn": puzzles[0].replace(b"\n", b"\r\n"),
        "no-final-line-end.kvn": puzzles[0].rstrip(b"\n"),
        "empty-lines.kvn": b"#@#\n\n\n###\n\n",
        "ctrl-z.kvn": b"#@#\n###\x1a@@@@\n",
        "nul-in-line.kvn": b"#@#\x00xxxxxxx\n#\x00@\n",
        "unknown-chars.kvn": b"#x.\t\xff#\n@\n",
        "two-players.kvn": b"@-@\n-@-\n",
        "no-player.kvn": b"###\n#-#\n###\n",
        "empty.kvn": b"",
        "widest.kvn": b"#" * 50 + b"\n@\n",
        "too-wide.kvn": b"#" * 51 + b"\n@\n",
        "highest.kvn": b"@\n" + b"#\n" * 49,
        "too-high.kvn": b"@\n" + b"#\n" * 50,
    })
    return seeds


def game_driver():
    # Byte 0 names the puzzle; then moves 0-3, undo 4, redo 5, restart 6,
    # reload 7, a changed letter 8, a moved player 9, a nearly full history 10.
    return {
        "solve-1": bytes([0, 0, 2, 1, 3, 3]),
        "undo-redo": bytes([0, 0, 2, 1, 4, 4, 5, 4, 5, 5, 5]),
        "restart-redo": bytes([0, 0, 2, 1, 6, 5, 5, 6, 7]),
        "new-move-after-undo": bytes([0, 0, 2, 1, 4, 4, 0, 5]),
        "changed-letter-restart": bytes([0, 0, 2, 8, ord("x"), 6, 4, 5]),
        "moved-player": bytes([3, 0, 9, 0xc7, 0, 6, 4, 5, 7, 0]),
        "nearly-full": bytes([5, 10, 1, 0, 1, 2, 3, 4, 5, 0, 1]),
        "every-puzzle": bytes(range(BUILTIN_COUNT)),
    }


def texts():
    return {
        "solution-1": b"\x00uldrr",
        "solution-1-letters-of-each-kind": b"\x00uldRRN",
        "junk-between": b"\x00u.l\x00d r\r\nr",
        "commands-are-skipped": b"\x00ul<>^~drr",
        "empty": b"\x00",
        "high-bytes": b"\x07\xff\x80u\xc3\xa9d",
        # 40000 characters, the letters last: past the 29999 that are read.
        "long-past-the-cut": LONG_TEXT + b"\x00" + struct.pack(">H", 40000) + b"uldrr",
        # 29999 characters exactly, the last five the solution.
        "long-at-the-cut": LONG_TEXT + b"\x00" + struct.pack(">H", 29999) + b"uldrr",
    }


def board_drawing():
    def board(width, height, copy, stride, cells):
        return struct.pack(">hh6iB", width, height, *copy, stride) + bytes(cells)

    nothing = (0, 0, 0, 0, 0, 0)
    return {
        "every-code": board(79, 79, nothing, 10, range(99)),
        "every-byte": board(53, 53, nothing, 16, range(256)),
        "floor-and-walls": board(79, 60, nothing, 2, [0, 2, 2, 0]),
        "nested-boxes": board(79, 79, nothing, 1, [19]),
        "empty-picture": board(0, 5, nothing, 3, [1, 2, 3]),
        "negative-size": board(-5, -7, nothing, 3, [1, 2, 3]),
        "copy-far-off": board(20, 20, (2**31 - 1, -2**31, 2**31 - 1, -2**31, 2**31 - 1, 2**31 - 1), 1,
                              [2]),
        "copy-inside-out": board(30, 30, (10, 10, 5, 5, -4, 7), 1, [2]),
        "copy-partly-out": board(30, 30, (200, 250, -10, 20, 40, 40), 1, [2]),
    }


def window_title():
    def title(puzzle, width, height, moves, result, path):
        return struct.pack(">4iB", puzzle, width, height, moves, result) + path

    return {
        "builtin": title(1, 5, 5, 0, 0, b""),
        "builtin-extremes": title(-2**31, -2**31, 2**31 - 1, -1, 1, b""),
        "file": title(0, 7, 4, 12, 2, b"Z:\\puzzles\\corner room.kvn"),
        "file-longest-path": title(0, 50, 50, 29999, 3, b"C:\\" + b"p" * 256),
        "file-unterminated-path": title(0, 50, 50, 2**31 - 1, 5, b"\xfe" * 260),
        "file-path-with-nul": title(0, 1, 1, 1, 4, b"a\x00b"),
        "unknown-result": title(0, 1, 1, 1, 7, b"x.kvn"),
    }


SQUARE_CHARS = "--------##abcdefghABCDEFGH"


def room(pair, rows, moves=b""):
    """A solver_rooms input: the pair of searches, the inner size, the
    player's square and the squares inside the walls, then moves."""
    squares = "".join(rows)
    width, height = len(rows[0]), len(rows)
    return (bytes([pair, width - 1, height - 1, squares.index("@")]) +
            bytes(SQUARE_CHARS.index(c if c != "@" else "-") for c in squares) + moves)


def solver_rooms():
    # Pairs: 0 one thread and several, 1 with and without pruning, 2 one
    # thread and several for box moves, 3 fewest letters and fewest box moves,
    # 4 the informed search and breadth first, 5 the same for box moves.
    # Moves: 0 up, 1 down, 2 left, 3 right.
    first = ["---", "H@C", "---"]
    second = ["---", "D@G", "---"]
    seeds = {f"builtin-1-pair-{pair}": room(pair, first) for pair in range(6)}
    seeds.update({f"builtin-2-pair-{pair}": room(pair, second) for pair in range(6)})
    seeds.update({
        "builtin-1-half-played": room(0, first, bytes([0, 2, 1])),
        "builtin-1-solved-by-moves": room(3, first, bytes([0, 2, 1, 3, 3])),
        "player-only": room(0, ["@"]),
        "too-few-targets": room(1, ["@H-"]),
        "plain-boxes-in-the-way": room(3, ["----", "-a-e", "H@C-", "--f-"]),
        "crowded": room(2, ["aHbC", "e@Df", "GcA-", "-gBh"]),
    })
    return seeds


def cli_options():
    """Command lines, their arguments split by byte 0; the byte 1 and a
    byte N as an argument name the program's option or subcommand N."""
    def line(*arguments):
        return b"\0".join(a.encode() if isinstance(a, str) else a for a in arguments)

    return {
        "none": b"",
        "help": line("--help"),
        "run": line("run", "--builtin", "1", "--script", "uldrr", "--json"),
        "run-script-file": line("run", "--file", "a.kvn", "--script-file", "moves.txt"),
        "run-both-scripts": line("run", "--builtin", "2", "--script", "u", "--script-file", "m"),
        "render": line("render", "--file", "a.kvn", "--size", "320x240", "--out", "a.png"),
        "render-help": line("render", "-h"),
        "solve": line("solve", "--builtin", "3", "--objective", "boxes", "--max-states", "1000",
                      "--max-memory", "512M", "--time-limit", "2.5", "--threads", "2", "--json"),
        "check": line("check", "--file=p.kvn", "--max-memory", "4G", "--json"),
        "generate": line("generate", "--size", "6x6", "--marked", "1", "--plain-large", "1",
                         "--plain-small", "2", "--min-moves", "10", "--count", "3", "--seed", "7",
                         "--steps", "50", "--max-states", "9000", "--time-limit", "30",
                         "--threads", "4", "--out", "keep", "--json"),
        "generate-huge-numbers": line("generate", "--size", "6x6", "--marked", "1073741824",
                                      "--seed", "18446744073709551616", "--time-limit", "nan",
                                      "--threads", "-1", "--out", ""),
        "two-subcommands": line("run", "--builtin", "1", "solve", "--builtin", "1"),
        "names": line(b"\x01\x01", b"\x01\x05", "1", b"\x01\x10", b"\x01\x20", "x"),
    }


def generate_request():
    """Requests: a byte of which numbers are whole, then width, height,
    marked, plain large, plain small, least moves, count and steps (one
    signed byte each, or four when whole), then the seed and the states
    limit (eight bytes each)."""
    fields = ("width", "height", "marked", "plain_large", "plain_small", "min_moves", "count",
              "steps")

    def request(seed=1, max_states=0, **numbers):
        values = {"width": 8, "height": 8, "marked": 2, "plain_large": 0, "plain_small": 0,
                  "min_moves": 1, "count": 1, "steps": 0}
        values.update(numbers)
        whole = [not -128 <= values[f] <= 127 for f in fields]
        data = bytes([sum(1 << i for i, w in enumerate(whole) if w)])
        for field, w in zip(fields, whole):
            data += struct.pack("<i", values[field]) if w else struct.pack("<b", values[field])
        return data + struct.pack("<QQ", seed, max_states)

    return {
        "default": request(),
        "exact-fit": request(width=5, height=3, marked=1),
        "one-box-too-many": request(width=5, height=3, marked=1, plain_small=1),
        "crowded-room": request(width=12, height=12, marked=20, plain_large=30, plain_small=29,
                                seed=7),
        "boxes-past-int": request(width=6, height=6, marked=1073741824, plain_small=1073741824),
        "negative-boxes": request(plain_large=-1, plain_small=-2147483648),
        "sizes-out-of-range": request(width=2, height=51),
        "largest": request(width=50, height=50, marked=3, min_moves=30000, count=10000,
                           steps=1000000, seed=2**64 - 1, max_states=2**64 - 1),
        "past-the-limits": request(min_moves=30001, count=10001, steps=1000001),
    }


FILE_SQUARE_CHARS = "----##abcdefghABCDEFGH"


def generate_files():
    """Runs of generate's writer: what stands at the folder (0 nothing,
    1 an earlier run, 2 an empty folder, 3 a folder with a file of its
    own, 4 a file, 5 a link to an earlier run), the earlier run's files
    less one, the puzzles made, a byte whose oddness asks for a count above
    them and then the byte of that count, each puzzle, and a last byte, 0
    for a run cut short before its files were written."""
    def puzzle(rows, letters="", box_moves=0, explored=(1, 0)):
        squares = "".join(rows)
        return (bytes([len(rows[0]) - 1, len(rows) - 1, squares.index("@")]) +
                bytes(FILE_SQUARE_CHARS.index(c) for c in squares if c != "@") +
                bytes([len(letters)]) + bytes("udlrUDLRNSWE".index(c) for c in letters) +
                bytes([box_moves, *explored]))

    def run(before, earlier_files, puzzles, count_byte=None, finished=True):
        count = bytes([0]) if count_byte is None else bytes([1, count_byte])
        return (bytes([before, earlier_files - 1, len(puzzles)]) + count + b"".join(puzzles) +
                bytes([1 if finished else 0]))

    first = puzzle(["---", "H@C", "---"], "uldrr", 2, (250, 40))
    second = puzzle(["-D", "@G"], "rUl", 1)
    tiny = puzzle(["@"])
    return {
        "new-folder": run(0, 1, [first]),
        "replaces-a-longer-run": run(1, 3, [first]),
        "empty-folder-five-digits": run(2, 1, [first, second, tiny], count_byte=255),
        "fewer-than-asked": run(1, 2, [second], count_byte=3),
        "folder-of-other-files": run(3, 2, [first]),
        "a-file-in-the-way": run(4, 1, [first]),
        "link-to-an-earlier-run": run(5, 2, [first, second]),
        "cut-short": run(1, 3, [first, second], finished=False),
        "nothing-made": run(1, 1, []),
    }


def write(target, seeds):
    folder = HERE / "corpus" / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write("puzzle_reader", puzzle_reader(builtin_puzzles(sys.argv[1])))
    write("game_driver", game_driver())
    write("solution_replay", texts())
    write("paste", texts())
    write("board_drawing", board_drawing())
    write("window_title", window_title())
    write("solver_rooms", solver_rooms())
    write("cli_options", cli_options())
    write("generate_request", generate_request())
    write("generate_files", generate_files())


if __name__ == "__main__":
    main()
