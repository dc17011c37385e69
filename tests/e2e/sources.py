"""Where a shown puzzle comes from, and what the game must then show: the
board and counts that kelvarin-cli computes for the same keys, in the title's
words."""

import json
import subprocess
from pathlib import Path

from harness import windows_path


class Builtin:
    def __init__(self, number):
        self.number = number

    def cli_args(self):
        return ("--builtin", str(self.number))

    def label(self):
        return f"builtin-{self.number}"

    def title_place(self):
        return f"Built-in Puzzle # {self.number}"


class PuzzleFile:
    """A puzzle file; kelvarin-cli reads `contents` in its place when the
    game is expected to hold what the file held before it was changed."""

    def __init__(self, path, contents=None):
        self.path = Path(path).resolve()
        self.contents = Path(contents).resolve() if contents else self.path

    def cli_args(self):
        return ("--file", str(self.contents))

    def label(self):
        return self.path.name

    def title_place(self):
        return windows_path(self.path)


def game_after(cli, source, script):
    """The game kelvarin-cli reaches from the source's start by the script."""
    command = [str(cli), "run", *source.cli_args(), "--json"]
    if script:
        command += ["--script", script]
    result = subprocess.run(command, check=True, capture_output=True)
    return json.loads(result.stdout)


def expected_title(cli, source, script):
    game = game_after(cli, source, script)
    return (f"Kelvarin [{source.title_place()}] [{game['width']} x {game['height']}] "
            f"({game['historyPosition']} moves)")


def applied_moves(cli, source, script):
    game = game_after(cli, source, script)
    return game["history"][:game["historyPosition"]]
