// The browser build's start and download size: loads build-web/ in Debian's
// Chromium (headless, software WebGL) RUNS times, each in a fresh profile,
// and prints the time from the page's load event (and from navigation) to
// the game's first frame, then the gzip sizes of what the page downloads.
//   node bench/web/first_frame.mjs [RUNS]     (after ./scripts/web.sh --no-serve
//                                             and npm ci in tests/browser)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(root, 'tests/browser/package.json'));
const puppeteer = require('puppeteer-core');
const dir = path.join(root, 'build-web');
const runs = Number(process.argv[2] || 5);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

const server = http.createServer((req, res) => {
  const name = new URL(req.url, 'http://x').pathname.replace(/^\/+/, '') || 'index.html';
  const file = path.join(dir, path.basename(name));
  if (!fs.existsSync(file)) return res.writeHead(404).end();
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader'],
  defaultViewport: { width: 540, height: 960 },
});
const fromLoad = [], fromStart = [];
for (let i = 0; i < runs; i++) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/?seed=7`);
  await page.waitForFunction(() => window.quillsong && window.quillsong.firstFrameMs, { polling: 10, timeout: 30000 });
  const t = await page.evaluate(() => [window.quillsong.firstFrameMs,
    performance.getEntriesByType('navigation')[0].loadEventEnd]);
  fromStart.push(t[0]);
  fromLoad.push(t[0] - t[1]);
  await ctx.close();
}
await browser.close();
server.close();
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const ms = (a) => a.map((v) => Math.round(v)).join(', ');
console.log(`first frame after load: median ${Math.round(median(fromLoad))} ms (${ms(fromLoad)})`);
console.log(`first frame after navigation: median ${Math.round(median(fromStart))} ms (${ms(fromStart)})`);
let total = 0;
for (const f of ['quillsong.wasm', 'quillsong.js', 'quillsong.data']) {
  const bytes = fs.readFileSync(path.join(dir, f));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  total += gz;
  console.log(`${f}: ${(bytes.length / 1e6).toFixed(2)} MB, gzip ${(gz / 1e6).toFixed(2)} MB`);
}
console.log(`download, gzip: ${(total / 1e6).toFixed(2)} MB`);
