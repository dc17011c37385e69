"""The program's own constants that the scenarios rely on, read at run time
from the headers the program is built from, so that the suite and the program
cannot disagree: the resource identifiers, the main window's class, the size
of a board square and the longest text a paste replays.

A header that no longer holds a constant in the form read here fails the
suite at once, naming the header and the constant."""

import re
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
RESOURCE_IDS = SOURCE / "resources" / "resource_ids.h"
MAIN_WINDOW = SOURCE / "src" / "app" / "win32" / "main_window.h"
ATLAS_LAYOUT = SOURCE / "src" / "render" / "atlas_layout.h"
SOLUTION_TEXT = SOURCE / "src" / "model" / "solution_text.h"


def _defines(header):
    """The `#define NAME number` lines of a header."""
    found = re.findall(r"^#define\s+(\w+)\s+(\d+)\s*$", header.read_text(), re.M)
    return {name: int(value) for name, value in found}


def _constexpr(header, name):
    """The value of `inline constexpr TYPE NAME = VALUE;` (a number, or a
    string for a char array)."""
    pattern = rf"inline constexpr [\w:]+ {name}(\[\])? = (\"[^\"]*\"|\d+);"
    match = re.search(pattern, header.read_text())
    if not match:
        raise RuntimeError(f"{header} holds no constant {name} in the form {pattern}")
    value = match.group(2)
    return value[1:-1] if value.startswith('"') else int(value)


def _resource_id(name):
    ids = _defines(RESOURCE_IDS)
    if name not in ids:
        raise RuntimeError(f"{RESOURCE_IDS} defines no {name}")
    return ids[name]


MAIN_CLASS = _constexpr(MAIN_WINDOW, "MainWindowClass")
PUZZLE_NUMBER_FIELD = _resource_id("IDC_PUZZLE_NUMBER")
SQUARE_SIZE = _constexpr(ATLAS_LAYOUT, "TileSize")
# The paste buffer keeps one byte for the text's terminator.
PASTE_LENGTH = _constexpr(SOLUTION_TEXT, "PasteBufferSize") - 1
