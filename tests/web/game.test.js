// The browser version in the system's Chromium emulating a phone, served by glyphora-server.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness');

let server;
let browser;

before(async () => {
  server = await h.startServer();
  browser = await h.launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

async function closeTutorial(page) {
  await h.waitForActive(page, h.paths.tutorial, true);
  await h.command(page, 'tap ' + h.paths.tutorialOk);
  await h.waitForActive(page, h.paths.tutorial, false);
}

async function scoreOf(page) {
  return Number((await h.dump(page, h.paths.score)).text.replace(/[^0-9]/g, ''));
}

// Swipes along the board's four diagonals in turn, waiting for each move to settle.
async function playSwipes(page, count) {
  const session = await page.context().newCDPSession(page);
  const centre = { x: 195, y: 470 };
  const directions = [{ x: 90, y: 60 }, { x: -90, y: 60 }, { x: -90, y: -60 }, { x: 90, y: -60 }];
  for (let i = 0; i < count; i += 1) {
    const d = directions[i % directions.length];
    await h.swipe(page, session, { x: centre.x - d.x / 2, y: centre.y - d.y / 2 }, { x: centre.x + d.x / 2, y: centre.y + d.y / 2 });
    await page.waitForTimeout(250);
  }
  await session.detach();
}

// The buildings on the board: where each active one of the pool stands.
async function boardState(page) {
  const anchor = await h.dump(page, h.paths.buildings);
  const state = [];
  for (const name of anchor.children) {
    const building = await h.dump(page, h.paths.buildings + '/' + name);
    if (building.activeInHierarchy) state.push(building.position.map((v) => v.toFixed(1)).join(','));
  }
  return state.sort();
}

test('the page loads with no console error and the tutorial shows and closes', async () => {
  const context = await h.newPhone(browser);
  const page = await context.newPage();
  const seen = h.watchConsole(page);
  await h.openGame(page, server.url);
  await closeTutorial(page);
  await page.waitForTimeout(1000);
  await h.screenshot(page, 'phone-390x844-start');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('touch swipes move the board and raise the score; a reload offers to continue and keeps the record', async () => {
  const context = await h.newPhone(browser);
  const page = await context.newPage();
  const seen = h.watchConsole(page);
  await h.openGame(page, server.url);
  await closeTutorial(page);
  const boardBefore = await boardState(page);
  const scoreBefore = await scoreOf(page);
  await playSwipes(page, 20);
  const boardAfter = await boardState(page);
  const score = await scoreOf(page);
  assert.ok(score > scoreBefore, `the score rose from ${scoreBefore} (now ${score})`);
  assert.notDeepEqual(boardAfter, boardBefore, 'the buildings moved');
  const record = (await h.dump(page, h.paths.recordLevel)).text;
  await h.screenshot(page, 'phone-390x844-after-swipes');

  // The page is hidden (the phone's pause): the game stores the unfinished game at once, in the
  // page's local storage.
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('glyphora-prefs')));
  assert.ok(kept.text.UndoData && kept.text.UndoData.length > 10, 'the unfinished game is kept: ' + kept.text.UndoData);
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });

  await page.reload();
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  // The daily bonus of the day comes first, then the continue offer.
  await h.waitForActive(page, h.paths.dailyBonus, true);
  await h.command(page, 'tap ' + h.paths.dailyBonusConfirm);
  await h.waitForActive(page, h.paths.popup, true);
  await h.screenshot(page, 'phone-390x844-continue-offer');
  await h.command(page, 'tap ' + h.paths.popupYes);
  await h.waitForActive(page, h.paths.popup, false);
  assert.equal(await scoreOf(page), score, 'the continued game has its score back');
  assert.equal((await h.dump(page, h.paths.recordLevel)).text, record, 'the age record is kept');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('Escape and the back gesture of the phone are the back key', async () => {
  const context = await h.newPhone(browser);
  const page = await context.newPage();
  await h.openGame(page, server.url);
  await closeTutorial(page);
  await page.keyboard.press('Escape');
  await h.waitForActive(page, h.paths.popup, true);
  await h.command(page, 'tap ' + h.paths.popupNo);
  await h.waitForActive(page, h.paths.popup, false);
  await page.goBack();
  await h.waitForActive(page, h.paths.popup, true);
  assert.match(page.url(), /^http:\/\/127\.0\.0\.1:\d+\/$/, 'the page stays');
  await context.close();
});

test('after the first visit the game starts offline; that visit downloads each file of the build once', async () => {
  const context = await h.newPhone(browser);
  const page = await context.newPage();
  const before = server.requests.length;
  await h.openGame(page, server.url);
  await h.waitForOfflineCopy(page);
  const fetched = server.requests.slice(before).map((r) => r.path);
  for (const file of ['/glyphora.data', '/glyphora.wasm', '/glyphora.js', '/glyphora-data.js']) {
    assert.equal(fetched.filter((p) => p === file).length, 1, `${file} downloaded once: ${fetched.join(' ')}`);
  }
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  await h.waitForActive(page, h.paths.tutorial, true);
  await context.close();
});

test("a new build's offline copy is the new build's files where the host lets browsers keep them", async () => {
  const host = await h.startStaticHost({ maxAge: 86400 });
  const context = await h.newPhone(browser);
  try {
    const page = await context.newPage();
    await h.openGame(page, host.url);
    await h.waitForOfflineCopy(page);
    const [oldCache] = await page.evaluate(() => caches.keys());
    // A new build on the host: its worker names another cache, and one of the page's files changed.
    const worker = fs.readFileSync(path.join(h.site, 'sw.js'), 'utf8');
    assert.ok(worker.includes(oldCache), 'the worker names its cache');
    host.replace('sw.js', worker.replace(oldCache, 'glyphora-newbuild'));
    const pageScript = fs.readFileSync(path.join(h.site, 'glyphora-page.js'), 'utf8') + '\n// the new build\n';
    host.replace('glyphora-page.js', pageScript);
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    // Its worker in place: the old cache is gone.
    const deadline = Date.now() + 30000;
    while ((await page.evaluate(() => caches.keys())).join() !== 'glyphora-newbuild') {
      assert.ok(Date.now() < deadline, "the new build's worker did not take over in 30 s");
      await page.waitForTimeout(200);
    }
    const kept = await page.evaluate(async () => (await (await caches.open('glyphora-newbuild')).match('glyphora-page.js')).text());
    assert.ok(kept === pageScript, "the new copy has the new build's page script, not the browser's kept one");
  } finally {
    await context.close();
    await host.stop();
  }
});

const digits = (text) => Number(String(text).replace(/[^0-9]/g, ''));

// A reload (or a new tab) of a game left unfinished: the day's bonus if it is due, then the offer
// to continue, accepted.
async function continueStoredGame(page) {
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  await page.waitForFunction(([bonus, popup]) => [bonus, popup].some((p) => {
    const [line] = Module.command('dump ' + p);
    return line !== undefined && JSON.parse(line).activeInHierarchy === true;
  }), [h.paths.dailyBonus, h.paths.popup], { timeout: 20000 });
  if ((await h.dump(page, h.paths.dailyBonus)).activeInHierarchy) {
    await h.command(page, 'tap ' + h.paths.dailyBonusConfirm);
  }
  await h.waitForActive(page, h.paths.popup, true);
  await h.command(page, 'tap ' + h.paths.popupYes);
  await h.waitForActive(page, h.paths.popup, false);
}

// A touch swipe on a board with no move left ends the game: the no-more-moves screen, its end
// button, and the result screen sliding in, its final score counting up to `score`, then its
// buttons.
async function swipeToResult(page, score) {
  const session = await page.context().newCDPSession(page);
  await h.swipe(page, session, { x: 150, y: 440 }, { x: 240, y: 500 });
  await session.detach();
  await h.waitForActive(page, h.paths.noMoreMoves, true);
  await h.command(page, 'tap ' + h.paths.noMoreMovesExit);
  await page.waitForFunction((p) => {
    const [line] = Module.command('dump ' + p);
    return line !== undefined && JSON.parse(line).position.every((v) => Math.abs(v) < 0.5);
  }, h.paths.result, { timeout: 20000 });
  await page.waitForFunction(([p, want]) => JSON.parse(Module.command('dump ' + p)[0]).text.replace(/[^0-9]/g, '') === want,
    [h.paths.resultScore, String(score)], { timeout: 15000 });
  await page.waitForTimeout(1500);
}

// A game played on a fresh phone until a board with no move left is stored: the first visit
// from the logo, the tutorial closed, a few real swipes; then the tab is closed and a new one
// finds the stuck board (scored `score`) in the kept store.
async function playUntilStuck(context, score, { offline = false } = {}) {
  let page = await context.newPage();
  await h.openGame(page, server.url);
  assert.equal((await h.dump(page, h.paths.logo)).activeInHierarchy, true, 'the logo comes first');
  await closeTutorial(page);
  const scoreBefore = await scoreOf(page);
  await playSwipes(page, 6);
  assert.ok((await scoreOf(page)) > scoreBefore, 'the swipes scored');
  if (offline) await h.waitForOfflineCopy(page);
  await page.close();
  if (offline) await context.setOffline(true);
  page = await context.newPage();
  await h.plantStuckGame(page, score);
  await page.goto(server.url);
  await continueStoredGame(page);
  assert.equal(await scoreOf(page), score, 'the stored game goes on');
  return page;
}

test('a phone plays from the logo to the result screen offline after the first visit, and keeps the best', async () => {
  const context = await h.newPhone(browser);
  const page = await playUntilStuck(context, 4321, { offline: true });
  const seen = h.watchConsole(page);
  await swipeToResult(page, 4321);
  await h.screenshot(page, 'phone-390x844-result');
  assert.equal(digits((await h.dump(page, h.paths.resultScore)).text), 4321);
  assert.equal(digits((await h.dump(page, h.paths.resultBest)).text), 4321, 'a new best');

  // Still offline: the next visit starts a new game with the best kept.
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  await page.waitForFunction((p) => {
    const [line] = Module.command('dump ' + p);
    return line !== undefined && /[0-9]/.test(JSON.parse(line).text || '') && JSON.parse(line).activeInHierarchy;
  }, h.paths.bestScore, { timeout: 20000 });
  assert.equal(digits((await h.dump(page, h.paths.bestScore)).text), 4321, 'the best is kept across the reload');
  assert.equal((await h.dump(page, h.paths.popup)).activeInHierarchy, false, 'no finished game to continue');
  await h.screenshot(page, 'phone-390x844-after-result-reload');
  // Offline, only the transfers to the game-data server fail: the browser reports each one, and
  // the game's own line for the cloud copy that did not go up is a warning, not an error.
  assert.deepEqual(seen.errors.filter((line) => !/ERR_INTERNET_DISCONNECTED/.test(line)), []);
  await context.close();
});

test('a finished game reaches the leaderboard of the server that served the page', async () => {
  const context = await h.newPhone(browser, { width: 360, height: 780 });
  const page = await playUntilStuck(context, 5555);
  const seen = h.watchConsole(page);
  await swipeToResult(page, 5555);
  await h.screenshot(page, 'phone-360x780-result');
  await h.command(page, 'tap ' + h.paths.restart);
  await h.waitForActive(page, h.paths.result, true);
  await page.waitForTimeout(1500);
  await h.command(page, 'tap ' + h.paths.rankingButton);
  await h.waitForActive(page, h.paths.leaderboard + '/Top0', true);
  await page.waitForTimeout(500);
  await h.screenshot(page, 'phone-360x780-leaderboard');
  assert.equal(digits((await h.dump(page, h.paths.leaderboard + '/Top0/Score')).text), 5555);
  assert.match((await h.dump(page, h.paths.leaderboard + '/Top0/Name')).text, /\(You\)$/, "the player's own line");
  assert.equal((await h.dump(page, h.paths.leaderboard + '/StatusText')).activeInHierarchy, false);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

const clipboardAccess = ['clipboard-read', 'clipboard-write'];

async function openTransferPanel(page) {
  await h.command(page, 'tap ' + h.paths.settingButton);
  await h.waitForActive(page, h.paths.transferButton, true);
  await h.command(page, 'tap ' + h.paths.transferButton);
  await h.waitForActive(page, h.paths.transfer, true);
  return (await h.dump(page, h.paths.transferPart('CodeText'))).text;
}

const codeOf = (text) => text.replace(/[^0-9A-Za-z]/g, '').toUpperCase();

test("the transfer code moves a player's record and identity to another phone through the clipboard", async () => {
  const first = await h.newPhone(browser, { permissions: clipboardAccess });
  const played = await playUntilStuck(first, 7777);
  // The result screen sends the record to the server.
  await swipeToResult(played, 7777);
  await h.command(played, 'tap ' + h.paths.restart);
  await played.waitForTimeout(1500);
  const shown = await openTransferPanel(played);
  assert.ok(codeOf(shown).length >= 16, 'a code is shown: ' + shown);
  await h.command(played, 'tap ' + h.paths.transferPart('CopyButton'));
  // The code is copied once the record is stored on the server.
  await played.waitForFunction((p) => JSON.parse(Module.command('dump ' + p)[0]).text === 'The code is copied.',
    h.paths.transferPart('StatusText'), { timeout: 20000 });
  const copied = await played.evaluate(() => navigator.clipboard.readText());
  assert.equal(codeOf(copied), codeOf(shown), 'the code is on the clipboard');
  await h.screenshot(played, 'phone-390x844-transfer-code');
  await first.close();

  // The other phone: its own new player, then the code pasted from a message.
  const second = await h.newPhone(browser, { permissions: clipboardAccess });
  const page = await second.newPage();
  const seen = h.watchConsole(page);
  await h.openGame(page, server.url);
  await closeTutorial(page);
  const ownCode = await openTransferPanel(page);
  assert.notEqual(codeOf(ownCode), codeOf(shown));
  await page.evaluate((text) => navigator.clipboard.writeText(text), copied);
  await h.command(page, 'tap ' + h.paths.transferPart('RestoreButton'));
  await h.waitForActive(page, h.paths.popup, true);
  assert.equal((await h.dump(page, h.paths.popupTitle)).text, 'Saved Progress Found');
  // The server tells when its copy was stored (a reply header the page's fetch hands on).
  const offer = (await h.dump(page, h.paths.popupScript)).text;
  assert.match(offer, /Server: best score 7,?777, saved \d{4}/, offer);
  await h.screenshot(page, 'phone-390x844-restore-offer');
  await h.command(page, 'tap ' + h.paths.popupYes);
  await h.waitForActive(page, h.paths.popup, false);
  // The play scene starts again on the restored record.
  await page.waitForFunction((p) => {
    const [line] = Module.command('dump ' + p);
    return line !== undefined && /7,?777/.test(JSON.parse(line).text || '');
  }, h.paths.bestScore, { timeout: 20000 });
  // This phone has not had the day's bonus yet.
  await h.waitForActive(page, h.paths.dailyBonus, true);
  await h.command(page, 'tap ' + h.paths.dailyBonusConfirm);
  await h.waitForActive(page, h.paths.dailyBonus, false);
  assert.equal(codeOf(await openTransferPanel(page)), codeOf(shown), 'the identity is taken over');

  // The taken-over identity is in the browser's storage: a reload keeps it.
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  await page.waitForFunction((p) => {
    const [line] = Module.command('dump ' + p);
    return line !== undefined && JSON.parse(line).activeInHierarchy;
  }, h.paths.settingButton, { timeout: 20000 });
  await page.waitForTimeout(2000);
  await h.screenshot(page, 'phone-390x844-restored-after-reload');
  assert.equal(digits((await h.dump(page, h.paths.bestScore)).text), 7777, 'the restored record is kept');
  assert.equal(codeOf(await openTransferPanel(page)), codeOf(shown), 'the identity is kept across the reload');
  assert.deepEqual(seen.errors, []);
  await second.close();
});

test('the help button of the settings mails the support address the page is configured with', async () => {
  const context = await h.newPhone(browser);
  const page = await context.newPage();
  // The page as a build with --support-address writes it.
  await page.route(server.url, async (route) => {
    const served = await (await route.fetch()).text();
    const configured = served.replace('name="glyphora-support-address" content=""',
      'name="glyphora-support-address" content="help@example.org"');
    assert.notEqual(configured, served, 'the page has the setting');
    await route.fulfill({ status: 200, contentType: 'text/html; charset=utf-8', body: configured });
  });
  await page.addInitScript(() => {
    window.glyphoraOpened = [];
    window.open = (url) => { window.glyphoraOpened.push(url); return null; };
  });
  const seen = h.watchConsole(page);
  await h.openGame(page, server.url);
  await closeTutorial(page);
  await h.command(page, 'tap ' + h.paths.settingButton);
  await h.waitForActive(page, h.paths.helpButton, true);
  await h.command(page, 'tap ' + h.paths.helpButton);
  await page.waitForFunction(() => window.glyphoraOpened.length > 0, null, { timeout: 10000 });
  const [opened] = await page.evaluate(() => window.glyphoraOpened);
  assert.ok(opened.startsWith('mailto:help@example.org?subject='), opened);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

const PNG_SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

// Opens the screenshot card and presses its share button.
async function shareFromCard(page) {
  await h.openGame(page, server.url);
  await closeTutorial(page);
  await h.command(page, 'tap ' + h.paths.shareButton);
  await h.waitForActive(page, 'ScreenshotCardCanvas/PolaroidUI', true);
  await page.waitForTimeout(1500);
  await h.command(page, 'tap ScreenshotCardCanvas/PolaroidUI/BackgroundImage/ShareOtherButton_Android');
}

test('the share button of the screenshot card downloads a PNG where the browser cannot share files', async () => {
  const context = await h.newPhone(browser);
  const page = await context.newPage();
  const downloaded = page.waitForEvent('download', { timeout: 30000 });
  await shareFromCard(page);
  const download = await downloaded;
  const bytes = fs.readFileSync(await download.path());
  assert.deepEqual([...bytes.subarray(0, 8)], PNG_SIGNATURE, 'a PNG file');
  assert.match(download.suggestedFilename(), /\.png$/);
  await context.close();
});

test('the share button of the screenshot card hands a PNG file to the Web Share API where the browser shares files', async () => {
  const context = await h.newPhone(browser);
  // A phone browser's file sharing (headless Chromium has none): what it is handed is kept.
  await context.addInitScript(() => {
    window.testShares = [];
    const canShare = (data) => Boolean(data && Array.isArray(data.files) && data.files.length > 0);
    const share = async (data) => {
      const file = data.files[0];
      const bytes = new Uint8Array(await file.arrayBuffer());
      let binary = '';
      for (const byte of bytes) binary += String.fromCharCode(byte);
      // The share of dark pixels: a picture drawn whole has few.
      const bitmap = await createImageBitmap(file);
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const drawing = canvas.getContext('2d');
      drawing.drawImage(bitmap, 0, 0);
      const pixels = drawing.getImageData(0, 0, bitmap.width, bitmap.height).data;
      let dark = 0;
      for (let i = 0; i < pixels.length; i += 4) if (pixels[i] + pixels[i + 1] + pixels[i + 2] < 30) dark += 1;
      window.testShares.push({ isFile: file instanceof File, name: file.name, type: file.type, base64: btoa(binary),
        files: data.files.length, dark: dark / (pixels.length / 4) });
    };
    Object.defineProperty(Navigator.prototype, 'canShare', { value: canShare, configurable: true });
    Object.defineProperty(Navigator.prototype, 'share', { value: share, configurable: true });
  });
  const page = await context.newPage();
  let downloads = 0;
  page.on('download', () => { downloads += 1; });
  await shareFromCard(page);
  await page.waitForFunction(() => window.testShares.length > 0, null, { timeout: 30000 });
  await page.waitForTimeout(500);
  const shares = await page.evaluate(() => window.testShares);
  assert.equal(shares.length, 1, 'shared once');
  const [shared] = shares;
  assert.equal(shared.isFile, true);
  assert.equal(shared.files, 1);
  assert.equal(shared.type, 'image/png');
  assert.match(shared.name, /\.png$/);
  const bytes = Buffer.from(shared.base64, 'base64');
  assert.deepEqual([...bytes.subarray(0, 8)], PNG_SIGNATURE, 'a PNG file');
  fs.writeFileSync(path.join(path.dirname(await h.screenshot(page, 'phone-390x844-web-share-page')), 'web-shared.png'), bytes);
  // Its header: a picture of the card, not an empty one.
  const [width, height] = [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
  assert.ok(width >= 300 && height >= 300, `the picture is ${width}x${height}`);
  assert.ok(shared.dark < 0.1, `the card is drawn whole (${Math.round(shared.dark * 100)}% dark pixels)`);
  assert.equal(downloads, 0, 'nothing downloaded');
  await context.close();
});

test('the scenario scripts give the same lines in the browser', async () => {
  const context = await h.newPhone(browser);
  const page = await context.newPage();
  await page.goto(server.url + 'index.html?driver');
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  const scenarios = path.join(__dirname, '..', 'scenarios');
  for (const [name, args] of [['demo_button', '--scene Demo'], ['hud_undo', '--scene PlayScene']]) {
    const script = fs.readFileSync(path.join(scenarios, name + '.script'), 'utf8');
    const expected = fs.readFileSync(path.join(scenarios, name + '.expected'), 'utf8').split('\n').filter(Boolean);
    const lines = await page.evaluate(([text, options]) => Module.runScript(text, options),
      [script, `--seed 7 --date 2026-06-15 --size 450x800 ${args}`]);
    assert.deepEqual(lines.map((l) => JSON.parse(l)), expected.map((l) => JSON.parse(l)), name);
  }
  await context.close();
});

for (const [locale, name] of [['ko-KR', 'korean'], ['th-TH', 'thai']]) {
  for (const [width, height] of [[390, 844], [360, 780]]) {
    test(`the ${name} page at ${width}x${height}`, async () => {
      const context = await h.newPhone(browser, { width, height, locale });
      const page = await context.newPage();
      const seen = h.watchConsole(page);
      await h.openGame(page, server.url);
      await h.waitForActive(page, h.paths.tutorial, true);
      await page.waitForTimeout(1000);
      await h.screenshot(page, `${name}-${width}x${height}-tutorial`);
      await closeTutorial(page);
      await h.command(page, 'tap HudCanvas/PlaySceneUI/MainUIAnchor/BottomUIAnchor/SettingButton');
      await page.waitForTimeout(800);
      await h.screenshot(page, `${name}-${width}x${height}-settings`);
      const fontTrouble = seen.lines.filter((line) => /cannot open font|cannot render/.test(line));
      assert.deepEqual(fontTrouble, []);
      assert.deepEqual(seen.errors, []);
      await context.close();
    });
  }
}

test('on a slow connection the loading screen shows how much of the game is downloaded', async () => {
  // About 5 s for the build at 4 MB/s.
  const host = await h.startStaticHost({ bytesPerSecond: 4 * 1024 * 1024 });
  const context = await h.newPhone(browser);
  try {
    const page = await context.newPage();
    const opened = page.goto(host.url);
    await page.waitForFunction(() => /^Loading\.\.\. [1-9][0-9]%$/.test(document.getElementById('loading-text').textContent),
      null, { timeout: 30000 });
    await h.screenshot(page, 'phone-390x844-loading');
    await opened;
    await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
    assert.equal(await page.evaluate(() => document.getElementById('loading').hidden), true, 'the loading screen is gone');
  } finally {
    await context.close();
    await host.stop();
  }
});

// What the loading screen says (its text and the page's language) and the language the game
// then started in (its setting, kept in its store).
async function loadingAndGameLanguage(page) {
  await h.openGame(page, server.url);
  await page.waitForFunction(() => {
    const kept = JSON.parse(localStorage.getItem('glyphora-prefs') || '{}');
    return kept.int && typeof kept.int.LocalizationIndex === 'number';
  }, null, { timeout: 20000 });
  return page.evaluate(() => ({
    text: document.getElementById('loading-text').textContent,
    lang: document.documentElement.lang,
    game: JSON.parse(localStorage.getItem('glyphora-prefs')).int.LocalizationIndex,
  }));
}

test("the loading screen is in the language the game starts in, with the game's own words", async () => {
  // [browser language, the game's language setting, the loading text, the page's language]
  const cases = [
    ['de-DE', 6, 'Lädt...', 'de'],
    ['zh-TW', 4, '載入中…', 'zh-Hant'],
    ['zh-Hans-HK', 3, '加载中…', 'zh-Hans'],
    ['pt-BR', 10, 'Carregando...', 'pt'],
    ['nl-NL', 0, 'Loading...', 'en'],
  ];
  for (const [locale, game, text, lang] of cases) {
    const context = await h.newPhone(browser, { locale });
    const page = await context.newPage();
    const seen = await loadingAndGameLanguage(page);
    assert.equal(seen.game, game, `${locale}: the game's language`);
    assert.ok(seen.text.startsWith(text), `${locale}: the loading screen says "${seen.text}"`);
    assert.equal(seen.lang, lang, `${locale}: the page's language`);
    await context.close();
  }
});

test('a language chosen in the settings is the loading screen\'s on the next visit', async () => {
  const context = await h.newPhone(browser, { locale: 'fr-FR' });
  const page = await context.newPage();
  assert.ok((await loadingAndGameLanguage(page)).text.startsWith('Chargement...'));
  await h.waitForActive(page, h.paths.tutorial, true);
  await h.command(page, 'tap ' + h.paths.tutorialOk);
  await h.waitForActive(page, h.paths.tutorial, false);
  await h.command(page, 'tap ' + h.paths.settingButton);
  await h.waitForActive(page, 'SettingsCanvas/SettingUI/BackgroundImage/Language_Button', true);
  await h.command(page, 'tap SettingsCanvas/SettingUI/BackgroundImage/Language_Button');
  const japanese = 'SettingsCanvas/LanguageSettingUI/BackgroundImage/Scroll View/Viewport/Content/LanguageButton5';
  await h.waitForActive(page, japanese, true);
  await h.command(page, 'tap ' + japanese);
  await page.reload();
  const seen = await loadingAndGameLanguage(page);
  assert.deepEqual([seen.game, seen.lang], [5, 'ja']);
  assert.ok(seen.text.startsWith('読み込み中…'), seen.text);
  await context.close();
});

// A picture of the page's origin, measured in the page: its size, its pixels that are not opaque,
// and those of its picture (not of its background, one colour a row: the row's first pixel)
// outside and inside the circle of 40 % of its width around its middle.
async function iconFacts(page, src) {
  return page.evaluate(async (url) => {
    const image = new Image();
    image.src = url;
    await image.decode();
    const [width, height] = [image.naturalWidth, image.naturalHeight];
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const drawing = canvas.getContext('2d');
    drawing.drawImage(image, 0, 0);
    const rgba = drawing.getImageData(0, 0, width, height).data;
    const facts = { size: `${width}x${height}`, transparent: 0, outside: 0, inside: 0 };
    const centre = [(width - 1) / 2, (height - 1) / 2];
    for (let y = 0; y < height; y += 1) {
      const row = 4 * y * width;
      for (let x = 0; x < width; x += 1) {
        const at = row + 4 * x;
        if (rgba[at + 3] !== 255) facts.transparent += 1;
        const difference = [0, 1, 2].reduce((sum, c) => sum + Math.abs(rgba[at + c] - rgba[row + c]), 0);
        if (difference <= 40) continue;
        if (Math.hypot(x - centre[0], y - centre[1]) > 0.4 * width) facts.outside += 1;
        else facts.inside += 1;
      }
    }
    return facts;
  }, src);
}

test('the browser would install the page: a valid manifest with a stable id, icons of their sizes and one for any shape', async () => {
  const phone = await h.newProfilePhone();
  try {
    const page = phone.context.pages()[0] || await phone.context.newPage();
    await h.openGame(page, server.url);
    const session = await phone.context.newCDPSession(page);
    const manifest = await session.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], 'the manifest parses');
    assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    // The identity an installed copy keeps whatever address it starts from.
    assert.equal((await session.send('Page.getAppId')).appId, new URL('/index.html', server.url).href);

    const icons = JSON.parse(manifest.data).icons;
    for (const icon of icons) {
      assert.equal((await iconFacts(page, icon.src)).size, icon.sizes, icon.src);
    }
    const maskable = icons.filter((icon) => icon.purpose.split(' ').includes('maskable'));
    assert.equal(maskable.length, 1, 'an icon that phones cut to their own shape');
    // Such an icon fills its square, and its picture stays in the circle that every shape keeps.
    const facts = await iconFacts(page, maskable[0].src);
    assert.equal(facts.transparent, 0, 'no transparent pixel');
    assert.equal(facts.outside, 0, 'no part of the picture outside the safe circle');
    const [width] = facts.size.split('x').map(Number);
    assert.ok(facts.inside > width * width * 0.1, `the picture fills the circle (${facts.inside} pixels)`);
  } finally {
    await phone.stop();
  }
});
