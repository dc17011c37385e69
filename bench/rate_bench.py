#!/usr/bin/env python3
"""Times `kelvarin-cli rate` on built-in 11, the built-in with the most box
configurations, and on the largest puzzle of the collection, each run a whole
process with the default limits, and prints its time, its peak memory and
that memory per configuration. Target: built-in 11 rated within the default
memory limit (a quarter of the physical memory) in under 5 minutes."""

import argparse
import json
import os
import pathlib
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent


def largest_collection_puzzle():
    """The collection's largest room, the one with most configurations of those."""
    index = json.loads((ROOT / "puzzles/index.json").read_text())["puzzles"]
    best = max(index, key=lambda e: (e["width"] * e["height"], e["measures"]["configurations"]))
    return best["name"]


def rate(cli, source, extra):
    command = [cli, "rate", *source, "--json", *extra]
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    out = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{' '.join(source)}: exit status {code}")
    # ru_maxrss is in KiB on Linux.
    return json.loads(out), seconds, usage.ru_maxrss * 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", default=str(ROOT / "build/native/tools/cli/kelvarin-cli"))
    parser.add_argument("--threads", help="passed on to rate (default: its own)")
    args = parser.parse_args()
    extra = ["--threads", args.threads] if args.threads else []

    cases = [("built-in 11", ["--builtin", "11"])]
    name = largest_collection_puzzle()
    cases.append((f"collection {name}", ["--file", str(ROOT / "puzzles" / name)]))

    print("| puzzle | configurations | solvable | box moves | moves | process s | peak MiB "
          "| bytes per configuration |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    for label, source in cases:
        result, seconds, peak = rate(args.cli, source, extra)
        m = result["measures"]
        print(f"| {label} | {m['configurations']:,} | {m['solvableConfigurations']:,} "
              f"| {m['boxMoves']} | {m['moves']} | {seconds:.1f} | {peak / 2**20:.0f} "
              f"| {peak / m['configurations']:.1f} |")


if __name__ == "__main__":
    main()
