// The browser build played in Debian's Chromium as a phone would: a 412x915
// touch screen, Chromium's default autoplay policy. The page starts, the
// first tap starts the sound, a word is written by touch, the service worker
// takes the release in, the tab is hidden (the app's background event: the
// run is saved), the network goes off and the page is reloaded: it plays
// offline and the same run is back. Then the tutorial's video plays, and a
// new release on the server is announced once.
//
//   node --test tests/browser/play.test.mjs   (after ./scripts/web.sh --no-serve)
//
// QS_WEB_DIR: the built site (default build-web/site/ at the checkout's root).
// QS_ARTEFACTS: where the screenshots go (default artefacts/).
// QS_BREAK=start|input|unlock|save|offline|video|update breaks the page on purpose,
// to show the step that needs it fails.
//
// Until the first tap nothing here may touch the page through puppeteer's
// evaluate, waitForFunction or element look-ups: they run with a user
// gesture, and would start the sound themselves. The page is read through
// its console (a probe logs its state) and tapped at viewport coordinates.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const siteDir = process.env.QS_WEB_DIR || path.join(root, 'build-web', 'site');
const artefacts = process.env.QS_ARTEFACTS || path.join(root, 'artefacts');
const breakWhat = process.env.QS_BREAK || '';
const seed = 7;
const viewport = { width: 412, height: 915, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };

// The site from our own server (web/serve.py), on the loopback.
function serve(dir) {
  const server = spawn('python3', [path.join(root, 'web', 'serve.py'), dir, '--port', '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    readline.createInterface({ input: server.stdout }).once('line', (line) => {
      const m = /^serving (http:\/\/\S+)/.exec(line);
      if (m) resolve({ url: m[1], close: () => server.kill() });
      else reject(new Error(`the server said: ${line}`));
    });
  });
}

function head(url, headers) {
  return new Promise((resolve, reject) => {
    http.request(url, { method: 'HEAD', headers }, (res) => resolve(res.headers)).on('error', reject).end();
  });
}

// Breaking the page on purpose (before any of its scripts run).
const sabotage = {
  // The game's module never loads.
  start: () => {
    WebAssembly.instantiate = () => Promise.reject(new Error('broken on purpose'));
    WebAssembly.instantiateStreaming = () => Promise.reject(new Error('broken on purpose'));
  },
  // Touches never reach the canvas (the window still sees them).
  input: () => {
    for (const t of ['touchstart', 'touchmove', 'touchend'])
      document.addEventListener(t, (e) => { if (e.target && e.target.id === 'canvas') e.stopPropagation(); }, true);
  },
  // The page's own sound unlock is never installed: only SDL's is left.
  unlock: () => {
    const add = window.addEventListener;
    window.addEventListener = function (type, ...rest) {
      if (type === 'touchend' || type === 'pointerup') return;
      return add.call(this, type, ...rest);
    };
  },
  // The page's storage copy silently does nothing.
  save: () => {
    Object.defineProperty(window, 'Module', {
      configurable: true,
      set(m) {
        Object.defineProperty(window, 'Module', { value: m, writable: true, configurable: true });
        Object.defineProperty(m, 'qsPersist', { value: () => {}, writable: false, configurable: false });
      },
    });
  },
  // No service worker can be registered.
  offline: () => {
    Object.defineProperty(Navigator.prototype, 'serviceWorker', { get: () => undefined, configurable: true });
  },
  // The browser has no video decoder.
  video: () => {
    HTMLMediaElement.prototype.canPlayType = () => '';
  },
  // The page never finds the new release's cache (the worker's own cache storage is untouched).
  update: () => {
    CacheStorage.prototype.keys = () => Promise.resolve([]);
  },
};

// Logs the game's state to the console ten times a second: the only way to
// read the page before its first tap.
function probe() {
  setInterval(() => {
    const q = window.quillsong;
    const s = q && q.state;
    const c = document.getElementById('canvas');
    const r = c ? c.getBoundingClientRect() : null;
    console.log('qs-probe ' + JSON.stringify({
      frames: (q && q.frames) || 0,
      sound: q && q.soundState ? q.soundState() : 'none',
      canvas: r ? [r.left, r.top, r.width, r.height] : null,
      state: s && s.cards ? { cards: s.cards, boardCells: s.boardCells, screen: s.screen, grid: s.grid } : null,
    }));
  }, 100);
}

const frames = (page) => page.evaluate(() => window.quillsong.frames);
async function waitFrames(page, n) {
  const start = await frames(page);
  await page.waitForFunction((s, k) => window.quillsong.frames >= s + k, { polling: 16 }, start, n);
}

async function waitForGame(page, what, timeout = 20000) {
  try {
    await page.waitForFunction(
      () => window.quillsong && window.quillsong.state && window.quillsong.frames > 3 && window.quillsong.state.cards,
      { timeout, polling: 50 },
    );
  } catch {
    const status = await page.evaluate(() => document.getElementById('status')?.textContent || '');
    assert.fail(`${what}: the game showed no frame within ${timeout / 1000} s (page says: "${status}")`);
  }
}

// Drawable pixels (bottom-left origin) to page coordinates of the canvas.
function toPage(canvas, screen, p) {
  const [left, top, width, height] = canvas;
  return { x: left + (p[0] / screen.width) * width, y: top + (1 - p[1] / screen.height) * height };
}
const canvasRect = (page) => page.evaluate(() => {
  const b = document.getElementById('canvas').getBoundingClientRect();
  return [b.left, b.top, b.width, b.height];
});

async function tap(page, p) {
  await page.touchscreen.touchStart(p.x, p.y);
  await new Promise((r) => setTimeout(r, 60));
  await page.touchscreen.touchEnd();
}

// A path of edge-adjacent free board cells as long as the word.
function findPath(boardCells, taken, length) {
  const key = (c) => `${c[0]},${c[1]}`;
  const free = new Set(boardCells.map(key).filter((k) => !taken.has(k)));
  const cells = [...boardCells].filter((c) => free.has(key(c))).sort((a, b) => b[1] - a[1] || a[0] - b[0]);
  const walk = (pathSoFar, used) => {
    if (pathSoFar.length === length) return pathSoFar;
    const [x, y] = pathSoFar[pathSoFar.length - 1];
    for (const n of [[x + 1, y], [x, y - 1], [x - 1, y], [x, y + 1]]) {
      const k = key(n);
      if (!free.has(k) || used.has(k)) continue;
      used.add(k);
      const found = walk([...pathSoFar, n], used);
      if (found) return found;
      used.delete(k);
    }
    return null;
  };
  for (const start of cells) {
    const found = walk([start], new Set([key(start)]));
    if (found) return found;
  }
  return null;
}

test('the browser build plays on a touch phone, offline after its first visit', { timeout: 180000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(siteDir, 'index.html')), `no site at ${siteDir} (run ./scripts/web.sh --no-serve)`);
  // A copy of the site, so that a new release can be put on it.
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'qs-site-'));
  fs.cpSync(siteDir, site, { recursive: true });
  t.after(() => fs.rmSync(site, { recursive: true, force: true }));
  const server = await serve(site);
  const url = `${server.url}?seed=${seed}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qs-chromium-'));
  // Chromium's own autoplay policy: sound starts only after a gesture.
  const browser = await puppeteer.launch({
    executablePath: process.env.QS_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader', '--mute-audio',
      `--window-size=${viewport.width},${viewport.height}`],
    defaultViewport: viewport,
  });
  t.after(async () => {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  });

  const page = await browser.newPage();
  const log = [];
  let last = null; // the probe's latest report
  const probeWaiters = [];
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('qs-probe ')) {
      last = JSON.parse(text.slice(9));
      for (const w of probeWaiters.splice(0)) w();
      return;
    }
    log.push(`${m.type()}: ${text}`);
  });
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  const probed = async (ok, what, timeout = 20000) => {
    const end = Date.now() + timeout;
    while (!(last && ok(last))) {
      if (Date.now() > end) assert.fail(what);
      await new Promise((r) => { probeWaiters.push(r); setTimeout(r, 200); });
    }
    return last;
  };
  await page.evaluateOnNewDocument(probe);
  if (sabotage[breakWhat]) await page.evaluateOnNewDocument(sabotage[breakWhat]);
  t.after(() => {
    if (log.length) console.log('--- page log ---\n' + log.slice(-40).join('\n'));
  });
  fs.mkdirSync(artefacts, { recursive: true });

  // 1. The page loads and the game shows its first frame; the canvas fills the screen.
  await page.goto(url, { waitUntil: 'load' });
  let p = await probed((r) => r.frames > 30 && r.state, 'first load: the game showed no frame within 20 s');
  assert.deepEqual(p.canvas, [0, 0, viewport.width, viewport.height], 'the canvas does not fill the viewport');
  assert.equal(p.sound, 'suspended', 'the sound runs before any gesture: this run cannot see whether a tap starts it');
  // The game's log reaches the console by level: an info line as console.info.
  assert.ok(log.some((l) => l.startsWith('info: [Platform] First frame presented')),
    'the game\'s info lines do not reach the console as info');

  // 2. One tap on the bottom card (touch only) starts the sound.
  const canvas = p.canvas;
  const s0 = p.state;
  await tap(page, toPage(canvas, s0.screen, s0.screen.cards[0]));
  await probed((r) => r.sound === 'running', `the sound did not start after the first tap (it is "${last.sound}")`, 3000);

  // 3. A word written by touch: drag across free cells, release.
  const word = s0.cards[0].word;
  const route = findPath(s0.boardCells, new Set(), word.length);
  assert.ok(route, `no free path of ${word.length} cells on the board`);
  const at = new Map(s0.screen.cells.map(([x, y, px, py]) => [`${x},${y}`, [px, py]]));
  await waitFrames(page, 10);
  const points = route.map((c) => toPage(canvas, s0.screen, at.get(`${c[0]},${c[1]}`)));
  await page.touchscreen.touchStart(points[0].x, points[0].y);
  await waitFrames(page, 3);
  for (const q of points.slice(1)) {
    await page.touchscreen.touchMove(q.x, q.y);
    await waitFrames(page, 3);
  }
  await page.touchscreen.touchEnd();
  try {
    await page.waitForFunction((n) => window.quillsong.state.grid.length >= n && window.quillsong.state.savePending,
      { timeout: 10000, polling: 50 }, word.length);
  } catch {
    assert.fail(`the word "${word}" did not reach the board: touch did not get to the game ` +
      `(grid has ${(await page.evaluate(() => window.quillsong.state.grid.length))} letters)`);
  }
  await page.waitForFunction(() => window.quillsong.state.score.current > 0, { timeout: 10000, polling: 50 })
    .catch(() => assert.fail('writing a word scored nothing'));
  for (let prev = -1; ;) {
    await waitFrames(page, 30);
    const now = await page.evaluate(() => window.quillsong.state.score.current);
    if (now === prev) break;
    prev = now;
  }
  let s = await page.evaluate(() => window.quillsong.state);
  const written = route.map(([x, y]) => s.grid.find((g) => g.x === x && g.y === y)?.letter).join('');
  assert.equal(written.toLowerCase(), word.toLowerCase(), 'the board does not show the word along the drag');
  const played = { grid: s.grid, score: s.score.current, high: s.score.high };
  await page.screenshot({ path: path.join(artefacts, 'browser-play.png') });
  console.log(`played "${word}" for ${played.score} points by touch`);

  // 4. The release is served precompressed, and the service worker has taken it in.
  const wasm = fs.readdirSync(site).find((f) => /^quillsong\.[0-9a-f]+\.wasm$/.test(f));
  const h = await head(`${server.url}${wasm}`, { 'Accept-Encoding': 'gzip, deflate, br' });
  assert.equal(h['content-encoding'], 'br', 'the module is not served brotli-compressed');
  assert.match(h['cache-control'] || '', /immutable/, 'a hashed file is not cached for good');
  for (const name of ['', 'sw.js']) {
    const ph = await head(`${server.url}${name}`, { 'Accept-Encoding': 'gzip' });
    assert.equal(ph['cache-control'], 'no-cache', `"/${name}" may be kept by a cache: a new release would not be seen`);
    assert.equal(ph['content-encoding'], 'gzip', `"/${name}" is not served from its gzip copy`);
  }
  try {
    await page.waitForFunction(() => window.quillsong.serviceWorker === 'ready' && navigator.serviceWorker.controller,
      { timeout: 20000, polling: 100 });
  } catch {
    assert.fail('the service worker never took the page in: no offline copy');
  }
  // The music comes after the first frame; the worker keeps it for the offline visit.
  const late = await page.evaluate(() => (Module.qsLateFiles || []).length);
  assert.ok(late > 0, 'the page fetches no music after its first frame');
  await page.waitForFunction((n) => window.quillsong.lateFetched === n, { timeout: 30000, polling: 100 }, late)
    .catch(() => assert.fail('the music did not arrive after the first frame'));
  const kept = await page.evaluate(async () => {
    const name = (await caches.keys()).find((k) => k.startsWith('quillsong-'));
    const cache = name && (await caches.open(name));
    return cache ? (await cache.keys()).filter((r) => r.url.includes('/music/')).length : 0;
  });
  assert.equal(kept, late, 'the service worker did not keep the music for the offline visit');

  // 5. Hiding the tab is the app's background event: the run is written and copied to storage.
  const persisted = await page.evaluate(() => window.quillsong.persisted);
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 5000 });
  await page.waitForFunction((n) => window.quillsong.persisted > n, { timeout: 10000, polling: 50 }, persisted)
    .catch(() => {}); // whether the run is really kept is what the reload shows
  await page.bringToFront();
  await other.close();
  await page.waitForFunction(() => document.visibilityState === 'visible', { timeout: 5000 });

  // 6. With the network off, a reload plays, and the same run is back.
  await page.setOfflineMode(true);
  log.length = 0;
  try {
    await page.reload({ waitUntil: 'load' });
  } catch (e) {
    assert.fail(`offline, the page did not load: ${e.message}`);
  }
  await waitForGame(page, 'offline, after the reload');
  await waitFrames(page, 30);
  s = await page.evaluate(() => window.quillsong.state);
  const sortCells = (g) => g.map((c) => `${c.x},${c.y}:${c.letter}`).sort();
  assert.ok(s.savePending, 'after the reload no run is pending: the saved run was lost');
  assert.deepEqual(sortCells(s.grid), sortCells(played.grid), 'after the reload the board is not the one played: the saved run was lost');
  assert.equal(s.score.current, played.score, 'after the reload the score is not the one played');
  assert.equal(s.score.high, played.high, 'after the reload the best score (settings) is not the one played');
  await page.waitForFunction((n) => window.quillsong.lateFetched === n, { timeout: 15000, polling: 100 }, late)
    .catch(() => assert.fail('offline, the music did not come from the offline copy'));
  await page.screenshot({ path: path.join(artefacts, 'browser-reloaded.png') });

  // 7. The tutorial's video plays in the browser: its picture number advances.
  const press = async (name) => {
    const where = await page.waitForFunction((n) => window.quillsong.state.screen[n], { timeout: 10000, polling: 50 }, name)
      .then((j) => j.jsonValue())
      .catch(() => assert.fail(`the ${name} never showed`));
    const sc = await page.evaluate(() => window.quillsong.state.screen);
    await tap(page, toPage(await canvasRect(page), sc, where));
  };
  await press('menuToggle');
  await waitFrames(page, 60);
  await press('TutorialButton');
  await waitFrames(page, 60);
  await press('PlayButton');
  try {
    await page.waitForFunction(() => window.quillsong.state.video.playing && window.quillsong.state.video.frame > 0,
      { timeout: 10000, polling: 50 });
  } catch {
    const v = await page.evaluate(() => window.quillsong.state.video);
    assert.fail(`the tutorial video did not play (${JSON.stringify(v)})`);
  }
  const f1 = await page.evaluate(() => window.quillsong.state.video.frame);
  await page.waitForFunction((f) => window.quillsong.state.video.frame > f + 5, { timeout: 5000, polling: 50 }, f1)
    .catch(() => assert.fail(`the tutorial video's picture stayed at ${f1}`));
  await page.screenshot({ path: path.join(artefacts, 'browser-tutorial.png') });

  // 8. A new release on the server: the page says so once, not again at the next start.
  await page.setOfflineMode(false);
  const sw = path.join(site, 'sw.js');
  fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const RELEASE = '([0-9a-f]+)'/, "const RELEASE = '$1next'"));
  for (const ext of ['.br', '.gz']) fs.rmSync(sw + ext, { force: true });
  await page.reload({ waitUntil: 'load' });
  await waitForGame(page, 'with a new release on the server');
  await page.waitForFunction(() => window.quillsong.updateNotices === 1 &&
    getComputedStyle(document.getElementById('notice')).display !== 'none', { timeout: 20000, polling: 100 })
    .catch(() => assert.fail('a new release was installed and the page did not say so'));
  await page.screenshot({ path: path.join(artefacts, 'browser-update.png') });
  await page.reload({ waitUntil: 'load' });
  await waitForGame(page, 'at the start after the notice');
  await waitFrames(page, 60);
  assert.ok(!(await page.evaluate(() => window.quillsong.updateNotices)), 'the update was announced again');
});
