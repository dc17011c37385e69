#!/usr/bin/env python3
"""Bytes per position as the system sees them: runs `kelvarin-cli solve` on
each bench room, one thread, and divides the process's peak resident memory
by the positions it reports, less the peak of the same process stopped at
its first position (the program, the room and the search set up, no
positions), each the median of a few runs. Target: 13 bytes per position with one-word keys. Rooms of a
few thousand positions are ruled by page sizes and the program's code
touched, not by what a position costs."""

import argparse
import json
import pathlib
import statistics
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent


def peak_kib(command):
    """Runs the command under GNU time; its JSON result and its peak
    resident KiB."""
    with tempfile.NamedTemporaryFile("r") as peak:
        done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak.name, *command],
                              capture_output=True, text=True)
        try:
            return json.loads(done.stdout), int(peak.read().split()[-1])
        except (json.JSONDecodeError, ValueError, IndexError):
            sys.exit(f"{' '.join(command)}: no result (exit status {done.returncode})")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", default=str(ROOT / "build/native/tools/cli/kelvarin-cli"))
    parser.add_argument("--search", choices=("astar", "bfs"), default="astar")
    parser.add_argument("--runs", type=int, default=5, help="runs of each, for the median")
    parser.add_argument("rooms", nargs="*", help="room numbers, e.g. 09 11 (default: all)")
    args = parser.parse_args()

    paths = sorted((ROOT / "bench/puzzles").glob("*.kvn"))
    if args.rooms:
        paths = [p for p in paths if p.name.split("_")[0] in args.rooms]
    print("| room | positions | peak KiB | set up KiB | bytes/position |")
    print("|---|---:|---:|---:|---:|")
    for path in paths:
        command = [args.cli, "solve", "--file", str(path), "--threads", "1", "--json",
                   "--search", args.search]
        result, _ = peak_kib(command)
        peak = statistics.median(peak_kib(command)[1] for _ in range(args.runs))
        base = statistics.median(
            peak_kib(command + ["--max-states", "1"])[1] for _ in range(args.runs))
        states = result["states"]
        per = (peak - base) * 1024 / states if states > 1 else float("nan")
        print(f"| {path.stem} | {states} | {peak:.0f} | {base:.0f} | {per:.2f} |")


if __name__ == "__main__":
    main()
