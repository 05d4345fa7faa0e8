// The page around the game: the canvas's pixel ratio, the loading bar while
// the program downloads and compiles, the first touch (full screen, sound),
// and the offline cache. The game itself is velmora.js / velmora.wasm.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);

  // Drawing at a phone's full ratio (3) costs more than the frame time allows:
  // the canvas is drawn at most at this ratio and scaled up by the browser.
  // ?dpr=N sets another cap.
  const MAX_PIXEL_RATIO = Number(params.get('dpr')) > 0 ? Number(params.get('dpr')) : 2;
  const ratio = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
      Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
  if (ratio && ratio.get) {
    const deviceRatio = ratio.get.bind(window);
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get: () => Math.min(deviceRatio(), MAX_PIXEL_RATIO),
    });
  }

  const fill = document.getElementById('loading-fill');
  const text = document.getElementById('loading-text');
  const loading = document.getElementById('loading');
  function progress(share, label) {
    loading.classList.remove('unknown');
    fill.style.width = Math.round(Math.max(0, Math.min(1, share)) * 100) + '%';
    if (label) text.textContent = label;
  }

  // The download's own figures and the bar's share say the same: "Loading…
  // 57 % (2.7 of 4.8 MB)". The bar is the download; compiling and starting
  // follow with the bar full. Without a size from the server the bar only
  // shows that something comes.
  const megabytes = (bytes) => (bytes / 1048576).toFixed(1);
  function downloadProgress(received, total) {
    if (!total) {
      progress(0, 'Loading… ' + megabytes(received) + ' MB');
      loading.classList.add('unknown');
      return;
    }
    const percent = Math.floor(Math.min(1, received / total) * 100);
    progress(percent / 100, 'Loading… ' + percent + ' % (' + megabytes(received) + ' of ' + megabytes(total) + ' MB)');
  }

  // The program, fetched with its progress shown.
  async function instantiate(imports, receive) {
    try {
      const response = await fetch('velmora.wasm');
      if (!response.ok) throw new Error('velmora.wasm: HTTP ' + response.status);
      const total = Number(response.headers.get('Content-Length')) || 0;
      const reader = response.body.getReader();
      const chunks = [];
      let received = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        received += value.length;
        downloadProgress(received, total);
      }
      const bytes = new Uint8Array(received);
      let at = 0;
      for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
      progress(1, 'Preparing…');
      const result = await WebAssembly.instantiate(bytes, imports);
      await durableReady;  // the game reads its save as it starts
      progress(1, 'Starting…');
      receive(result.instance, result.module);
    } catch (error) {
      text.textContent = 'The game could not load: ' + error.message;
      console.error('Page: the game could not load: ' + error.message);
    }
  }

  // The save's second copy, in IndexedDB: localStorage survives reloads and
  // closed tabs, but Chromium writes it to disk seconds after a change, and a
  // browser killed in between would lose it. Each save is also put here with
  // strict durability (on disk within milliseconds); the game reads both and
  // takes the later (engine/backends/web/LocalStorageSlot.cpp). IndexedDB
  // answers only asynchronously, so its records are read before the game starts.
  const durable = {
    db: null,
    loaded: {},  // key -> { text, savedAt }, as read before the game started
    last: 0,
    stamp() {
      this.last = Math.max(Date.now(), this.last + 1);
      return this.last;
    },
    put(key, text, savedAt) {
      if (!this.db) return false;
      try {
        const transaction = this.db.transaction('saves', 'readwrite', { durability: 'strict' });
        transaction.objectStore('saves').put({ text, savedAt }, key);
        transaction.onerror = () => console.log('Page: the save\'s second copy failed (' +
                                                (transaction.error && transaction.error.name) + ')');
        return true;
      } catch (error) {
        return false;
      }
    },
  };
  function openDurable() {
    return new Promise((resolve) => {
      const giveUp = (why) => { console.log('Page: no second copy of the save (' + why + ')'); resolve(); };
      let request;
      try {
        request = indexedDB.open('velmora', 1);
      } catch (error) {
        giveUp(error.name);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore('saves');
      request.onerror = () => giveUp(request.error && request.error.name);
      request.onsuccess = () => {
        const db = request.result;
        const cursor = db.transaction('saves').objectStore('saves').openCursor();
        cursor.onsuccess = () => {
          const at = cursor.result;
          if (at) {
            if (at.value && typeof at.value.text === 'string') durable.loaded[at.key] = at.value;
            at.continue();
          } else {
            durable.db = db;
            resolve();
          }
        };
        cursor.onerror = () => giveUp(cursor.error && cursor.error.name);
      };
    });
  }
  const durableReady = params.has('bench') ? Promise.resolve() : openDurable();

  // The page's splash stays until the game has drawn its own loading screen:
  // the program's start (the sounds made, the scene built) takes seconds on a
  // phone, with nothing on the canvas yet.
  function gameEvent(what) {
    if (what === 'running') requestAnimationFrame(() => requestAnimationFrame(() => loading.classList.add('done')));
    else if (what === 'failed') text.textContent = 'The game could not start here';
  }

  const canvas = document.getElementById('canvas');
  window.Module = {
    canvas: canvas,
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    instantiateWasm: (imports, receive) => { instantiate(imports, receive); return {}; },
    onGameEvent: (what) => { document.body.dataset.game = what; gameEvent(what); },
    // The game's state as the test and the console see it.
    probe: () => JSON.parse(Module.ccall('velmora_probe', 'string', [], [])),
    velmoraAudioUnlocked: false,
    velmoraDurable: durable,
  };

  // Browsers keep sound off and refuse full screen until the player touches
  // the page: the first touch asks for both, and for the motion sensor where
  // the browser wants a permission for it.
  function firstTouch() {
    removeEventListener('pointerdown', firstTouch, true);
    removeEventListener('touchend', firstTouch, true);
    const root = document.documentElement;
    if (!document.fullscreenElement && root.requestFullscreen) {
      root.requestFullscreen({ navigationUI: 'hide' }).then(() => {
        if (screen.orientation && screen.orientation.lock)
          return screen.orientation.lock('landscape').catch(() => {});
      }).catch(() => {});
    }
    Module.velmoraAudioUnlocked = true;
    if (Module.velmoraSound && document.visibilityState !== 'hidden') Module.velmoraSound.resume();
    if (window.DeviceMotionEvent && typeof DeviceMotionEvent.requestPermission === 'function')
      DeviceMotionEvent.requestPermission().catch(() => {});
  }
  addEventListener('pointerdown', firstTouch, true);
  addEventListener('touchend', firstTouch, true);

  // Offline after the first visit: the service worker keeps this build's files.
  if ('serviceWorker' in navigator && window.isSecureContext && !params.has('bench')) {
    addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((error) => {
        console.log('Page: no offline copy (' + error.message + ')');
      });
    });
  }
})();
