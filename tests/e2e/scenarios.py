"""The scenarios, each played on a freshly started kelvarin.exe, grouped so
that each group can run as one CTest test with its own display and prefix."""

from harness import Failure, windows_path
from player import Player
from sources import Builtin, PuzzleFile, game_after

GROUPS = {}
PUZZLE_1 = Builtin(1)
MOVE_KEYS = ("Up", "Down", "Left", "Right")


def scenario(group):
    def register(function):
        GROUPS.setdefault(group, []).append(function)
        return function
    return register


def a_moving_key(cli, source):
    """An arrow key that moves the player at the source's start."""
    for key, letter in zip(MOVE_KEYS, "udlr"):
        if game_after(cli, source, letter)["historyPosition"] == 1:
            return key
    raise Failure(f"no arrow key moves the player at the start of {source.label()}")


def expect_equal(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}: got {actual!r}, expected {expected!r}")


# Start, input that does nothing, and the end --------------------------------

@scenario("start")
def first_title_and_board(game):
    game.expect_title("Kelvarin [Built-in Puzzle # 1] [5 x 5] (0 moves)")
    game.expect_board(PUZZLE_1)


@scenario("start")
def mouse_clicks_and_save_as_change_nothing(game):
    player = Player(game, PUZZLE_1)
    player.press("Up")
    player.expect()
    for column, row in ((2, 1), (1, 2), (0, 0), (8, 6)):
        x, y = game.screen_position(column, row)
        game.session.xdotool("mousemove", "--sync", str(x), str(y), "click", "1", "click", "3")
    player.press("ctrl+s")
    player.expect()
    player.menu("g", "s")  # "&Save as...\tCtrl+S"
    player.expect()
    expect_equal(player.other_windows(), [], "windows besides the main window")


@scenario("start")
def about_box_lines_end_in_carriage_returns(game):
    player = Player(game, PUZZLE_1)
    player.menu("h", "Return")
    caption, text = player.message_box("About")
    lines = text.split("\r")
    expect_equal(len(lines), 15, "lines of the About text, with the empty rest after the last \\r")
    expect_equal(lines[0], "Kelvarin - Beta 004", "first line")
    expect_equal(lines[10], "Built-in puzzles by", "eleventh line")
    expect_equal([lines[i] for i in (3, 6, 9, 14)], [""] * 4, "empty lines")
    if "\n" in text or not all(line.startswith("-") for line in lines[11:14]):
        raise Failure(f"About text not as laid out: {text!r}")
    player.dismiss("About")
    player.expect()


@scenario("start")
def close_box_ends_the_program_with_exit_code_0(game):
    Player(game, PUZZLE_1).press("Up")
    game.session.request_close(game.window)
    expect_equal(game.exit_code(), 0, "exit code after the close box")


@scenario("start")
def exit_item_ends_the_program_with_exit_code_0(game):
    Player(game, PUZZLE_1).menu("g", "x")  # "E&xit"
    expect_equal(game.exit_code(), 0, "exit code after Exit")


# Moves, the notice and the history ------------------------------------------

@scenario("moves")
def solving_shows_the_notice_after_every_arrow_key(game):
    player = Player(game, PUZZLE_1)
    player.press("Up", "Left", "Down", "Right", "Right")
    game.expect_title("Kelvarin [Built-in Puzzle # 1] [5 x 5] (5 moves)")
    expect_equal(player.message_box("Solved!"), ("Solved!", "Congratulations!"), "the notice")
    player.dismiss("Solved!")
    player.expect()
    player.press("Right")  # into the wall: refused, and the board is still solved
    expect_equal(player.message_box("Solved!"), ("Solved!", "Congratulations!"), "the notice again")
    player.dismiss("Solved!")
    player.expect()


@scenario("moves")
def undo_redo_restart_and_reload(game):
    player = Player(game, PUZZLE_1)
    steps = (
        ("Up", "Left", "Down"),
        ("ctrl+z",),
        ("ctrl+x",),
        ("ctrl+r",),                # all three undone, still recorded
        ("ctrl+x",),
        ("ctrl+x", "ctrl+x"),
        ("ctrl+x",),                # nothing left to redo
        ("ctrl+z", "ctrl+z", "ctrl+z", "ctrl+z"),  # the fourth has nothing to undo
        ("ctrl+r",),                # nothing applied: repaints only
        ("Up", "Left"),
        ("ctrl+l",),                # the puzzle's start with no history
        ("ctrl+x",),
    )
    for keys in steps:
        player.press(*keys)
        player.expect()


# Built-in puzzles -------------------------------------------------------------

@scenario("puzzles")
def next_stops_at_18(game):
    player = Player(game, PUZZLE_1)
    for number in range(2, 18):
        player.press("ctrl+n")
        player.now_showing(Builtin(number))
        player.expect()
    player.press(a_moving_key(game.session.cli, player.source))
    player.press("ctrl+n")
    player.now_showing(Builtin(18))
    player.expect()
    player.press(a_moving_key(game.session.cli, player.source))
    player.press("ctrl+n")  # at the last puzzle: nothing, the move stays
    player.expect()


@scenario("puzzles")
def previous_stops_at_1(game):
    player = Player(game, PUZZLE_1)
    player.press("Up", "ctrl+p")  # at the first puzzle: nothing, the move stays
    player.expect()
    player.press("ctrl+n")
    player.now_showing(Builtin(2))
    player.press(a_moving_key(game.session.cli, player.source))
    player.expect()
    player.press("ctrl+p")
    player.now_showing(PUZZLE_1)
    player.expect()


@scenario("puzzles")
def select_puzzle_keeps_asking_until_a_number_from_1_to_18(game):
    player = Player(game, PUZZLE_1)
    player.press("Up")
    player.expect()
    dialog = player.open_select_puzzle()
    dialog.expect_field("")
    dialog.keys("Return")  # an empty field
    for text in ("0", "19", "abc"):
        # Typing reaches the field only if the dialog is still open and the
        # field has the focus back.
        dialog.type(text)
        dialog.expect_field(text)
        dialog.keys("Return")
        dialog.expect_field("")
    dialog.keys("Escape")
    dialog.type("5")
    dialog.expect_field("5")
    game.session.request_close(dialog.window)
    game.session.wait_no_window("Select Puzzle")
    player.expect()


@scenario("puzzles")
def select_puzzle_18_with_enter(game):
    player = Player(game, PUZZLE_1)
    player.press("Up")
    dialog = player.open_select_puzzle()
    dialog.type("18")
    dialog.expect_field("18")
    dialog.keys("Return")
    game.session.wait_no_window("Select Puzzle")
    player.now_showing(Builtin(18))
    player.expect()


# The clipboard --------------------------------------------------------------

@scenario("clipboard")
def copy_puts_exactly_the_applied_letters(game):
    player = Player(game, PUZZLE_1)
    expect_equal(game.barrier(), b"", "Copy at the start")
    player.press("Up", "Left", "Down", "ctrl+z")
    expect_equal(game.barrier(), b"ul", "Copy after three moves and one Undo")
    game.expect_x_clipboard(b"ul")  # what an X program pastes
    player.expect()


@scenario("clipboard")
def paste_replays_from_the_current_position_without_the_notice(game):
    player = Player(game, PUZZLE_1)
    player.press("Up", "Left", "ctrl+z")  # "l" waits to be redone
    player.expect()
    # Letters of every case and kind among spaces, digits, punctuation and line
    # breaks; from here they solve the puzzle.
    text = "W, d! 9\tR\r\nx-R zz"
    game.paste(text.encode())
    player.pasted(text)
    game.expect_title("Kelvarin [Built-in Puzzle # 1] [5 x 5] (5 moves)")
    player.press("ctrl+x")  # the paste dropped the redo list
    try:
        player.expect()  # a notice would hold Copy back
    except Failure as failure:
        raise Failure(f"{failure}; windows besides the main one: {player.other_windows()}") from None
    expect_equal(player.other_windows(), [], "windows after a solving paste")
    player.press("Right")  # refused, and the board is still solved: now the notice comes
    expect_equal(player.message_box("Solved!"), ("Solved!", "Congratulations!"), "the notice")
    player.dismiss("Solved!")
    player.expect()


# Puzzle files ---------------------------------------------------------------

FILE_BOARD = "#######\r\n#@-a--#\r\n#-F-B-#\r\n#######\r\n"
FILE_BOARD_CHANGED = "######\n#-@--#\n#Ah-c#\n######\n"
UNREADABLE = {
    "too-wide.kvn": "#" * 51 + "\n#@-H#\n",
    "too-high.kvn": "#@-#\n" * 51,
    "no-player.kvn": "#####\n#-H-#\n#####\n",
}


@scenario("files")
def open_shows_the_file_and_its_path_and_reload_reads_it_again(game):
    path = game.session.root / "puzzles" / "corner room.kvn"
    path.parent.mkdir(exist_ok=True)
    path.write_bytes(FILE_BOARD.encode())
    player = Player(game, PUZZLE_1)
    player.press("Up")
    player.open_file(path)
    player.now_showing(PuzzleFile(path))
    game.expect_title(f"Kelvarin [{windows_path(path)}] [7 x 4] (0 moves)")
    player.expect()
    player.press("Right", "ctrl+n", "ctrl+p")  # no next or previous of a file
    player.expect()
    path.write_bytes(FILE_BOARD_CHANGED.encode())
    player.press("ctrl+l")
    player.expect()


@scenario("files")
def unreadable_files_leave_the_game_as_it_was(game):
    folder = game.session.root / "bad"
    folder.mkdir(exist_ok=True)
    player = Player(game, PUZZLE_1)
    player.press("Up")
    texts = {}
    for name, content in UNREADABLE.items():
        path = folder / name
        path.write_bytes(content.encode())
        player.open_file(path)
        caption, text = player.message_box()
        if windows_path(path) not in text:
            raise Failure(f"the box for {name} does not name the file: {caption!r} {text!r}")
        texts[name] = text.replace(windows_path(path), "")
        player.dismiss(caption)
        player.expect()
    if len(set(texts.values())) != len(texts):
        raise Failure(f"the boxes do not tell the faults apart: {texts}")
    # Reload of a file that became unreadable keeps its last good game.
    good = folder / "good.kvn"
    good.write_bytes(FILE_BOARD.encode())
    as_opened = folder / "good-as-opened.kvn"
    as_opened.write_bytes(FILE_BOARD.encode())
    player.open_file(good)
    player.now_showing(PuzzleFile(good, contents=as_opened))
    player.press("Right")
    player.expect()
    good.write_bytes(UNREADABLE["no-player.kvn"].encode())
    game.keys("ctrl+l")
    caption, text = player.message_box()
    if windows_path(good) not in text:
        raise Failure(f"the box after Reload does not name the file: {text!r}")
    player.dismiss(caption)
    player.expect()


@scenario("files")
def a_file_that_never_ends_is_refused_and_the_game_kept(game):
    # A terabyte of zero bytes, which take no room on the disk: read to its
    # end it would keep the game busy for many minutes.
    endless = game.session.root / "endless.kvn"
    with endless.open("wb") as file:
        file.truncate(1 << 40)
    player = Player(game, PUZZLE_1)
    player.press("Up", "Left")
    player.open_file(endless)
    caption, text = player.message_box()
    expect_equal(caption, "Puzzle not loaded", "the caption of the box")
    if windows_path(endless) not in text or "The file is too large to be a puzzle." not in text:
        raise Failure(f"the box does not name the file and the reason: {text!r}")
    player.dismiss(caption)
    player.expect()
