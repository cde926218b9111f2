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

test('after the first visit the game starts offline', async () => {
  const context = await h.newPhone(browser);
  const page = await context.newPage();
  await h.openGame(page, server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  // The worker takes the page over once it is active; the build is then in its cache.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null || caches.keys().then((k) => k.length > 0));
  await page.waitForFunction(async () => {
    const names = await caches.keys();
    if (names.length === 0) return false;
    const cache = await caches.open(names[0]);
    return (await cache.keys()).length >= 10;
  }, null, { timeout: 30000 });
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  await h.waitForActive(page, h.paths.tutorial, true);
  await context.close();
});

test('the share button of the screenshot card hands over a PNG', async () => {
  const context = await h.newPhone(browser);
  const page = await context.newPage();
  await h.openGame(page, server.url);
  await closeTutorial(page);
  await h.command(page, 'tap ' + h.paths.shareButton);
  await h.waitForActive(page, 'ScreenshotCardCanvas/PolaroidUI', true);
  await page.waitForTimeout(1500);
  const downloaded = page.waitForEvent('download', { timeout: 15000 });
  await h.command(page, 'tap ScreenshotCardCanvas/PolaroidUI/BackgroundImage/ShareOtherButton_Android');
  const download = await downloaded;
  const file = await download.path();
  const bytes = fs.readFileSync(file);
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], 'a PNG file');
  assert.match(download.suggestedFilename(), /\.png$/);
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
