#!/usr/bin/env python3
"""Takes the README's picture of kelvarin.exe under Wine: the whole window,
frame, title and menu included.

With no window manager X windows have no frame, so the program runs in a
Wine virtual desktop, where Wine draws the frames itself. The picture is cut
to the window by the desktop's plain background around it.

  screenshot.py --exe EXE --out PNG [--keys KEY...] [--template DIR]
"""

import argparse
import shutil
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import harness  # noqa: E402
import screen  # noqa: E402

DESKTOP = "960x600"
# Wine draws the caption buttons with this font; Debian's fonts-wine has it,
# but Wine does not look there, so it goes into the prefix's font folder.
MARLETT = Path("/usr/share/wine/fonts/marlett.ttf")


def bounding_box(image, background):
    rows = [y for y in range(image.height) if image.row(y) != background * image.width]
    columns = [x for x in range(image.width)
               if any(image.pixel(x, y) != background for y in range(rows[0], rows[-1] + 1, 2))]
    return columns[0], rows[0], columns[-1] - columns[0] + 1, rows[-1] - rows[0] + 1


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--template")
    parser.add_argument("--keys", nargs="*", default=["ctrl+n"] * 6 + ["Left", "Down", "Down"])
    args = parser.parse_args()
    with harness.Session(args.exe, template=args.template) as session:
        if MARLETT.exists():
            shutil.copy(MARLETT, session.prefix / "drive_c" / "windows" / "Fonts")
        desktop = subprocess.Popen(
            ["wine", "explorer", f"/desktop=Kelvarin,{DESKTOP}", str(session.exe)],
            env=session.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = session.wait_window("Kelvarin - Wine desktop")
            # The desktop holds its own windows, out of reach of X and of
            # the probe: wait for the game by the picture alone.
            start = harness.wait_for(lambda: game_shown(session, window), "the game in the desktop")
            # Copy is queued behind the keys: once its text replaces a marker
            # on the clipboard, all of them have been handled.
            marker = b"kelvarin-screenshot-marker"
            session.put_windows_clipboard(marker)
            session.keys(window, *args.keys, "ctrl+c")
            harness.wait_for(lambda: session.clipboard() not in (None, marker), "the keys")
            image = harness.wait_for(lambda: stable_shot(session, window), "a steady picture")
            if image.pixels == start.pixels:
                raise harness.Failure("the keys changed nothing on the screen")
            background = image.pixel(image.width - 1, image.height - 1)
            x, y, width, height = bounding_box(image, background)
            image.crop(x, y, width, height).save(args.out)
            print(f"{args.out}: {width} x {height}")
            session.request_close(window)
        finally:
            if desktop.poll() is None:
                desktop.kill()
            desktop.wait()
    return 0


def game_shown(session, window):
    """A steady picture with more than the desktop's background in it."""
    shot = stable_shot(session, window)
    if shot and shot.pixels.count(shot.pixel(0, 0)) < shot.width * shot.height // 2 * 3:
        return shot
    return None


def stable_shot(session, window):
    """A screenshot equal to the one taken just before it, so that painting
    has finished."""
    first = session.screenshot(window)
    second = session.screenshot(window)
    return second if first.pixels == second.pixels else None


if __name__ == "__main__":
    sys.exit(main())
