"""Screenshots as plain RGB pixels: reading them, finding the client area in
them, and the boards that kelvarin-cli renders to compare them with."""

import subprocess
from pathlib import Path

from program_constants import SQUARE_SIZE

WHITE = b"\xff\xff\xff"


class Image:
    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    def pixel(self, x, y):
        start = (y * self.width + x) * 3
        return self.pixels[start:start + 3]

    def row(self, y, x0=0, x1=None):
        x1 = self.width if x1 is None else x1
        return self.pixels[(y * self.width + x0) * 3:(y * self.width + x1) * 3]

    def crop(self, x, y, width, height):
        rows = (self.row(y + r, x, x + width) for r in range(height))
        return Image(width, height, b"".join(rows))

    def save(self, path):
        subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "-depth", "8",
                        "rgb:-", str(path)], input=self.pixels, check=True)


def read_ppm(data):
    """A binary PPM (P6, 8 bits) as an Image."""
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[position + 1:position + 1 + width * height * 3]
    return Image(width, height, pixels)


def _uniform_dark(pixels):
    first = pixels[:3]
    return first != WHITE and pixels == first * (len(pixels) // 3)


def find_client(image):
    """(x, y, width, height) of the client area in a screenshot of the main
    window. The sunken client edge ends in a uniform dark line on the top and
    on the left; every tile of the board starts with a white row and a white
    column, so the client's first row and column are white right up to the
    light line of the edge on the far side. A row of the board is never
    uniform over three quarters of the window: it crosses a tile's white
    first column every square, and so does a column."""
    w, h = image.width, image.height
    lines = [y for y in range(min(h, 200)) if _uniform_dark(image.row(y, w // 8, w * 7 // 8))]
    if not lines:
        raise ValueError("no client edge found above the board")
    top = lines[-1] + 1

    def column(x):
        return b"".join(image.pixel(x, y) for y in range(top, top + (h - top) * 3 // 4))

    left_lines = [x for x in range(min(w, 40)) if _uniform_dark(column(x))]
    if not left_lines:
        raise ValueError("no client edge found left of the board")
    left = left_lines[-1] + 1
    width = 0
    while left + width < w and image.pixel(left + width, top) == WHITE:
        width += 1
    height = 0
    while top + height < h and image.pixel(left, top + height) == WHITE:
        height += 1
    if width < 2 * SQUARE_SIZE or height < 2 * SQUARE_SIZE:
        raise ValueError(f"client area too small: {width} x {height} at ({left}, {top})")
    # Both white runs must end on the same light line of the edge, not on a
    # board that is only partly painted yet.
    right_edge, bottom_edge = image.pixel(left + width, top), image.pixel(left, top + height)
    if right_edge != bottom_edge or right_edge == b"\0\0\0":
        raise ValueError(f"client area at ({left}, {top}) not closed by the edge")
    return left, top, width, height


class Renderer:
    """What the client area must show, drawn by kelvarin-cli render."""

    def __init__(self, cli, folder):
        self.cli = Path(cli)
        self.folder = Path(folder)
        self.folder.mkdir(parents=True, exist_ok=True)
        self._cache = {}

    def render(self, source, script, width, height):
        key = (source.cli_args(), script, width, height)
        if key not in self._cache:
            out = self.folder / f"render-{len(self._cache)}.png"
            command = [str(self.cli), "render", *source.cli_args(), "--size", f"{width}x{height}",
                       "--out", str(out)]
            if script:
                command += ["--script", script]
            subprocess.run(command, check=True, capture_output=True)
            ppm = subprocess.run(["convert", str(out), "-depth", "8", "ppm:-"], check=True,
                                 capture_output=True).stdout
            image = read_ppm(ppm)
            if (image.width, image.height) != (width, height):
                raise ValueError(f"kelvarin-cli render drew {image.width} x {image.height}, "
                                 f"asked for {width} x {height}")
            self._cache[key] = image
        return self._cache[key]


def save_difference(actual, expected, stem):
    """Saves both images and says where and how much they differ."""
    stem = Path(stem)
    stem.parent.mkdir(parents=True, exist_ok=True)
    differing = [(i // 3) for i in range(0, len(expected.pixels), 3)
                 if actual.pixels[i:i + 3] != expected.pixels[i:i + 3]]
    actual.save(f"{stem}-screen.png")
    expected.save(f"{stem}-expected.png")
    if not differing:
        return "images equal"
    first = differing[0]
    x, y = first % expected.width, first // expected.width
    return (f"{len(differing)} pixels differ, the first at ({x}, {y}) in cell row {y // SQUARE_SIZE} "
            f"column {x // SQUARE_SIZE}; images saved as {stem}-screen.png and {stem}-expected.png")
