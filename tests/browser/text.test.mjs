// The page of text beyond the code page (textwin-text.html, tests/browser/text_main.cpp): the
// component's buffer read back cell by cell, each character in its cell, a wide one over two
// (the buffer's widths 2 then 0), nothing shifted after them, at the page's last column and a
// window's edges; every cell as the library holds it (the program writes them below the screen);
// and a window opened over the text and removed.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import {
  cellDifference,
  launchBrowser,
  openPage,
  pageState,
  press,
  readScreen,
  typeText,
} from './support.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

const kText = 0x0f;
const kWindow = 0x1e;

// The program's last account of its cells (text_main.cpp): rows of { width, attr, glyph }.
async function libraryCells(page) {
  const { output } = await pageState(page);
  const start = output.lastIndexOf('screen');
  assert.ok(start >= 0 && output.length >= start + 26, 'the program wrote its cells');
  return output.slice(start + 1, start + 26).map((line) => {
    const cells = line.split('\t');
    assert.equal(cells.length, 80, `80 cells in ${JSON.stringify(line)}`);
    return cells.map((cell) => ({
      width: Number(cell[0]),
      attr: parseInt(cell.slice(1, 3), 16),
      glyph: cell.slice(3),
    }));
  });
}

// What a screen shows: the cells with no foreground on a blank (where an erase leaves the
// component's own and a write the window's, and neither shows).
function visible(screen) {
  return screen.map((row) =>
    row.map((cell) => (cell.glyph === ' ' ? { ...cell, fg: null } : cell)),
  );
}

// Where the component's cells differ from the library's, one line a cell, at most 20.
function differences(screen, library) {
  const wrong = [];
  for (let row = 0; row < 25; row++) {
    for (let col = 0; col < 80; col++) {
      const shown = screen[row][col];
      const held = library[row][col];
      const where = `(${row + 1}, ${col + 1})`;
      if (shown.width !== held.width) {
        wrong.push(`${where}: width ${shown.width} want ${held.width} ('${held.glyph}')`);
      } else if (held.width === 0) {
        if (shown.glyph !== '') {
          wrong.push(`${where}: '${shown.glyph}' in the second cell of a wide character`);
        }
      } else {
        const difference = cellDifference(shown, held.glyph, held.attr);
        if (difference !== '') {
          wrong.push(`${where}: ${difference}`);
        }
      }
    }
  }
  return wrong.slice(0, 20).join('\n');
}

// Text as the cells it takes: each character (with its marks) and its width, from widths, a
// digit a character (1 where widths is shorter); the second cell of a wide one is ''.
function laidOut(text, widths = '') {
  const characters = Array.from(
    new Intl.Segmenter('en', { granularity: 'grapheme' }).segment(text),
    (s) => s.segment,
  );
  const cells = [];
  characters.forEach((glyph, i) => {
    const width = Number(widths[i] ?? '1');
    cells.push({ glyph, width });
    if (width === 2) {
      cells.push({ glyph: '', width: 0 });
    }
  });
  return cells;
}

// What the page shows, written down from what text_main.cpp draws: rows and columns 1-based;
// a text's cells run on at the next row's start past column 80.
const kShown = [
  { what: 'Latin', row: 2, col: 3, text: 'Łukasz€ Überschrift ✓|', attr: kText },
  { what: 'Cyrillic', row: 3, col: 3, text: 'Привет, мир|', attr: kText },
  { what: 'Greek', row: 4, col: 3, text: 'Καλημέρα κόσμε|', attr: kText },
  { what: 'Chinese', row: 5, col: 3, text: '中文的字|', widths: '22221', attr: kText },
  {
    what: 'Japanese',
    row: 6,
    col: 3,
    text: '日本語のテキスト|',
    widths: '222222221',
    attr: kText,
  },
  { what: 'emoji', row: 7, col: 3, text: '😀 👍|', widths: '2121', attr: kText },
  { what: 'combining marks', row: 8, col: 3, text: 'Cafe\u0301 n\u0303|', attr: kText },
  {
    what: 'wide characters up to the last column',
    row: 10,
    col: 73,
    text: '末尾😀中',
    widths: '2222',
    attr: kText,
  },
  { what: 'and nothing after them', row: 11, col: 1, text: ' ', attr: 0x07 },
  {
    what: 'a wide character cut by the last column: two blanks, one each side of the wrap',
    row: 12,
    col: 78,
    text: 'ab  x',
    attr: kText,
  },
  { what: 'narrow characters at the last column', row: 14, col: 79, text: 'Ж€', attr: kText },
  {
    what: 'a window line',
    row: 11,
    col: 26,
    text: '│ Ωmega Жук 中文|',
    widths: '111111111111221',
    attr: kWindow,
  },
  {
    what: 'a wide character at the window side, inside the frame',
    row: 12,
    col: 52,
    text: ' 字│',
    widths: '121',
    attr: kWindow,
  },
  {
    what: 'a wide character cut by the window side: two blanks, the second over the frame',
    row: 13,
    col: 52,
    text: ' a  ',
    attr: kWindow,
  },
  {
    what: 'a wide character at the window first column',
    row: 14,
    col: 26,
    text: '│😀Ж ',
    widths: '1211',
    attr: kWindow,
  },
];

describe('the page of text beyond the code page', () => {
  it('shows each character in its cell, a wide one over two, nothing shifted', async () => {
    const page = await openPage(browser, 'textwin-text');
    // The component takes Unicode 11's widths (web/textwin-page.js), under which emoji are wide.
    assert.equal(
      await page.evaluate(() => window.textwinPage.terminal.unicode.activeVersion),
      '11',
    );
    const screen = await readScreen(page);
    const wrong = [];
    for (const shown of kShown) {
      let row = shown.row - 1;
      let col = shown.col - 1;
      for (const want of laidOut(shown.text, shown.widths)) {
        const cell = screen[row][col];
        const where = `${shown.what}: (${row + 1}, ${col + 1})`;
        if (cell.width !== want.width) {
          wrong.push(`${where}: width ${cell.width} want ${want.width} for '${want.glyph}'`);
        } else if (want.width === 0) {
          if (cell.glyph !== '') {
            wrong.push(`${where}: '${cell.glyph}' in the second cell of a wide character`);
          }
        } else {
          const difference = cellDifference(cell, want.glyph, shown.attr);
          if (difference !== '') {
            wrong.push(`${where}: ${difference}`);
          }
        }
        if (++col === 80) {
          col = 0;
          row++;
        }
      }
    }
    assert.equal(wrong.join('\n'), '');
    // The window's title, centred on its top side, wide characters in it.
    const title = screen[9].findIndex((cell) => cell.glyph === '中');
    assert.ok(title > 25 && title < 54, 'the title on the window top');
    assert.deepEqual(
      screen[9].slice(title - 2, title + 8).map((cell) => [cell.glyph, cell.width]),
      [
        ['─', 1],
        [' ', 1],
        ['中', 2],
        ['', 0],
        ['文', 2],
        ['', 0],
        [' ', 1],
        ['✓', 1],
        [' ', 1],
        ['─', 1],
      ],
    );
    // Every cell as the library holds it.
    assert.equal(differences(screen, await libraryCells(page)), '');
    await page.close();
  });

  it('gives the text back when a window opened over it is removed', async () => {
    const page = await openPage(browser, 'textwin-text');
    const first = await readScreen(page);
    const held = await libraryCells(page);
    await typeText(page, 'o');
    const over = await readScreen(page);
    assert.equal(differences(over, await libraryCells(page)), '', 'the window over the text');
    // Its edges cut 本 (columns 5-6) and キ (13-14) on row 6: the halves outside stay as their
    // own cells, none of the window's shifted.
    assert.equal(over[5][5].glyph, '║');
    assert.equal(over[5][12].glyph, '║');
    assert.equal(over[4][6].glyph, 'ñ');
    assert.deepEqual([over[4][7].width, over[4][7].glyph, over[4][8].width], [2, '中', 0]);
    await typeText(page, 'r');
    const back = await readScreen(page);
    assert.equal(differences(back, held), '', 'the text given back');
    assert.deepEqual(visible(back), visible(first), 'the first screen again');
    await press(page, 'Escape');
    assert.equal((await pageState(page)).exitStatus, 0);
    await page.close();
  });
});
