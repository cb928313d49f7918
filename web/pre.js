// The page's side of the game, run before the game's own code starts:
// - one running copy per browser: a second tab waits with a notice instead of writing over the
//   first one's saves (a Web Lock where the page is a secure context, else a BroadcastChannel);
// - the documents folder lives in IndexedDB: loaded before main() (so before the profile loads),
//   copied back after every completed save (BrowserFolderFiles calls bmSyncDocuments);
// - audio starts with the first touch, click or key, as browsers require;
// - a device shake (devicemotion, where the browser allows it) reaches the game;
// - away (tab hidden, page frozen or unloading, phone upright) the game hears of it at once and
//   the audio output is suspended until the player is back;
// - ?keep-aspect keeps the screen's shape (remembered; ?keep-aspect=0 stretches again);
// - the canvas has at most 2 pixels per game point (?full-resolution lifts that).
// index.html defines Module and the notices this file shows or hides.

var BM_DOCS = '/documents';
var BM_LOCK = 'brackenmaw-documents';
var BM_KEEP_ASPECT_KEY = 'brackenmaw-keep-aspect';

function bmQuery(name) {
  if (typeof location == 'undefined' || typeof URLSearchParams == 'undefined') return null;
  var params = new URLSearchParams(location.search);
  return params.has(name) ? params.get(name) : null;
}

// Given once, the choice stays for later visits (the page keeps it, not the game's saves).
var bmKeepAspect = (function () {
  var asked = bmQuery('keep-aspect');
  var stored = null;
  try {
    if (asked !== null) localStorage.setItem(BM_KEEP_ASPECT_KEY, asked === '0' || asked === 'false' ? '0' : '1');
    stored = localStorage.getItem(BM_KEEP_ASPECT_KEY);
  } catch (e) {
    stored = asked === null ? null : (asked === '0' || asked === 'false' ? '0' : '1');
  }
  return stored === '1';
})();
var bmFullResolution = bmQuery('full-resolution') !== null;

Module['arguments'] = (Module['arguments'] || []).concat(['--docs', BM_DOCS, '--assets', '/assets']);
if (bmKeepAspect) Module['arguments'].push('--keep-aspect');

// Pixels per CSS pixel for the canvas (web/library.js hands it to SDL): the device's, but at most
// 2 pixels per game point, since the art has no more and the fill costs a phone dearly; never
// fewer pixels than CSS pixels.
Module['bmPixelRatio'] = function () {
  var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
  if (bmFullResolution || typeof window == 'undefined') return ratio;
  var box = Module['canvas'] && Module['canvas'].getBoundingClientRect();
  var w = (box && box.width) || window.innerWidth, h = (box && box.height) || window.innerHeight;
  if (!(w > 0 && h > 0)) return ratio;
  // Stretched, the wider-scaled axis counts; kept in shape, the view's one scale.
  var limit = bmKeepAspect ? Math.max(960 / w, 640 / h) : Math.min(960 / w, 640 / h);
  return Math.min(ratio, Math.max(1, limit));
};
Module['preRun'] = [].concat(Module['preRun'] || []);

function bmNotice(id, shown) {
  var element = typeof document != 'undefined' && document.getElementById(id);
  if (element) element.hidden = !shown;
}

// ---- one copy at a time

// Calls start once no other tab of this site runs the game; until then the busy notice shows.
function bmWhenAlone(start) {
  if (typeof navigator != 'undefined' && navigator.locks && navigator.locks.request) {
    var started = false;
    var hold = function (lock) {
      if (!lock) return undefined;
      started = true;
      bmNotice('busy', false);
      start();
      // Held for the life of the page: the browser lets go when the tab closes or reloads.
      return new Promise(function () {});
    };
    navigator.locks.request(BM_LOCK, { ifAvailable: true }, hold).then(function () {
      if (started) return;
      bmNotice('busy', true);
      navigator.locks.request(BM_LOCK, hold);
    });
    return;
  }
  if (typeof BroadcastChannel == 'undefined') {
    start();
    return;
  }
  // Plain http on a local network has no Web Locks: ask the other tabs, and answer them once
  // running. Asked again every two seconds while another copy answers.
  var channel = new BroadcastChannel(BM_LOCK);
  var running = false, answered = false;
  channel.onmessage = function (event) {
    if (event.data === 'running?' && running) channel.postMessage('running');
    if (event.data === 'running') answered = true;
  };
  var ask = function () {
    answered = false;
    channel.postMessage('running?');
    setTimeout(function () {
      if (answered) {
        bmNotice('busy', true);
        setTimeout(ask, 2000);
        return;
      }
      running = true;
      bmNotice('busy', false);
      start();
    }, 300);
  };
  ask();
}

// ---- the documents folder in IndexedDB

var bmSync = { running: false, again: false, done: 0, failed: 0 };

// IndexedDB can end a copy without a word (a transaction aborted for want of space): a copy that
// has not answered in this time counts as failed, and the next save copies again.
var BM_SYNC_GIVE_UP_MS = 15000;

Module['bmSyncDocuments'] = function () {
  if (bmSync.running) {
    bmSync.again = true;
    return;
  }
  bmSync.running = true;
  var answered = false;
  var finish = function (error) {
    if (answered) return;
    answered = true;
    clearTimeout(watchdog);
    bmSync.running = false;
    if (error) {
      bmSync.failed++;
      console.warn('brackenmaw: could not copy the saves to the browser storage: ' + error);
    } else {
      bmSync.done++;
    }
    // The game tells the player once, as when a save fails on a desktop; each save copies again.
    if (Module['calledRun'] && Module['_bm_web_saves_copied']) {
      var reason = error ? String((error && (error.name || error.message)) || error) : '';
      Module.ccall('bm_web_saves_copied', null, ['number', 'string'], [error ? 0 : 1, reason]);
    }
    if (bmSync.again) {
      bmSync.again = false;
      Module['bmSyncDocuments']();
    }
  };
  var watchdog = setTimeout(function () { finish('no answer from the browser storage'); }, BM_SYNC_GIVE_UP_MS);
  try {
    FS.syncfs(false, finish);
  } catch (error) {
    finish(error);
  }
};

// For the browser test: true while a copy is under way or waiting.
Module['bmSyncPending'] = function () {
  return bmSync.running || bmSync.again;
};

// ---- the assets, in parts

// The page downloads the parts of its screen's density one after another: the splash's before the
// game starts, the main menu's during the splash, the other screens' and the battle's in the
// background. A scene whose part has not arrived waits (the game asks bmAssetsReady), with a
// progress bar over it. web-split-assets writes the parts and packages.json.
var BM_PARTS = ['boot', 'menu', 'menus', 'battle'];
var bmParts = { listing: null, density: 0, arrived: {}, wanted: null, loaded: 0, total: 0, part: null,
                failed: null, fsReady: null };

// Pixels per game point the game will see, and from it the variant of its images.
function bmDensity() {
  var box = Module['canvas'] && Module['canvas'].getBoundingClientRect();
  var w = (box && box.width) || window.innerWidth, h = (box && box.height) || window.innerHeight;
  var ratio = Module['bmPixelRatio']();
  var sx = ratio * w / 480, sy = ratio * h / 320;
  var ppp = bmKeepAspect ? Math.min(sx, sy) : Math.max(sx, sy);
  return ppp >= 2.13 ? 3 : ppp >= 2 ? 2 : 1;
}

// One part's bytes, counting them as they come (bmParts.loaded) for the progress bar.
function bmFetchPart(info) {
  return fetch('assets/' + info.file).then(function (response) {
    if (!response.ok) throw new Error(info.file + ': HTTP ' + response.status);
    if (!response.body || !response.body.getReader) return response.arrayBuffer();
    var reader = response.body.getReader();
    var chunks = [], got = 0;
    var pump = function () {
      return reader.read().then(function (step) {
        if (step.done) {
          var all = new Uint8Array(got), at = 0;
          chunks.forEach(function (c) { all.set(c, at); at += c.length; });
          return all.buffer;
        }
        chunks.push(step.value);
        got += step.value.length;
        bmParts.loaded = got;
        bmShowProgress();
        return pump();
      });
    };
    return pump();
  });
}

function bmUnpack(buffer) {
  var bytes = new Uint8Array(buffer);
  var magic = String.fromCharCode.apply(null, bytes.subarray(0, 6));
  if (magic !== 'BMPK1\n') throw new Error('not a part of the game\'s assets');
  var length = new DataView(buffer).getUint32(6, true);
  var list = JSON.parse(new TextDecoder().decode(bytes.subarray(10, 10 + length)));
  var at = 10 + length, files = [];
  list.forEach(function (entry) {
    files.push([entry[0], bytes.subarray(at, at + entry[1])]);
    at += entry[1];
  });
  return files;
}

function bmInstall(files) {
  files.forEach(function (file) {
    var path = '/assets/' + file[0];
    var folder = path.substring(0, path.lastIndexOf('/'));
    FS.mkdirTree(folder);
    FS.writeFile(path, file[1]);
  });
}

function bmShowProgress() {
  var bar = typeof document != 'undefined' && document.getElementById('progress');
  if (!bar) return;
  var waiting = !Module['calledRun'] || (bmParts.wanted && !bmParts.arrived[bmParts.wanted]);
  bar.hidden = !waiting || bmParts.failed !== null;
  if (bar.hidden) return;
  // Before the start: the game itself and the splash's part; later the part a screen waits for.
  var done = 0, total = 0;
  var listing = bmParts.listing && bmParts.listing.densities[bmParts.density];
  var upTo = Module['calledRun'] ? BM_PARTS.indexOf(bmParts.wanted) : 0;
  if (listing) {
    for (var i = 0; i <= upTo; i++) {
      var name = BM_PARTS[i], size = listing[name].bytes;
      total += size;
      done += bmParts.arrived[name] ? size : bmParts.part === name ? Math.min(bmParts.loaded, size) : 0;
    }
  }
  var mb = function (n) { return (n / 1e6).toFixed(1); };
  bar.querySelector('.fill').style.width = (total ? 100 * done / total : 0) + '%';
  bar.querySelector('.text').textContent = 'Loading\u2026 ' + mb(done) + ' of ' + mb(total) + ' MB';
}

Module['bmAssetsReady'] = function (part) {
  var upTo = BM_PARTS.indexOf(part);
  for (var i = 0; i <= upTo; i++) {
    if (!bmParts.arrived[BM_PARTS[i]]) {
      if (bmParts.wanted !== part) {
        bmParts.wanted = part;
        bmShowProgress();
      }
      return false;
    }
  }
  if (bmParts.wanted === part) {
    bmParts.wanted = null;
    bmShowProgress();
  }
  return true;
};

// A part fetched before the service worker took the page over is put in its build's cache here,
// so one visit is enough to play offline.
function bmKeepForOffline(file, buffer) {
  if (typeof caches == 'undefined' || !bmParts.listing || !bmParts.listing.build) return;
  caches.open('brackenmaw-' + bmParts.listing.build).then(function (cache) {
    var url = 'assets/' + file;
    return cache.match(url).then(function (hit) {
      if (!hit) return cache.put(url, new Response(buffer, { headers: { 'Content-Type': 'application/octet-stream' } }));
    });
  }).catch(function () {});
}

// For the browser test and the measurements.
Module['bmAssetState'] = function () {
  return { density: bmParts.density, arrived: Object.keys(bmParts.arrived), wanted: bmParts.wanted,
           failed: bmParts.failed, build: bmParts.listing && bmParts.listing.build };
};

(function () {
  if (typeof window == 'undefined' || typeof fetch == 'undefined') return;
  var fsReady = new Promise(function (resolve) { bmParts.fsReady = resolve; });
  var fail = function (error) {
    bmParts.failed = String(error);
    var failed = document.getElementById('failed');
    failed.textContent = 'The game could not be downloaded (' + error + '). Reload the page to try again.';
    failed.hidden = false;
    bmShowProgress();
  };
  var fetchFrom = function (index) {
    if (index >= BM_PARTS.length) return Promise.resolve();
    var name = BM_PARTS[index];
    var info = bmParts.listing.densities[bmParts.density][name];
    bmParts.part = name;
    bmParts.loaded = 0;
    return bmFetchPart(info).then(function (buffer) {
      bmKeepForOffline(info.file, buffer);
      return fsReady.then(function () {
        bmInstall(bmUnpack(buffer));
        bmParts.arrived[name] = true;
        bmShowProgress();
        if (name === 'boot') removeRunDependency('bm-boot');
        return fetchFrom(index + 1);
      });
    });
  };
  // Started at once, beside the game's own download.
  fetch('assets/packages.json').then(function (response) {
    if (!response.ok) throw new Error('packages.json: HTTP ' + response.status);
    return response.json();
  }).then(function (listing) {
    bmParts.listing = listing;
    bmParts.density = bmDensity();
    bmShowProgress();
    return fetchFrom(0);
  }).catch(fail);
})();

Module['preRun'].push(function () {
  addRunDependency('bm-boot');
  FS.mkdirTree('/assets');
  bmParts.fsReady();
});

Module['preRun'].push(function () {
  addRunDependency('bm-documents');
  bmWhenAlone(function () {
    FS.mkdir(BM_DOCS);
    FS.mount(IDBFS, {}, BM_DOCS);
    FS.syncfs(true, function (error) {
      if (error) console.warn('brackenmaw: the saves in the browser storage could not be read: ' + error);
      removeRunDependency('bm-documents');
    });
  });
});

// ---- away: paused and silent

var bmAway = false;

(function () {
  if (typeof window == 'undefined' || typeof document == 'undefined') return;
  var upright = window.matchMedia ? window.matchMedia('(orientation: portrait)') : null;
  var frozen = false, leaving = false;
  var told = false;
  var update = function () {
    bmAway = document.hidden || frozen || leaving || !!(upright && upright.matches);
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (context) {
      if (bmAway && context.state === 'running') context.suspend();
      // Resumed only once a gesture let it run (see below); before that the browser refuses.
      if (!bmAway && context.state === 'suspended' && bmAudioAllowed) context.resume();
    }
    if (typeof bmFollowWake == 'function') bmFollowWake();
    if (Module['calledRun'] && Module['_bm_web_away'] && bmAway !== told) {
      told = bmAway;
      Module['_bm_web_away'](bmAway ? 1 : 0);
    }
  };
  document.addEventListener('visibilitychange', update);
  document.addEventListener('freeze', function () { frozen = true; update(); });
  document.addEventListener('resume', function () { frozen = false; update(); });
  window.addEventListener('pagehide', function () { leaving = true; update(); });
  window.addEventListener('pageshow', function () { leaving = false; update(); });
  if (upright) {
    if (upright.addEventListener) upright.addEventListener('change', update);
    else if (upright.addListener) upright.addListener(update);
  }
  Module['postRun'] = [].concat(Module['postRun'] || [], [update]);
  Module['bmUpdateAway'] = update;
})();

// ---- installable, offline, kept

(function () {
  if (typeof window == 'undefined' || typeof navigator == 'undefined') return;
  // The saves live in the site's storage: ask the browser not to clear it under pressure.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (kept) {
      Module['bmStoragePersisted'] = kept;
    }, function () {});
  }
  if (navigator.serviceWorker && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch(function (error) {
      console.warn('brackenmaw: no offline play: ' + error);
    });
  }
  // A phone plays full screen: asked for at the first tap (browsers allow it only from a gesture).
  var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  var full = function () {
    window.removeEventListener('touchend', full, true);
    var root = document.documentElement;
    var ask = root.requestFullscreen || root.webkitRequestFullscreen;
    if (ask && !(document.fullscreenElement || document.webkitFullscreenElement)) {
      var asked = ask.call(root, { navigationUI: 'hide' });
      if (asked && asked.catch) asked.catch(function () {});
    }
  };
  if (coarse) window.addEventListener('touchend', full, true);
})();

// ---- the screen awake during a battle

var bmWake = { wanted: false, lock: null, asking: false };

function bmFollowWake() {
  if (typeof navigator == 'undefined' || !navigator.wakeLock) return;
  var want = bmWake.wanted && !bmAway;
  if (want && !bmWake.lock && !bmWake.asking) {
    bmWake.asking = true;
    navigator.wakeLock.request('screen').then(function (lock) {
      bmWake.asking = false;
      bmWake.lock = lock;
      lock.addEventListener('release', function () { if (bmWake.lock === lock) bmWake.lock = null; });
      if (!(bmWake.wanted && !bmAway)) bmFollowWake();
    }, function () { bmWake.asking = false; });
  } else if (!want && bmWake.lock) {
    var lock = bmWake.lock;
    bmWake.lock = null;
    lock.release().catch(function () {});
  }
}

Module['bmWakeLock'] = function (on) {
  bmWake.wanted = on;
  bmFollowWake();
};
Module['bmWakeHeld'] = function () { return !!bmWake.lock; };

// ---- audio after the first gesture

var bmAudioAllowed = false;

// Touchstart does not count as a gesture for audio in every browser; the end of a touch does.
(function () {
  if (typeof window == 'undefined') return;
  var events = ['touchend', 'mousedown', 'keydown', 'pointerup'];
  var resume = function () {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (!context) return;
    bmAudioAllowed = true;
    // A touch on the turn-your-device notice must not bring the sound back.
    if (bmAway) return;
    if (context.state === 'suspended') context.resume();
    if (context.state === 'running') {
      events.forEach(function (name) { window.removeEventListener(name, resume, true); });
    }
  };
  events.forEach(function (name) { window.addEventListener(name, resume, true); });
})();

// ---- shakes

(function () {
  if (typeof window == 'undefined' || typeof DeviceMotionEvent == 'undefined') return;
  var kShake = 15;         // m/s^2 beyond gravity: a deliberate shake, not a step or a tilt
  var kQuietMs = 600;      // one shake, however long the hand keeps going
  var last = 0;
  var listen = function () {
    window.addEventListener('devicemotion', function (event) {
      var a = event.acceleration;
      var x = a && a.x, y = a && a.y, z = a && a.z;
      if (x == null) {
        // Only with gravity: take it away as a plain 9.81 along the length.
        a = event.accelerationIncludingGravity;
        if (!a || a.x == null) return;
        x = a.x; y = a.y; z = a.z;
        var g = Math.sqrt(x * x + y * y + z * z) - 9.81;
        if (Math.abs(g) < kShake) return;
      } else if (Math.sqrt(x * x + y * y + z * z) < kShake) {
        return;
      }
      var now = Date.now();
      if (now - last < kQuietMs) return;
      last = now;
      if (Module['calledRun'] && Module['_bm_web_shake']) Module['_bm_web_shake']();
    });
  };
  // iOS asks the player, and only from a gesture.
  if (typeof DeviceMotionEvent.requestPermission == 'function') {
    var ask = function () {
      window.removeEventListener('touchend', ask, true);
      DeviceMotionEvent.requestPermission().then(function (answer) {
        if (answer === 'granted') listen();
      }, function () {});
    };
    window.addEventListener('touchend', ask, true);
  } else {
    listen();
  }
})();
