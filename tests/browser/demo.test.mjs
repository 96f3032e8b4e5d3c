// The demo's page (textwin-demo.html): Space takes the tour through every page, whose screens
// are the ones the demo writes without a terminal (tests/fixtures/demo), animations and sounds
// included; Escape ends it anywhere.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import {
  blankScreen,
  fixtureDifferences,
  launchBrowser,
  loadTextFixture,
  openPage,
  pageState,
  press,
  readScreen,
  screenText,
} from './support.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

describe('the demo page', () => {
  it('Space takes it through every page to its end', async () => {
    const page = await openPage(browser, 'textwin-demo');
    // The header of each screen that waits (WinClear and the stack wait twice), and the
    // screens with a fixture, by their place among them.
    const headers = ['1/9', '2/9', '3/9', '4/9', '5/9', '5/9', '6/9', '7/9', '8/9', '9/9', '9/9'];
    const fixtures = new Map([
      [0, 'frames.txt'],
      [3, 'text.txt'],
      [5, 'after_clear.txt'],
      [10, 'stack_removed.txt'],
    ]);
    for (const [index, header] of headers.entries()) {
      const text = screenText(await readScreen(page));
      assert.ok(text[0].startsWith(`${header} `), `screen ${index}: ${text[0]}`);
      assert.ok(text[0].endsWith('Space/Enter: next  Esc: quit'), `screen ${index}: ${text[0]}`);
      if (fixtures.has(index)) {
        assert.deepEqual(text, loadTextFixture(fixtures.get(index)), fixtures.get(index));
      }
      assert.equal((await pageState(page)).exitStatus, null, `screen ${index} waits`);
      await press(page, 'Space');
    }
    assert.equal((await pageState(page)).exitStatus, 0);
    assert.equal(fixtureDifferences(await readScreen(page), blankScreen()), '', 'the end');
    await page.close();
  });

  it('Enter goes on as Space does, and Escape ends the tour on any page', async () => {
    const page = await openPage(browser, 'textwin-demo');
    await press(page, 'Enter', 'Enter');
    assert.ok(screenText(await readScreen(page))[0].startsWith('3/9 '));
    await press(page, 'Escape');
    assert.equal((await pageState(page)).exitStatus, 0);
    assert.equal(fixtureDifferences(await readScreen(page), blankScreen()), '', 'the end');
    await page.close();
  });
});
