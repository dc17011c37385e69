"""Runs kelvarin.exe under Wine on a private X server and plays it with real
input: keys through xdotool, the clipboard through xclip, screenshots through
ImageMagick, and the texts of message boxes and dialog fields, which X does
not show, through a small Win32 probe run in the same Wine prefix.

Every wait polls its condition against a deadline; every process started here
is ended by its id, and the prefix's Wine processes by `wineserver -k`.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import screen
import xlib
from program_constants import SQUARE_SIZE

HERE = Path(__file__).resolve().parent
# Long enough for a busy two-core machine; a wait that ends early costs nothing.
DEADLINE = float(os.environ.get("KELVARIN_E2E_DEADLINE", "30"))
CLIPBOARD_REQUEST_TIMEOUT = 3
# How long a text put on the Windows clipboard may take to reach X before it
# is put again.
PUT_OFFER_TIMEOUT = 5
SCREEN_SIZE = "1024x768x24"
PROBE_NAME = "winprobe.exe"


class Failure(AssertionError):
    pass


def wait_for(condition, what, timeout=DEADLINE, interval=0.02):
    """Polls `condition` until it answers something true and returns that."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def settle(read, accept, timeout=DEADLINE, interval=0.02):
    """Polls `read` until `accept` takes its value or the deadline passes, and
    returns the last value read, so that a failure can say what was seen."""
    end = time.monotonic() + timeout
    while True:
        value = read()
        if accept(value) or time.monotonic() > end:
            return value
        time.sleep(interval)


def windows_path(path):
    """The path under which Wine's drive Z: shows a Unix path."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


def xdotool_pattern(text):
    """An anchored POSIX regular expression matching `text` literally."""
    special = set(".[]()*+?{}|$\\")
    body = "".join(f"[{c}]" if c in special else "\\^" if c == "^" else c for c in text)
    return f"^{body}$"


def wine_environment(prefix, display):
    env = dict(os.environ)
    env.update({
        "WINEPREFIX": str(prefix),
        "WINEDEBUG": "-all",
        "WINEDLLOVERRIDES": "mscoree,mshtml=",
        "DISPLAY": display,
        "LC_ALL": "C",
    })
    env.pop("WAYLAND_DISPLAY", None)
    return env


class XServer:
    """An Xvfb on the first free display, which it picks itself."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN_SIZE, "-nolisten", "tcp",
             "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as reader:
            while not number.endswith(b"\n"):
                chunk = reader.read(1)
                if not chunk:
                    raise Failure("Xvfb ended before it named its display")
                number += chunk
        self.display = ":" + number.decode().strip()

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def build_probe(destination):
    compiler = shutil.which("i686-w64-mingw32-gcc") or shutil.which("i686-w64-mingw32-gcc-posix")
    if not compiler:
        raise Failure("i686-w64-mingw32-gcc is needed to build the Win32 probe")
    subprocess.run([compiler, "-O2", "-Wall", "-Werror", "-mconsole", "-o", str(destination),
                    str(HERE / "winprobe.c")], check=True)


def create_prefix(prefix):
    """A fresh Wine prefix with the probe inside; no installer dialog comes up."""
    prefix = Path(prefix)
    prefix.mkdir(parents=True, exist_ok=True)
    xserver = XServer()
    try:
        env = wine_environment(prefix, xserver.display)
        subprocess.run(["wineboot", "-i"], env=env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300)
        subprocess.run(["wineserver", "-w"], env=env, check=True, timeout=300)
    finally:
        xserver.stop()
    build_probe(prefix / "drive_c" / PROBE_NAME)


class Session:
    """One X server and one Wine prefix, shared by the scenarios of a run.

    The prefix is a copy of `template` when one is given (made once per suite
    run), else made afresh here."""

    def __init__(self, exe, cli=None, template=None, artifacts=None):
        self.exe = Path(exe).resolve()
        self.cli = Path(cli).resolve() if cli else None
        self.root = Path(tempfile.mkdtemp(prefix="kelvarin-e2e-"))
        self.artifacts = Path(artifacts) if artifacts else self.root / "artifacts"
        self.artifacts.mkdir(parents=True, exist_ok=True)
        self.prefix = self.root / "prefix"
        self.renders = screen.Renderer(self.cli, self.root / "renders") if cli else None
        self._clipboard_owners = []
        try:
            if template and (Path(template) / "system.reg").exists():
                subprocess.run(["cp", "-a", str(template), str(self.prefix)], check=True)
            else:
                create_prefix(self.prefix)
            self.xserver = XServer()
        except BaseException:
            shutil.rmtree(self.root, ignore_errors=True)
            raise
        self.display = self.xserver.display
        self.env = wine_environment(self.prefix, self.display)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        for owner in self._clipboard_owners:
            if owner.poll() is None:
                owner.kill()
            owner.wait()
        self._clipboard_owners.clear()
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, stderr=subprocess.DEVNULL, timeout=60)
        self.xserver.stop()
        keep = self.artifacts.is_relative_to(self.root) and any(self.artifacts.iterdir())
        shutil.rmtree(self.prefix if keep else self.root, ignore_errors=True)

    # X and Wine tools -----------------------------------------------------

    def run(self, *command, check=True, timeout=DEADLINE, input=None):
        return subprocess.run(command, env=self.env, capture_output=True, check=check,
                              timeout=timeout, input=input)

    def xdotool(self, *args, check=True):
        return self.run("xdotool", *args, check=check).stdout.decode().strip()

    def find_windows(self, title):
        """Ids of the visible X windows whose title is exactly `title`."""
        out = self.run("xdotool", "search", "--onlyvisible", "--name", xdotool_pattern(title),
                       check=False).stdout.decode()
        return [int(line) for line in out.split()]

    def wait_window(self, title, timeout=DEADLINE):
        return wait_for(lambda: self.find_windows(title), f'a window titled "{title}"',
                        timeout)[0]

    def wait_no_window(self, title):
        wait_for(lambda: not self.find_windows(title), f'the window "{title}" to close')

    def window_title(self, window):
        result = self.run("xdotool", "getwindowname", str(window), check=False)
        return result.stdout.decode("utf-8", "replace").rstrip("\n") if result.returncode == 0 else None

    def focus(self, window):
        self.xdotool("windowfocus", "--sync", str(window))

    def keys(self, window, *keys):
        """Focuses the window and presses the keys, one after another."""
        self.focus(window)
        self.xdotool("key", "--delay", "30", *keys)

    def type_text(self, window, text):
        self.focus(window)
        self.xdotool("type", "--delay", "30", text)

    def request_close(self, window):
        with xlib.Connection(self.display) as connection:
            connection.request_close(window)

    def menu_popup_open(self):
        """Whether one of the program's popup menus is on the screen: popups
        are the program's visible windows without a title."""
        out = self.run("xdotool", "search", "--onlyvisible", "--class", "kelvarin",
                       check=False).stdout.decode()
        return any(self.window_title(int(w)) == "" for w in out.split())

    def windows(self):
        """The Win32 view of the desktop: visible top-level windows with
        their owners and the texts of their controls."""
        out = self.run("wine", "C:\\" + PROBE_NAME).stdout.decode("latin-1")
        return parse_probe(out)

    def set_clipboard(self, data):
        """Makes xclip own the X clipboard with `data`, as another X program
        that copies, and waits until Wine has taken the text over: Wine
        copies the formats of a new X owner into the Windows clipboard,
        which it holds open meanwhile. Nothing reads the Windows clipboard
        meanwhile: a read during that import can hang (seen with Wine 8)."""
        before = self.clipboard_state()[0]
        owner = subprocess.Popen(["xclip", "-quiet", "-i", "-selection", "clipboard"],
                                 env=self.env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        owner.stdin.write(data)
        owner.stdin.close()
        self._clipboard_owners.append(owner)
        wait_for(lambda: self.clipboard() == data, "xclip to own the clipboard")

        def taken_over():
            sequence, holder = self.clipboard_state()
            return sequence != before and not holder

        wait_for(taken_over, "Wine to take the clipboard's text over")

    def windows_clipboard_text(self):
        """The clipboard's text as a Windows program reads it, or None while
        the clipboard is taken or holds no text."""
        result = self.run("wine", "C:\\" + PROBE_NAME, "text", check=False)
        return _unescape(result.stdout.decode("latin-1")) if result.returncode == 0 else None

    def put_windows_text(self, text):
        """Puts text on the clipboard from a Windows program, as the game's
        Copy does, once the clipboard is free."""
        wait_for(lambda: self.run("wine", "C:\\" + PROBE_NAME, "put", text,
                                  check=False).returncode == 0, "the clipboard to be free")

    def put_windows_clipboard(self, data):
        """Puts text on the clipboard from a Windows program and waits until
        X sees it.

        A marker put there by an X program would do as well, if Wine did
        not lose track when a Windows program copies right after it has taken
        over an X owner's text: it then keeps waiting for X and never offers
        the new text to X (seen with Wine 8). Now and then it also fails to
        offer a Windows program's text to X at all; the text is then put
        again."""
        end = time.monotonic() + DEADLINE
        attempts = 0
        while True:
            self.put_windows_text(data.decode())
            attempts += 1
            seen = settle(self.clipboard, lambda text: text == data, timeout=PUT_OFFER_TIMEOUT)
            if seen == data:
                return
            if time.monotonic() > end:
                raise Failure(f"timed out after {DEADLINE:.0f} s waiting for the text to reach the "
                              f"X clipboard: put {attempts} times, X shows {seen!r}")

    def clipboard_state(self):
        """The Windows clipboard's sequence number, and the handle of the
        window that holds it open, 0 if none."""
        sequence, holder, _, _ = self.run("wine", "C:\\" + PROBE_NAME, "clipboard").stdout.split()
        return int(sequence), int(holder)

    def clipboard(self):
        """The X clipboard's text, or None when nobody answers in time: a
        busy Wine can miss one request for the selection and answer the
        next, so a caller that polls asks again rather than waiting on one."""
        try:
            result = self.run("xclip", "-o", "-selection", "clipboard", check=False,
                              timeout=CLIPBOARD_REQUEST_TIMEOUT)
        except subprocess.TimeoutExpired:
            return None
        return result.stdout if result.returncode == 0 else None

    def screenshot(self, window):
        ppm = self.run("import", "-window", str(window), "-depth", "8", "ppm:-").stdout
        return screen.read_ppm(ppm)

    def start_game(self):
        return Game(self)


def _unescape(field):
    out, i = [], 0
    table = {"t": "\t", "r": "\r", "n": "\n", "\\": "\\"}
    while i < len(field):
        if field[i] == "\\" and i + 1 < len(field):
            out.append(table.get(field[i + 1], field[i + 1]))
            i += 2
        else:
            out.append(field[i])
            i += 1
    return "".join(out)


def parse_probe(output):
    found = []
    for line in output.splitlines():
        fields = line.rstrip("\r").split("\t")
        if fields[0] == "window" and len(fields) == 5:
            found.append({"handle": int(fields[1]), "class": _unescape(fields[2]),
                          "caption": _unescape(fields[3]), "owner": int(fields[4]),
                          "children": []})
        elif fields[0] == "child" and len(fields) == 4 and found:
            found[-1]["children"].append({"id": int(fields[1]), "class": _unescape(fields[2]),
                                          "text": _unescape(fields[3])})
    return found


class Game:
    """One run of kelvarin.exe in the session's X server and prefix."""

    def __init__(self, session):
        self.session = session
        self.log = open(session.root / "game.log", "ab")
        self.started = time.monotonic()
        self.process = subprocess.Popen(["wine", str(session.exe)], env=session.env,
                                        cwd=session.root, stdout=self.log, stderr=self.log)
        self.window = wait_for(self._find_main, "the main window to appear")
        self.client = None

    def _find_main(self):
        if self.process.poll() is not None:
            raise Failure(f"kelvarin.exe ended at start-up with exit code {self.process.returncode}")
        out = self.session.run("xdotool", "search", "--onlyvisible", "--name", "^Kelvarin",
                               check=False).stdout.decode()
        ids = [int(w) for w in out.split()]
        return ids[0] if ids else None

    def stop(self):
        """Ends the game if a scenario left it running: by its close box,
        so that it lets go of the Windows clipboard as a program does on
        closing (a killed owner leaves Wine's clipboard thread stuck), and
        only if that does not end it, by killing it."""
        if self.process.poll() is None:
            self.session.request_close(self.window)
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()

    def exit_code(self):
        wait_for(lambda: self.process.poll() is not None, "kelvarin.exe to end")
        return self.process.returncode

    def title(self):
        return self.session.window_title(self.window)

    def expect_title(self, expected):
        title = settle(self.title, lambda seen: seen == expected, timeout=DEADLINE / 2)
        if title != expected:
            raise Failure(f'title is "{title}", expected "{expected}"')

    def keys(self, *keys):
        self.session.keys(self.window, *keys)

    def barrier(self):
        """Waits until the game has handled every key sent so far, and
        answers the applied moves: Copy is queued behind them, so once its
        text replaces a marker on the clipboard, all of them are done.

        The marker and the copy are read on the Windows side, as a Windows
        program would paste them, and only after the clipboard's sequence
        number says it changed and nobody holds it open: reading it while the
        game copies would make the game's OpenClipboard fail."""
        marker = f"kelvarin-e2e-marker-{time.monotonic_ns()}"
        self.session.put_windows_text(marker)
        before = self.session.clipboard_state()[0]
        self.keys("ctrl+c")
        seen = [None]

        def copied():
            sequence, holder = self.session.clipboard_state()
            if sequence == before or holder:
                return False
            seen[0] = self.session.windows_clipboard_text()
            return seen[0] is not None and seen[0] != marker

        try:
            wait_for(copied, "Copy")
        except Failure:
            raise Failure(f"Copy (Ctrl+C) did not replace the clipboard's {marker!r}; it holds "
                          f"{seen[0]!r}; Windows clipboard {self.session.clipboard_state()}") from None
        return seen[0].encode("latin-1")

    def paste(self, text):
        """Replays `text` with Ctrl+V as another Windows program's copy, and
        waits until the game has made its moves: a barrier after Ctrl+V
        answers once they are done. The text must move the player.

        The text is put on the clipboard from the Windows side: a paste of an
        X program's text makes the game's GetClipboardData wait on Wine's
        transfer from the X owner, which now and then never ends (seen with
        Wine 8), leaving the game stuck inside Paste."""
        before = self.barrier()
        self.session.put_windows_text(text.decode("latin-1"))
        self.keys("ctrl+v")
        if self.barrier() == before:
            raise Failure(f"the paste of {text!r} made no move")

    def expect_x_clipboard(self, expected):
        """Waits until X programs see `expected`, the game's last Copy, on the
        clipboard. Wine now and then fails to offer a Windows program's new
        text to X; Copy is then made again, which changes nothing in the game."""
        end = time.monotonic() + DEADLINE
        while True:
            seen = settle(self.session.clipboard, lambda text: text == expected,
                          timeout=PUT_OFFER_TIMEOUT)
            if seen == expected:
                return
            if time.monotonic() > end:
                raise Failure(f"X sees {seen!r} on the clipboard, expected the copy {expected!r}")
            self.keys("ctrl+c")

    def screenshot(self):
        return self.session.screenshot(self.window)

    def client_area(self):
        """The client rectangle in the main window's X image, found once by
        its pixels: the window never moves or resizes without a window manager."""
        if self.client is None:
            self.client = wait_for(self._try_find_client, "the window's client area to be painted")
        return self.client

    def _try_find_client(self):
        try:
            return screen.find_client(self.screenshot())
        except ValueError:
            return None

    def expect_board(self, source, script=""):
        """Polls the client area until it equals what kelvarin-cli renders."""
        x, y, width, height = self.client_area()
        expected = self.session.renders.render(source, script, width, height)
        board = settle(lambda: self.screenshot().crop(x, y, width, height),
                       lambda seen: seen.pixels == expected.pixels,
                       timeout=DEADLINE / 2, interval=0.1)
        if board.pixels != expected.pixels:
            name = f"{source.label()}-{script or 'start'}"[:80].replace("/", "_")
            report = screen.save_difference(board, expected, self.session.artifacts / name)
            raise Failure(f"board differs from kelvarin-cli render for {source.label()} "
                          f"script {script!r}: {report}")

    def screen_position(self, column, row):
        """Screen coordinates of the middle of board cell (row, column)."""
        geometry = self.session.xdotool("getwindowgeometry", "--shell", str(self.window))
        values = dict(line.split("=", 1) for line in geometry.splitlines())
        x, y, _, _ = self.client_area()
        middle = SQUARE_SIZE // 2
        return (int(values["X"]) + x + column * SQUARE_SIZE + middle,
                int(values["Y"]) + y + row * SQUARE_SIZE + middle)
