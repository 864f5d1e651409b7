// The page around the game: the loading bar, the persisted data folder, and full screen in
// landscape on a phone. Runs inside the game's script, before the game starts.

(function () {
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var opened = performance.now();

  Module.canvas = document.getElementById('canvas');
  // Saved progress and analytics live in /data (the browser's persistent storage). Arguments from
  // the address (?arg=--seed&arg=7) go to the game as on a command line.
  Module.arguments = ['--data-dir', '/data'].concat(new URLSearchParams(location.search).getAll('arg'));
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };

  // The data file's download is most of the wait: "Downloading data... (done/total)".
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (m) {
      fill.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))).toFixed(1) + '%';
      status.textContent = 'Loading ' + (Number(m[2]) / 1048576).toFixed(1) + ' MB…';
    } else if (text) {
      fill.style.width = '100%';
      status.textContent = 'Starting…';
    }
  };
  Module.onAbort = function (what) {
    document.getElementById('loading').style.display = 'flex';
    status.textContent = 'The game stopped: ' + what;
  };

  // Called by the game after its first frame.
  Module.wsStarted = function () {
    Module.wsStartedMs = performance.now() - opened;
    document.getElementById('loading').style.display = 'none';
    document.getElementById('turn').classList.add('wanted');
  };

  // The automation driver's commands as objects: Module.wsDrive({cmd: 'prefs', key: 'Coins'}).
  Module.wsDrive = function (request) {
    return JSON.parse(Module.ccall('wsDrive', 'string', ['string'], [JSON.stringify(request)]));
  };

  Module.wsStorage = {
    busy: false,
    saves: 0,
    // Copies /data to the browser's storage; the game calls it after a frame that changed a file.
    save: function () {
      Module.wsStorage.busy = true;
      FS.syncfs(false, function (err) {
        Module.wsStorage.busy = false;
        if (err) console.warn('wildscope: progress could not be saved: ' + err);
        else Module.wsStorage.saves++;
      });
    },
  };
  Module.preRun = (Module.preRun || []).concat(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('saved-progress');
    FS.syncfs(true, function (err) {
      if (err) console.warn('wildscope: saved progress could not be read: ' + err);
      removeRunDependency('saved-progress');
    });
  });

  // A phone plays full screen and sideways. Both need a tap first, so the first touch asks.
  var asked = false;
  window.addEventListener('touchend', function () {
    if (asked) return;
    asked = true;
    var root = document.documentElement;
    var full = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!full) return;
    Promise.resolve(full.call(root, { navigationUI: 'hide' }))
      .then(function () {
        if (window.screen.orientation && window.screen.orientation.lock) return window.screen.orientation.lock('landscape');
      })
      .catch(function () { /* the browser declined: the page still plays as it is */ });
  }, { passive: true });
})();
