#!/usr/bin/python3
"""Speed of the browser build in Debian's headless chromium against the desktop build, on this machine
(a benchmark to read, not a test: it never fails on a figure).

    /usr/bin/python3 tests/web/bench.py [--build build-web] [--desktop build/deephaul] [--runs 3] [--seconds 30]

- page open to the first drawn frame of the sign-in screen, cold (a fresh browser profile, nothing
  cached); the desktop: the headless binary's start to its first drawn frame written out;
- a day-9 dive at 1280x720 for 30 s of play, in two ways of compositing the page (both draw WebGL on the
  processor through SwiftShader, this machine having no GPU):
    software compositing: what tests/web/run.py runs (--disable-gpu): the compositor reads the canvas
      back from the GPU process every frame;
    GPU compositing: the canvas stays a GPU texture up to the screen, as in a browser with a GPU;
  and once with the page naming SDL's software renderer (window.deephaulRenderDriver): the game draws
  on the processor itself, into a 2D canvas, as the desktop build does without a GPU;
  and for each, three figures a frame:
    work: the game's own time in its frame callback (events, ticks, drawing calls) as a player's browser
      runs it: the GL calls are queued, and drawn by the GPU process while the page goes on;
    work+sync: the same with the page waiting at the end of every frame for its WebGL drawing to be
      done (a pixel read back: a browser's glFinish only flushes), in a 10 s run of its own: the
      callback and all the drawing it queued, done (the software renderer's drawing is all in work);
    frame to frame: the interval between two frames' starts, paced by the display's 60 Hz (16.7 ms is a
      frame on time);
  and the processor time the browser's processes spent a frame (the GPU process is SwiftShader's
  drawing);
- the desktop: the day-9 script headless (a tick with nothing drawn), and when bench/ was built beside
  it, the software-drawn 1280x720 frame of the sandbox (bench_frame) and frames in a real window under
  xvfb-run (bench_frame_pacing);
- what a browser fetches, plain and gzip-compressed.
"""
import argparse
import collections
import gzip
import json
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
# How the page is composited, and the renderer the page names to SDL (None: the game's own choice, WebGL).
WAYS = (("software compositing", devtools.SOFTWARE_COMPOSITING, None),
        ("GPU compositing", devtools.GPU_COMPOSITING, None),
        ("software compositing, SDL's software renderer named", devtools.SOFTWARE_COMPOSITING, "software"))
ON_TIME_MS = 1000.0 / 60 * 1.2  # within a fifth of a 60 Hz interval


def pct(values, p):
    v = sorted(values)
    return v[min(len(v) - 1, int(round(p / 100.0 * (len(v) - 1))))]


def process_cpu(root):
    """Processor seconds (user and system) of `root`'s process tree, by chromium's process type."""
    children = collections.defaultdict(list)
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            stat = open("/proc/%s/stat" % pid).read()
            children[int(stat[stat.rfind(")") + 2:].split()[1])].append(int(pid))
        except OSError:
            pass
    got = collections.Counter()
    todo = [root]
    while todo:
        pid = todo.pop()
        todo += children.get(pid, [])
        try:
            stat = open("/proc/%d/stat" % pid).read()
            fields = stat[stat.rfind(")") + 2:].split()
            # chromium rewrites its children's command lines with spaces for separators
            words = open("/proc/%d/cmdline" % pid).read().replace("\0", " ").split()
        except OSError:
            continue
        kind = next((w.split("=", 1)[1] for w in words if w.startswith("--type=")), "browser")
        got[kind] += (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    return got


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


def day9(server, gpu, driver, seconds):
    """The figures of one way: work, gaps, work+sync, processor ms a frame by process, what drew."""
    b = devtools.Browser(1280, 720, gpu=gpu)
    try:
        if driver:
            b.call("Page.addScriptToEvaluateOnNewDocument", source="window.deephaulRenderDriver = %s;" % json.dumps(driver))
        b.open(server.url + "?day=9&seed=7&script=day9_bench.txt")
        b.wait_for("window.deephaul && deephaul.status === 'running'", 60, "the dive")
        b.wait_for("(function(){ const d = deephaul.stateDump(); return d && d.global.singleplayer === 1; })()", 30,
                   "play")
        b.pump(1.0)  # the first pictures loaded
        b.eval("deephaul.frameWorkMs.length = 0; deephaul.frameGapMs.length = 0")
        cpu0, frames0 = process_cpu(b.proc.pid), b.eval("deephaul.frames")
        b.pump(seconds)
        cpu1, frames1 = process_cpu(b.proc.pid), b.eval("deephaul.frames")
        work = b.eval("deephaul.frameWorkMs.slice()")
        gaps = b.eval("deephaul.frameGapMs.slice()")
        frames = max(1, frames1 - frames0)
        cpu = {k: (cpu1[k] - cpu0[k]) * 1000.0 / frames for k in cpu1}
        b.eval("deephaul.syncFrames = true; deephaul.frameWorkMs.length = 0")
        b.pump(min(10.0, seconds))
        finished = b.eval("deephaul.syncFrames = false; deephaul.frameWorkMs.slice()")
        drew = b.eval("Module.ctx && Module.ctx.readPixels ? 'WebGL' : 'SDL software renderer, 2D canvas'")
        return work, gaps, finished, cpu, drew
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


def google_benchmark(command, name_filter):
    """One Google Benchmark case's JSON record, or None where it did not run."""
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", DEEPHAUL_DATA_DIR=tmp)
        try:
            out = subprocess.run(command + ["--benchmark_filter=" + name_filter, "--benchmark_format=json"],
                                 env=env, check=True, capture_output=True, text=True, timeout=300).stdout
            runs = [r for r in json.loads(out)["benchmarks"] if not r.get("error_occurred")]
        except (OSError, subprocess.SubprocessError, ValueError, KeyError):
            return None
    return runs[0] if runs else None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build-web"))
    ap.add_argument("--desktop", default=os.path.join(ROOT, "build", "deephaul"))
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=30.0)
    args = ap.parse_args()
    for name in os.listdir(os.path.join(HERE, "scripts")):
        shutil.copy(os.path.join(HERE, "scripts", name), os.path.join(args.build, name))
    server = devtools.Server(args.build)
    try:
        ff = first_frame(server, args.runs)
        dives = [(name, day9(server, gpu, driver, args.seconds)) for name, gpu, driver in WAYS]
    finally:
        server.close()
    print("browser: first frame after %s ms (median %.0f ms, goal 3000)" % (
        ", ".join("%.0f" % v for v in ff), statistics.median(ff)))
    for name, (work, gaps, finished, cpu, drew) in dives:
        on_time = sum(1 for g in gaps if g <= ON_TIME_MS) * 100.0 / max(1, len(gaps))
        print("browser, %s (%s): day 9, %d frames in %.0f s (goals: median 10 ms, p95 16.7 ms)" % (
            name, drew, len(work), args.seconds))
        if not work or not gaps or not finished:
            print("  no frames measured")
            continue
        print("  work         median %6.2f ms, p95 %6.2f ms" % (statistics.median(work), pct(work, 95)))
        print("  work+sync    median %6.2f ms, p95 %6.2f ms (%d frames)" % (
            statistics.median(finished), pct(finished, 95), len(finished)))
        print("  frame to frame median %6.2f ms, p95 %6.2f ms, %.0f %% on time at 60 Hz" % (
            statistics.median(gaps), pct(gaps, 95), on_time))
        print("  processor a frame: %s; in all %.1f ms" % (
            ", ".join("%s %.1f ms" % (k, v) for k, v in sorted(cpu.items(), key=lambda kv: -kv[1]) if v >= 0.05),
            sum(cpu.values())))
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
        bench_dir = os.path.join(os.path.dirname(os.path.abspath(args.desktop)), "bench")
        frame = google_benchmark([os.path.join(bench_dir, "bench_frame")], "^BM_SandboxFrameEngine$")
        if frame:
            print("desktop: a software-drawn 1280x720 frame of the sandbox, headless: %.2f ms (bench_frame)" %
                  frame["real_time"])
        xvfb = shutil.which("xvfb-run")
        window = xvfb and google_benchmark(
            [xvfb, "-a", "-s", "-screen 0 1920x1080x24", os.path.join(bench_dir, "bench_frame_pacing")],
            "BM_WindowFrames/old_loop:0/opengl:0/height:720")
        if window:
            print("desktop: the sandbox in a 1280x720 window under xvfb-run (%s): frame to frame median %.2f ms, "
                  "p95 %.2f ms, %.1f presents a second (bench_frame_pacing)" % (
                      window.get("label", "?"), window["interval_median_ms"], window["interval_p95_ms"],
                      window["presents_per_s"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
