#!/usr/bin/env python3
"""Plays kelvarin.exe under Wine in Xvfb through the scenarios of some groups.

  run_e2e.py --exe EXE --cli CLI [--template DIR] [--artifacts DIR] [GROUP...]
  run_e2e.py --prepare DIR      makes the Wine prefix the groups copy

Each group gets its own X server and its own copy of the prefix, so groups
can run side by side; each scenario starts the program afresh.
"""

import argparse
import shutil
import sys
import time
import traceback
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import harness  # noqa: E402
import scenarios  # noqa: E402


def run_groups(args):
    names = args.groups or list(scenarios.GROUPS)
    unknown = [n for n in names if n not in scenarios.GROUPS]
    if unknown:
        print(f"unknown group {', '.join(unknown)}; groups: {', '.join(scenarios.GROUPS)}")
        return 2
    failed = []
    with harness.Session(args.exe, args.cli, args.template, args.artifacts) as session:
        for name in names:
            for play in scenarios.GROUPS[name]:
                started = time.monotonic()
                game = None
                try:
                    game = session.start_game()
                    play(game)
                    verdict = "passed"
                except Exception as error:  # every fault is one scenario's failure
                    failed.append(play.__name__)
                    verdict = f"FAILED: {error}"
                    if not isinstance(error, AssertionError):
                        traceback.print_exc()
                finally:
                    if game:
                        game.stop()
                print(f"{name}.{play.__name__}: {verdict} ({time.monotonic() - started:.1f} s)",
                      flush=True)
        if failed:
            print(f"artifacts: {session.artifacts}")
    print(f"{len(failed)} failed" if failed else "all passed")
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--prepare", metavar="DIR")
    parser.add_argument("--exe")
    parser.add_argument("--cli")
    parser.add_argument("--template")
    parser.add_argument("--artifacts")
    parser.add_argument("groups", nargs="*")
    args = parser.parse_args()
    if args.prepare:
        shutil.rmtree(args.prepare, ignore_errors=True)
        harness.create_prefix(args.prepare)
        return 0
    if not (args.exe and args.cli):
        parser.error("--exe and --cli are needed to play")
    return run_groups(args)


if __name__ == "__main__":
    sys.exit(main())
