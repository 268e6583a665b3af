// The page's side of the game, run before the program starts (linked with --pre-js):
// - the program's options from the address: ?lang=zh-Hans&seed=7&script=run.jsonl (a script on the
//   page's own site, or the JSON lines themselves);
// - the data folder kept in IndexedDB, read back before the program starts and copied back by the
//   program between frames only; a browser that refuses the storage (a private window) leaves it
//   in memory, said once in the console;
// - the sound started by the player's first tap, click or key, as browsers require;
// - window.bossdash: the state dump, a script fed while the game runs, and whether every change is
//   in lasting storage yet.
// SDL's sound hands its audio context to this helper of emscripten's, which the link leaves out
// because only SDL's inline script names it. Browsers keep a page's sound suspended until the
// player does something on the page: the first tap, click or key starts it.
function autoResumeAudioContext(context) {
  ['pointerdown', 'touchend', 'keydown'].forEach(function (name) {
    window.addEventListener(name, function resume() {
      if (context.state === 'suspended') context.resume();
      window.removeEventListener(name, resume, {capture: true});
    }, {capture: true});
  });
}

// SDL's sound calls back into the program through this one, left out for the same reason: it
// runs the program's function `pointer` of signature `signature` with `args`.
function dynCall(signature, pointer, args) {
  var run = typeof getWasmTableEntry === 'function' ? getWasmTableEntry(pointer)
                                                    : wasmTable.get(pointer);
  return run.apply(null, args || []);
}

(function () {
  // The same script starts every worker of the program: only the page itself has any of this.
  if (typeof window === 'undefined') return;
  var DATA = '/data';
  var params = new URLSearchParams(window.location.search);
  var args = ['--device', 'web', '--data-dir', DATA];
  args.push('--lang', params.get('lang') || navigator.language || 'en');
  if (/^[0-9]+$/.test(params.get('seed') || '')) args.push('--seed', params.get('seed'));
  // The cross-promotion catalogue is read over fetch from the page's own site: the demo catalogue
  // served beside the game.
  args.push('--catalogue-url', new URL('catalogue/app/', window.location.href).href);
  Module['arguments'] = args;

  // A script given as a path is fetched from this page's own site only: the address of a page a
  // player was sent to must not make it load another site's script.
  function scriptSource(value) {
    if (/^\s*\{/.test(value)) return Promise.resolve(value);
    var url = new URL(value, window.location.href);
    if (url.origin !== window.location.origin)
      return Promise.reject(new Error('only a script of this site is played, not ' + url.origin));
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.text();
    });
  }

  // The data folder reaches IndexedDB through the program's own copies (BrowserStorage), begun
  // between frames after a change, when the settings store is one whole file. An fsync in the
  // page (SQLite's, several a commit; a file written whole and its folder) would run the same copy
  // of the whole folder while the program waits for it: the frame held up to tens of milliseconds
  // and the store caught in the middle of its commit (its journal beside it); seventy such copies
  // in a fresh profile's first twelve seconds against four of the program's. So an fsync returns
  // at once; the start-up read (a populating sync) and the program's copies go through.
  //
  // A copy lists the folder when it begins but reads each file only once IndexedDB has answered,
  // a frame or more later. A file may be gone by then (a download's partial file renamed into
  // place: the catalogue's videos arrive in a fresh profile's first seconds, beside its first
  // commits; an old video deleted), which IDBFS takes for a failure of the whole copy (ENOENT,
  // errno 44) and reports at once, while the copy's other files are still being written. Such a
  // file is left out of the copy instead: it no longer exists, and the next copy, which lists the
  // folder again, drops an older copy of it from IndexedDB.
  function copiesBetweenFramesOnly() {
    var ENOENT = 44;
    var vanished = {};
    var syncfs = IDBFS.syncfs;
    var loadLocalEntry = IDBFS.loadLocalEntry;
    var storeRemoteEntry = IDBFS.storeRemoteEntry;
    IDBFS.syncfs = function (mount, populate, callback) {
      if (populate || Module.engineCopyStarting) syncfs(mount, populate, callback);
      else callback(null);
    };
    IDBFS.loadLocalEntry = function (path, callback) {
      loadLocalEntry(path, function (error, entry) {
        if (error && error.errno === ENOENT) callback(null, vanished);
        else callback(error, entry);
      });
    };
    IDBFS.storeRemoteEntry = function (store, path, entry, callback) {
      if (entry === vanished) callback(null);
      else storeRemoteEntry(store, path, entry, callback);
    };
  }

  Module['preRun'] = (Module['preRun'] || []).concat(function () {
    // The page's one display is its canvas, drawn by SDL's emscripten driver: named, so the window
    // does not look for an X11 or Wayland display a page has not got.
    ENV['SDL_VIDEODRIVER'] = 'emscripten';
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    copiesBetweenFramesOnly();
    addRunDependency('bossdash-data');
    FS.syncfs(true, function (error) {
      Module.engineStoragePersistent = !error;
      if (error)
        console.warn('Boss Dash: this browser keeps nothing for the page (' + error +
                     '); the game plays on, and its scores last until the page closes.');
      removeRunDependency('bossdash-data');
    });
    var script = params.get('script');
    if (script) {
      addRunDependency('bossdash-script');
      scriptSource(script).then(function (text) {
        FS.writeFile('/script.jsonl', text);
        args.push('--script', '/script.jsonl');
      }).catch(function (error) {
        console.error('Boss Dash: the script ' + script + ' is not played: ' + error.message);
      }).finally(function () { removeRunDependency('bossdash-script'); });
    }
  });

  // A phone held upright would show the game as a small band between black bars, its buttons too
  // small to hit: like most landscape games in a browser, the page asks to turn the phone, and
  // the game waits under the request. A computer's narrow window keeps the bars.
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  var chinese = /^zh/i.test(args[args.indexOf('--lang') + 1]);
  var turn = document.createElement('div');
  turn.id = 'turn-phone';
  turn.textContent = chinese ? '请把手机横过来玩' : 'Turn your phone sideways to play';
  turn.style.cssText = 'position:fixed;inset:0;display:none;align-items:center;' +
      'justify-content:center;text-align:center;padding:2em;background:#1d2b3a;color:#fff;' +
      'font:600 1.4em sans-serif;z-index:10';
  var covered = false;
  function showTurn() {
    turn.style.display = upright.matches ? 'flex' : 'none';
    // Told once the game is up to hear it; until then the next look tells it.
    if (upright.matches !== covered && window.bossdash.started()) {
      covered = upright.matches;
      _bossdash_cover(covered ? 1 : 0);
    }
  }
  window.addEventListener('DOMContentLoaded', function () { document.body.appendChild(turn); });
  if (document.body) document.body.appendChild(turn);
  upright.addEventListener('change', showTurn);
  setInterval(showTurn, 250);

  function taken(pointer) {
    var text = UTF8ToString(pointer);
    _free(pointer);
    return text;
  }
  function withText(text, use) {
    var bytes = lengthBytesUTF8(text) + 1;
    var copy = _malloc(bytes);
    stringToUTF8(text, copy, bytes);
    try {
      return use(copy);
    } finally {
      _free(copy);
    }
  }
  window.bossdash = {
    started: function () {
      return typeof _bossdash_started === 'function' && calledRun && _bossdash_started() === 1;
    },
    dumpState: function () {
      var text = taken(_bossdash_dump_state());
      return text ? JSON.parse(text) : null;
    },
    feedScript: function (text) {
      return withText(text, function (copy) { return taken(_bossdash_feed_script(copy)); });
    },
    screenPointOf: function (name) {
      var text = withText(name, function (copy) { return taken(_bossdash_screen_point_of(copy)); });
      return text ? JSON.parse(text) : null;
    },
    storageSettled: function () { return _bossdash_storage_settled() === 1; },
    // Milliseconds from the start of the page's loading to the first frame with the title up.
    firstTitleFrameMs: function () { return Module.bossdashFirstTitleFrameMs || null; },
    // The program's memory (it only grows, so this is its peak) and the page's script heap.
    peakMemoryBytes: function () {
      var script = performance.memory ? performance.memory.usedJSHeapSize : 0;
      return HEAP8.length + script;
    },
  };
})();
