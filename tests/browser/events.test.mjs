// The browser tests' own page (textwin-events.html, tests/browser/events_main.cpp): the events
// a program is given on a page, each as the program names it: keys with their modifiers,
// clicks at page cells, a paste (and one whose end never comes), resizes of the component (and
// the screen repainted after them); and an exception of the typed interface thrown and caught
// before the first wait.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import {
  cellDifference,
  click,
  launchBrowser,
  openPage,
  pageState,
  press,
  readScreen,
  screenText,
  settled,
  typeText,
} from './support.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

const kWindow = 0x1f; // white on blue

// The program's log of events: rows 5-20 of its window (screen rows 6-21), the newest last.
async function eventLog(page) {
  return screenText(await readScreen(page))
    .slice(5, 21)
    .map((line) => line.slice(1, 79).trim())
    .filter((line) => line !== '');
}

// Where the window does not fill the page: its frame (the title aside) and every cell in the
// window's colours. Empty where it does.
async function windowDifferences(page) {
  const screen = await readScreen(page);
  const frame = (row, col) => {
    if (row === 1 || row === 25) {
      if (col === 1) return row === 1 ? '┌' : '└';
      if (col === 80) return row === 1 ? '┐' : '┘';
      return row === 25 ? '─' : null;
    }
    return col === 1 || col === 80 ? '│' : null;
  };
  const wrong = [];
  for (let row = 1; row <= 25; row++) {
    for (let col = 1; col <= 80; col++) {
      const cell = screen[row - 1][col - 1];
      const difference = cellDifference(cell, frame(row, col) ?? cell.glyph, kWindow);
      if (difference !== '') {
        wrong.push(`(${row}, ${col}): ${difference}`);
      }
    }
  }
  return wrong.slice(0, 10).join('\n');
}

// Keys held and pressed together (puppeteer's names), and the wait for the program.
async function chord(page, held, key) {
  const { waits } = await pageState(page);
  for (const modifier of held) {
    await page.keyboard.down(modifier);
  }
  await page.keyboard.press(key);
  for (const modifier of held.reverse()) {
    await page.keyboard.up(modifier);
  }
  await settled(page, `the screen after ${held.join('+')}+${key}`, waits);
}

// A resize of the component. cleared: its screen is erased first, so that what it shows
// after is only what the program paints.
async function resize(page, cols, rows, cleared = false) {
  const { waits } = await pageState(page);
  await page.evaluate(
    (c, r, clear) => {
      const terminal = window.textwinPage.terminal;
      terminal.write(clear ? '\x1b[2J' : '', () => terminal.resize(c, r));
    },
    cols,
    rows,
    cleared,
  );
  await settled(page, `the screen after a resize to ${cols} x ${rows}`, waits);
}

describe('the events page', () => {
  it('shows the text of the exception it caught, before its first wait', async () => {
    const page = await openPage(browser, 'textwin-events');
    const text = screenText(await readScreen(page));
    const caught = '│ Caught: textwin::typed::WinOpen: height 30 is out of range (1-25 rows)';
    assert.equal(text[2].slice(0, caught.length), caught);
    assert.equal(await windowDifferences(page), '');
    await page.close();
  });

  it('names each key as the program is given it', async () => {
    const page = await openPage(browser, 'textwin-events');
    await press(page, 'F1', 'ArrowUp', 'Home', 'Delete', 'Enter', 'Tab');
    await chord(page, ['Shift'], 'ArrowUp');
    await chord(page, ['Control'], 'ArrowLeft');
    await chord(page, ['Shift'], 'F5');
    await chord(page, ['Alt'], 'KeyX');
    await typeText(page, 'é');
    // Characters the code page lacks (UTF-8 of 2, 3 and 4 bytes): '?' carrying the character,
    // which the page shows (the emoji over two cells: the component's own width table gives it
    // one, so the second shows as a blank).
    await typeText(page, 'Ł€😀');
    assert.deepEqual(await eventLog(page), [
      'key F1',
      'key Up',
      'key Home',
      'key Del',
      'key Enter',
      'key Tab',
      'key Shift+Up',
      'key Ctrl+Left',
      'key Shift+F5',
      'key Alt+X',
      'key é U+00E9',
      'key Ł U+0141',
      'key € U+20AC',
      'key 😀  U+1F600',
    ]);
    await page.close();
  });

  it('gives clicks at the page cells they were made on', async () => {
    const page = await openPage(browser, 'textwin-events');
    await click(page, 10, 40);
    await click(page, 25, 80);
    assert.deepEqual(await eventLog(page), [
      'mouse press left at row 10 col 40',
      'mouse release left at row 10 col 40',
      'mouse press left at row 25 col 80',
      'mouse release left at row 25 col 80',
    ]);
    await page.close();
  });

  it('gives a paste as one event, in UTF-8', async () => {
    const page = await openPage(browser, 'textwin-events');
    const { waits } = await pageState(page);
    await page.evaluate(() => window.textwinPage.terminal.paste('Grüße, 12 €'));
    await settled(page, 'the screen after the paste', waits);
    // The euro sign is not in code page 437: the window shows it from the page's plane.
    assert.deepEqual(await eventLog(page), ['paste "Grüße, 12 €"']);
    await page.close();
  });

  it('ends a paste whose end mark never comes after a second without a byte', async () => {
    const page = await openPage(browser, 'textwin-events');
    // The component sends the paste's start and its text, and then nothing.
    await page.evaluate(() => window.textwinPage.terminal.input('\x1b[200~Grüße', false));
    const limit = Date.now() + 20000;
    let log = await eventLog(page);
    while (log.length === 0 && Date.now() < limit) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      log = await eventLog(page);
    }
    assert.deepEqual(log, ['paste "Grüße"'], 'the paste, once its silence has lasted');
    await settled(page, 'the screen after the paste');
    await press(page, 'Enter', 'KeyA');
    assert.deepEqual(await eventLog(page), ['paste "Grüße"', 'key Enter', 'key a']);
    await page.close();
  });

  it('follows resizes of the component, repainting the page after each', async () => {
    const page = await openPage(browser, 'textwin-events');
    await resize(page, 100, 30, true);
    assert.equal(await windowDifferences(page), '', 'on the larger component');
    await resize(page, 60, 20);
    // What fits of the page, cut at the component's edge (nothing wraps).
    const cut = screenText(await readScreen(page));
    assert.equal(cut.length, 20);
    assert.equal(cut[0], '┌' + '─'.repeat(35) + ' Events ' + '─'.repeat(16));
    assert.equal(cut[19], '│');
    await resize(page, 80, 25, true);
    assert.deepEqual(await eventLog(page), [
      'resize to 30 x 100',
      'resize to 20 x 60',
      'resize to 25 x 80',
    ]);
    assert.match(screenText(await readScreen(page))[22], /^│ Display 25 x 80 /);
    assert.equal(await windowDifferences(page), '', 'after the smaller component');
    await page.close();
  });

  it('ends on Escape, its last line below the screen', async () => {
    const page = await openPage(browser, 'textwin-events');
    await press(page, 'KeyA', 'Escape');
    const ended = await pageState(page);
    assert.equal(ended.exitStatus, 0);
    assert.deepEqual(ended.output, ['The events page ended.']);
    await page.close();
  });
});
