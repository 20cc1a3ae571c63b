// The module's own start-up code in the browser (emcc --pre-js), and its hooks for the page:
// - the save folder /save lives on IndexedDB: loaded before main, written back by qsSync after the
//   preferences store commits (WebApp calls it), one write at a time, a request during a write
//   making one more after it;
// - the script the page names (Module.qsScriptUrl) is fetched to /script.txt before main;
// - Module.qsStatus tells the page and tests how far the game is: savesLoaded, syncs (writes
//   finished), pending (a write under way or asked for), firstFrameMs (since the page's navigation
//   began), focused (the game's focus; its loss saves), scriptEnded with exitCode, ended, failed (the
//   message the page shows), saveError.

var qsStatus = Module['qsStatus'] = Module['qsStatus'] || {};
qsStatus.savesLoaded = false;
qsStatus.syncs = 0;
qsStatus.pending = false;
qsStatus.firstFrameMs = null;
qsStatus.focused = true;
qsStatus.scriptEnded = false;
qsStatus.exitCode = null;
qsStatus.ended = false;
qsStatus.failed = null;
qsStatus.saveError = null;

var qsSyncRunning = false;
var qsSyncAgain = false;

function qsEvent(event, value) {
  if (Module['qsOnEvent']) Module['qsOnEvent'](event, value);
}

Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function() {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('qs-save');
  FS.syncfs(true, function(error) {
    // A save that cannot be read leaves the game to start fresh; the store says so.
    if (error) {
      qsStatus.saveError = String(error);
      err('quayside: cannot read the save from IndexedDB: ' + error);
    }
    qsStatus.savesLoaded = true;
    removeRunDependency('qs-save');
  });

  var scriptUrl = Module['qsScriptUrl'];
  if (scriptUrl) {
    addRunDependency('qs-script');
    fetch(scriptUrl, {cache: 'no-store'})
      .then(function(response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.text();
      })
      .then(function(text) { FS.writeFile('/script.txt', text); })
      .catch(function(error) { err('quayside: cannot fetch the script ' + scriptUrl + ': ' + error); })
      .then(function() { removeRunDependency('qs-script'); });
  }
});

Module['qsSync'] = function() {
  qsStatus.pending = true;
  if (qsSyncRunning) {
    qsSyncAgain = true;
    return;
  }
  qsSyncRunning = true;
  FS.syncfs(false, function(error) {
    qsSyncRunning = false;
    if (error) {
      qsStatus.saveError = String(error);
      err('quayside: cannot write the save to IndexedDB: ' + error);
    } else {
      qsStatus.syncs++;
    }
    if (qsSyncAgain) {
      qsSyncAgain = false;
      Module['qsSync']();
      return;
    }
    qsStatus.pending = false;
    qsEvent('saved', qsStatus.syncs);
  });
};

Module['qsReport'] = function(event, value) {
  if (event === 'firstFrame') qsStatus.firstFrameMs = performance.now();
  if (event === 'scriptEnded') {
    qsStatus.scriptEnded = true;
    qsStatus.exitCode = value;
  }
  if (event === 'focus') qsStatus.focused = value !== 0;
  if (event === 'ended') qsStatus.ended = true;
  qsEvent(event, value);
};

Module['qsFail'] = function(message) {
  qsStatus.failed = message;
  qsEvent('failed', message);
};
