// Figures of the pages, for the README's note (scripts/wasm-test.sh --measure runs this with
// the pages served): each program's size (its module, wasm + js, and what every page loads
// besides), the time from the navigation to the first screen (the program waits for a key with
// it shown) over fresh loads, and the processor time the browser takes while a program waits
// for a key, next to the same page once its program has ended.
//   node tests/browser/measure.mjs PAGES_FOLDER [LOADS]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { launchBrowser, pageState, pagesUrl, press, settled } from './support.mjs';

const folder = process.argv[2];
const loads = Number(process.argv[3] || 7);
const programs = ['textwin-demo', 'hello', 'confirm', 'error-reporter'];
const shared = ['xterm.js', 'xterm.css', 'addon-unicode11.js', 'textwin-page.js', 'page.css'];

function sizes(files) {
  let raw = 0;
  let gzip = 0;
  for (const file of files) {
    const bytes = fs.readFileSync(path.join(folder, file));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, gzip };
}

function kib(bytes) {
  return (bytes / 1024).toFixed(1);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

console.log('Sizes in KiB (gzip -9 in brackets):');
console.log('| page | wasm | js | wasm + js | with the page files |');
console.log('|---|---|---|---|---|');
const common = sizes(shared);
for (const program of programs) {
  const wasm = sizes([`${program}.wasm`]);
  const js = sizes([`${program}.js`]);
  const both = sizes([`${program}.wasm`, `${program}.js`]);
  const all = sizes([`${program}.wasm`, `${program}.js`, `${program}.html`, ...shared]);
  console.log(
    `| ${program} | ${kib(wasm.raw)} (${kib(wasm.gzip)}) | ${kib(js.raw)} (${kib(js.gzip)}) | ` +
      `${kib(both.raw)} (${kib(both.gzip)}) | ${kib(all.raw)} (${kib(all.gzip)}) |`,
  );
}
console.log(`(the page files, the same for every page: ${kib(common.raw)} (${kib(common.gzip)}))`);

const browser = await launchBrowser();

// The browser's processor time so far, in milliseconds: every process it started.
function browserCpuMs() {
  const root = browser.process().pid;
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) {
      continue;
    }
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const ticks = Number(fields[11]) + Number(fields[12]); // utime + stime
      children.set(Number(entry), { parent: Number(fields[1]), ticks });
    } catch {
      // gone meanwhile
    }
  }
  let ticks = 0;
  const within = (pid) => {
    for (let p = pid; p > 1; p = children.get(p)?.parent ?? 0) {
      if (p === root) {
        return true;
      }
    }
    return false;
  };
  for (const [pid, info] of children) {
    if (within(pid)) {
      ticks += info.ticks;
    }
  }
  return (ticks * 1000) / 100; // USER_HZ
}

// A fresh load, in a context of its own (nothing cached).
async function load(program, query = '') {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(`${pagesUrl()}/${program}.html${query}`);
  await settled(page, 'the first screen');
  return { context, page };
}

console.log(`\nTime to the first screen, ms from the navigation (median of ${loads} fresh loads):`);
console.log('| page | first bytes shown | first screen, waiting for a key |');
console.log('|---|---|---|');
const kLoaded = [
  ['textwin-demo', ''],
  ['hello', ''],
  ['confirm', ''],
  ['error-reporter', '?error=53'],
];
for (const [program, query] of kLoaded) {
  const paints = [];
  const screens = [];
  for (let i = 0; i < loads; i++) {
    const { context, page } = await load(program, query);
    const state = await pageState(page);
    paints.push(state.firstPaint);
    screens.push(state.firstScreen);
    await context.close();
  }
  const [paint, screen] = [median(paints).toFixed(0), median(screens).toFixed(0)];
  console.log(`| ${program}${query} | ${paint} | ${screen} |`);
}

// The browser's processor time over `ms` of a page left alone, and the page's main thread's
// (the program and the component run there).
async function idleCpu(page, ms) {
  const before = { browser: browserCpuMs(), main: (await page.metrics()).TaskDuration };
  await new Promise((resolve) => setTimeout(resolve, ms));
  const after = { browser: browserCpuMs(), main: (await page.metrics()).TaskDuration };
  return { browser: after.browser - before.browser, main: (after.main - before.main) * 1000 };
}

const kIdleMs = 5000;
console.log(
  `\nProcessor time over ${kIdleMs / 1000} s left alone ` +
    "(ms; the whole browser / the page's main thread):",
);
console.log('| page | waiting for a key | after the program ended |');
console.log('|---|---|---|');
for (const [program, query, key] of [
  ['textwin-demo', '', 'Escape'],
  ['error-reporter', '?error=53', 'Enter'],
]) {
  const { context, page } = await load(program, query);
  // The browser compiles the module again in the background once it runs (the optimising
  // tier), in the first seconds after the load: that is over before the measure.
  await idleCpu(page, kIdleMs);
  const waiting = await idleCpu(page, kIdleMs);
  await press(page, key);
  await idleCpu(page, 1000);
  const ended = await idleCpu(page, kIdleMs);
  console.log(
    `| ${program}${query} | ${waiting.browser.toFixed(0)} / ${waiting.main.toFixed(1)} | ` +
      `${ended.browser.toFixed(0)} / ${ended.main.toFixed(1)} |`,
  );
  await context.close();
}
await browser.close();
