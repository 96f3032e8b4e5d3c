// The error reporter's page (error-reporter.html?error=N): every message window against its
// golden screen, the bell, the key that acknowledges it, the restart notice and the line that
// stands for the start of RB.EXE below the screen; and the fatal stops, whose lines are
// written as on a terminal that the program has not taken.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import {
  blankScreen,
  fixtureDifferences,
  launchBrowser,
  loadScreenFixture,
  openPage,
  pageState,
  press,
  readScreen,
  screenText,
} from './support.mjs';

const kRestart = 'RB.EXE would start now.';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

async function expectScreen(page, fixture, what) {
  assert.equal(fixtureDifferences(await readScreen(page), fixture), '', what);
}

describe('the reporter page', () => {
  // The messages acknowledged by any key: each followed by the restart notice. bells: how
  // often the bell rings with the message.
  const kAnyKey = [
    { error: '25', fixture: 'printer.txt', bells: 0 },
    { error: '24', fixture: 'timeout.txt', bells: 1 },
    { error: '68', fixture: 'modem.txt', bells: 0 },
    { error: '61', fixture: 'disk_full.txt', bells: 0 },
    { error: '53', fixture: 'config_missing.txt', bells: 1 },
    { error: '70', fixture: 'disk_error.txt', bells: 1 },
    { error: '72', fixture: 'disk_error.txt', bells: 1 },
  ];
  for (const c of kAnyKey) {
    it(`error ${c.error}: ${c.fixture}, the restart notice, the start of RB.EXE`, async () => {
      const page = await openPage(browser, 'error-reporter', `?error=${c.error}`);
      await expectScreen(page, loadScreenFixture(c.fixture), 'the message');
      const shown = await pageState(page);
      assert.equal(shown.bells, c.bells);
      assert.equal(shown.exitStatus, null, 'the message waits for its key');
      await press(page, 'KeyQ');
      await expectScreen(page, loadScreenFixture('restart_notice.txt'), 'the screen it leaves');
      const ended = await pageState(page);
      assert.equal(ended.exitStatus, 0);
      assert.deepEqual(ended.output, [kRestart]);
      await page.close();
    });
  }

  it('error 62: only Escape acknowledges the message, and no notice follows', async () => {
    const page = await openPage(browser, 'error-reporter', '?error=62');
    const message = loadScreenFixture('other_error.txt');
    await expectScreen(page, message, 'the message');
    assert.equal((await pageState(page)).bells, 1);
    // Other keys are taken and used up; the message stays (an extended key, too).
    await press(page, 'KeyX', 'Enter', 'F1', 'Space');
    await expectScreen(page, message, 'the message after other keys');
    assert.equal((await pageState(page)).exitStatus, null);
    await press(page, 'Escape');
    await expectScreen(page, blankScreen(), 'the screen it leaves');
    const ended = await pageState(page);
    assert.equal(ended.exitStatus, 0);
    assert.deepEqual(ended.output, [kRestart]);
    await page.close();
  });

  // The number's text in the window of any other error, from the conversions of the page's
  // C++ library (not those of the native builds): a subnormal value, one that rounds to 0, one
  // of more than 7 digits, the D exponent; each as the native program writes it.
  const kNumbers = [
    { error: '1E-40', text: '║ERROR 9.999946E-41ed.     Press <ESC>║' },
    { error: '1E-46', text: '║ERROR 0  has occured.     Press <ESC>║' },
    { error: '16777217', text: '║ERROR 1.677722E+07ed.     Press <ESC>║' },
    { error: '-2.5D3', text: '║ERROR-2500as occured.     Press <ESC>║' },
  ];
  for (const c of kNumbers) {
    it(`error ${c.error}: the number's text`, async () => {
      const query = `?error=${encodeURIComponent(c.error)}`;
      const page = await openPage(browser, 'error-reporter', query);
      const text = screenText(await readScreen(page));
      assert.ok(
        text.some((line) => line.includes(c.text)),
        `no line holds ${c.text}:\n${text.join('\n')}`,
      );
      await page.close();
    });
  }

  // What ERROR.DAT holds, or that there is none, where the run cannot go on: the fatal stop's
  // line on the untouched screen, the key wait, and status 1 without RB.EXE.
  const kFatal = [
    { query: '', line: /^File not found in module run at line \d+$/ },
    { query: '?error=', line: /^Input past end of file in module run at line \d+$/ },
    { query: '?error=1E39', line: /^Overflow in module run at line \d+$/ },
    { query: '?error=3.4028236E38', line: /^Overflow in module run at line \d+$/ },
  ];
  for (const c of kFatal) {
    it(`the fatal stop for "${c.query}"`, async () => {
      const page = await openPage(browser, 'error-reporter', c.query);
      const text = screenText(await readScreen(page));
      assert.match(text[0], c.line);
      assert.equal(text[1], 'Hit any key to return to system');
      assert.deepEqual(text.slice(2), Array(23).fill(''));
      await press(page, 'Enter');
      const ended = await pageState(page);
      assert.equal(ended.exitStatus, 1);
      assert.deepEqual(ended.output, []);
      await page.close();
    });
  }
});
