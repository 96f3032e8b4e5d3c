// The page of docs/library.md's program, built against the installed package for pages by the
// page's commands, with CMake and with pkg-config (scripts/wasm-test.sh builds both and names
// their pages in TEXTWIN_APP_URLS): its window, centred, and the end at the key.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import {
  blankScreen,
  cellDifference,
  fixtureDifferences,
  launchBrowser,
  openUrl,
  pageState,
  press,
  readScreen,
} from './support.mjs';

const urls = (process.env.TEXTWIN_APP_URLS || '').split(' ').filter((url) => url !== '');

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

const skip = urls.length === 0 && 'TEXTWIN_APP_URLS names no page';
describe("the page of docs/library.md's program", { skip }, () => {
  for (const url of urls) {
    it(`${url}: its window, then the end at a key`, async () => {
      const page = await openUrl(browser, url);
      const yellowOnBlue = 0x1e;
      // 7 x 40, centred: rows 10-16, columns 21-60.
      const rows = [
        [10, '╔════════════════ Hello ═══════════════╗'],
        [13, '║  Grüße from a window in the middle   ║'],
        [16, '╚══════════════════════════════════════╝'],
      ];
      const screen = await readScreen(page);
      for (const [row, text] of rows) {
        const wrong = Array.from(text)
          .map((glyph, i) => cellDifference(screen[row - 1][20 + i], glyph, yellowOnBlue))
          .filter((difference) => difference !== '');
        assert.deepEqual(wrong, [], `row ${row}`);
      }
      await press(page, 'KeyX');
      assert.equal((await pageState(page)).exitStatus, 0);
      assert.equal(fixtureDifferences(await readScreen(page), blankScreen()), '', 'the end');
      await page.close();
    });
  }
});
