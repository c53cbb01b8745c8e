// Runs in the game's module before main(): the command line, and the data
// folder kept in the page's storage (IndexedDB) across reloads.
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
})();
