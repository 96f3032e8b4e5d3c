// The examples' pages (hello.html, confirm.html): their screens, cell by cell where the
// program says what it draws, after each key typed.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import {
  blankScreen,
  cellDifference,
  fixtureDifferences,
  launchBrowser,
  openPage,
  pageState,
  press,
  readScreen,
} from './support.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

// Where the screen shows other than the glyphs of text in attr from (row, col) on (1-based);
// empty where it agrees.
function textDifferences(screen, row, col, text, attr) {
  return Array.from(text)
    .map((glyph, i) => {
      const wrong = cellDifference(screen[row - 1][col - 1 + i], glyph, attr);
      return wrong === '' ? '' : `(${row}, ${col + i}): ${wrong}`;
    })
    .filter((line) => line !== '')
    .join('\n');
}

// Asserts that the screen shows text in attr from (row, col) on.
function expectText(screen, row, col, text, attr) {
  assert.equal(textDifferences(screen, row, col, text, attr), '', `row ${row}, col ${col}`);
}

describe('the hello page', () => {
  it('shows two windows, a key after each, and leaves the screen as it found it', async () => {
    const page = await openPage(browser, 'hello');
    const yellowOnBlue = 0x1e;
    let screen = await readScreen(page);
    expectText(screen, 6, 20, '╔═══════════════ Hello ════════════════╗', yellowOnBlue);
    expectText(screen, 9, 20, '║ A window from the installed library. ║', yellowOnBlue);
    expectText(screen, 11, 20, '║             Press any key            ║', yellowOnBlue);
    await press(page, 'KeyA');
    screen = await readScreen(page);
    const whiteOnRed = 0x4f;
    expectText(screen, 12, 30, '┌────────────────────────────┐', whiteOnRed);
    expectText(screen, 14, 30, '│  A second one on top.      │', whiteOnRed);
    // The first window still shows where the second does not lie over it.
    expectText(screen, 9, 20, '║ A window from the installed library. ║', yellowOnBlue);
    await press(page, 'KeyB');
    assert.equal((await pageState(page)).exitStatus, 0);
    assert.equal(fixtureDifferences(await readScreen(page), blankScreen()), '', 'the end');
    await page.close();
  });
});

describe('the confirm page', () => {
  const kDialog = 0x1f; // white on blue
  const kLit = 0x30; // black on cyan: the chosen button
  const kNotice = 0x70; // black on light grey

  // The dialog, 8 x 44, centred: rows 10-17, columns 19-62, with one button chosen.
  function dialogDifferences(screen, yesChosen) {
    return [
      textDifferences(screen, 10, 19, '╔════════════════ Confirm ═════════════════╗', kDialog),
      textDifferences(screen, 12, 20, '          Delete «Café menu.txt»?', kDialog),
      textDifferences(screen, 13, 20, '        It cannot be brought back.', kDialog),
      textDifferences(screen, 17, 19, '╚════════ ←→ choose · Enter · Esc ═════════╝', kDialog),
      yesChosen
        ? textDifferences(screen, 15, 31, '[ Yes ]', kLit)
        : textDifferences(screen, 15, 31, '  Yes  ', kDialog),
      yesChosen
        ? textDifferences(screen, 15, 44, '  No  ', kDialog)
        : textDifferences(screen, 15, 44, '[ No ]', kLit),
    ]
      .filter((lines) => lines !== '')
      .join('\n');
  }

  it('moves between the buttons, takes the chosen one with Enter, shows the answer', async () => {
    const page = await openPage(browser, 'confirm');
    assert.equal(dialogDifferences(await readScreen(page), true), '');
    await press(page, 'ArrowRight');
    assert.equal(dialogDifferences(await readScreen(page), false), '');
    await press(page, 'Tab');
    assert.equal(dialogDifferences(await readScreen(page), true), '');
    await press(page, 'Enter');
    const screen = await readScreen(page);
    // The notice, 5 x 36, centred: rows 11-15, columns 23-58.
    expectText(screen, 11, 23, '┌──────────────────────────────────┐', kNotice);
    expectText(screen, 12, 23, '│     Deleted «Café menu.txt».     │', kNotice);
    expectText(screen, 14, 34, 'Press any key', 0x71);
    await press(page, 'KeyX');
    assert.equal((await pageState(page)).exitStatus, 0);
    await page.close();
  });

  it('Escape answers No', async () => {
    const page = await openPage(browser, 'confirm');
    await press(page, 'Escape');
    const screen = await readScreen(page);
    expectText(screen, 12, 23, '│      Kept «Café menu.txt».       │', kNotice);
    await page.close();
  });
});
