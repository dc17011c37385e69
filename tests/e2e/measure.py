#!/usr/bin/env python3
"""Measures kelvarin.exe under Wine in Xvfb:

- start-up: from starting the process to the first board on the screen that
  equals kelvarin-cli's picture of puzzle 1 (median of several starts);
- a key press to the new title (median and spread over many presses);
- a paste of the longest text a paste replays, all move letters, from Ctrl+V
  to the title's last count;
- the size of the exe.

  measure.py --exe EXE --cli CLI [--presses N] [--starts N] [--template DIR]
"""

import argparse
import statistics
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import harness  # noqa: E402
import xlib  # noqa: E402
from program_constants import PASTE_LENGTH  # noqa: E402
from sources import Builtin  # noqa: E402


def measure_start(session, starts):
    windows, boards = [], []
    for _ in range(starts):
        game = session.start_game()
        windows.append(time.monotonic() - game.started)
        game.expect_board(Builtin(1))
        boards.append(time.monotonic() - game.started)
        session.request_close(game.window)
        game.exit_code()
        game.stop()
    return windows, boards


def measure_presses(session, presses):
    """Up and Down in turn on puzzle 1: each press is a move, so each one
    changes the title. The key goes straight through XTEST and the title is
    read from the window's property in a tight loop, with no process started
    between the two."""
    game = session.start_game()
    session.focus(game.window)
    times = []
    with xlib.Connection(session.display) as connection:
        before = connection.window_name(game.window)
        for press in range(presses):
            started = time.perf_counter()
            connection.press_key("Up" if press % 2 == 0 else "Down")
            end = started + harness.DEADLINE
            while (title := connection.window_name(game.window)) == before:
                if time.perf_counter() > end:
                    raise harness.Failure(f"press {press} did not change the title")
            times.append(time.perf_counter() - started)
            before = title
    expected = f"({presses} moves)"
    if not before.endswith(expected):
        raise harness.Failure(f"title after {presses} presses: {before!r}")
    game.stop()
    return times


def measure_paste(session):
    game = session.start_game()
    text = ("ud" * PASTE_LENGTH)[:PASTE_LENGTH]
    session.set_clipboard(text.encode())
    final = f"Kelvarin [Built-in Puzzle # 1] [5 x 5] ({PASTE_LENGTH} moves)"
    with xlib.Connection(session.display) as connection:
        session.focus(game.window)
        started = time.perf_counter()
        game.keys("ctrl+v")
        harness.wait_for(lambda: connection.window_name(game.window) == final,
                         "the pasted moves", timeout=1800, interval=0.05)
        elapsed = time.perf_counter() - started
    game.stop()
    return elapsed


def milliseconds(seconds):
    return f"{seconds * 1000:.1f} ms"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--template")
    parser.add_argument("--presses", type=int, default=400)
    parser.add_argument("--starts", type=int, default=5)
    parser.add_argument("--no-paste", action="store_true")
    args = parser.parse_args()

    print(f"exe size: {Path(args.exe).stat().st_size} bytes ({args.exe})")
    with harness.Session(args.exe, args.cli, args.template) as session:
        windows, boards = measure_start(session, args.starts)
        print(f"start-up to the window: median {milliseconds(statistics.median(windows))} "
              f"over {len(windows)} starts")
        print(f"start-up to the first painted board: median "
              f"{milliseconds(statistics.median(boards))} (min {milliseconds(min(boards))}, "
              f"max {milliseconds(max(boards))}; the first start, which also starts Wine's "
              f"services in the fresh prefix: {milliseconds(boards[0])}; screenshots polled, "
              f"each some 50 ms)")
        presses = measure_presses(session, args.presses)
        quartiles = statistics.quantiles(presses, n=20)
        print(f"key press to new title: median {milliseconds(statistics.median(presses))} "
              f"over {len(presses)} presses (5th percentile {milliseconds(quartiles[0])}, "
              f"95th {milliseconds(quartiles[-1])}, max {milliseconds(max(presses))})")
        if not args.no_paste:
            paste = measure_paste(session)
            print(f"paste of {PASTE_LENGTH} letters, Ctrl+V to the last title: {paste:.1f} s "
                  f"({milliseconds(paste / PASTE_LENGTH)} a letter)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
