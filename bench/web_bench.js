#!/usr/bin/env node
// Benchmark of the browser version in the system's Chromium as a phone (390x844, pixel ratio 3):
// time from navigation to the first frame of the play scene, CPU per move with 200 arrow keys at
// a 120 ms pace, JS heap and WebAssembly memory after them. Build first (scripts/web/build), then
//   node bench/web_bench.js [ROUNDS]       (after npm ci in tests/web)
// It serves build/web/site with build/release's glyphora-server on loopback. PIXEL_RATIO=1 runs
// the same at 1 device pixel per CSS pixel; GAME_DATE=YYYY-MM-DD plays on that day (winter brings
// falling snow). "game frames" is the time inside the game's frame
// function; the rest of the main thread's time is the browser's (WebGL, compositing).
'use strict';
const path = require('node:path');
const h = require(path.join(__dirname, '..', 'tests', 'web', 'harness.js'));

const MOVES = 200;
const PACE_MS = 120;
const IDLE_MS = 5000;
const KEYS = ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown'];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function metrics(session) {
  const { metrics: list } = await session.send('Performance.getMetrics');
  return Object.fromEntries(list.map((m) => [m.name, m.value]));
}

async function round(browser, url) {
  const context = await h.newPhone(browser, { pixelRatio: Number(process.env.PIXEL_RATIO || 3) });
  // GAME_DATE=2026-06-15 plays on that day (the page's clock stands still there; timers run).
  if (process.env.GAME_DATE) await context.clock.setFixedTime(new Date(process.env.GAME_DATE + 'T12:00:00'));
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send('Performance.enable');
  await page.goto(url);
  // The play scene's first frame: its HUD is in the scene (polled every 10 ms).
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { polling: 10, timeout: 60000 });
  const firstPlayMs = await page.waitForFunction(() => {
    const [line] = Module.command('dump HudCanvas/PlaySceneUI');
    return line !== undefined && JSON.parse(line).activeInHierarchy === true ? performance.now() : 0;
  }, null, { polling: 10, timeout: 60000 }).then((handle) => handle.jsonValue());
  await h.waitForActive(page, h.paths.tutorial, true);
  await h.command(page, 'tap ' + h.paths.tutorialOk);
  await page.waitForTimeout(1000);

  // Time spent inside the game's frame function, apart from the browser's own drawing work.
  await page.evaluate(() => {
    const original = Browser.mainLoop.runIter;
    window.glyphoraFrameMs = 0;
    Browser.mainLoop.runIter = function (frame) {
      const started = performance.now();
      original.call(this, frame);
      window.glyphoraFrameMs += performance.now() - started;
    };
  });
  const idleBefore = await metrics(session);
  const idleFrameMs = await page.evaluate(() => window.glyphoraFrameMs);
  await page.waitForTimeout(IDLE_MS);
  const idleAfter = await metrics(session);
  const idleCore = (idleAfter.TaskDuration - idleBefore.TaskDuration) / (IDLE_MS / 1000);
  const idleGameCore = (await page.evaluate(() => window.glyphoraFrameMs) - idleFrameMs) / IDLE_MS;

  const before = await metrics(session);
  const frameMsBefore = await page.evaluate(() => window.glyphoraFrameMs);
  const started = Date.now();
  for (let i = 0; i < MOVES; i += 1) {
    await page.keyboard.press(KEYS[i % KEYS.length]);
    const due = started + (i + 1) * PACE_MS;
    const wait = due - Date.now();
    if (wait > 0) await page.waitForTimeout(wait);
  }
  await page.waitForTimeout(500);
  const after = await metrics(session);
  const gameMsPerMove = (await page.evaluate(() => window.glyphoraFrameMs) - frameMsBefore) / MOVES;
  const cpuSeconds = after.TaskDuration - before.TaskDuration;
  const wasmBytes = await page.evaluate(() => Module.HEAPU8.length);
  await context.close();
  return {
    firstPlayMs,
    idleCore,
    idleGameCore,
    gameMsPerMove,
    cpuPerMoveMs: (cpuSeconds * 1000) / MOVES,
    jsHeapMiB: after.JSHeapUsedSize / 1048576,
    wasmMiB: wasmBytes / 1048576,
  };
}

(async () => {
  const rounds = Number(process.argv[2] || 3);
  const server = await h.startServer();
  const browser = await h.launchBrowser();
  const results = [];
  try {
    for (let i = 0; i < rounds; i += 1) results.push(await round(browser, server.url));
  } finally {
    await browser.close();
    await server.stop();
  }
  const pick = (name) => median(results.map((r) => r[name]));
  console.log(`web build in Chromium as a phone, ${rounds} rounds, medians:`);
  console.log(`  navigation -> first play frame      ${pick('firstPlayMs').toFixed(0)} ms`);
  console.log(`  main-thread CPU while idle          ${pick('idleCore').toFixed(3)} core` +
    ` (game frames ${pick('idleGameCore').toFixed(3)} core)`);
  console.log(`  main-thread CPU per move (120 ms)   ${pick('cpuPerMoveMs').toFixed(2)} ms` +
    ` (game frames ${pick('gameMsPerMove').toFixed(2)} ms)`);
  console.log(`  JS heap after ${MOVES} moves          ${pick('jsHeapMiB').toFixed(1)} MiB`);
  console.log(`  WebAssembly memory after ${MOVES} moves ${pick('wasmMiB').toFixed(1)} MiB`);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
