#!/usr/bin/env python3
"""Takes the README's pictures of the living sea with the autoplay bot, headless, into docs/sea/:
    scripts/sea_bot_pictures.py [BUILD_DIR] [OUT_DIR]
Each picture comes from a dive the bot plays with --record and DEEPHAUL_BOT_TRACE (a line a second of
what it sees); the moment is chosen from the trace, and the recording is replayed up to it with a
screenshot line added."""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
OUT = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs", "sea"))
GAME = os.path.join(BUILD, "deephaul")
LINE = re.compile(r"bot +(\d+) at +(-?\d+) +(-?\d+) (under|above) oxy +\d+ health +\d+ carried +(\d+) .*"
                  r"alarm (\d+) shark +(-?\d+) goal (\w+) .* chests (\d+)")


def env(data):
    e = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", DEEPHAUL_DATA_DIR=data,
             DEEPHAUL_BOT_TRACE="1")
    return e


def play(work, day, seed):
    """The bot's dive: its recording and its trace as (tick, x, y, under, carried, alarm, shark, goal, chests)."""
    data = os.path.join(work, f"data_{day}_{seed}")
    os.makedirs(data, exist_ok=True)
    rec = os.path.join(work, f"rec_{day}_{seed}.txt")
    run = subprocess.run([GAME, "--headless", "--autoplay", "--day", str(day), "--seed", str(seed), "--record", rec],
                         env=env(data), capture_output=True, text=True, check=True)
    trace = []
    for line in run.stderr.splitlines():
        m = LINE.match(line)
        if m:
            t, x, y, depth, carried, alarm, shark, goal, chests = m.groups()
            trace.append((int(t), int(x), int(y), depth == "under", int(carried), int(alarm), int(shark), goal,
                          int(chests)))
    return rec, trace


def shoot(work, rec, tick, name):
    """Replays the recording up to `tick` and takes the picture there."""
    lines = []
    with open(rec) as f:
        for line in f:
            words = line.split()
            if words and words[0].isdigit() and int(words[0]) > tick:
                break
            lines.append(line)
    lines.append(f"{tick} screenshot {os.path.join(OUT, name)}\n{tick} quit\n")
    script = os.path.join(work, "shot.txt")
    with open(script, "w") as f:
        f.writelines(lines)
    data = os.path.join(work, "replay_data")
    subprocess.run(["rm", "-rf", data], check=True)
    os.makedirs(data)
    subprocess.run([GAME, "--headless", "--script", script], env=env(data), check=True, capture_output=True)
    print(f"{name}: tick {tick}")


def first(trace, test, after=0):
    for i, row in enumerate(trace):
        if row[0] >= after and test(i, row):
            return row[0]
    return None


def main():
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        # A chase on day 6; a chest beside the diver on day 3 (chests show only within their find radius).
        for day, name, test in [
            (6, "bot_chase.png", lambda i, r: r[3] and r[5] > 0 and 0 <= r[6] < 260),
            (3, "chest_find.png", lambda i, r: r[3] and r[8] > 0),
        ]:
            for seed in range(1, 13):
                rec, trace = play(work, day, seed)
                tick = first(trace, test)
                if tick is not None:
                    shoot(work, rec, tick, name)
                    break
        rec, trace = play(work, 8, 3)
        # At the surface for two looks running, so the picture is not taken as the diver goes down.
        settled = lambda i, r: not r[3] and i + 1 < len(trace) and not trace[i + 1][3]
        shoot(work, rec, first(trace, settled, after=1800), "day8_storm_above.png")
        shoot(work, rec, first(trace, lambda i, r: r[3], after=1800), "day8_storm_beneath.png")
        far = lambda r: (r[1] ** 2 + r[2] ** 2) ** 0.5 > 3800
        for seed in range(1, 9):
            rec, trace = play(work, 9, seed)
            above = first(trace, lambda i, r: far(r) and settled(i, r))
            beneath = first(trace, lambda i, r: far(r) and r[3])
            if above is not None and beneath is not None:
                shoot(work, rec, above, "day9_far_above.png")
                shoot(work, rec, beneath, "day9_far_beneath.png")
                break


if __name__ == "__main__":
    main()
