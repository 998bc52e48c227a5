#!/usr/bin/env python3
"""Takes the README's pictures of the living sea with the autoplay bot, headless, into docs/sea/:
    scripts/sea_bot_pictures.py [BUILD_DIR] [OUT_DIR]
Most pictures come from a dive the bot plays with --record and DEEPHAUL_BOT_TRACE (a line a second of
what it sees); the moment is chosen from the trace, and the recording is replayed up to it with a
screenshot line added. The far sea of day 9, where the bot does not go, is a scripted swim."""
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
        # A chase under water; a chest beside the diver (chests show only within their find radius).
        trace_of = [None]
        for days, name, test in [
            ((6, 7, 5), "bot_chase.png", lambda i, r: r[3] and r[5] > 0 and 0 <= r[6] < 350),
            ((3, 9, 4), "chest_find.png", lambda i, r: r[3] and r[8] > 0 and i > 0 and trace_of[0][i - 1][3]),
        ]:
            found = False
            for day in days:
                for seed in range(1, 7):
                    rec, trace = play(work, day, seed)
                    trace_of[0] = trace
                    tick = first(trace, test)
                    if tick is not None:
                        shoot(work, rec, tick, name)
                        found = True
                        break
                if found:
                    break
        rec, trace = play(work, 8, 3)
        # At the surface (or beneath it) for two looks running, so the picture is not taken as the water
        # cross-fades.
        settled = lambda i, r: not r[3] and i > 0 and not trace[i - 1][3]
        settled_under = lambda i, r: r[3] and i > 0 and trace[i - 1][3]
        shoot(work, rec, first(trace, settled, after=1800), "day8_storm_above.png")
        shoot(work, rec, first(trace, settled_under, after=1800), "day8_storm_beneath.png")
        # Day 9 far out, where the sea darkens (the bot keeps inside it): a scripted swim at the surface
        # straight out to 4500 px, a picture, a dive, a picture.
        script = os.path.join(work, "far.txt")
        with open(script, "w") as f:
            f.write("0 set profile.rules 1\n0 set game_first_start false\n"
                    "200 click GUI/but_panel/diving\n210 press ui_right\n"
                    f"1110 screenshot {os.path.join(OUT, 'day9_far_above.png')}\n1111 release ui_right\n"
                    f"1120 click GUI/but_panel/diving\n1200 screenshot {os.path.join(OUT, 'day9_far_beneath.png')}\n"
                    "1201 quit\n")
        data = os.path.join(work, "far_data")
        os.makedirs(data)
        subprocess.run([GAME, "--headless", "--day", "9", "--seed", "3", "--script", script], env=env(data), check=True,
                       capture_output=True)
        print("day9_far_above.png, day9_far_beneath.png: a scripted swim")

if __name__ == "__main__":
    main()
