// What the browser tests share: glyphora-server serving the browser build on loopback, the
// system's Chromium through playwright-core, phones to emulate, and the game's own commands.
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '..', '..');
const site = process.env.GLYPHORA_WEB_SITE || path.join(root, 'build', 'web', 'site');
const serverProgram = process.env.GLYPHORA_SERVER || path.join(root, 'build', 'release', 'server', 'glyphora-server');
const screenshotDir = process.env.GLYPHORA_WEB_SCREENSHOTS || path.join(root, 'build', 'web', 'screenshots');

const PHONE_UA = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/156.0.0.0 Mobile Safari/537.36';
// Without these Chromium keeps trying the network, which is closed here.
const CHROMIUM_ARGS = ['--enable-unsafe-swiftshader', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-quic', '--no-first-run', '--disable-default-apps'];

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch (error) {
      // try the next name
    }
  }
  throw new Error('no Chromium on PATH (set CHROMIUM)');
}

// glyphora-server on a free loopback port with a fresh data folder and a settings file.
// `requests` lists what it served ({ method, path, status }), from its request log.
async function startServer() {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'glyphora-web-test-'));
  fs.writeFileSync(path.join(dataDir, 'Glyphora.setting.txt'), '{"last_version_aos": 1, "last_version_ios": 1}\n');
  const child = spawn(serverProgram, ['--port', '0', '--data-dir', dataDir, '--web-root', site],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const requests = [];
  let logged = '';
  child.stderr.on('data', (chunk) => {
    logged += chunk;
    const lines = logged.split('\n');
    logged = lines.pop();
    for (const line of lines) {
      const request = /^glyphora-server: (\S+) (\S+) (\d+) /.exec(line);
      if (request) requests.push({ method: request[1], path: request[2], status: Number(request[3]) });
      // Its other log lines stay out of the tests' output; anything else (a crash report) shows.
      else if (!line.startsWith('glyphora-server: ')) process.stderr.write(line + '\n');
    }
  });
  const port = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('glyphora-server did not start')), 10000);
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = /listening on [^:]+:(\d+)/.exec(out);
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
    child.on('exit', (code) => reject(new Error('glyphora-server ended with ' + code)));
  });
  return {
    url: `http://127.0.0.1:${port}/`,
    requests,
    async stop() {
      const ended = new Promise((resolve) => child.once('exit', resolve));
      child.kill('SIGTERM');
      await ended;
      fs.rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

// A plain static host of the browser build, as many hosts are: it lets browsers keep every file
// for `maxAge` seconds (`Cache-Control: max-age`), and sends each at `bytesPerSecond` (a slow
// connection that, unlike the browser's own emulation, holds for the service worker's fetches
// too). `replace(file, text)` serves other contents for one file from then on: a new build put
// on the host.
async function startStaticHost({ maxAge = 86400, bytesPerSecond = Infinity } = {}) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
  const replaced = new Map();
  const chunk = 64 * 1024;
  const server = http.createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).slice(1) || 'index.html';
    const file = path.join(site, name);
    let body = replaced.get(name);
    if (body === undefined && file.startsWith(site + path.sep) && fs.existsSync(file) && fs.statSync(file).isFile()) {
      body = fs.readFileSync(file);
    }
    if (body === undefined) {
      response.writeHead(404);
      response.end();
      return;
    }
    body = Buffer.from(body);
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream',
      'Content-Length': body.length, 'Cache-Control': `max-age=${maxAge}` });
    for (let at = 0; at < body.length && Number.isFinite(bytesPerSecond) && !response.destroyed; at += chunk) {
      response.write(body.subarray(at, at + chunk));
      await new Promise((resolve) => setTimeout(resolve, (1000 * chunk) / bytesPerSecond));
    }
    if (!Number.isFinite(bytesPerSecond)) response.end(body);
    else response.end();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    replace(name, text) { replaced.set(name, text); },
    stop() {
      const closed = new Promise((resolve) => server.close(resolve));
      server.closeAllConnections();
      return closed;
    },
  };
}

function launchBrowser() {
  return chromium.launch({ executablePath: chromiumPath(), args: CHROMIUM_ARGS });
}

// A phone: portrait viewport, device pixel ratio 3, touch, a phone's user agent.
// `permissions` are granted to the page's origin (e.g. 'clipboard-read').
function newPhone(browser, { width = 390, height = 844, locale = 'en-US', pixelRatio = 3, permissions = [] } = {}) {
  return browser.newContext({
    viewport: { width, height }, deviceScaleFactor: pixelRatio, isMobile: true, hasTouch: true, userAgent: PHONE_UA, locale,
    acceptDownloads: true, permissions,
  });
}

// A phone with a browser profile of its own on disk (`stop()` removes it): unlike a new context,
// not a private window, so the browser tells whether it would install the page.
async function newProfilePhone({ width = 390, height = 844, locale = 'en-US' } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'glyphora-web-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), args: CHROMIUM_ARGS, viewport: { width, height }, deviceScaleFactor: 3,
    isMobile: true, hasTouch: true, userAgent: PHONE_UA, locale,
  });
  return {
    context,
    async stop() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Collects what the page says on its console; `errors` are console errors and uncaught ones.
function watchConsole(page) {
  const seen = { errors: [], lines: [] };
  page.on('console', (message) => {
    seen.lines.push(message.type() + ': ' + message.text());
    if (message.type() === 'error') seen.errors.push(message.text());
  });
  page.on('pageerror', (error) => seen.errors.push('uncaught: ' + error.message));
  return seen;
}

async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
}

// One scenario command on the running game; its JSON lines parsed.
async function command(page, line) {
  const lines = await page.evaluate((text) => Module.command(text), line);
  return lines.map((text) => JSON.parse(text));
}

async function dump(page, objectPath) {
  const [result] = await command(page, 'dump ' + objectPath);
  return result;
}

// Waits until the object at `objectPath` is (or is no longer) active in the scene.
async function waitForActive(page, objectPath, active = true, timeout = 20000) {
  await page.waitForFunction(([p, want]) => {
    const [line] = Module.command('dump ' + p);
    const shown = line !== undefined && JSON.parse(line).activeInHierarchy === true;
    return shown === want;
  }, [objectPath, active], { timeout });
}

// A finger drawn across the screen (CSS pixels) in a few steps, through the page's touch events.
async function swipe(page, session, from, to, steps = 6) {
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 8, radiusY: 8, force: 1 }];
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= steps; i += 1) {
    const at = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(at) });
    await page.waitForTimeout(16);
  }
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Waits until the service worker has the build in its cache: the next load works offline.
async function waitForOfflineCopy(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  // Polled from here: waitForFunction takes the promise of an async check for a true answer.
  const deadline = Date.now() + 30000;
  for (;;) {
    const kept = await page.evaluate(async () => {
      const names = await caches.keys();
      return names.length === 0 ? 0 : (await (await caches.open(names[0])).keys()).length;
    });
    if (kept >= 10) return;
    if (Date.now() > deadline) throw new Error(`the offline copy has ${kept} files after 30 s`);
    await page.waitForTimeout(200);
  }
}

// The next load of `page` finds an unfinished game on a full board with no move left, scored
// `score`: written into the kept store before the game starts (once per tab: reloads keep
// what the game stores since).
async function plantStuckGame(page, score) {
  await page.addInitScript(([undo, scores]) => {
    if (sessionStorage.getItem('glyphora-planted') !== null) return;
    sessionStorage.setItem('glyphora-planted', '1');
    const kept = JSON.parse(localStorage.getItem('glyphora-prefs') || '{"int":{},"text":{}}');
    kept.text.UndoData = undo;
    kept.text.PrevScoreData = scores;
    localStorage.setItem('glyphora-prefs', JSON.stringify(kept));
  }, ['2-3-2-3-3-2-3-2-2-3-2-3-3-2-3-1/2-3-2-3-3-2-3-2-2-3-2-3-3-2-3-2', `${score - 10}-${score}`]);
}

async function screenshot(page, name) {
  fs.mkdirSync(screenshotDir, { recursive: true });
  const file = path.join(screenshotDir, name + '.png');
  await page.screenshot({ path: file });
  return file;
}

const paths = {
  tutorial: 'TutorialCanvas/TutorialUI',
  tutorialOk: 'TutorialCanvas/TutorialUI/BackgroundImage/OKButton',
  score: 'HudCanvas/PlaySceneUI/MainUIAnchor/TopUIAnchor/ScoreUIAnchor/ScoreText',
  popup: 'PopupCanvas/PopupUI',
  dailyBonus: 'DailyBonusCanvas/DailyBonusUI',
  dailyBonusConfirm: 'DailyBonusCanvas/DailyBonusUI/BackgroundImage/ConfirmButton',
  popupYes: 'PopupCanvas/PopupUI/BackgroundImage/YesButton',
  popupNo: 'PopupCanvas/PopupUI/BackgroundImage/NoButton',
  recordLevel: 'HudCanvas/PlaySceneUI/MainUIAnchor/BottomUIAnchor/BuildingInfoButton/CountText',
  shareButton: 'HudCanvas/PlaySceneUI/MainUIAnchor/BottomUIAnchor/CaptureButton',
  buildings: 'PlaySession/Board/BuildingAnchor',
  logo: 'LogoCanvas/LogoScene',
  noMoreMoves: 'NoMoreMoveCanvas/NoMoreMoveUI',
  noMoreMovesExit: 'NoMoreMoveCanvas/NoMoreMoveUI/Popup/Button_Exit',
  result: 'HudCanvas/PlaySceneUI/MainUIAnchor/ResultUIAnchor',
  resultScore: 'HudCanvas/PlaySceneUI/MainUIAnchor/ResultUIAnchor/ScoreText',
  resultBest: 'HudCanvas/PlaySceneUI/MainUIAnchor/ResultUIAnchor/BestScoreText',
  restart: 'HudCanvas/PlaySceneUI/MainUIAnchor/ResultUIAnchor/RestartButton',
  bestScore: 'HudCanvas/PlaySceneUI/MainUIAnchor/TopUIAnchor/ScoreUIAnchor/BestScoreText',
  rankingButton: 'HudCanvas/PlaySceneUI/MainUIAnchor/TopUIAnchor/ScoreUIAnchor/RankingButton',
  leaderboard: 'LeaderboardCanvas/LeaderboardUI/BackgroundImage',
  settingButton: 'HudCanvas/PlaySceneUI/MainUIAnchor/BottomUIAnchor/SettingButton',
  transferButton: 'SettingsCanvas/SettingUI/BackgroundImage/Transfer_Button',
  transfer: 'TransferCodeCanvas/TransferCodeUI',
  transferPart: (name) => 'TransferCodeCanvas/TransferCodeUI/BackgroundImage/' + name,
  popupTitle: 'PopupCanvas/PopupUI/BackgroundImage/TitleText',
  popupScript: 'PopupCanvas/PopupUI/BackgroundImage/ScriptText',
  helpButton: 'SettingsCanvas/SettingUI/BackgroundImage/Help_Button',
};

module.exports = {
  site, startServer, startStaticHost, launchBrowser, newPhone, newProfilePhone, watchConsole, openGame, command, dump, waitForActive, swipe, screenshot, paths,
  waitForOfflineCopy, plantStuckGame,
};
