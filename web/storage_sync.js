// Keeps the program's data folder (/data) in the browser's IndexedDB through emscripten's IDBFS.
// Files are written in memory; a write is saved at most a second later (a quarter-second look at
// the files' change times, then one sync) and everything at once when the page is hidden.
// Where IndexedDB is refused (private windows, blocked storage), /data stays in memory and
// tumblewayStorage.available says so, so that the game can tell the player it is not saving.
'use strict';

const tumblewayStorage = {
  folder: '/data',
  available: false,
  syncs: 0,          // completed saves, for the tests
  lastError: '',
  busy: false,
  again: false,
  lastStamp: '',
};

function storageStamp(FS) {
  // The change times and sizes of every file under the folder, as one string.
  const parts = [];
  const walk = (path) => {
    for (const name of FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const child = path + '/' + name;
      const stat = FS.stat(child);
      if (FS.isDir(stat.mode)) walk(child);
      else parts.push(child + ':' + stat.mtime.getTime() + ':' + stat.size);
    }
  };
  walk(tumblewayStorage.folder);
  return parts.join('|');
}

function saveStorage(FS) {
  if (!tumblewayStorage.available) return;
  if (tumblewayStorage.busy) { tumblewayStorage.again = true; return; }
  tumblewayStorage.busy = true;
  tumblewayStorage.lastStamp = storageStamp(FS);
  FS.syncfs(false, (error) => {
    tumblewayStorage.busy = false;
    if (error) {
      tumblewayStorage.lastError = String(error);
      console.warn('Tumbleway: saving to the browser storage failed: ' + error);
    } else {
      tumblewayStorage.syncs += 1;
    }
    if (tumblewayStorage.again) { tumblewayStorage.again = false; saveStorage(FS); }
  });
}

function watchStorage(FS) {
  setInterval(() => {
    if (tumblewayStorage.available && !tumblewayStorage.busy && storageStamp(FS) !== tumblewayStorage.lastStamp) {
      saveStorage(FS);
    }
  }, 250);
  tumblewayPage.listeners.push((change) => {
    // After every listener of this change: the program writes what it keeps first.
    if ((change === 'hidden' && tumblewayPage.hidden) || change === 'leaving') queueMicrotask(() => saveStorage(FS));
  });
}

function indexedDbUsable() {
  // Some private windows have indexedDB but refuse to open a database.
  return new Promise((resolve) => {
    if (!window.indexedDB) { resolve('this browser has no IndexedDB'); return; }
    let request;
    try {
      request = indexedDB.open('tumbleway-storage-probe');
    } catch (error) { resolve(String(error)); return; }
    request.onsuccess = () => { request.result.close(); resolve(''); };
    request.onerror = () => resolve(String(request.error || 'IndexedDB refused'));
    request.onblocked = () => resolve('IndexedDB is blocked');
  });
}

// Called from the program's preRun with emscripten's FS, IDBFS, run dependencies and the
// program's argument list: loads the stored files before main() starts.
function mountStorage(runtime) {
  const FS = runtime.FS;
  FS.mkdir(tumblewayStorage.folder);
  runtime.addRunDependency('tumbleway-storage');
  const done = (problem) => {
    if (problem) {
      tumblewayStorage.available = false;
      tumblewayStorage.lastError = problem;
      console.warn('Tumbleway: playing without saving: ' + problem);
    }
    // The program keeps its progress where it is told; without storage it is told a folder it
    // cannot write, and plays without saving as it does on a read-only disk, saying so.
    let folder = tumblewayStorage.folder;
    if (!tumblewayStorage.available) {
      folder = '/browser-storage-refused';
      FS.mkdir(folder, 0o555);
    }
    runtime.arguments.push('--data-dir', folder);
    tumblewayStorage.lastStamp = storageStamp(FS);
    watchStorage(FS);
    runtime.removeRunDependency('tumbleway-storage');
  };
  indexedDbUsable().then((problem) => {
    if (problem) { done(problem); return; }
    try {
      FS.mount(runtime.IDBFS, {}, tumblewayStorage.folder);
    } catch (error) { done(String(error)); return; }
    FS.syncfs(true, (error) => {
      tumblewayStorage.available = !error;
      done(error ? String(error) : '');
    });
  });
}
