// Runs in the game's module before main(): the command line, the data
// folder kept in the page's storage (IndexedDB) across reloads, and the
// sound's unlock.
(function () {
  var q = (window.quillsong = window.quillsong || {});
  q.persisted = 0; // copies of the data folder into storage finished
  q.storageReady = false;

  // The assets are packed at /assets; the data folder lives at /data.
  // ?seed=N and ?scene=NAME pass on to the game (anything else is ignored).
  var args = ['--assets', '/assets', '--data-dir', '/data'];
  var params = new URLSearchParams(window.location.search);
  var seed = params.get('seed');
  if (seed && /^[0-9]{1,10}$/.test(seed)) args.push('--seed', seed);
  var scene = params.get('scene');
  if (scene && /^[A-Za-z0-9_]{1,64}$/.test(scene)) args.push('--scene', scene);
  Module['arguments'] = args;

  Module['preRun'] = (Module['preRun'] || []).concat([
    function () {
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      addRunDependency('qs-storage');
      FS.syncfs(true, function (err) {
        if (err) console.error('[Storage] Could not read the saved data: ' + err);
        q.storageReady = true;
        removeRunDependency('qs-storage');
      });
    },
  ]);

  // Called by the game after each file it writes or deletes in /data; one
  // copy at a time, and one more when writes came in during it.
  var copying = false;
  var again = false;
  Module['qsPersist'] = function () {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.error('[Storage] Could not save the data folder: ' + err);
      else q.persisted++;
      if (again) {
        again = false;
        Module['qsPersist']();
      }
    });
  };

  // A browser lets a page's sound start only from a gesture that grants
  // activation: a key, a mouse press, or the end of a touch (touchend,
  // pointerup of a finger) but not its start. SDL's own unlock listens for
  // touchstart, and the canvas cancels the touches' default, so on a
  // touch-only phone its sound would never start. This one listens on the
  // window before anything else sees the event, and resumes the game's
  // sound (SDL's AudioContext) on every such gesture until it runs.
  var unlockEvents = ['touchend', 'pointerup', 'mousedown', 'keydown'];
  var unlock = function () {
    var sdl = Module['SDL2'];
    var ctx = sdl && sdl.audioContext;
    if (!ctx) return;
    if (ctx.state === 'running') {
      for (var i = 0; i < unlockEvents.length; i++) window.removeEventListener(unlockEvents[i], unlock, true);
      return;
    }
    ctx.resume().then(function () {
      q.soundUnlocked = ctx.state === 'running';
    }, function () {});
  };
  for (var i = 0; i < unlockEvents.length; i++) window.addEventListener(unlockEvents[i], unlock, true);
  q.soundState = function () {
    var sdl = Module['SDL2'];
    return sdl && sdl.audioContext ? sdl.audioContext.state : 'none';
  };
})();
