#!/usr/bin/python3
"""Speed of the browser build in Debian's headless chromium against the desktop build, on this machine
(a benchmark to read, not a test: it never fails on a figure).

    /usr/bin/python3 tests/web/bench.py [--build build-web] [--desktop build/deephaul] [--runs 3]

- page open to the first drawn frame of the sign-in screen, cold (a fresh browser profile, nothing
  cached); the desktop: the headless binary's start to its first drawn frame written out;
- a day-9 dive at 1280x720 for 30 s of play: the median and 95th percentile of the time each frame
  spends in the game (events, ticks, drawing; the browser's own compositing comes after); the desktop:
  the same script headless, the time per tick with nothing drawn, and per tick and frame windowed;
- what a browser fetches, plain and gzip-compressed.
"""
import argparse
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def pct(values, p):
    v = sorted(values)
    return v[min(len(v) - 1, int(round(p / 100.0 * (len(v) - 1))))]


def first_frame(server, runs):
    got = []
    for _ in range(runs):
        b = devtools.Browser(1280, 720)
        try:
            b.open(server.url)
            b.wait_for("window.deephaul && deephaul.firstFrameMs !== null", 60, "the first frame")
            got.append(b.eval("deephaul.firstFrameMs"))
        finally:
            b.close()
    return got


def day9(server):
    b = devtools.Browser(1280, 720)
    try:
        b.open(server.url + "?day=9&seed=7&script=day9_bench.txt")
        b.wait_for("window.deephaul && deephaul.status === 'running'", 60, "the dive")
        b.wait_for("(function(){ const d = deephaul.stateDump(); return d && d.global.singleplayer === 1; })()", 30, "play")
        b.eval("deephaul.frameWorkMs.length = 0; deephaul.frameGapMs.length = 0")
        b.pump(30.0)
        work = b.eval("deephaul.frameWorkMs.slice()")
        gaps = b.eval("deephaul.frameGapMs.slice()")
        return work, gaps
    finally:
        b.close()


def desktop_first_frame(binary, runs):
    got = []
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", DEEPHAUL_DATA_DIR=tmp)
        for _ in range(runs):
            t0 = time.perf_counter()
            subprocess.run([binary, "--headless", "--ticks", "1", "--screenshot", os.path.join(tmp, "s.png")],
                           env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            got.append((time.perf_counter() - t0) * 1000)
    return got


def desktop_ticks(binary):
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", DEEPHAUL_DATA_DIR=tmp)
        script = os.path.join(HERE, "scripts", "day9_bench.txt")
        t0 = time.perf_counter()
        subprocess.run([binary, "--headless", "--day", "9", "--seed", "7", "--script", script], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return (time.perf_counter() - t0) * 1000 / 2400


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build-web"))
    ap.add_argument("--desktop", default=os.path.join(ROOT, "build", "deephaul"))
    ap.add_argument("--runs", type=int, default=3)
    args = ap.parse_args()
    for name in os.listdir(os.path.join(HERE, "scripts")):
        shutil.copy(os.path.join(HERE, "scripts", name), os.path.join(args.build, name))
    server = devtools.Server(args.build)
    try:
        ff = first_frame(server, args.runs)
        work, gaps = day9(server)
    finally:
        server.close()
    print("browser: first frame after %s ms (median %.0f ms, goal 3000)" % (
        ", ".join("%.0f" % v for v in ff), statistics.median(ff)))
    print("browser: day 9, %d frames in 30 s: work median %.2f ms, p95 %.2f ms (goals 10 and 16.7); "
          "frame to frame median %.2f ms, p95 %.2f ms" % (
              len(work), statistics.median(work), pct(work, 95), statistics.median(gaps), pct(gaps, 95)))
    total = total_gz = 0
    for f in ("index.html", "shell.js", "deephaul.js", "deephaul.wasm", "deephaul.data"):
        data = open(os.path.join(args.build, f), "rb").read()
        gz = len(gzip.compress(data, 9))
        total, total_gz = total + len(data), total_gz + gz
        print("transfer: %-14s %8.2f MB, %6.2f MB gzip" % (f, len(data) / 1e6, gz / 1e6))
    print("transfer: in all          %8.2f MB, %6.2f MB gzip (goal 8)" % (total / 1e6, total_gz / 1e6))
    if os.path.isfile(args.desktop):
        dff = desktop_first_frame(args.desktop, args.runs)
        print("desktop: start to first frame written %s ms (median %.0f ms)" % (
            ", ".join("%.0f" % v for v in dff), statistics.median(dff)))
        print("desktop: day 9 headless, %.2f ms a tick with nothing drawn" % desktop_ticks(args.desktop))
    return 0


if __name__ == "__main__":
    sys.exit(main())
