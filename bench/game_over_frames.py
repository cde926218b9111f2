#!/usr/bin/env python3
"""The first frames of the no-more-moves screen and of the result screen, in the windowed game.

Run it through bench/game_over_frames.sh (which starts Xvfb). Each round starts the game at
450 x 800 on a stored game whose board has no move left (tests/scenarios/full_board.sql), takes
the offer to continue it with a click, presses an arrow key (the no-more-moves screen opens),
then clicks its end-game button (the result screen slides in). From the game's frame log
(GLYPHORA_FRAME_LOG) it prints the main-thread CPU of the first drawn frames after the key and
after the click, per round and as medians per frame.
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from windowed_game import find_window, read_frames, wait_for_line

HERE = os.path.dirname(os.path.abspath(__file__))
STORE = os.path.join(HERE, "..", "tests", "scenarios", "full_board.sql")
# Where the buttons are at 450 x 800: "Yes" of the offer to continue, "End Game" of the screen.
CONTINUE_YES = (304, 473)
END_GAME = (299, 477)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def plant_store(data_dir):
    store = os.path.join(data_dir, "prefs.sqlite")
    subprocess.run(["sqlite3", store, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                    "int_value INTEGER, text_value TEXT);"], check=True)
    with open(STORE) as sql:
        subprocess.run(["sqlite3", "-bail", store], stdin=sql, check=True)


def drawn_frames(path):
    """(start of the frame, main-thread CPU in ms) of every drawn frame."""
    return [(start, cpu / 1e6) for _, cpu, drawn, _, start, _ in read_frames(path) if drawn]


def one_round(args):
    work = tempfile.mkdtemp(prefix="glyphora-game-over-")
    data_dir = os.path.join(work, "data")
    os.mkdir(data_dir)
    plant_store(data_dir)
    log = os.path.join(work, "frames.log")
    env = dict(os.environ, GLYPHORA_FRAME_LOG=log)
    command = [args.game, "--data-dir", data_dir, "--seed", "7", "--date", "2026-06-15", "--scene", "PlayScene",
               "--size", "450x800", "--server", "http://127.0.0.1:9/live"] + args.extra
    game = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = find_window(game.pid, time.monotonic() + 30)
        if window is None:
            raise RuntimeError("no game window found")
        if wait_for_line(log, "scene PlayScene", time.monotonic() + 30) is None:
            raise RuntimeError("the game drew no frame of the play scene within 30 s")
        xdotool("windowfocus", "--sync", window)
        time.sleep(args.settle)
        xdotool("mousemove", "--window", window, *map(str, CONTINUE_YES))
        time.sleep(0.2)
        xdotool("click", "1")
        time.sleep(1.5)
        key_time = time.monotonic_ns()
        xdotool("key", "Left")
        time.sleep(2.0)
        xdotool("mousemove", "--window", window, *map(str, END_GAME))
        time.sleep(0.3)
        click_time = time.monotonic_ns()
        xdotool("click", "1")
        time.sleep(2.0)
    finally:
        game.send_signal(signal.SIGTERM)
        try:
            game.wait(timeout=20)
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait()
    frames = drawn_frames(log)
    shutil.rmtree(work, ignore_errors=True)
    after = lambda t: [cpu for start, cpu in frames if start >= t][:args.frames]
    return after(key_time), after(click_time)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True, help="the Release game program")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--frames", type=int, default=4, help="drawn frames shown after each step")
    parser.add_argument("--settle", type=float, default=2.0, help="seconds after the first frame before the click")
    parser.add_argument("extra", nargs="*", help="more game options (after --)")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("game_over_frames.py: no DISPLAY (run it through bench/game_over_frames.sh)")
    rounds = []
    for number in range(args.rounds):
        rounds.append(one_round(args))
        screen, result = rounds[-1]
        print(f"round {number + 1}: no-more-moves screen " + " ".join(f"{v:.2f}" for v in screen) +
              " ms, result screen " + " ".join(f"{v:.2f}" for v in result) + " ms", flush=True)
    print(f"\nmain-thread CPU of the first drawn frames, medians of {len(rounds)} rounds (ms):")
    for index, label in ((0, "no-more-moves screen"), (1, "result screen")):
        columns = zip(*[r[index] for r in rounds if len(r[index]) >= args.frames])
        print(f"  {label:<22} " + " ".join(f"{statistics.median(c):.2f}" for c in columns))


if __name__ == "__main__":
    main()
