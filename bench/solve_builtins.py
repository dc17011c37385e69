#!/usr/bin/env python3
"""Times `kelvarin-cli solve` on every built-in puzzle with both objectives,
each run a whole process (start included), and prints one row per puzzle
and the total. Target: all 36 runs in under 1 second in all."""

import argparse
import json
import pathlib
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
PUZZLES = range(1, 19)
OBJECTIVES = ("moves", "boxes")


def solve(cli, number, objective, extra):
    command = [cli, "solve", "--builtin", str(number), "--objective", objective, "--json", *extra]
    start = time.perf_counter()
    done = subprocess.run(command, capture_output=True, text=True)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"puzzle {number}, {objective}: exit status {done.returncode}: {done.stderr.strip()}")
    return json.loads(done.stdout), seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", default=str(ROOT / "build/native/tools/cli/kelvarin-cli"))
    parser.add_argument("--threads", help="passed on to solve (default: its own)")
    args = parser.parse_args()
    extra = ["--threads", args.threads] if args.threads else []

    print("| puzzle | fewest moves | box moves | positions | process s "
          "| fewest box moves | moves | positions | process s |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    total = 0.0
    for number in PUZZLES:
        cells = [str(number)]
        for objective in OBJECTIVES:
            result, seconds = solve(args.cli, number, objective, extra)
            total += seconds
            first, second = ("moves", "boxMoves") if objective == "moves" else ("boxMoves", "moves")
            cells += [str(result[first]), str(result[second]), str(result["states"]),
                      f"{seconds:.3f}"]
        print("| " + " | ".join(cells) + " |")
    runs = len(PUZZLES) * len(OBJECTIVES)
    print(f"\n{runs} runs, {total:.3f} s in all (target: under 1 s)")


if __name__ == "__main__":
    main()
