#!/usr/bin/env python3
"""The windowed game under a real X server, driven by 200 arrow keys at a 120 ms pace.

Run it through bench/windowed_game.sh (which starts Xvfb). Per round it prints: CPU of the whole
process for the 200 moves, CPU while idle on the board, PSS after load and after the moves (and
every 200 keys in longer runs), the thread count, the time from exec to the first presented frame of the play scene, and (from the
game's frame log, GLYPHORA_FRAME_LOG) main-thread CPU per frame and the intervals between frames
while something moves (between the ends of presents, between the starts of frames, and between
the calls of presents). The last block gives the medians of the rounds.
"""

import argparse
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

KEYS = ["Up", "Down", "Left", "Right"]
TICKS = os.sysconf("SC_CLK_TCK")


def process_cpu_seconds(pid):
    """User + system CPU of every thread the process has had (exited ones included)."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def pss_mib(pid):
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith("Pss:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def thread_count(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("Threads:"):
                return int(line.split()[1])
    return 0


def percentile(values, p):
    if not values:
        return float("nan")
    ordered = sorted(values)
    index = min(len(ordered) - 1, max(0, round(p / 100 * (len(ordered) - 1))))
    return ordered[index]


def run_game_script(game, data_dir, lines):
    """Runs a scenario script headless on the data folder (to dismiss first-run panels)."""
    with tempfile.NamedTemporaryFile("w", suffix=".script", delete=False) as script:
        script.write("\n".join(lines) + "\nquit\n")
    try:
        subprocess.run([game, "--headless", "--data-dir", data_dir, "--seed", "7", "--date", "2026-06-15",
                        "--scene", "PlayScene", "--script", script.name],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False, timeout=120)
    finally:
        os.unlink(script.name)


def prepare_data(game, folder):
    """A player who has seen the tutorial and taken today's daily bonus: the board is free."""
    run_game_script(game, folder, ["wait 1", "tap TutorialCanvas/TutorialUI/BackgroundImage/OKButton", "wait 1"])
    run_game_script(game, folder, ["wait 1", "tap DailyBonusCanvas/DailyBonusUI/BackgroundImage/ConfirmButton",
                                   "wait 1"])


def wait_for_line(path, prefix, deadline):
    while time.monotonic() < deadline:
        try:
            with open(path) as f:
                for line in f:
                    if line.startswith(prefix):
                        return line.split()
        except FileNotFoundError:
            pass
        time.sleep(0.005)
    return None


def find_window(pid, deadline):
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "Glyphora"],
                               capture_output=True, text=True, check=False).stdout.split()
        if found:
            return found[0]
        time.sleep(0.05)
    return None


def read_frames(path):
    frames = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if parts and parts[0] == "frame" and len(parts) >= 5:
                start = int(parts[5]) if len(parts) >= 6 else int(parts[1])
                shown = int(parts[6]) if len(parts) >= 7 else int(parts[1])
                frames.append((int(parts[1]), int(parts[2]), parts[3] == "1", parts[4] == "1", start, shown))
    return frames


def frame_figures(frames, start_ns, end_ns):
    """CPU per drawn frame, and intervals between drawn frames that followed at the display rate:
    from the end of one present to the next, from one frame's start to the next, and from one
    picture handed to the display (the present called) to the next."""
    cpu_ms = []
    intervals_ms = []
    start_intervals_ms = []
    shown_intervals_ms = []
    previous = None
    for t, cpu, drawn, paced, started, shown in frames:
        if t < start_ns or t > end_ns:
            previous = (t, started, shown) if drawn else previous
            continue
        if drawn:
            cpu_ms.append(cpu / 1e6)
            if paced and previous is not None:
                intervals_ms.append((t - previous[0]) / 1e6)
                start_intervals_ms.append((started - previous[1]) / 1e6)
                shown_intervals_ms.append((shown - previous[2]) / 1e6)
            previous = (t, started, shown)
        elif not paced:
            previous = None  # the loop slept: the next interval starts afresh
    return cpu_ms, intervals_ms, start_intervals_ms, shown_intervals_ms


def one_round(args, prepared, keys):
    work = tempfile.mkdtemp(prefix="glyphora-bench-")
    data_dir = os.path.join(work, "data")
    shutil.copytree(prepared, data_dir)
    log = os.path.join(work, "frames.log")
    env = dict(os.environ, GLYPHORA_FRAME_LOG=log)
    command = [args.game, "--data-dir", data_dir, "--seed", "7", "--date", "2026-06-15", "--scene", "PlayScene",
               "--size", args.size, "--server", "http://127.0.0.1:9/live"] + args.extra
    started = time.monotonic()
    game = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    result = {}
    try:
        first = wait_for_line(log, "scene PlayScene", started + 30)
        if first is None:
            raise RuntimeError("the game drew no frame of the play scene within 30 s")
        result["first_frame_s"] = int(first[2]) / 1e9 - started
        window = find_window(game.pid, started + 30)
        if window is None:
            raise RuntimeError("no game window found")
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
        time.sleep(args.settle)
        result["pss_load_mib"] = pss_mib(game.pid)
        cpu0 = process_cpu_seconds(game.pid)
        time.sleep(args.idle)
        result["idle_core"] = (process_cpu_seconds(game.pid) - cpu0) / args.idle

        cpu0 = process_cpu_seconds(game.pid)
        move_start = time.monotonic_ns()
        trail = []
        for i, key in enumerate(keys):
            if i > 0 and i % 200 == 0:
                trail.append(pss_mib(game.pid))
            subprocess.run(["xdotool", "key", key], check=False)
            delay = move_start / 1e9 + (i + 1) * args.pace - time.monotonic()
            if delay > 0:
                time.sleep(delay)
        move_end = time.monotonic_ns()
        time.sleep(0.5)
        result["moves_cpu_s"] = process_cpu_seconds(game.pid) - cpu0
        result["pss_moves_mib"] = pss_mib(game.pid)
        result["pss_trail"] = trail + [result["pss_moves_mib"]]
        result["threads"] = thread_count(game.pid)
    finally:
        game.send_signal(signal.SIGTERM)
        try:
            game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait()
    cpu_ms, intervals_ms, start_intervals_ms, shown_intervals_ms = frame_figures(read_frames(log), move_start, move_end)
    result["frame_cpu_p50_ms"] = percentile(cpu_ms, 50)
    result["frame_cpu_p99_ms"] = percentile(cpu_ms, 99)
    result["interval_p50_ms"] = percentile(intervals_ms, 50)
    result["interval_p99_ms"] = percentile(intervals_ms, 99)
    result["interval_max_ms"] = max(intervals_ms) if intervals_ms else float("nan")
    result["start_interval_p99_ms"] = percentile(start_intervals_ms, 99)
    result["shown_interval_p99_ms"] = percentile(shown_intervals_ms, 99)
    result["frames_drawn"] = len(cpu_ms)
    shutil.rmtree(work, ignore_errors=True)
    return result


ROWS = [
    ("moves_cpu_s", "CPU for the moves (s)", "{:.2f}"),
    ("idle_core", "CPU while idle on the board (cores)", "{:.3f}"),
    ("pss_load_mib", "PSS after load (MiB)", "{:.0f}"),
    ("pss_moves_mib", "PSS after 200 moves (MiB)", "{:.0f}"),
    ("threads", "threads", "{:.0f}"),
    ("first_frame_s", "exec -> first play frame (s)", "{:.2f}"),
    ("frame_cpu_p50_ms", "main-thread CPU per drawn frame p50 (ms)", "{:.2f}"),
    ("frame_cpu_p99_ms", "main-thread CPU per drawn frame p99 (ms)", "{:.2f}"),
    ("interval_p50_ms", "frame interval while moving p50 (ms)", "{:.1f}"),
    ("interval_p99_ms", "frame interval while moving p99 (ms)", "{:.1f}"),
    ("interval_max_ms", "frame interval while moving max (ms)", "{:.1f}"),
    ("start_interval_p99_ms", "frame start interval while moving p99 (ms)", "{:.1f}"),
    ("shown_interval_p99_ms", "present call interval while moving p99 (ms)", "{:.1f}"),
    ("frames_drawn", "frames drawn during the moves", "{:.0f}"),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True, help="the Release game program")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--moves", type=int, default=200)
    parser.add_argument("--pace", type=float, default=0.12, help="seconds between keys")
    parser.add_argument("--idle", type=float, default=5.0, help="seconds of idle measurement")
    parser.add_argument("--settle", type=float, default=2.0, help="seconds after the first frame before measuring")
    parser.add_argument("--size", default="450x800")
    parser.add_argument("extra", nargs="*", help="more game options (after --)")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("windowed_game.py: no DISPLAY (run it through bench/windowed_game.sh)")
    rng = random.Random(12)
    keys = [rng.choice(KEYS) for _ in range(args.moves)]
    prepared = tempfile.mkdtemp(prefix="glyphora-bench-player-")
    prepare_data(args.game, prepared)
    rounds = []
    for number in range(args.rounds):
        rounds.append(one_round(args, prepared, keys))
        print(f"round {number + 1}: " + ", ".join(f"{k}={fmt.format(rounds[-1][k])}" for k, _, fmt in ROWS),
              flush=True)
        if len(rounds[-1]["pss_trail"]) > 1:
            print("  PSS every 200 keys (MiB): " + " ".join(f"{v:.0f}" for v in rounds[-1]["pss_trail"]), flush=True)
    shutil.rmtree(prepared, ignore_errors=True)
    print(f"\nmedians of {len(rounds)} rounds ({args.moves} keys at {args.pace * 1000:.0f} ms, {args.size}):")
    for key, label, fmt in ROWS:
        print(f"  {label:<44} {fmt.format(statistics.median(r[key] for r in rounds))}")


if __name__ == "__main__":
    main()
