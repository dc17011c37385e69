"""What a player does and sees, in the words of the scenarios: keys with the
move letters they stand for, the menu by keyboard, the dialogs, and the check
that title, board and applied moves are those kelvarin-cli computes."""

from harness import Failure, settle, wait_for, windows_path
from program_constants import MAIN_CLASS, PUZZLE_NUMBER_FIELD
from sources import applied_moves, expected_title

# The script characters of kelvarin-cli that stand for the program's keys.
KEY_SCRIPT = {
    "Up": "u", "Down": "d", "Left": "l", "Right": "r",
    "ctrl+z": "<", "ctrl+x": ">", "ctrl+r": "^", "ctrl+l": "~",
}


class Player:
    def __init__(self, game, source):
        self.game = game
        self.session = game.session
        self.source = source
        self.script = ""

    def now_showing(self, source):
        """A command loaded another puzzle: the script starts again."""
        self.source, self.script = source, ""

    def press(self, *keys):
        """Presses keys that stand for script characters; other keys
        (Next, Previous, Ctrl+S...) add nothing to the script."""
        self.game.keys(*keys)
        self.script += "".join(KEY_SCRIPT.get(key, "") for key in keys)

    def pasted(self, text):
        if set(text) & set(KEY_SCRIPT.values()) - set("udlr"):
            raise ValueError("kelvarin-cli would take < > ^ ~ in a pasted text for commands")
        self.script += text

    def expect(self):
        """The title, the board and the applied moves are those of the script.
        First waits until the game has handled every key, so that a key that
        must change nothing is checked after it was handled."""
        cli = self.session.cli
        copied = self.game.barrier()
        moves = applied_moves(cli, self.source, self.script).encode()
        if copied != moves:
            raise Failure(f"Copy gave {copied!r}, expected the applied moves {moves!r} "
                          f"after script {self.script!r}")
        self.game.expect_title(expected_title(cli, self.source, self.script))
        self.game.expect_board(self.source, self.script)

    # The menu and the dialogs -------------------------------------------

    def menu(self, popup_letter, *keys):
        """Opens a popup of the menu bar by its mnemonic and presses keys in it."""
        self.game.keys(f"alt+{popup_letter}")
        wait_for(self.session.menu_popup_open, f"the menu popup of alt+{popup_letter}")
        self.game.keys(*keys)

    def open_select_puzzle(self):
        self.menu("g", "Return")  # the first item, "Load built-in puzzle..."
        return Dialog(self, self.session.wait_window("Select Puzzle"))

    def open_file(self, path):
        """Chooses the file in the open-file dialog, typing its full path."""
        self.menu("g", "Down", "Down", "Down", "Return")  # the fourth item, "Open puzzle..."
        chooser = self.session.wait_window("Open")
        # The field offers the last chosen path: select it, then type over it.
        self.session.keys(chooser, "End", "shift+Home")
        self.session.type_text(chooser, windows_path(path))
        self.session.keys(chooser, "Return")
        self.session.wait_no_window("Open")

    def message_box(self, caption=None):
        """Waits for a message box owned by the main window and answers its
        caption and text; the main window is the box's owner."""
        main = self.main_handle()

        def owned_box():
            for window in self.session.windows():
                if window["owner"] == main and (caption is None or window["caption"] == caption):
                    statics = [c["text"] for c in window["children"] if c["class"] == "Static"]
                    return window["caption"], "".join(statics)
            return None

        return wait_for(owned_box, f"a message box {caption or ''} owned by the main window")

    def dismiss(self, caption):
        box = self.session.wait_window(caption)
        self.session.keys(box, "Return")
        self.session.wait_no_window(caption)

    def main_handle(self):
        for window in self.session.windows():
            if window["class"] == MAIN_CLASS:
                return window["handle"]
        raise Failure(f"no visible window of class {MAIN_CLASS}")

    def other_windows(self):
        return [w["caption"] for w in self.session.windows() if w["class"] != MAIN_CLASS]


class Dialog:
    """The "Select Puzzle" dialog, its number field read through the probe."""

    def __init__(self, player, window):
        self.player = player
        self.session = player.session
        self.window = window

    def field(self):
        for window in self.session.windows():
            if window["caption"] == "Select Puzzle":
                for child in window["children"]:
                    if child["id"] == PUZZLE_NUMBER_FIELD:
                        return child["text"]
        return None

    def expect_field(self, text):
        field = settle(self.field, lambda seen: seen == text)
        if field != text:
            raise Failure(f"number field reads {field!r}, expected {text!r}")

    def type(self, text):
        self.session.type_text(self.window, text)

    def keys(self, *keys):
        self.session.keys(self.window, *keys)
