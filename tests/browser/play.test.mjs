// The browser build played in Debian's Chromium: the page starts, a word is
// written with real mouse drags on the canvas, the state the game publishes
// to the page shows it, and after the tab was hidden (the app's background
// event: the run is saved) and the page reloaded, the same run is back.
//
//   node --test tests/browser/play.test.mjs   (after ./scripts/web.sh --no-serve)
//
// QS_WEB_DIR: the built page (default build-web/ at the checkout's root).
// QS_ARTEFACTS: where the screenshot goes (default artefacts/).
// QS_BREAK=start|input|save breaks the page on purpose, to show the test fails.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webDir = process.env.QS_WEB_DIR || path.join(root, 'build-web');
const artefacts = process.env.QS_ARTEFACTS || path.join(root, 'artefacts');
const breakWhat = process.env.QS_BREAK || '';
const seed = 7;

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

// A static server for the page, on the loopback only.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.resolve(dir, name);
    if (!file.startsWith(path.resolve(dir) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Breaking the page on purpose (before any of its scripts run).
const sabotage = {
  // The game's module never loads.
  start: () => {
    WebAssembly.instantiate = () => Promise.reject(new Error('broken on purpose'));
    WebAssembly.instantiateStreaming = () => Promise.reject(new Error('broken on purpose'));
  },
  // Mouse events never reach the canvas.
  input: () => {
    for (const t of ['mousedown', 'mousemove', 'mouseup'])
      window.addEventListener(t, (e) => e.stopImmediatePropagation(), true);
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
};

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

const state = (page) => page.evaluate(() => window.quillsong.state);
const frames = (page) => page.evaluate(() => window.quillsong.frames);
async function waitFrames(page, n) {
  const start = await frames(page);
  await page.waitForFunction((s, k) => window.quillsong.frames >= s + k, { polling: 16 }, start, n);
}

// Drawable pixels (bottom-left origin) to page coordinates of the canvas.
async function toPage(page, screen, p) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { x: r.left + (p[0] / screen.width) * r.width, y: r.top + (1 - p[1] / screen.height) * r.height };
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

test('the browser build plays a word and keeps the run across a reload', { timeout: 120000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(webDir, 'index.html')), `no page at ${webDir} (run ./scripts/web.sh --no-serve)`);
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/?seed=${seed}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qs-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.QS_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader', '--window-size=540,960', '--mute-audio',
      '--autoplay-policy=no-user-gesture-required'],
    defaultViewport: { width: 540, height: 960 },
  });
  t.after(async () => {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  });

  const page = await browser.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  if (sabotage[breakWhat]) await page.evaluateOnNewDocument(sabotage[breakWhat]);
  t.after(() => {
    if (log.length) console.log('--- page log ---\n' + log.slice(-40).join('\n'));
  });

  // 1. The page loads and the game shows its first frame.
  await page.goto(url, { waitUntil: 'load' });
  await waitForGame(page, 'first load');
  const first = await page.evaluate(() => window.quillsong.firstFrameMs);
  console.log(`first frame ${Math.round(first)} ms after navigation`);
  await waitFrames(page, 30); // the cards deal in
  let s = await state(page);
  assert.equal(s.scene, 'Endless_new');
  assert.ok(s.cards.length > 0, 'no cards were dealt');
  assert.equal(s.grid.length, 0, 'a new run starts with an empty board');

  // 2. A word written with the mouse: pick the bottom card, drag across free cells, release.
  const word = s.cards[0].word;
  const route = findPath(s.boardCells, new Set(), word.length);
  assert.ok(route, `no free path of ${word.length} cells on the board`);
  const at = new Map(s.screen.cells.map(([x, y, px, py]) => [`${x},${y}`, [px, py]]));
  const card = await toPage(page, s.screen, s.screen.cards[0]);
  await page.mouse.click(card.x, card.y);
  await waitFrames(page, 10);
  const points = [];
  for (const c of route) points.push(await toPage(page, s.screen, at.get(`${c[0]},${c[1]}`)));
  await page.mouse.move(points[0].x, points[0].y);
  await page.mouse.down();
  await waitFrames(page, 3);
  for (const p of points.slice(1)) {
    await page.mouse.move(p.x, p.y, { steps: 4 });
    await waitFrames(page, 3);
  }
  await page.mouse.up();
  try {
    await page.waitForFunction((n) => window.quillsong.state.grid.length >= n && window.quillsong.state.savePending,
      { timeout: 10000, polling: 50 }, word.length);
  } catch {
    assert.fail(`the word "${word}" did not reach the board: input did not get to the game ` +
      `(grid has ${(await state(page)).grid.length} letters)`);
  }
  // The letters fly to the bar one by one: the score settles after them.
  await page.waitForFunction(() => window.quillsong.state.score.current > 0, { timeout: 10000, polling: 50 })
    .catch(() => assert.fail('writing a word scored nothing'));
  for (let last = -1; ; ) {
    await waitFrames(page, 30);
    const now = (await state(page)).score.current;
    if (now === last) break;
    last = now;
  }
  s = await state(page);
  const written = route.map(([x, y]) => s.grid.find((g) => g.x === x && g.y === y)?.letter).join('');
  assert.equal(written.toLowerCase(), word.toLowerCase(), 'the board does not show the word along the drag');
  const played = { grid: s.grid, score: s.score.current, high: s.score.high };
  fs.mkdirSync(artefacts, { recursive: true });
  const shot = path.join(artefacts, 'browser-play.png');
  await page.screenshot({ path: shot });
  console.log(`played "${word}" for ${played.score} points; screenshot ${shot}`);

  // 3. Hiding the tab is the app's background event: the run is written and copied to storage.
  const persisted = await page.evaluate(() => window.quillsong.persisted);
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 5000 });
  try {
    await page.waitForFunction((n) => window.quillsong.persisted > n, { timeout: 10000, polling: 50 }, persisted);
  } catch {
    // Not fatal here: whether the run is really kept is what the reload shows.
  }
  await page.bringToFront();
  await other.close();
  await page.waitForFunction(() => document.visibilityState === 'visible', { timeout: 5000 });

  // 4. After a reload the same run is back.
  await page.reload({ waitUntil: 'load' });
  await waitForGame(page, 'after the reload');
  await waitFrames(page, 30);
  s = await state(page);
  const sortCells = (g) => g.map((c) => `${c.x},${c.y}:${c.letter}`).sort();
  // The game reads the saved run and keeps it as its pending snapshot.
  assert.ok(s.savePending, 'after the reload no run is pending: the saved run was lost');
  assert.deepEqual(sortCells(s.grid), sortCells(played.grid), 'after the reload the board is not the one played: the saved run was lost');
  assert.equal(s.score.current, played.score, 'after the reload the score is not the one played');
  // The best score lives in the settings file, kept the same way.
  assert.equal(s.score.high, played.high, 'after the reload the best score (settings) is not the one played');
  await page.screenshot({ path: path.join(artefacts, 'browser-reloaded.png') });
});
