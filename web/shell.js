// Deep Haul's page shell: starts the WebAssembly build of the game in the page's canvas, passes it the
// page's query string as its command line, keeps its data folder in the browser's storage, and says in
// words what went wrong when something did. What the page learns is kept in window.deephaul (read by
// tests/web) and written to the console.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const DATA_ROOT = '/libsdl';             // SDL keeps the game's data folder below it
  const DUMP_PATH = '/tmp/deephaul-dump.json';
  const KEEP_LINES = 400;

  const state = window.deephaul = {
    status: 'loading',      // loading, running, exited, failed, refused
    arguments: [],
    exitCode: null,
    dump: null,             // the state dump of a scripted run, parsed
    dumpText: null,
    log: [],                // the game's last lines on stdout and stderr
    fault: null,
    firstFrameMs: null,     // from the page's start to the first drawn frame
    frames: 0,
    frameWorkMs: [],        // time spent in each of the last frames
    frameGapMs: [],         // time from one frame's start to the next
    syncFrames: false,      // set by tests/web/bench.py: see syncFrame below
    storage: 'opening',     // opening, ok, unavailable
    storeFault: null,       // why the last write to the storage failed; null after one that worked
    storeFaults: 0,         // writes to the storage that failed
    syncing: false,         // a save is on its way to the storage
    stored: 0,              // saves the storage confirmed
    readFile: (path) => window.Module.FS.readFile(path, { encoding: 'utf8' }),
    // The state dump of the game as it stands (a scripted run's format), parsed; null before it runs
    // and while it waits for a save.
    stateDump: () => {
      const M = window.Module;
      // While a save is on its way to the storage the game sleeps in the middle of its frame.
      if (!M || !M._deephaul_state_dump || state.status !== 'running' || state.syncing) return null;
      return JSON.parse(M.UTF8ToString(M._deephaul_state_dump()));
    },
    // The middle of a widget of the current scene in CSS pixels, [x, y]; null when it is not there.
    widgetCentre: (path) => {
      const M = window.Module;
      if (!M || !M._deephaul_widget_centre || state.status !== 'running' || state.syncing) return null;
      const bytes = M.lengthBytesUTF8(path) + 1;
      const at = M._malloc(bytes);
      M.stringToUTF8(path, at, bytes);
      const text = M.UTF8ToString(M._deephaul_widget_centre(at));
      M._free(at);
      if (!text) return null;
      const k = canvas.clientWidth > 0 ? canvas.clientWidth / canvas.width : 1;
      return text.split(' ').map((v) => Number(v) * k);
    },
  };

  function keep(list, value, cap) {
    list.push(value);
    if (list.length > cap) list.splice(0, list.length - cap);
  }

  function show(id, on) { $(id).hidden = !on; }

  function fail(title, text, detail) {
    if (state.status === 'failed') return;
    state.status = 'failed';
    state.fault = title + ': ' + text + (detail ? ' (' + detail + ')' : '');
    console.error('deephaul-fault ' + state.fault);
    $('fault-title').textContent = title;
    $('fault-text').textContent = text;
    const lines = detail || '';
    $('fault-detail').textContent = lines;
    show('fault-detail', lines !== '');
    show('loading', false);
    show('fault', true);
  }

  let noticeTimer = 0;
  function notice(text, ms) {
    const el = $('notice');
    el.textContent = text;
    el.hidden = false;
    clearTimeout(noticeTimer);
    if (ms) noticeTimer = setTimeout(() => { el.hidden = true; }, ms);
  }

  // ---- what the browser must have
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run Deep Haul', 'It has no WebAssembly. Try a current Chrome, Firefox, Safari or Edge.');
    return;
  }
  const probe = document.createElement('canvas');
  const webgl = !!(probe.getContext('webgl2') || probe.getContext('webgl'));
  if (!webgl) {
    notice('WebGL is not available in this browser: the game draws without it, more slowly.', 8000);
  }

  // ---- the command line, from the query string: ?day=3&seed=7 is --day 3 --seed 7, ?sandbox is --sandbox
  const params = new URLSearchParams(location.search);
  const args = [];
  let scriptName = null;
  let dumpPath = null;
  for (const [key, value] of params) {
    if (!/^[a-z][a-z0-9-]*$/.test(key)) continue;
    if (key === 'script') { scriptName = value; continue; }
    if (key === 'dump-state') dumpPath = value;
    args.push('--' + key);
    if (value !== '') args.push(value);
  }
  // The page is the window: the game's own fullscreen switch would fight the page's.
  if (!params.has('fullscreen') && !params.has('windowed')) args.unshift('--windowed');
  if (scriptName !== null) {
    if (!/^[A-Za-z0-9][A-Za-z0-9._-]*$/.test(scriptName)) {
      fail('No such script', 'A script is named by a file beside the page, like ?script=first_dive.txt.', scriptName);
      return;
    }
    args.push('--script', '/scripts/' + scriptName);
    if (dumpPath === null) {
      dumpPath = DUMP_PATH;
      args.push('--dump-state', dumpPath);
    }
  }
  state.arguments = args.slice();

  // ---- the data folder in IndexedDB, written through at every save. The game waits for the answer (its
  // frames stop meanwhile), so a save is reported only once IndexedDB has it. The folder is written in
  // the form emscripten's IDBFS reads back when the page opens (one entry a path, in one transaction).
  const STORE_TIMEOUT_MS = 15000;    // IndexedDB that never answers: the save is reported as failed
  // IndexedDB that does not open the data folder at the start: the page says so (a test may wait less).
  const OPEN_TIMEOUT_MS = window.deephaulStorageWaitMs || 20000;
  const STORE_FULL = 1, STORE_FAILED = 2;

  function faultWords(err) {
    return String(err && (err.message || err.name) || err || 'unknown');
  }

  // What of the data folder differs from IndexedDB, written in one transaction; calls done(null) once
  // IndexedDB has it all, done(error) when any part failed.
  function storeChanges(local, remote, done) {
    const IDBFS = window.Module.FS.filesystems.IDBFS;
    const put = [], gone = [];
    for (const path of Object.keys(local.entries)) {
      const there = remote.entries[path];
      if (!there || local.entries[path].timestamp.getTime() !== there.timestamp.getTime()) put.push(path);
    }
    for (const path of Object.keys(remote.entries)) if (!local.entries[path]) gone.push(path);
    if (put.length === 0 && gone.length === 0) { done(null); return; }
    let tx;
    try {
      tx = remote.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (e) {
      // A connection the browser closed: open a new one at the next save.
      if (IDBFS.dbs) delete IDBFS.dbs[DATA_ROOT];
      done(e);
      return;
    }
    tx.oncomplete = () => done(null);
    tx.onabort = () => done(tx.error || new Error('IndexedDB cancelled the write'));
    const files = tx.objectStore(IDBFS.DB_STORE_NAME);
    try {
      // Folders before the files in them; files removed before their folders.
      for (const path of put.sort()) {
        IDBFS.loadLocalEntry(path, (err, entry) => {
          if (err) throw err;
          files.put(entry, path);
        });
      }
      for (const path of gone.sort().reverse()) files.delete(path);
    } catch (e) {
      try { tx.abort(); } catch (ignored) { /* already over */ }
      done(e);
    }
  }

  // The whole data folder to IndexedDB: a promise of null once stored, else of the error.
  function storeFolder() {
    return new Promise((resolve) => {
      let over = false;
      const finish = (err) => {
        if (over) return;
        over = true;
        clearTimeout(timer);
        resolve(err);
      };
      const timer = setTimeout(() => finish(new Error('IndexedDB did not answer')), STORE_TIMEOUT_MS);
      try {
        const FS = window.Module.FS, IDBFS = FS.filesystems.IDBFS;
        const mount = FS.lookupPath(DATA_ROOT).node.mount;
        IDBFS.getLocalSet(mount, (err, local) => {
          if (err) { finish(err); return; }
          IDBFS.getRemoteSet(mount, (err2, remote) => {
            if (err2 || !remote) { finish(err2 || new Error('IndexedDB could not be read')); return; }
            try { storeChanges(local, remote, finish); } catch (e) { finish(e); }
          });
        });
      } catch (e) {
        finish(e);
      }
    });
  }

  // The game's call at every file of the data folder it replaced or removed: 0 for a file it does not
  // keep there, STORE_FAILED at once without storage, else a promise of 0 (stored), STORE_FULL or
  // STORE_FAILED.
  function storeSave(path) {
    if (!path.startsWith(DATA_ROOT + '/')) return 0;  // outside the data folder (a state dump): not kept
    if (state.storage !== 'ok') return STORE_FAILED;
    state.syncing = true;
    const slow = setTimeout(() => notice('Saving…'), 400);
    return storeFolder().then((err) => {
      clearTimeout(slow);
      state.syncing = false;
      if (err) {
        state.storeFault = faultWords(err);
        state.storeFaults += 1;
        console.error('deephaul-store-fault ' + state.storeFault);
        notice('This browser did not keep the last save (' + state.storeFault + ').', 8000);
        return err.name === 'QuotaExceededError' ? STORE_FULL : STORE_FAILED;
      }
      state.storeFault = null;
      state.stored += 1;
      if (!$('notice').hidden && $('notice').textContent === 'Saving…') $('notice').hidden = true;
      return 0;
    });
  }

  function mountStorage(Module) {
    const FS = Module.FS;
    try {
      FS.mkdir(DATA_ROOT);
      FS.mount(FS.filesystems.IDBFS, {}, DATA_ROOT);
    } catch (e) {
      storageUnavailable(e);
      return;
    }
    if (typeof indexedDB === 'undefined' || indexedDB === null) {
      storageUnavailable('no IndexedDB');
      return;
    }
    Module.addRunDependency('deephaul-storage');
    // A storage that never answers would leave the page loading for ever; the game does not start on
    // it either, since a late answer would overwrite the files under a running game.
    const silent = setTimeout(() => {
      fail('The browser\'s storage does not answer',
           'Deep Haul keeps your diver in this browser\'s storage (IndexedDB), which did not answer. ' +
           'Reload the page; if that does not help, restart the browser.');
    }, OPEN_TIMEOUT_MS);
    FS.syncfs(true, (err) => {
      clearTimeout(silent);
      if (state.status === 'failed') return;
      if (err) storageUnavailable(err);
      else state.storage = 'ok';
      Module.removeRunDependency('deephaul-storage');
    });
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  }

  function storageUnavailable(why) {
    state.storage = 'unavailable';
    state.storeFault = String(why && (why.message || why.name) || why);
    console.error('deephaul-store-fault ' + state.storeFault);
    // For a while: the game says it too, in its own place, and the notice would cover its buttons.
    notice('This browser keeps no storage for this page: the game runs, but nothing you do is kept ' +
           'once the page is closed.', 12000);
  }

  // ---- a scripted run: the script is a file served beside the page
  function fetchScript(Module) {
    if (scriptName === null) return;
    Module.addRunDependency('deephaul-script');
    fetch(scriptName, { cache: 'no-store' })
      .then((r) => { if (!r.ok) throw new Error(r.status + ' ' + r.statusText); return r.text(); })
      .then((text) => {
        Module.FS.mkdirTree('/scripts');
        Module.FS.writeFile('/scripts/' + scriptName, text);
        Module.removeRunDependency('deephaul-script');
      })
      .catch((e) => fail('The script could not be loaded', 'The page found no script ' + scriptName + ' beside it.', String(e)));
  }

  // ---- the game's end
  function finished(code) {
    state.exitCode = code;
    if (dumpPath !== null) {
      try {
        state.dumpText = window.Module.FS.readFile(dumpPath, { encoding: 'utf8' });
        state.dump = JSON.parse(state.dumpText);
        console.log('deephaul-dump ' + JSON.stringify(state.dump));
      } catch (e) {
        console.warn('deephaul: no state dump at ' + dumpPath + ': ' + e);
      }
    }
    console.log('deephaul-exit ' + code);
    if (code !== 0) {
      fail('The game stopped', 'It ended with exit code ' + code + '. Reload the page to start it again.',
           state.log.slice(-12).join('\n'));
      return;
    }
    state.status = 'exited';
    $('fault-title').textContent = 'Deep Haul has ended';
    $('fault-text').textContent = 'Reload the page to play again.';
    show('fault-detail', false);
    show('fault', true);
  }

  // ---- frames: the first one hides the cover; each is timed
  let frameStart = 0, lastStart = 0;
  function preMainLoop() {
    frameStart = performance.now();
    if (lastStart) keep(state.frameGapMs, frameStart - lastStart, 4000);
    lastStart = frameStart;
  }
  // ---- a phone's keyboard: a text field of the page holds the focus while the game takes text, and
  // what the keyboard types there goes to the game (a real key's own events reach the game themselves)
  const field = document.createElement('input');
  field.type = 'text';
  field.setAttribute('autocomplete', 'off');
  field.setAttribute('autocapitalize', 'off');
  field.setAttribute('autocorrect', 'off');
  field.setAttribute('spellcheck', 'false');
  field.setAttribute('aria-hidden', 'true');
  field.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;' +
                        'font-size:16px;z-index:-1;';
  document.body.appendChild(field);
  const SENTINEL = ' ';  // something to delete, so that a Backspace on an empty field is seen
  field.value = SENTINEL;
  let keyTook = false;
  field.addEventListener('keydown', (e) => {
    keyTook = e.keyCode !== 229 && (e.key === 'Backspace' || (e.key && e.key.length === 1));
  });
  field.addEventListener('input', (e) => {
    const M = window.Module;
    const value = field.value;
    field.value = SENTINEL;
    if (keyTook) { keyTook = false; return; }
    if (!M || !M._deephaul_type_text) return;
    if (value.length < SENTINEL.length || (e.inputType && e.inputType.startsWith('delete'))) {
      M._deephaul_press_key(8);
      return;
    }
    const text = value.startsWith(SENTINEL) ? value.slice(SENTINEL.length) : value;
    if (!text) return;
    const bytes = M.lengthBytesUTF8(text) + 1;
    const at = M._malloc(bytes);
    M.stringToUTF8(text, at, bytes);
    M._deephaul_type_text(at);
    M._free(at);
  });
  const touchScreen = window.matchMedia && window.matchMedia('(pointer: coarse)');
  function followTextInput() {
    const M = window.Module;
    if (!touchScreen || !touchScreen.matches || !M || !M._deephaul_text_input_active) return;
    const wanted = M._deephaul_text_input_active() !== 0;
    if (wanted && document.activeElement !== field) field.focus({ preventScroll: true });
    else if (!wanted && document.activeElement === field) field.blur();
  }

  // ---- a frame's whole cost, for the benchmark: with deephaul.syncFrames set, each frame waits for the
  // WebGL work it queued to be drawn before it counts as over, so frameWorkMs holds the drawing as well.
  // (A browser's finish() only flushes; reading a pixel back waits.) A player's frames never wait so:
  // the GPU draws one frame while the page makes the next.
  const syncPixel = new Uint8Array(4);
  function syncFrame() {
    const gl = window.Module && window.Module.ctx;
    if (state.syncFrames && gl && typeof gl.readPixels === 'function') {  // WebGL's (not a 2D canvas's)
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, syncPixel);
    }
  }

  function postMainLoop() {
    syncFrame();
    followTextInput();
    const now = performance.now();
    keep(state.frameWorkMs, now - frameStart, 4000);
    state.frames += 1;
    if (state.firstFrameMs === null) {
      state.firstFrameMs = now;
      if (state.status === 'loading') state.status = 'running';
      console.log('deephaul-first-frame ' + now.toFixed(1));
      show('loading', false);
    }
  }

  function statusWords(text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
    if (m && Number(m[2]) > 0) return 'Loading… ' + Math.round((100 * Number(m[1])) / Number(m[2])) + ' %';
    return text ? 'Loading…' : '';
  }

  function line(kind, text) {
    keep(state.log, text, KEEP_LINES);
    (kind === 'err' ? console.warn : console.log)(text);
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: (t) => line('out', t),
    printErr: (t) => line('err', t),
    setStatus: (t) => { if (t && state.status === 'loading') $('status').textContent = statusWords(t); },
    preRun: [mountStorage, fetchScript],
    preMainLoop: preMainLoop,
    postMainLoop: postMainLoop,
    onAbort: (what) => {
      const detail = String(what) + '\n' + state.log.slice(-8).join('\n');
      if (state.status === 'loading') {
        fail('The game could not be loaded', 'Its module (deephaul.wasm) did not arrive or could not start. Check the connection and reload.', detail);
      } else {
        fail('The game stopped', 'Something went wrong inside it. Reload the page to start it again.', detail);
      }
    },
    deephaulExit: finished,
    deephaulStore: storeSave,
  };

  // A page closed while a save is still on its way to the storage would lose it: ask first.
  window.addEventListener('beforeunload', (e) => {
    if (!state.syncing) return;
    e.preventDefault();
    e.returnValue = '';
  });

  // ---- what goes wrong while loading: the script, the module, the data pack
  window.addEventListener('error', (e) => {
    const text = String((e && (e.message || (e.error && e.error.message))) || e);
    if (state.status !== 'loading') return;
    if (/deephaul\.data|NetworkError|statusText/i.test(text) || /\.data/.test(text)) {
      fail('The game\'s data could not be loaded', 'The page could not fetch deephaul.data from the server. Check the connection and reload.', text);
    } else {
      fail('The game could not be started', 'An error stopped it while loading. Reload the page to try again.', text);
    }
  });
  window.addEventListener('unhandledrejection', (e) => {
    if (state.status === 'loading') fail('The game could not be loaded', 'Its module did not arrive or did not start. Reload the page to try again.', String(e.reason));
  });

  // ---- the phone: landscape, fullscreen from the first tap, no page gestures
  function checkOrientation() {
    const touch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    show('turn', !!touch && window.innerHeight > window.innerWidth);
  }
  window.addEventListener('resize', checkOrientation);
  window.addEventListener('orientationchange', checkOrientation);
  checkOrientation();

  let askedFullscreen = false;
  function firstTap() {
    if (askedFullscreen) return;
    askedFullscreen = true;
    const root = document.documentElement;
    if (!document.fullscreenEnabled || document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null)
      .catch(() => {});
  }
  canvas.addEventListener('touchend', firstTap, { passive: true });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('gesturestart', (e) => e.preventDefault());

  // ---- sound from the first tap or key: browsers start audio only at a gesture of the player's.
  // emscripten's own resume listens to touchstart, which is no such gesture (and SDL takes the touch's
  // mouse events away), so a phone would never sound: the end of a tap, a click or a key resume it here.
  function startSoundOnFirstInput() {
    const kinds = ['touchend', 'pointerup', 'click', 'keydown'];
    const resume = () => {
      const sdl = window.Module && window.Module.SDL2;
      const context = sdl && sdl.audioContext;
      if (!context) return;  // no sound opened yet: the next gesture tries again
      if (context.state === 'suspended') context.resume().catch(() => {});
      if (context.state !== 'suspended') {
        for (const kind of kinds) window.removeEventListener(kind, resume, true);
      }
    };
    for (const kind of kinds) window.addEventListener(kind, resume, true);
  }
  startSoundOnFirstInput();

  // ---- one game a browser: a second tab says so rather than write the same profile
  function start() {
    const script = document.createElement('script');
    script.src = 'deephaul.js';
    script.async = true;
    script.onerror = () => fail('The game could not be loaded', 'The page could not fetch deephaul.js from the server. Check the connection and reload.');
    document.body.appendChild(script);
  }
  function refuse() {
    state.status = 'refused';
    console.log('deephaul-refused another tab holds the game');
    $('fault-title').textContent = 'Deep Haul is already open';
    $('fault-text').textContent = 'It is running in another tab or window of this browser. Play on there, or close it and reload this page.';
    show('fault-detail', false);
    show('loading', false);
    show('fault', true);
  }
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request('deephaul-game', { ifAvailable: true }, (lock) => {
      if (!lock) { refuse(); return undefined; }
      start();
      return new Promise(() => {});  // held for the page's life
    }).catch(() => start());
  } else if (typeof BroadcastChannel === 'function') {
    // Without Web Locks (a page not served from a secure origin): ask whether a game answers.
    const channel = new BroadcastChannel('deephaul-game');
    let answered = false;
    channel.onmessage = (m) => {
      if (m.data === 'here') answered = true;
      if (m.data === 'who' && state.status !== 'refused') channel.postMessage('here');
    };
    channel.postMessage('who');
    setTimeout(() => { if (answered) refuse(); else start(); }, 300);
  } else {
    start();
  }
})();
