#!/usr/bin/python3
"""The browser build played end to end in Debian's headless chromium (build it first: scripts/web.sh).

At 1280x720 a new player signs in by keys, opens day 0 from the menu by keys, plays a scripted dive to
its result screen (the state dump is checked as the desktop's end-to-end test checks it), and after a
reload is still signed in, with the day and the settings kept. At 844x390 with touch (device pixel
ratio 3) a player signs in by taps and a phone's keyboard, the diver is steered by a held finger and
dives by a tap on the dive button. Screenshots of
the sign-in screen, a dive and the result at both sizes go to --shots (a blank or one-coloured frame
fails the test). A second tab of the same browser is told that the game is already open.

    /usr/bin/python3 tests/web/run.py [--build build-web] [--shots DIR]
"""
import argparse
import os
import shutil
import struct
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MAIL = "diver@web.test"


class Check:
    def __init__(self):
        self.failures = []

    def that(self, ok, what):
        print(("  ok    " if ok else "  FAIL  ") + what, flush=True)
        if not ok:
            self.failures.append(what)
        return ok

    def equal(self, got, want, what):
        return self.that(got == want, "%s: %r%s" % (what, got, "" if got == want else " (want %r)" % (want,)))


def png_colours(path, limit=64):
    """How many different colours a PNG of Chromium's (8-bit RGB or RGBA, not interlaced) holds, up to `limit`."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, kind = 8, b"", 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
            if depth != 8 or kind not in (2, 6):
                raise ValueError("unexpected PNG format")
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    bpp = 3 if kind == 2 else 4
    stride = width * bpp
    prev = bytearray(stride)
    colours = set()
    pos = 0
    for y in range(height):
        filt = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if filt == 1:
                line[i] = (line[i] + a) & 255
            elif filt == 2:
                line[i] = (line[i] + b) & 255
            elif filt == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if y % 7 == 0:
            for x in range(0, width, 7):
                colours.add(bytes(line[x * bpp:x * bpp + 3]))
            if len(colours) >= limit:
                return len(colours)
    return len(colours)


def shot(check, browser, shots, name):
    """A picture of the page at one device pixel per CSS pixel (a phone's is taken at its own size)."""
    size = browser.eval("[window.innerWidth, window.innerHeight, window.devicePixelRatio]")
    path = browser.screenshot(os.path.join(shots, name), css_size=size[:2], scale=1.0 / size[2])
    colours = png_colours(path)
    check.that(colours >= 16, "%s is a drawn frame (%s colours in a sample)" % (name, colours if colours < 64 else "64+"))


def start(browser, url, what):
    browser.open(url)
    browser.wait_for("window.deephaul && window.deephaul.status !== 'loading'", 60, what)
    status = browser.eval("deephaul.status")
    if status != "running" and status != "exited":
        raise devtools.Fault("%s: the page says %r: %s" % (what, status, browser.eval("deephaul.fault")))


def dump(browser):
    return browser.eval("deephaul.stateDump()")


ROOTS = {"front/sign_in": "SignIn", "front/menu": "Menu", "front/days": "Days", "game/game": "Game",
         "game/game_over": "game_over"}


def wait_scene(browser, scene, timeout=20):
    """Waits for a screen: by the prefab it was opened from, or (for the first screen, which the game
    opens itself) by its root node."""
    browser.wait_for("(function(){ const d = deephaul.stateDump(); return d && (d.scene === %r || %r in d.nodes); })()"
                     % (scene, ROOTS[scene]), timeout, "the screen " + scene)
    return dump(browser)


def wait_stored(browser):
    browser.wait_for("deephaul.stored > 0 && !deephaul.syncing", 20, "the saves to reach the browser's storage")


def desktop(check, server, shots, profile):
    print("1280x720, keys", flush=True)
    b = devtools.Browser(1280, 720, profile=profile)
    try:
        t0 = time.time()
        start(b, server.url, "the page")
        check.that(b.eval("deephaul.firstFrameMs") is not None, "the first frame drawn %.1f s after the page opened" % (time.time() - t0))
        d = wait_scene(b, "front/sign_in")
        b.pump(0.5)
        shot(check, b, shots, "sign_in.png")
        # A new player signs in: Enter moves down the form and signs in on the password.
        for text in ("Webdiver", MAIL, "sea-pass-42"):
            b.type_text(text)
            b.press("Enter")
            b.pump(0.1)
        d = wait_scene(b, "front/menu")
        check.equal(d["profile"]["mail"], MAIL, "signed in as")
        # The menu's first button is the days, and the first open day is focused there.
        b.press("Enter")
        wait_scene(b, "front/days")
        b.pump(0.2)
        b.press("Enter")
        d = wait_scene(b, "game/game")
        check.equal(d["global"]["sp_day_change"], 0, "the day opened")
        b.pump(1.5)
        wait_stored(b)

        # The scripted dive of day 0 for the player, opened from the menu, to its result screen.
        b.open(server.url + "?screen=start&seed=4&script=menu_day0.txt")
        b.wait_for("window.deephaul && deephaul.status === 'running'", 60, "the scripted dive")
        b.wait_for("(function(){ const d = deephaul.stateDump(); return d && d.global.singleplayer === 1; })()", 20,
                   "play")
        b.pump(1.0)
        shot(check, b, shots, "dive.png")
        wait_scene(b, "game/game_over", 40)
        b.pump(1.5)
        shot(check, b, shots, "result.png")
        b.wait_for("deephaul.status === 'exited'", 40, "the script's end")
        check.equal(b.eval("deephaul.exitCode"), 0, "the scripted run's exit code")
        end = b.eval("deephaul.dump")
        check.equal(end["scene"], "game/game_over", "dump: scene")
        check.equal(end["global"]["game_over_status"], "win", "dump: the day's end")
        check.equal(end["global"]["sp_day_change"], 1, "dump: the next day")
        check.equal(end["profile"]["day"], 1, "dump: the profile's day")
        check.equal(end["profile"]["mail"], MAIL, "dump: the player")
        check.equal(end["profile"]["bankscore"], end["global"]["sp_dive_result"], "dump: banked what the dive made")
        check.that(end["global"]["sp_dive_result"] >= 50, "dump: the dive made %s" % end["global"]["sp_dive_result"])
        check.equal(end["nodes"]["game_over/layer/ui/actions/row/next"]["text"], "Next day", "dump: the result's button")
        check.that(any(line.startswith("deephaul-dump {") for line in b.console), "the dump on the console")
        wait_stored(b)

        # A reload: still signed in ("remember me"), the day and the settings kept.
        b.open(server.url)
        b.wait_for("window.deephaul && deephaul.status === 'running'", 60, "the page after a reload")
        d = wait_scene(b, "front/menu")
        check.equal(d["profile"]["mail"], MAIL, "after the reload: signed in as")
        check.equal(d["profile"]["day"], 1, "after the reload: the day reached")
        check.equal(d["global"]["set_mail"], MAIL, "after the reload: the settings' remembered address")
        check.equal(d["global"]["set_nickname"], "Webdiver", "after the reload: the settings' name")
        check.that(b.eval("deephaul.storage") == "ok", "the storage is IndexedDB")
    finally:
        b.close()


def second_tab(check, server, profile):
    print("two tabs", flush=True)
    b = devtools.Browser(1280, 720, profile=profile)
    try:
        start(b, server.url, "the first tab")
        other = b.call("Target.createTarget", url=server.url)["targetId"]
        b.pump(2.0)
        tab = b.attach(other)
        tab.wait_for("window.deephaul && deephaul.status !== 'loading'", 30, "the second tab")
        check.equal(tab.eval("deephaul.status"), "refused", "the second tab's page")
        check.that("already open" in tab.eval("document.getElementById('fault-title').textContent"),
                   "the second tab says the game is already open")
        check.equal(b.eval("deephaul.status"), "running", "the first tab plays on")
    finally:
        b.close()


def phone(check, server, shots):
    print("844x390, touch, device pixel ratio 3", flush=True)
    b = devtools.Browser(844, 390)
    try:
        b.set_size(844, 390, scale=3, touch=True)
        start(b, server.url, "the page")
        wait_scene(b, "front/sign_in")
        b.pump(0.5)
        shot(check, b, shots, "sign_in_phone.png")
        check.equal(b.eval("[document.getElementById('canvas').width, document.getElementById('canvas').height]"),
                    [844 * 3, 390 * 3], "the canvas's pixels at device pixel ratio 3")
        check.that(b.eval("document.getElementById('turn').hidden"), "in landscape nobody is asked to turn the phone")
        # A sign-in by touch, typed on a phone's keyboard (an input method: text, no key events of its own).
        form = "SignIn/layer/ui/middle/scroll/body/line/form/"
        for name, text in (("name", "Thumb"), ("mail", "thumb@phone.test"), ("password", "pass-4242")):
            x, y = b.eval("deephaul.widgetCentre(%r)" % (form + name))
            b.tap(x, y)
            b.pump(0.3)
            b.call("Input.insertText", text=text)
            b.pump(0.2)
        x, y = b.eval("deephaul.widgetCentre(%r)" % (form + "sign_in"))
        b.tap(x, y)
        d = wait_scene(b, "front/menu")
        check.equal([d["profile"]["mail"], d["profile"]["nickname"]], ["thumb@phone.test", "Thumb"],
                    "signed in by touch and a phone's keyboard")
        wait_stored(b)

        # A dive straight from the query string, steered by touch.
        b.open(server.url + "?day=0&seed=4")
        b.wait_for("window.deephaul && deephaul.status === 'running'", 60, "the dive")
        b.wait_for("(function(){ const d = deephaul.stateDump(); return d && d.nodes['Game/GUI/skip'] && d.nodes['Game/GUI/skip'].shown; })()",
                   20, "the skip button")
        x, y = b.eval("deephaul.widgetCentre('Game/GUI/skip')")
        b.tap(x, y)
        b.wait_for("(function(){ const d = deephaul.stateDump(); return d && d.global.singleplayer === 1; })()", 20,
                   "play after the skip")
        d = dump(b)
        # Rules of a first dive: close them by their button when shown.
        if d["nodes"].get("Game/GUI/rules", {}).get("shown"):
            x, y = b.eval("deephaul.widgetCentre('Game/GUI/rules/ok')")
            b.tap(x, y)
            b.pump(0.5)
        d = dump(b)
        under = d["profile"]["under_water"]
        before = d["profile"]["position"]
        # A finger pressed and dragged down and to the left steers the diver that way while it is held.
        b.touch("touchStart", [(420, 200)])
        for i in range(1, 11):
            b.touch("touchMove", [(420 - 12 * i, 200 + 8 * i)])
            b.pump(0.05)
        b.pump(1.5)
        d = dump(b)
        b.touch("touchEnd", [])
        after = d["profile"]["position"]
        check.that(after[0] < before[0] - 20 and after[1] > before[1] + 10,
                   "the held finger steered the diver down and left, from %s to %s" % (before, after))
        shot(check, b, shots, "dive_phone.png")
        b.pump(2.0)  # the dive button rests a moment after a dive or a surfacing
        x, y = b.eval("deephaul.widgetCentre('Game/GUI/but_panel/diving')")
        b.tap(x, y)
        b.pump(1.5)
        d = dump(b)
        check.that(d["profile"]["under_water"] != under,
                   "a tap on the dive button (%.0f, %.0f) changed under water from %s" % (x, y, under))

        # The result screen at this size, from the scripted dive.
        b.open(server.url + "?day=0&seed=4&script=day0.txt")
        b.wait_for("window.deephaul && deephaul.status === 'running'", 60, "the scripted dive")
        wait_scene(b, "game/game_over", 40)
        b.pump(1.5)
        shot(check, b, shots, "result_phone.png")
    finally:
        b.close()


def broken(check, build):
    """A server without the data pack, the module or its script: the page says so in words."""
    print("missing files", flush=True)
    for missing, words in (("deephaul.data", "data"), ("deephaul.wasm", "could not be"), ("deephaul.js", "could not be")):
        with tempfile.TemporaryDirectory() as folder:
            for name in ("index.html", "shell.js", "deephaul.js", "deephaul.wasm", "deephaul.data"):
                if name != missing:
                    os.symlink(os.path.join(os.path.abspath(build), name), os.path.join(folder, name))
            server = devtools.Server(folder)
            b = devtools.Browser(1280, 720)
            try:
                b.open(server.url)
                b.wait_for("window.deephaul && deephaul.status !== 'loading'", 30, "the page without " + missing)
                title = b.eval("document.getElementById('fault').hidden ? '' : "
                               "document.getElementById('fault-title').textContent + ' ' + "
                               "document.getElementById('fault-text').textContent")
                check.that(b.eval("deephaul.status") == "failed" and words in title,
                           "without %s the page says: %s" % (missing, title))
            finally:
                b.close()
                server.close()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build-web"))
    ap.add_argument("--shots", default=os.path.join(ROOT, "build-web", "shots"))
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.build, "deephaul.wasm")):
        print("web test: no browser build in %s (scripts/web.sh makes it)" % args.build)
        return 2
    os.makedirs(args.shots, exist_ok=True)
    # The scripts are served beside the page.
    for name in os.listdir(os.path.join(HERE, "scripts")):
        shutil.copy(os.path.join(HERE, "scripts", name), os.path.join(args.build, name))
    check = Check()
    server = devtools.Server(args.build)
    profile = devtools.temp_profile()
    t0 = time.time()
    try:
        for part in (lambda: desktop(check, server, args.shots, profile),
                     lambda: second_tab(check, server, profile),
                     lambda: phone(check, server, args.shots),
                     lambda: broken(check, args.build)):
            try:
                part()
            except devtools.Fault as e:
                check.that(False, str(e))
    finally:
        server.close()
        shutil.rmtree(profile, ignore_errors=True)
    print("web test: %d failures in %.0f s" % (len(check.failures), time.time() - t0))
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
