#!/usr/bin/env node
// The web build in a real browser: Debian's Chromium, headless, driven through playwright-core.
// Serves the page's folder on 127.0.0.1 (with the headers a page with threads needs) and checks
// what a player would: the page loads and draws the title in its colours, a mouse click opens a
// game and a touch tap starts it, the game is played to its failure, the best score is shown,
// stays there after a reload once the page said it was stored, the More games panel plays its
// video (and shows without one the browser cannot play), and the console shows no error and none
// of the game's warnings.
//
//   node browser_test.js PAGE_DIR [--shots DIR] [--figures FILE]
//
// --shots writes a picture of each of the four games in play in both languages, and one of the
// More games panel, into DIR;
// --figures writes the page's measured figures (first title frame, the loading of escape and spy
// on, frame times in escape, peak memory) as JSON into FILE. CHROMIUM names the browser (default:
// Debian's).
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
  '.webm': 'video/webm', '.jsonl': 'text/plain; charset=utf-8', '.ico': 'image/x-icon',
};

function parseArgs(argv) {
  const options = { page: null, shots: null, figures: null };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--shots') options.shots = argv[++i];
    else if (argv[i] === '--figures') options.figures = argv[++i];
    else if (!options.page) options.page = argv[i];
    else throw new Error('unexpected argument ' + argv[i]);
  }
  if (!options.page) throw new Error('usage: browser_test.js PAGE_DIR [--shots DIR] [--figures FILE]');
  return options;
}

// A static server for the page's folder only: a path that climbs out of it is refused. The page
// runs on one thread and asks nothing else of the server; a page built with threads (it has a
// worker script) gets the headers that give it shared memory.
function serve(root) {
  const isolated = fs.existsSync(path.join(root, 'bossdash.worker.js'));
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (path.relative(root, file).startsWith('..')) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      };
      if (isolated) {
        // Shared memory (threads) is given only to a cross-origin isolated page.
        headers['Cross-Origin-Opener-Policy'] = 'same-origin';
        headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
      }
      response.writeHead(200, headers);
      response.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function browserExecutable() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  // Debian's /usr/bin/chromium is a shell wrapper; the browser itself lies beside its libraries.
  for (const candidate of ['/usr/lib/chromium/chromium', '/usr/bin/chromium']) {
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no Chromium found: install Debian\'s chromium or set CHROMIUM');
}

const failures = [];
// The console's warnings of every page opened: the game's own are faults as its errors are (its log
// warns of what went wrong but was survived, such as a copy to the browser's storage that failed).
const warnings = [];
// What the browser and the toolchain say of themselves, not of the game: Chromium's notice that the
// ScriptProcessorNode SDL's sound plays through is deprecated, and emscripten's that the page's
// thread waited for a worker (the picture decoders, when the page runs threads).
const FOREIGN_WARNINGS = [/^The ScriptProcessorNode is deprecated/,
                          /^Blocking on the main thread is very dangerous/];
function check(condition, what) {
  console.log((condition ? 'ok - ' : 'not ok - ') + what);
  if (!condition) failures.push(what);
  return condition;
}

async function waitFor(page, what, predicate, arg, timeoutMs = 60000) {
  try {
    await page.waitForFunction(predicate, arg, { timeout: timeoutMs, polling: 50 });
    return check(true, what);
  } catch (error) {
    check(false, what + ' (waited ' + timeoutMs / 1000 + ' s)');
    return false;
  }
}

// The game's state dump, as --dump-state writes it.
const dump = (page) => page.evaluate(() => window.bossdash.dumpState());

function activeObject(state, name) {
  return state.objects.find((o) => o.path.endsWith('/' + name) || o.path.endsWith(':' + name));
}

// Where a named object of the game is on the page, in CSS pixels: the game's screen point (y up)
// placed in the canvas the way the window fits the game (centred between its bars).
async function pagePoint(page, name) {
  return page.evaluate((objectName) => {
    const at = window.bossdash.screenPointOf(objectName);
    if (!at) return null;
    const canvas = document.getElementById('canvas');
    const rect = canvas.getBoundingClientRect();
    const left = (canvas.width - at.screenWidth) / 2;
    const top = (canvas.height - at.screenHeight) / 2;
    const x = left + at.x;
    const y = top + at.screenHeight - at.y;
    return { x: rect.left + x * rect.width / canvas.width, y: rect.top + y * rect.height / canvas.height };
  }, name);
}

// The share of the picture's pixels in each of the title's colours: its sky, the orange of the
// logo and the escape card, the street's grey.
async function titleColours(page, png) {
  return page.evaluate(async (base64) => {
    const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
    const bitmap = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const { data } = context.getImageData(0, 0, bitmap.width, bitmap.height);
    let sky = 0, orange = 0, grey = 0, black = 0;
    const count = data.length / 4;
    for (let i = 0; i < data.length; i += 4) {
      const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
      if (b > 200 && g > 190 && r < 215 && b > r + 20) ++sky;
      else if (r > 220 && g > 90 && g < 190 && b < 100) ++orange;
      else if (Math.abs(r - g) < 16 && Math.abs(g - b) < 24 && r > 80 && r < 150) ++grey;
      if (r < 8 && g < 8 && b < 8) ++black;
    }
    return { sky: sky / count, orange: orange / count, grey: grey / count, black: black / count };
  }, png.toString('base64'));
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

async function openPage(context, url, errors) {
  const page = await context.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push('console: ' + message.text());
    if (message.type() === 'warning' && !FOREIGN_WARNINGS.some((known) => known.test(message.text())))
      warnings.push('console: ' + message.text());
  });
  page.on('pageerror', (error) => errors.push('page error: ' + error.message));
  page.on('response', (response) => {
    if (response.status() >= 400) errors.push('HTTP ' + response.status() + ' for ' + response.url());
  });
  await page.goto(url);
  return page;
}

async function titleReady(page) {
  return waitFor(page, 'the title comes up', () => {
    if (!window.bossdash || !window.bossdash.started()) return false;
    const state = window.bossdash.dumpState();
    return state && state.scenes.includes('UI') && window.bossdash.screenPointOf('ButtonGame1');
  });
}

// Clicks a title card and times the game's loading: from the press to the first frame with the
// game's tip up (its scene loaded and ready to play), and the longest gap between two of the
// page's frames on the way (a frame the loading held up). Null when the tip is not up within a
// minute (the checks that follow say what went wrong).
async function timedLoad(page, card) {
  const at = await pagePoint(page, card);
  // Watching before the press is sent: the page's frames are counted from the press on.
  await page.evaluate(() => {
    window.bossdashTimedLoad = new Promise((resolve) => {
      const started = performance.now();
      let pressed = null, last = null, longest = 0;
      window.addEventListener('pointerdown', (event) => { pressed = last = event.timeStamp; },
                              { once: true, capture: true });
      function frame(now) {
        if (now - started > 60000) {
          resolve(null);
          return;
        }
        if (pressed !== null) {
          longest = Math.max(longest, now - last);
          last = now;
          if (window.bossdash.screenPointOf('TipsPanel')) {
            resolve({ loadMs: now - pressed, longestFrameMs: longest });
            return;
          }
        }
        requestAnimationFrame(frame);
      }
      requestAnimationFrame(frame);
    });
  });
  await page.mouse.click(at.x, at.y);
  return page.evaluate(() => window.bossdashTimedLoad);
}

// The figures of a second game's loading: spy on, from a fresh page's title.
async function spyOnLoad(context, base, errors, figures) {
  const page = await openPage(context, base + '?lang=en&seed=7', errors);
  if (!(await titleReady(page))) return;
  const load = await timedLoad(page, 'ButtonGame0');
  if (await waitFor(page, 'a mouse click opens spy on',
                    () => window.bossdash.dumpState().scenes.includes('Game0')) && load) {
    figures.spyOnLoadMs = load.loadMs;
    figures.spyOnLoadLongestFrameMs = load.longestFrameMs;
  }
  await page.close();
}

// Plays the main path: title, click, tap, failure, best, reload.
async function mainPath(context, base, errors, figures) {
  const started = Date.now();
  const page = await openPage(context, base + '?lang=en&seed=7', errors);
  if (!(await titleReady(page))) return;
  // The page notes the title's first frame in the frame after it was made, which the dump may
  // show first: wait for the note.
  await page
      .waitForFunction(() => window.bossdash.firstTitleFrameMs() !== null, null, { timeout: 10000 })
      .catch(() => {});
  figures.firstTitleFrameMs = await page.evaluate(() => window.bossdash.firstTitleFrameMs());
  figures.pageLoadToTitleWallMs = Date.now() - started;

  // The title drawn: a picture of the page in the title's colours, not a blank canvas.
  await page.waitForTimeout(500);
  const colours = await titleColours(page, await page.locator('#canvas').screenshot());
  check(colours.sky > 0.15 && colours.orange > 0.02 && colours.grey > 0.05 && colours.black < 0.5,
        'the title is drawn in its colours (sky ' + colours.sky.toFixed(2) + ', orange ' +
        colours.orange.toFixed(2) + ', street ' + colours.grey.toFixed(2) + ')');

  // A mouse click on the escape card opens the game; a touch tap starts it past its tip.
  const escapeLoad = await timedLoad(page, 'ButtonGame1');
  if (!(await waitFor(page, 'a mouse click opens escape',
                      () => window.bossdash.dumpState().scenes.includes('Game1') &&
                            window.bossdash.screenPointOf('TipsPanel')))) return;
  if (escapeLoad) {
    figures.escapeLoadMs = escapeLoad.loadMs;
    figures.escapeLoadLongestFrameMs = escapeLoad.longestFrameMs;
  }
  const centre = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await page.touchscreen.tap(centre.x, centre.y);
  if (!(await waitFor(page, 'a touch tap starts the game',
                      () => !window.bossdash.screenPointOf('TipsPanel')))) return;

  // Frame times while escape is played (the runner does nothing: the boss catches it).
  const frameTimes = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    let last = performance.now();
    function frame(now) {
      times.push(now - last);
      last = now;
      if (times.length < 600) requestAnimationFrame(frame);
      else resolve(times);
    }
    requestAnimationFrame(frame);
  }));
  const sorted = frameTimes.slice(1).sort((a, b) => a - b);
  figures.escapeFrameMsP50 = percentile(sorted, 0.5);
  figures.escapeFrameMsP99 = percentile(sorted, 0.99);

  if (!(await waitFor(page, 'escape is played to its failure',
                      () => window.bossdash.screenPointOf('LevelFailedPanel'), undefined, 180000))) {
    return;
  }
  let state = await dump(page);
  const best = state.settings.score1;
  check(best > 0, 'the failure stored a best score for escape (' + best + ')');
  const failed = activeObject(state, 'LevelFailedPanel');
  check(failed !== undefined, 'the level-failed screen shows');
  const bestText = state.objects.filter((o) => o.path.includes('LevelFailedPanel'))
    .map((o) => JSON.stringify(o.fields || {})).join(' ');
  check(bestText.includes(String(best)), 'the failed screen shows the best (' + best + ')');
  figures.peakMemoryBytes = await page.evaluate(() => window.bossdash.peakMemoryBytes());

  // Stored once the page says so; then a reload finds it.
  await waitFor(page, 'the best reaches the browser\'s storage', () => window.bossdash.storageSettled());

  // A file listed when a copy to the browser's storage begins and gone before the copy reads it
  // (a download's partial file renamed into place, an old video deleted, in the frames between) is
  // left out of that copy, not a failure of it.
  // Everything the game wrote reached the browser's storage through its own copies, begun between
  // frames: none through an fsync, which would copy the whole folder in the middle of a commit.
  const strayWrites = await page.evaluate(() => window.strayStorageWrites);
  check(strayWrites === 0, 'the browser\'s storage is written by the game\'s copies alone (' +
        strayWrites + ' other writes)');

  const vanished = await page.evaluate(() => new Promise((resolve) => {
    if (!window.bossdash.storageSettled()) return resolve('a copy of the game\'s own still runs');
    const file = '/data/.probe.part-1';
    FS.writeFile(file, new Uint8Array(4096));
    // Begun as the game begins its copies (the page lets only those through).
    Module.engineCopyStarting = true;
    FS.syncfs(false, (error) => resolve(error ? 'error ' + (error.errno !== undefined ? error.errno : error) : ''));
    Module.engineCopyStarting = false;
    FS.unlink(file);
  }));
  check(vanished === '', 'a copy that misses a file gone meanwhile still succeeds' + (vanished ? ' (' + vanished + ')' : ''));
  await page.reload();
  if (!(await titleReady(page))) return;
  state = await dump(page);
  check(state.settings.score1 === best, 'the best is still there after a reload (' + state.settings.score1 + ')');
  await page.close();
}

// The share of pixels that differ clearly between two pictures of the same size (PNG bytes).
async function changedShare(page, first, second) {
  return page.evaluate(async ([a, b]) => {
    async function pixels(base64) {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + base64)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    }
    const [one, two] = [await pixels(a), await pixels(b)];
    if (one.length !== two.length) return 1;
    let changed = 0;
    for (let i = 0; i < one.length; i += 4) {
      if (Math.abs(one[i] - two[i]) + Math.abs(one[i + 1] - two[i + 1]) + Math.abs(one[i + 2] - two[i + 2]) > 48) ++changed;
    }
    return changed / (one.length / 4);
  }, [first.toString('base64'), second.toString('base64')]);
}

// Whether a picture (PNG bytes) shows more than one flat colour: over a twentieth of its pixels
// differ clearly from its top left one.
async function showsPicture(page, png) {
  return page.evaluate(async (base64) => {
    const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + base64)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let other = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (Math.abs(data[i] - data[0]) + Math.abs(data[i + 1] - data[1]) + Math.abs(data[i + 2] - data[2]) > 48) ++other;
    }
    return other / (data.length / 4) > 0.05;
  }, png.toString('base64'));
}

// A box inside the More games video's rectangle (400 x 225 of the game's 1280 x 720), around its
// centre, in the page's CSS pixels.
async function videoBox(page) {
  const centre = await pagePoint(page, 'MoreGamesVideoScreen');
  const scale = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return canvas.getBoundingClientRect().width / 1280;
  });
  return { x: centre.x - 150 * scale, y: centre.y - 80 * scale, width: 300 * scale, height: 160 * scale };
}

// A video the browser cannot play (the server sends other bytes under its name): one line in the
// console says so, the panel shows without the video and the page goes on without an error.
async function unplayableVideo(browser, base, errors) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.route('**/catalogue/app/videos/*', (route) =>
    route.fulfill({ status: 200, contentType: 'video/mp4', body: Buffer.alloc(4096, 7) }));
  const lines = [];
  const warned = warnings.length;
  const page = await openPage(context, base + '?lang=en&seed=7', errors);
  page.on('console', (message) => {
    if (message.text().includes("video '")) lines.push(message.text());
  });
  if (await titleReady(page)) {
    const button = await pagePoint(page, 'ButtonMoreGames');
    await page.mouse.click(button.x, button.y);
    await waitFor(page, 'the More games panel opens with a video that does not play',
                  () => window.bossdash.screenPointOf('MoreGamesVideoScreen'));
    const clip = await videoBox(page);
    await page.waitForTimeout(3000);
    const before = await page.screenshot({ clip });
    await page.waitForTimeout(1000);
    const share = await changedShare(page, before, await page.screenshot({ clip }));
    check(lines.length === 1, 'one console line says the video does not play (' +
          (lines.length === 1 ? lines[0] : lines.length + ' lines') + ')');
    check(share === 0, 'the panel shows without the video (' + (share * 100).toFixed(1) + '% changed)');
  }
  await context.close();
  // The page was given a video it cannot play on purpose: what the game says of that is no fault.
  warnings.push(...warnings.splice(warned).filter((line) => !line.includes('does not play')));
}

// The More games panel plays its video with the browser's own decoder: opened by a mouse click,
// the video's rectangle shows moving pictures (two pictures of it a second apart differ).
async function moreGamesVideo(context, base, errors, shots) {
  const page = await openPage(context, base + '?lang=en&seed=7', errors);
  if (!(await titleReady(page))) return;
  const button = await pagePoint(page, 'ButtonMoreGames');
  await page.mouse.click(button.x, button.y);
  if (!(await waitFor(page, 'a mouse click opens the More games panel with a video', () => {
    const video = window.bossdash.dumpState().objects.find((o) => o.path.endsWith('/MoreGamesVideo'));
    return video && video.fields && video.fields.MoreGamesVideo.videoUrl !== '';
  }))) return;
  const clip = await videoBox(page);
  // The first pictures come when the browser has read the file: a few tries a second apart, each
  // comparing two pictures that both show the video (the panel's plain ink before it comes would
  // differ from any picture, moving or not).
  let share = 0;
  let before = null;
  for (let attempt = 0; attempt < 12 && share < 0.02; ++attempt) {
    const after = await page.screenshot({ clip });
    if (!(await showsPicture(page, after))) {
      before = null;
    } else {
      if (before) share = await changedShare(page, before, after);
      before = after;
    }
    if (share < 0.02) await page.waitForTimeout(1000);
  }
  check(share >= 0.02, 'the More games video shows moving pictures (' + (share * 100).toFixed(1) +
        '% of its pixels changed in a second)');
  if (shots) {
    fs.mkdirSync(shots, { recursive: true });
    await page.screenshot({ path: path.join(shots, 'more-games-en.png') });
  }
  await page.close();
}

// A picture of each game in play, in both languages: a script fed through the page opens the game,
// starts it and lets it run a little.
async function gamePictures(context, base, errors, folder) {
  fs.mkdirSync(folder, { recursive: true });
  for (const lang of ['en', 'zh-Hans']) {
    for (let game = 0; game < 4; ++game) {
      const page = await openPage(context, base + '?lang=' + lang + '&seed=3', errors);
      if (!(await titleReady(page))) return;
      // Games 0 to 2 are on the title's first page; muscle training is one arrow press further.
      const open = (game === 3 ? ['{"at": 2, "do": "click", "object": "ArrowRight"}',
                                  '{"at": 60, "do": "click", "object": "ButtonGame3"}']
                               : ['{"at": 2, "do": "click", "object": "ButtonGame' + game + '"}']);
      const opened = await page.evaluate((text) => window.bossdash.feedScript(text), open.join('\n'));
      check(opened === '', 'the script opening game ' + game + ' is taken' + (opened ? ': ' + opened : ''));
      if (!(await waitFor(page, 'game ' + game + ' (' + lang + ') shows its tip',
                          (g) => window.bossdash.dumpState().scenes.includes('Game' + g) &&
                                 window.bossdash.screenPointOf('TipsPanel'), game))) return;
      await page.evaluate(() => window.bossdash.feedScript('{"at": 5, "do": "tap", "x": 640, "y": 360}'));
      await waitFor(page, 'game ' + game + ' (' + lang + ') is in play',
                    () => !window.bossdash.screenPointOf('TipsPanel'));
      await page.waitForTimeout(1500);
      await page.locator('#canvas').screenshot({ path: path.join(folder, 'game' + game + '-' + lang + '.png') });
      await page.close();
    }
  }
}

// The tips name the keys where the page has a keyboard (a computer's, with its mouse) and only the
// gestures on a phone's touch screen.
async function tipKeys(browser, base, errors) {
  for (const phone of [false, true]) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: phone, isMobile: phone });
    const page = await openPage(context, base + '?lang=en&seed=7', errors);
    const kind = phone ? 'a phone\'s page' : 'a computer\'s page';
    if (await titleReady(page)) {
      await page.evaluate(() => window.bossdash.feedScript('{"at": 2, "do": "click", "object": "ButtonGame1"}'));
      if (await waitFor(page, 'escape shows its tip in ' + kind, () => window.bossdash.screenPointOf('TipsPanel'))) {
        // The keys' band is laid out a few frames after the panel shows: ten frames on, read it.
        const keys = await page.evaluate(() => new Promise((resolve) => {
          let frames = 10;
          (function next() {
            if (--frames > 0) requestAnimationFrame(next);
            else resolve(window.bossdash.screenPointOf('TipKeysBand') !== null);
          })();
        }));
        check(keys === !phone, 'the tip in ' + kind + (phone ? ' names no keys' : ' names the keys'));
      }
    }
    await context.close();
  }
}

async function main() {
  const options = parseArgs(process.argv.slice(2));
  const root = path.resolve(options.page);
  if (!fs.existsSync(path.join(root, 'index.html'))) throw new Error('no index.html in ' + root);
  const server = await serve(root);
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const browser = await chromium.launch({
    executablePath: browserExecutable(),
    // As root the browser's sandbox cannot start; WebGL runs on the CPU (SwiftShader).
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required'],
  });
  const errors = [];
  const figures = {};
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
    // Counts the writes to IndexedDB made once the game runs while none of its copies does.
    await context.addInitScript(() => {
      const transaction = IDBDatabase.prototype.transaction;
      window.strayStorageWrites = 0;
      IDBDatabase.prototype.transaction = function (names, mode) {
        if (mode === 'readwrite' && window.bossdash && window.bossdash.started() &&
            window.Module && Module.engineCopyState !== 1) ++window.strayStorageWrites;
        return transaction.apply(this, arguments);
      };
    });
    await mainPath(context, base, errors, figures);
    await moreGamesVideo(context, base, errors, options.shots);
    if (options.figures) await spyOnLoad(context, base, errors, figures);
    if (options.shots) await gamePictures(context, base, errors, options.shots);
    await context.close();
    await unplayableVideo(browser, base, errors);
    await tipKeys(browser, base, errors);
  } finally {
    await browser.close();
    server.close();
  }
  check(errors.length === 0, 'the console shows no error' + (errors.length ? ':\n  ' + errors.join('\n  ') : ''));
  check(warnings.length === 0, 'the console shows no warning' + (warnings.length ? ':\n  ' + warnings.join('\n  ') : ''));
  console.log('figures ' + JSON.stringify(figures));
  if (options.figures) fs.writeFileSync(options.figures, JSON.stringify(figures, null, 2) + '\n');
  if (failures.length) {
    console.log(failures.length + ' check(s) failed');
    process.exit(1);
  }
}

main().catch((error) => {
  console.error('browser test: ' + (error && error.stack ? error.stack : error));
  process.exit(1);
});
