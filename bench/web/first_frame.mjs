// The browser build's start and download size, measured side by side in one
// run: serves build-web/site/ with our own server (web/serve.py:
// precompressed files) and loads it in Debian's Chromium (headless, software
// WebGL).
//   cold: RUNS loads, each in a fresh profile (a new browser context: no
//         cache, no storage, no service worker)
//   warm: RUNS reloads in one profile whose service worker holds the release
// One browser serves them all, as a player's browser would be running
// already: its own start-up is not the game's.
// For each it prints the page time of the game's first frame
// (window.quillsong.firstFrameMs, from navigation start), min and median,
// and for the cold loads the bytes that came over the network before the
// first frame (transfer sizes: compressed, headers included).
//   node bench/web/first_frame.mjs [RUNS]     (after ./scripts/web.sh --no-serve
//                                             and npm ci in tests/browser)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(root, 'tests/browser/package.json'));
const puppeteer = require('puppeteer-core');
const dir = process.env.QS_WEB_DIR || path.join(root, 'build-web', 'site');
const runs = Number(process.argv[2] || 5);

const server = spawn('python3', [path.join(root, 'web', 'serve.py'), dir, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve) => {
  readline.createInterface({ input: server.stdout }).once('line', (l) => resolve(l.replace(/^serving /, '')));
});
const url = `${base}?seed=7`;
const args = ['--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader', '--mute-audio'];
const viewport = { width: 540, height: 960 };

// The first frame's time, and the bytes fetched before it.
async function measure(page) {
  await page.waitForFunction(() => window.quillsong && window.quillsong.firstFrameMs, { polling: 10, timeout: 30000 });
  return page.evaluate(() => {
    const first = window.quillsong.firstFrameMs;
    let bytes = 0;
    for (const e of performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource')))
      if (e.responseEnd <= first) bytes += e.transferSize;
    return { first, bytes };
  });
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qs-bench-'));
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, args, defaultViewport: viewport });
const cold = [], bytes = [], warm = [];
for (let i = 0; i < runs; i++) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.goto(url);
  const m = await measure(page);
  cold.push(m.first);
  bytes.push(m.bytes);
  await ctx.close();
}
{
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.goto(url);
  await measure(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller && window.quillsong.serviceWorker === 'ready', { timeout: 30000 });
  for (let i = 0; i < runs; i++) {
    await page.reload();
    const m = await measure(page);
    warm.push(m.first);
  }
  await ctx.close();
}
await browser.close();
fs.rmSync(profile, { recursive: true, force: true });
server.kill();

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const ms = (a) => a.map((v) => Math.round(v)).join(', ');
console.log(`cold first frame: min ${Math.round(Math.min(...cold))} ms, median ${Math.round(median(cold))} ms (${ms(cold)})`);
console.log(`warm first frame (service worker): min ${Math.round(Math.min(...warm))} ms, median ${Math.round(median(warm))} ms (${ms(warm)})`);
console.log(`bytes before the first frame (cold): median ${(median(bytes) / 1e6).toFixed(2)} MB (${bytes.map((b) => (b / 1e6).toFixed(2)).join(', ')})`);
for (const f of fs.readdirSync(dir).filter((f) => /^quillsong\..*\.(js|wasm|data)$/.test(f))) {
  const size = (n) => (fs.existsSync(n) ? (fs.statSync(n).size / 1e6).toFixed(2) : '-');
  const p = path.join(dir, f);
  console.log(`${f}: ${size(p)} MB, brotli ${size(p + '.br')} MB, gzip ${size(p + '.gz')} MB`);
}
