// The browser build, played in headless Chromium: the page is served on 127.0.0.1, the menu is
// played with touch events into level 0, the hunt is photographed and checked, and the coins the
// hunt earned are still there after a reload.
//
//   node tests/web/play_in_browser.js BUILD_DIR [--shot FILE] [--figures FILE] [--native BIN]
//
// Needs playwright-core (scripts/test --web installs it outside the tree) and Chromium on PATH or
// in WS_CHROMIUM. Prints one line per check and "N passed, N failed" at the end. With --native, the
// desktop build BIN plays the same hunt in a window of the same size (under xvfb-run) and its frame
// rate is measured the same way, for comparison.
'use strict';

const { chromium } = require('playwright-core');
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const args = process.argv.slice(2);
const buildDir = args[0];
const option = (name) => {
  const i = args.indexOf(name);
  return i > 0 ? args[i + 1] : undefined;
};
const shotFile = option('--shot');
const figuresFile = option('--figures');
const nativeBin = option('--native');
// A phone held sideways, in CSS pixels.
const phone = { width: 844, height: 390 };
// The buttons a player taps from the first screen to level 0 in the forest, in order; the house
// advert that may cover the level list after the environment card is closed on the way.
const consentTap = 'Canvas/Card/Accept';
const menuTaps = ['Canvas/MainMenuPanel/Play', 'Canvas/LevelSelection/Modes/ForestCard', 'advert',
  'Canvas/LevelSelection/ForestLevels/Grid/Level0', 'Canvas/LevelSelection/ForestLevels/Start',
  'Canvas/LevelSelection/Shop/Play'];
const advert = 'HouseInterstitial';

const logs = [];  // the page's console, shown when a check fails
let passed = 0;
let failed = 0;
function check(ok, what) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  return ok;
}

function findChromium() {
  if (process.env.WS_CHROMIUM) return process.env.WS_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no Chromium on PATH; set WS_CHROMIUM');
}

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(__dirname, '../../scripts/web_serve.py'), '--dir', buildDir,
      '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, WS_WEB_QUIET: '1' } });
    server.on('error', reject);
    server.stdout.once('data', (d) => {
      const m = /(http:\/\/127\.0\.0\.1:\d+)\//.exec(d.toString());
      if (m) resolve({ server, base: m[1] });
      else reject(new Error('the server said: ' + d));
    });
  });
}

// What the page downloads, compressed as the server sends it.
function downloadBytes() {
  let total = 0;
  for (const f of ['wildscope.html', 'wildscope.js', 'wildscope.wasm', 'wildscope.data'])
    total += zlib.gzipSync(fs.readFileSync(path.join(buildDir, f)), { level: 9 }).length;
  return total;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(page, fn, arg, seconds, what) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const v = await page.evaluate(fn, arg).catch(() => undefined);
    if (v) return v;
    if (Date.now() > until) throw new Error(`gave up waiting ${seconds} s for ${what}`);
    await sleep(250);
  }
}

const drive = (page, request) => page.evaluate((r) => Module.wsDrive(r), request);

// Frames a second of the hunt: once the bot has sighted an animal and raised the scope, the frames
// the game drew in eight seconds of wall time. `ask` sends one driver request and answers it.
async function huntFps(ask) {
  const until = Date.now() + 240 * 1000;
  for (;;) {
    const r = await ask({ cmd: 'find', component: 'AutoplayBot' });
    if (r.ok && r.objects.length) {
      const t = await ask({ cmd: 'get', path: r.objects[0].path, component: 'AutoplayBot', field: 'target' });
      if (t.ok && t.value !== null) break;
    }
    if (Date.now() > until) throw new Error('gave up waiting 240 s for the bot to sight an animal');
    await sleep(250);
  }
  const c0 = await ask({ cmd: 'clock' });
  const t0 = Date.now();
  await sleep(8000);
  const c1 = await ask({ cmd: 'clock' });
  return (c1.frame - c0.frame) / ((Date.now() - t0) / 1000);
}

// The desktop build in a window of the page's size, driven over its standard input.
async function nativeHuntFps(bin) {
  const game = spawn('xvfb-run', ['-a', '-s', `-screen 0 ${phone.width}x${phone.height}x24`, bin, '--drive',
    '--level', '0', '--autoplay', '--seed', '3', '--mute', '--fps', '60',
    '--size', `${phone.width}x${phone.height}`, '--data-dir', fs.mkdtempSync('/tmp/wildscope-fps-')],
  { stdio: ['pipe', 'pipe', 'inherit'] });
  let buffered = '';
  const waiting = [];
  game.stdout.on('data', (d) => {
    buffered += d.toString();
    let nl;
    while ((nl = buffered.indexOf('\n')) >= 0) {
      const line = buffered.slice(0, nl);
      buffered = buffered.slice(nl + 1);
      if (waiting.length) waiting.shift()(JSON.parse(line));
    }
  });
  const ask = (request) => new Promise((resolve) => {
    waiting.push(resolve);
    game.stdin.write(JSON.stringify(request) + '\n');
  });
  try {
    return await huntFps(ask);
  } finally {
    game.stdin.end(JSON.stringify({ cmd: 'quit' }) + '\n');
  }
}

async function main() {
  const { server, base } = await serve();
  const root = process.getuid && process.getuid() === 0;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      ...(root ? ['--no-sandbox'] : [])],
  });
  const figures = {};
  try {
    const context = await browser.newContext({ viewport: phone, hasTouch: true, isMobile: true,
      deviceScaleFactor: 1 });
    const page = await context.newPage();
    page.on('console', (m) => logs.push(m.text()));
    page.on('pageerror', (e) => logs.push('page error: ' + e.message));

    // The bot joins the level once the player has started it; the seed fixes the level's draw.
    const url = `${base}/wildscope.html?arg=--autoplay&arg=--seed&arg=3`;
    await page.goto(url);
    const firstMs = await waitFor(page, () => window.Module && Module.wsStartedMs, null, 180,
      'the first screen');
    figures.firstScreenSeconds = firstMs / 1000;
    check(true, `the first screen is up ${(firstMs / 1000).toFixed(1)} s after the page opened`);
    const fresh = await drive(page, { cmd: 'prefs', key: 'Coins' });
    check(fresh.ok && fresh.int === 0, 'a new browser starts with no coins');

    // Taps a widget with a finger, once it is on the screen; the page's pixels are the game's.
    const tap = async (widget) => {
      const at = await waitFor(page, (w) => {
        const r = Module.wsDrive({ cmd: 'where', path: w });
        return r.ok && r;
      }, widget, 120, widget);
      await page.touchscreen.tap(at.x, at.y);
      await sleep(300);
    };
    await tap(consentTap);
    await waitFor(page, () => Module.wsDrive({ cmd: 'where', path: 'Canvas/MainMenuPanel/Play' }).ok, null,
      120, 'the menu');
    figures.menuSeconds = (await page.evaluate(() => performance.now())) / 1000;
    check(true, `the menu is up ${figures.menuSeconds.toFixed(1)} s after the page opened`);
    for (const widget of menuTaps) {
      if (widget !== 'advert') {
        await tap(widget);
        continue;
      }
      const shown = await drive(page, { cmd: 'find', path: advert });
      if (shown.ok && shown.objects.length && shown.objects[0].activeInHierarchy) {
        await tap(`${advert}/Card/Close`);  // it shows once the advert's wait is over
        const after = (await drive(page, { cmd: 'find', path: advert })).objects;
        check(!after.length || !after[0].activeInHierarchy, 'the advert over the level list closes with a tap');
      }
    }
    await waitFor(page, () => Module.wsDrive({ cmd: 'scene' }).scene === 'Game_Play_B', null, 120,
      'the level to open');
    check(true, 'tapping the menu opened level 0');

    // The hunt: the bot has found an animal and raised the scope.
    figures.huntFps = await huntFps((r) => drive(page, r));
    check(figures.huntFps > 0, `the hunt runs at ${figures.huntFps.toFixed(1)} frames a second`);

    const png = await page.screenshot();
    if (shotFile) fs.writeFileSync(shotFile, png);
    const colours = await page.evaluate(async (base64) => {
      // The page as the player saw it, sampled into a small picture (WebGL's own buffer is gone
      // once the frame is shown, so the screenshot is what is read).
      const bytes = Uint8Array.from(atob(base64), (ch) => ch.charCodeAt(0));
      const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const t = document.createElement('canvas');
      t.width = 64;
      t.height = 32;
      const g = t.getContext('2d');
      g.drawImage(picture, 0, 0, 64, 32);
      const d = g.getImageData(0, 0, 64, 32).data;
      const seen = new Set();
      let bright = 0;
      for (let i = 0; i < d.length; i += 4) {
        seen.add(((d[i] >> 4) << 8) | ((d[i + 1] >> 4) << 4) | (d[i + 2] >> 4));
        if (d[i] + d[i + 1] + d[i + 2] > 90) bright++;
      }
      return { distinct: seen.size, bright: bright / (d.length / 4) };
    }, png.toString('base64'));
    check(colours.distinct >= 12 && colours.bright > 0.2,
      `the hunt is drawn (${colours.distinct} colours, ${(100 * colours.bright).toFixed(0)}% lit)`);

    // Coins come from hits and kills; each write reaches the browser's storage after its frame.
    const coins = await waitFor(page, () => {
      const r = Module.wsDrive({ cmd: 'prefs', key: 'Coins' });
      return r.ok && r.int > 0 && !Module.wsStorage.busy && Module.wsStorage.saves > 0 && r.int;
    }, null, 300, 'the bot to earn coins');
    await sleep(1500);  // the last write's copy, if one was still due
    await waitFor(page, () => !Module.wsStorage.busy, null, 30, 'the last copy');
    const before = (await drive(page, { cmd: 'prefs', key: 'Coins' })).int;
    check(before >= coins, `the hunt earned ${before} coins`);

    // The desktop's keys and mouse: Escape pauses the hunt, a click on Resume goes on with it.
    const panel = (await drive(page, { cmd: 'find', name: 'PausePanel' })).objects[0].path;
    const shown = (p) => Module.wsDrive({ cmd: 'find', path: p }).objects[0].activeInHierarchy;
    await page.keyboard.down('Escape');
    await sleep(1000);  // held over a frame or more, however slow the frames
    await page.keyboard.up('Escape');
    check(await waitFor(page, shown, panel, 30, 'the pause panel').catch(() => false),
      'the Escape key pauses the hunt');
    const resume = await drive(page, { cmd: 'where', path: `${panel}/Card/Resume` });
    await page.mouse.click(resume.x, resume.y, { delay: 1000 });
    check(await waitFor(page, (p) => !Module.wsDrive({ cmd: 'find', path: p }).objects[0].activeInHierarchy,
      panel, 30, 'the hunt to go on').catch(() => false), 'a mouse click on Resume goes on with the hunt');

    await page.reload();
    await waitFor(page, () => window.Module && Module.wsStartedMs, null, 180, 'the game after the reload');
    const after = await drive(page, { cmd: 'prefs', key: 'Coins' });
    check(after.ok && after.int === before, `after a reload the game still has ${after.int} coins`);
  } catch (e) {
    check(false, e.message);
  } finally {
    if (failed) console.log(logs.slice(-40).join('\n'));
    await browser.close();
    server.kill();
  }
  if (failed) return;
  figures.downloadBytes = downloadBytes();
  if (nativeBin) figures.nativeHuntFps = await nativeHuntFps(nativeBin);
  console.log(`figures: download ${(figures.downloadBytes / 1e6).toFixed(2)} MB compressed, menu after ` +
    `${figures.menuSeconds.toFixed(1)} s, hunt ${figures.huntFps.toFixed(1)} fps` +
    (nativeBin ? ` (the desktop build: ${figures.nativeHuntFps.toFixed(1)} fps)` : ''));
  if (figuresFile) fs.writeFileSync(figuresFile, JSON.stringify(figures, null, 2) + '\n');
}

main()
  .catch((e) => {
    failed++;
    console.log('FAILED: ' + e.message);
  })
  .finally(() => {
    console.log(`${passed} passed, ${failed} failed`);
    process.exit(failed ? 1 : 0);
  });
