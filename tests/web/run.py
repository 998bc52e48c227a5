#!/usr/bin/python3
"""The browser build played end to end in Debian's headless chromium (build it first: scripts/web.sh).

At 1280x720 a new player signs in by keys, opens day 0 from the menu by keys, plays a scripted dive to
its result screen (the state dump is checked as the desktop's end-to-end test checks it), and after a
reload is still signed in, with the day and the settings kept. At 844x390 with touch (device pixel
ratio 3) a player signs in by taps and a phone's keyboard, the diver is steered by a held finger and
dives by a tap on the dive button. Screenshots of
the sign-in screen, a dive and the result at both sizes go to --shots (a blank or one-coloured frame
fails the test). A second tab of the same browser is told that the game is already open. Through hooks
put before the page's scripts: a save is reported only once IndexedDB confirmed it, and one IndexedDB
refuses is reported as not saved; without IndexedDB, or with one that never answers, the page says so;
a hidden tab pauses the dive; sound starts with the first key or tap; a pad dives and steers.

    /usr/bin/python3 tests/web/run.py [--build build-web] [--shots DIR] [--only PART ...]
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
DATA_FOLDER = "/libsdl/DeepHaul/deephaul"  # the game's data folder in the page's file system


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


def open_dive(b, server, press=None, query="?day=0&seed=4"):
    """A dive from the query string, past its opening and its rules, playing; its buttons pressed by
    `press` (a click, or the phone's tap)."""
    press = press or b.click
    b.open(server.url + query)
    b.wait_for("window.deephaul && deephaul.status === 'running'", 60, "the dive")
    b.wait_for("(function(){ const d = deephaul.stateDump(); return d && d.nodes['Game/GUI/skip'] && d.nodes['Game/GUI/skip'].shown; })()",
               20, "the skip button")
    x, y = b.eval("deephaul.widgetCentre('Game/GUI/skip')")
    press(x, y)
    b.wait_for("(function(){ const d = deephaul.stateDump(); return d && d.global.singleplayer === 1; })()", 20,
               "play after the skip")
    # Rules of a first dive: close them by their button when shown.
    if dump(b)["nodes"].get("Game/GUI/rules", {}).get("shown"):
        x, y = b.eval("deephaul.widgetCentre('Game/GUI/rules/ok')")
        press(x, y)
        b.pump(0.5)
    return dump(b)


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
        d = open_dive(b, server, press=b.tap)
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


# Put before the page's scripts: IndexedDB's writes as the test wants them. hold: readwrite transactions
# report their completion that many milliseconds late (held counts those still held back); fail: every
# put fails, "abort" cancelling its transaction as a browser's storage does, "quota" thrown as a full one.
IDB_HOOK = r"""
window.__idb = {hold: 0, held: 0, delayed: 0, fail: null, failed: 0};
(function () {
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (names, mode, ...rest) {
    const tx = transaction.call(this, names, mode, ...rest);
    const hook = window.__idb;
    if (mode === 'readwrite' && hook.hold > 0) {
      let handler = null;
      const late = hook.hold;
      Object.defineProperty(tx, 'oncomplete', {configurable: true, get: () => handler, set: (f) => { handler = f; }});
      tx.addEventListener('complete', (e) => {
        hook.held += 1;
        hook.delayed += 1;
        setTimeout(() => { hook.held -= 1; if (handler) handler.call(tx, e); }, late);
      });
    }
    return tx;
  };
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    const hook = window.__idb;
    if (hook.fail === 'quota') {
      hook.failed += 1;
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    }
    const request = put.apply(this, args);
    if (hook.fail === 'abort') {
      hook.failed += 1;
      this.transaction.abort();
    }
    return request;
  };
})();
"""

# The files of the data folder that IndexedDB holds otherwise than the game's own file system (or not at
# all), and how many it holds.
IDB_DIFFERENCES = r"""
(async function () {
  const db = await new Promise((ok, no) => { const r = indexedDB.open('/libsdl'); r.onsuccess = () => ok(r.result); r.onerror = () => no(r.error); });
  const files = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA');
  const ask = (r) => new Promise((ok, no) => { r.onsuccess = () => ok(r.result); r.onerror = () => no(r.error); });
  const keys = await ask(files.getAllKeys());
  const stored = {};
  for (const key of keys) {
    const entry = await ask(files.get(key));
    const bytes = entry && entry.contents;  // IDBFS keeps a file's bytes as signed ones
    if (bytes) stored[key] = Array.from(new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.length)).join(',');
  }
  db.close();
  const FS = window.Module.FS;
  const differ = [];
  let count = 0;
  const walk = (dir) => {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) { walk(path); continue; }
      count += 1;
      if (stored[path] !== Array.from(FS.readFile(path)).join(',')) differ.push(path);
    }
  };
  walk('/libsdl');
  return {differ: differ, files: count, stored: Object.keys(stored).length};
})()
"""


def texts(d):
    """Every text the screen shows, from a dump."""
    return [n["text"] for n in d["nodes"].values() if isinstance(n, dict) and n.get("text")]


def node_path(d, ending):
    return next((k for k in d["nodes"] if k.endswith(ending)), None)


def sign_in_by_keys(b, name, mail, password):
    for text in (name, mail, password):
        b.type_text(text)
        b.press("Enter")
        b.pump(0.1)


def saves(check, server):
    """A save is reported once IndexedDB confirmed it, and one IndexedDB refused is reported as not saved."""
    print("saves in IndexedDB", flush=True)
    b = devtools.Browser(1280, 720)
    try:
        b.add_script(IDB_HOOK)
        start(b, server.url, "the page")
        wait_scene(b, "front/sign_in")
        # IndexedDB confirms each write 1.5 s late: the game waits for that before it goes on.
        b.eval("__idb.hold = 1500")
        sign_in_by_keys(b, "Keeper", "keeper@web.test", "keep-pass-42")
        b.wait_for("__idb.held > 0", 20, "the sign-in's save to reach IndexedDB")
        frames = b.eval("deephaul.frames")
        b.pump(1.0)
        check.that(b.eval("__idb.held > 0 && deephaul.frames") == frames,
                   "the game waits for IndexedDB's confirmation (no frame drawn in a second)")
        d = wait_scene(b, "front/menu")
        check.that(b.eval("__idb.held") == 0 and b.eval("__idb.delayed") > 0,
                   "the sign-in is reported once IndexedDB confirmed the profile")
        b.eval("__idb.hold = 0")
        kept = b.eval(IDB_DIFFERENCES)
        check.that(kept["files"] >= 2 and kept["differ"] == [],
                   "IndexedDB holds every file of the data folder as saved (%s files, differing: %s)"
                   % (kept["files"], kept["differ"]))

        # A flip of a switch on the settings screen saves the settings, and IndexedDB refuses it.
        for kind, words in (("abort", "the file could not be written"), ("quota", "the disk is full")):
            b.open(server.url + "?screen=settings")
            b.wait_for("window.deephaul && deephaul.status === 'running'", 60, "the settings")
            d = b.wait_for("(function(){ const d = deephaul.stateDump(); "
                           "return d && Object.keys(d.nodes).some((k) => k.endsWith('/set_music')) && d; })()",
                           20, "the settings screen")
            music = d["global"]["set_music"]
            b.eval("__idb.fail = %r" % kind)
            x, y = b.eval("deephaul.widgetCentre(%r)" % node_path(d, "/set_music"))
            b.click(x, y)
            b.wait_for("__idb.failed > 0 && !deephaul.syncing", 20, "the refused save")
            b.pump(0.3)
            d = dump(b)
            said = [t for t in texts(d) if "Could not save" in t]
            check.that(d["global"]["set_music"] != music and len(said) == 1 and words in said[0],
                       "a save IndexedDB refused (%s) is reported as not saved: %s" % (kind, said))
            check.that(b.eval("deephaul.storeFault") is not None, "the page knows the save failed (%s)" % kind)
            b.eval("__idb.fail = null")
            b.open(server.url + "?screen=settings")
            b.wait_for("window.deephaul && deephaul.status === 'running'", 60, "the settings again")
            d = b.wait_for("deephaul.stateDump()", 20, "the settings screen again")
            check.equal(d["global"]["set_music"], music, "after the refused save (%s) a reload has the setting as it was kept" % kind)

        # A temporary of a save that another page left in the storage (every page is process 42 to the
        # game) is swept when the game starts, though it is fresh.
        left = DATA_FOLDER + "/.settings.dive.tmp-42-0"
        b.eval("""(async function () {
          const db = await new Promise((ok, no) => { const r = indexedDB.open('/libsdl'); r.onsuccess = () => ok(r.result); r.onerror = () => no(r.error); });
          const tx = db.transaction(['FILE_DATA'], 'readwrite');
          tx.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 33152, contents: new Uint8Array([123, 10])}, %r);
          await new Promise((ok) => { tx.oncomplete = ok; });
          db.close();
        })()""" % left)
        b.open(server.url)
        b.wait_for("window.deephaul && deephaul.status === 'running'", 60, "the page again")
        wait_scene(b, "front/menu")
        check.that(not b.eval("Module.FS.analyzePath(%r).exists" % left),
                   "another page's fresh temporary is swept at the start (%s)" % left)
    finally:
        b.close()


NO_STORAGE = (
    ("no IndexedDB", "Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});"),
    ("IndexedDB refused", "IDBFactory.prototype.open = function () { "
                          "throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };"),
)


def silent_storage(check, server):
    """An IndexedDB that never answers at the start: the page says so in words rather than load for ever."""
    print("no answer from the storage", flush=True)
    b = devtools.Browser(1280, 720)
    try:
        b.add_script("window.deephaulStorageWaitMs = 3000; "
                     "IDBFactory.prototype.open = function () { return {}; };")  # a request that never ends
        b.open(server.url)
        b.wait_for("window.deephaul && deephaul.status !== 'loading'", 30, "the page")
        title = b.eval("document.getElementById('fault').hidden ? '' : document.getElementById('fault-title').textContent")
        check.that(b.eval("deephaul.status") == "failed" and "storage does not answer" in title,
                   "a storage that never answers: the page says: %s" % title)
    finally:
        b.close()


def no_storage(check, server):
    """Without IndexedDB the page says so in words, and the game plays on, saying that nothing is kept."""
    for how, script in NO_STORAGE:
        print("no storage: " + how, flush=True)
        b = devtools.Browser(1280, 720)
        try:
            b.add_script(script)
            start(b, server.url, "the page (%s)" % how)
            d = wait_scene(b, "front/sign_in")
            b.pump(0.5)
            notice = b.eval("document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent")
            check.that(b.eval("deephaul.storage") == "unavailable" and "keeps no storage" in notice,
                       "%s: the page says: %s" % (how, notice))
            d = dump(b)
            check.that(any("Nothing of this game can be saved" in t for t in texts(d)),
                       "%s: the game says that nothing can be kept" % how)
            sign_in_by_keys(b, "Lost", "lost@web.test", "lost-pass-42")
            b.pump(1.0)
            d = dump(b)
            # As on a full disk: the new player plays on unsaved, as the sign-in's foot promises.
            check.that(d is not None and d["profile"] is not None and "SignIn" not in d["nodes"],
                       "%s: the new player is signed in and plays on unsaved" % how)
            t0 = open_dive(b, server)["tick"]
            b.pump(1.0)
            check.that(dump(b)["tick"] > t0 + 20, "%s: the dive plays" % how)
        finally:
            b.close()


def set_hidden(b, hidden):
    """The tab sent to the background or brought back, as the browser tells the page."""
    b.eval("Object.defineProperty(document, 'hidden', {configurable: true, get: () => %s}); "
           "Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => %r}); "
           "document.dispatchEvent(new Event('visibilitychange'))" % ("true" if hidden else "false",
                                                                      "hidden" if hidden else "visible"))


def hidden_tab(check, server):
    print("a hidden tab", flush=True)
    b = devtools.Browser(1280, 720)
    try:
        open_dive(b, server)
        t0 = dump(b)["tick"]
        b.pump(0.5)
        check.that(dump(b)["tick"] > t0, "the dive runs while the tab is shown")
        set_hidden(b, True)
        b.pump(0.3)
        t1 = dump(b)["tick"]
        b.pump(1.0)
        d = dump(b)
        check.that(d["tick"] == t1, "a hidden tab pauses the dive (ticks %s, then %s)" % (t1, d["tick"]))
        set_hidden(b, False)
        b.pump(0.5)
        # The dive's pause menu waits for the player: the pause key closes it.
        b.press("Escape")
        b.pump(0.5)
        t2 = dump(b)["tick"]
        b.pump(0.5)
        check.that(dump(b)["tick"] > t2, "shown again, the dive plays on once its pause menu is closed")
    finally:
        b.close()


def sound(check, server):
    """Browsers let sound start only with a player's gesture: the first key or tap starts it."""
    print("sound from the first input", flush=True)
    for how in ("key", "tap"):
        b = devtools.Browser(1280, 720, autoplay=False)
        try:
            if how == "tap":
                b.set_size(844, 390, scale=2, touch=True)
            start(b, server.url, "the page")
            wait_scene(b, "front/sign_in")
            state = "((window.Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none')"
            before = b.eval(state)
            if how == "key":
                b.press("Tab")
            else:
                b.tap(20, 20)
            b.wait_for(state + " === 'running'", 5, "the sound to start")
            check.that(before == "suspended", "sound waits for the first %s (the audio was %s before it)" % (how, before))
            check.equal(b.eval(state), "running", "the first %s starts the sound" % how)
        except devtools.Fault as e:
            check.that(False, "%s: %s" % (how, e))
        finally:
            b.close()


# Put before the page's scripts: one standard pad, as the browser's Gamepad API shows it, whose stick
# and buttons the test moves (window.__pad).
PAD_SHIM = r"""
(function () {
  const pad = {id: 'Deep Haul test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
               timestamp: 1, axes: [0, 0, 0, 0], buttons: []};
  for (let i = 0; i < 17; i++) pad.buttons.push({pressed: false, touched: false, value: 0});
  window.__pad = {
    pad: pad,
    stick: (x, y) => { pad.axes[0] = x; pad.axes[1] = y; pad.timestamp += 1; },
    button: (i, on) => { pad.buttons[i] = {pressed: on, touched: on, value: on ? 1 : 0}; pad.timestamp += 1; },
  };
  Navigator.prototype.getGamepads = function () { return [pad, null, null, null]; };
  window.addEventListener('load', () => {
    const e = new Event('gamepadconnected');
    e.gamepad = pad;
    window.dispatchEvent(e);
  });
})();
"""


def gamepad(check, server):
    print("a gamepad", flush=True)
    b = devtools.Browser(1280, 720)
    try:
        b.add_script(PAD_SHIM)
        d = open_dive(b, server)
        under = d["profile"]["under_water"]
        b.pump(2.0)  # the dive button rests a moment after a dive or a surfacing
        b.eval("__pad.button(0, true)")
        b.pump(0.2)
        b.eval("__pad.button(0, false)")
        b.pump(1.5)
        d = dump(b)
        check.that(d["profile"]["under_water"] != under, "the pad's A button dived (under water was %s)" % under)
        before = d["profile"]["position"]
        # The stick's first push after the pad came (SDL takes a stick's first value as its rest).
        b.eval("__pad.stick(-0.8, 0.6)")
        b.pump(1.5)
        after = dump(b)["profile"]["position"]
        b.eval("__pad.stick(0, 0)")
        check.that(after[0] < before[0] - 20 and after[1] > before[1] + 10,
                   "the pad's stick steered the diver down and left, from %s to %s" % (before, after))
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
    ap.add_argument("--only", action="append", metavar="PART",
                    help="run only this part (desktop, tabs, phone, saves, no-storage, silent-storage, hidden, "
                         "sound, pad, broken); may be given more than once")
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
        parts = (("desktop", lambda: desktop(check, server, args.shots, profile)),
                 ("tabs", lambda: second_tab(check, server, profile)),
                 ("phone", lambda: phone(check, server, args.shots)),
                 ("saves", lambda: saves(check, server)),
                 ("no-storage", lambda: no_storage(check, server)),
                 ("silent-storage", lambda: silent_storage(check, server)),
                 ("hidden", lambda: hidden_tab(check, server)),
                 ("sound", lambda: sound(check, server)),
                 ("pad", lambda: gamepad(check, server)),
                 ("broken", lambda: broken(check, args.build)))
        for name, part in parts:
            if args.only and name not in args.only:
                continue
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
