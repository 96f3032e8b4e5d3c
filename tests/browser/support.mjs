// What the browser tests share: headless Chromium (Debian's package, driven by puppeteer-core),
// a program's page loaded from the static server scripts/wasm-test.sh runs (TEXTWIN_PAGES_URL),
// the terminal component's buffer read cell by cell, keys typed and clicks made as a person
// would, and the golden screens of tests/fixtures (the format of tests/support/screen_fixture.h)
// that the cells are judged against.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const fixtureDir = path.join(here, '..', 'fixtures');

// How long a step may take before the test says what it was waiting for: a wait for a state,
// never a measure of speed.
const kStepLimitMs = 20000;

export function pagesUrl() {
  const url = process.env.TEXTWIN_PAGES_URL;
  assert.ok(url, 'TEXTWIN_PAGES_URL names the served pages (scripts/wasm-test.sh sets it)');
  return url.replace(/\/$/, '');
}

// Chromium with a profile of its own, removed when it closes.
export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'textwin-chromium-'));
  const args = [
    '--headless=new',
    '--disable-gpu',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({
    executablePath: process.env.TEXTWIN_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A program's page (NAME.html, with the address's query), once the program has shown its first
// screen and waits, or has ended. Errors of the page fail the test that loaded it.
export async function openPage(browser, name, query = '') {
  return openUrl(browser, `${pagesUrl()}/${name}.html${query}`);
}

// The same for a page at url.
export async function openUrl(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 800 });
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(url);
  await settled(page, 'the first screen');
  return page;
}

// Waits until the program waits for a key (or has ended) with everything it wrote shown, and
// it has made more than `waits` such waits.
export async function settled(page, what, waits = 0) {
  try {
    await page.waitForFunction(
      (after) => {
        const p = window.textwinPage;
        return p !== undefined && p.settled() && (p.waits > after || p.exitStatus !== null);
      },
      { timeout: kStepLimitMs, polling: 20 },
      waits,
    );
  } catch (error) {
    const state = await pageState(page);
    throw new Error(`waiting for ${what}: ${error.message}; the page: ${JSON.stringify(state)}`);
  }
  assert.deepEqual(page.errors, [], 'errors on the page');
}

// The run's state as the page holds it (web/textwin-page.js).
export function pageState(page) {
  return page.evaluate(() => {
    const p = window.textwinPage;
    if (p === undefined) {
      return null;
    }
    return {
      waits: p.waits,
      waiting: p.waiting,
      writesPending: p.writesPending,
      exitStatus: p.exitStatus,
      output: p.output,
      bells: p.bells,
      firstPaint: p.firstPaint,
      firstScreen: p.firstScreen,
      rows: p.terminal.rows,
      cols: p.terminal.cols,
    };
  });
}

// Types keys as a person does (puppeteer's names: 'Space', 'Enter', 'ArrowRight', 'Escape',
// 'KeyY', ...), one after another, each once the program has taken the one before and waits
// again, and returns when the program waits again (or has ended).
export async function press(page, ...keys) {
  for (const key of keys) {
    const { waits } = await pageState(page);
    await page.keyboard.press(key);
    await settled(page, `the screen after ${key}`, waits);
  }
}

// Text typed into the component, character by character.
export async function typeText(page, text) {
  const { waits } = await pageState(page);
  await page.keyboard.type(text);
  await settled(page, `the screen after typing ${JSON.stringify(text)}`, waits);
}

// The centre of a page cell (1-based) in the component, in the page's pixels.
export async function cellCentre(page, row, col) {
  return page.evaluate(
    (r, c) => {
      const t = window.textwinPage.terminal;
      const box = t.element.querySelector('.xterm-screen').getBoundingClientRect();
      return {
        x: box.left + ((c - 0.5) * box.width) / t.cols,
        y: box.top + ((r - 0.5) * box.height) / t.rows,
      };
    },
    row,
    col,
  );
}

// A left click on a cell, and the wait until the program has waited again as often as the
// click gives it events (a press and a release where the program has the mouse on; a click
// only focuses the component elsewhere, and gives none).
export async function click(page, row, col, events = 2) {
  const { waits } = await pageState(page);
  const { x, y } = await cellCentre(page, row, col);
  await page.mouse.click(x, y);
  if (events > 0) {
    await settled(page, `the screen after a click at row ${row} col ${col}`, waits + events - 1);
  }
}

// The component's screen (its viewport) as cells: glyph (the character with its marks; '' in
// the second cell of a wide character), width (the cells the character takes: 1, 2 in the first
// cell of a wide character, 0 in its second), colours and flags, row by row. fg and bg:
// 0xRRGGBB where the component holds a 24-bit colour, else null (its own colour or a palette
// colour, which the page never sends).
export async function readScreen(page) {
  return page.evaluate(() => {
    const t = window.textwinPage.terminal;
    const buffer = t.buffer.active;
    const cell = buffer.getNullCell();
    const rows = [];
    for (let y = 0; y < t.rows; y++) {
      const line = buffer.getLine(buffer.viewportY + y);
      const cells = [];
      for (let x = 0; x < t.cols; x++) {
        line.getCell(x, cell);
        const width = cell.getWidth();
        cells.push({
          glyph: cell.getChars() || (width === 0 ? '' : ' '),
          width,
          fg: cell.isFgRGB() ? cell.getFgColor() : null,
          bg: cell.isBgRGB() ? cell.getBgColor() : null,
          bold: cell.isBold() !== 0,
          underline: cell.isUnderline() !== 0,
          blink: cell.isBlink() !== 0,
          inverse: cell.isInverse() !== 0,
        });
      }
      rows.push(cells);
    }
    return rows;
  });
}

// The screen's rows as text (a wide character once), trailing blanks trimmed.
export function screenText(screen) {
  return screen.map((row) =>
    row
      .map((cell) => cell.glyph)
      .join('')
      .replace(/ +$/, ''),
  );
}

// The VGA palette of the sixteen text colours, by CGA index, as 0xRRGGBB.
export const kVga = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa, 0x555555,
  0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];

function hex(value) {
  return value === null ? 'none' : value.toString(16).padStart(6, '0');
}

// What differs between a component cell and the look of glyph in attribute attr in 24-bit
// colour: the glyph, the foreground (where a glyph shows it: an erase leaves the component's
// own foreground on a blank, which shows nowhere), the background, blink, and no bold,
// underline or reverse. Empty where they agree.
export function cellDifference(cell, glyph, attr) {
  const wrong = [];
  if (cell.glyph !== glyph) {
    wrong.push(`glyph '${cell.glyph}' want '${glyph}'`);
  }
  const fg = kVga[attr & 0x0f];
  if (glyph !== ' ' && cell.fg !== fg) {
    wrong.push(`fg ${hex(cell.fg)} want ${hex(fg)}`);
  }
  const bg = kVga[(attr >> 4) & 0x07];
  if (cell.bg !== bg) {
    wrong.push(`bg ${hex(cell.bg)} want ${hex(bg)}`);
  }
  const blink = (attr & 0x80) !== 0;
  if (cell.blink !== blink) {
    wrong.push(`blink ${cell.blink} want ${blink}`);
  }
  if (cell.bold || cell.underline || cell.inverse) {
    wrong.push('bold, underline or reverse set');
  }
  return wrong.join('; ');
}

// Every differing cell of rows 1-25, columns 1-80, one line each ("row 5 col 21: ..."), at
// most `limit` of them and then a count of the rest; empty where the screen is the fixture's.
export function fixtureDifferences(screen, fixture, limit = 20) {
  const lines = [];
  let count = 0;
  for (let row = 0; row < 25; row++) {
    for (let col = 0; col < 80; col++) {
      const want = { glyph: fixture.glyphs[row][col], attr: fixture.attrs[row][col] };
      const wrong = cellDifference(screen[row][col], want.glyph, want.attr);
      if (wrong !== '' && count++ < limit) {
        lines.push(`row ${row + 1} col ${col + 1}: ${wrong}`);
      }
    }
  }
  if (count > limit) {
    lines.push(`... and ${count - limit} more cells`);
  }
  return lines.join('\n');
}

// A golden screen of tests/fixtures/screens: 25 rows of 80 glyphs and of 80 attributes.
//   # comment lines
//   glyphs
//   |<80 glyphs>|            25 rows, between bars
//   attributes L=HH L=HH ... the legend: a letter and the attribute byte in hex
//   |<80 letters>|           25 rows
export function loadScreenFixture(name) {
  const file = path.join(fixtureDir, 'screens', name);
  const glyphs = [];
  const attrs = [];
  const legend = new Map();
  let section = null;
  const lines = fs.readFileSync(file, 'utf8').split('\n');
  lines.forEach((line, index) => {
    const where = `${file}:${index + 1}`;
    if (line === '' || line.startsWith('#')) {
      return;
    }
    if (line === 'glyphs') {
      section = glyphs;
      return;
    }
    if (line.startsWith('attributes')) {
      section = attrs;
      for (const entry of line.slice(10).trim().split(/\s+/)) {
        assert.match(entry, /^.=[0-9A-Fa-f]{2}$/, `${where}: bad legend entry ${entry}`);
        legend.set(entry[0], parseInt(entry.slice(2), 16));
      }
      return;
    }
    const cells = Array.from(line);
    assert.ok(
      cells.length === 82 && cells[0] === '|' && cells[81] === '|',
      `${where}: a row is 80 cells between two bars`,
    );
    assert.ok(section !== null && section.length < 25, `${where}: a row outside a section of 25`);
    const row = cells.slice(1, 81);
    if (section === glyphs) {
      glyphs.push(row);
    } else {
      attrs.push(
        row.map((letter) => {
          assert.ok(legend.has(letter), `${where}: attribute letter ${letter} not in the legend`);
          return legend.get(letter);
        }),
      );
    }
  });
  assert.equal(glyphs.length, 25, `${file}: 25 glyph rows`);
  assert.equal(attrs.length, 25, `${file}: 25 attribute rows`);
  return { glyphs, attrs };
}

// The power-on screen: every cell a blank in attribute 0x07.
export function blankScreen() {
  return {
    glyphs: Array.from({ length: 25 }, () => Array(80).fill(' ')),
    attrs: Array.from({ length: 25 }, () => Array(80).fill(0x07)),
  };
}

// A screen of tests/fixtures/demo: the 25 lines the demo writes without a terminal, trailing
// blanks trimmed, after comment lines.
export function loadTextFixture(name) {
  const lines = fs.readFileSync(path.join(fixtureDir, 'demo', name), 'utf8').split('\n');
  let first = 0;
  while (lines[first].startsWith('#')) {
    first++;
  }
  return lines.slice(first, first + 25);
}
