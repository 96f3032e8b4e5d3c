// The page side of a program built for the browser (host/browser/): a terminal component
// (@xterm/xterm) of 80 x 25 cells that the program draws its screen on and takes its keys and
// mouse reports from, handed to the program's module as Module.textwinTerminal (the object
// textwin/host/browser/page_terminal.js calls), and the program's standard output and standard error
// as lines below it. The component takes the widths of Unicode 11 (@xterm/addon-unicode11), so
// that East Asian wide characters and emoji take two cells there as on the library's page. A
// page loads xterm.js, addon-unicode11.js, this file and the program's module (PROGRAM.js,
// which defines TextwinProgram), then calls
//
//   TextwinPage.start(TextwinProgram);
//
// window.textwinPage then holds the run for whoever looks (a person in the console, the
// browser tests): the component (terminal), when the first bytes were shown and when the
// program first waited for a key with its screen shown (firstPaint, firstScreen: milliseconds
// since the page's navigation began), whether it waits for a key now (waiting: a wait with no
// time limit, every byte written shown), how many such waits it has made (waits), how often the
// bell rang (bells), its exit status once it has ended (exitStatus), and its output lines
// (output).
(function () {
  'use strict';

  function start(createProgram, options) {
    options = options || {};
    const screen = document.getElementById(options.terminal || 'terminal');
    const output = document.getElementById(options.output || 'output');
    const status = document.getElementById(options.status || 'status');
    if (typeof Unicode11Addon === 'undefined') {
      say('The page needs addon-unicode11.js, loaded after xterm.js.');
      throw new Error('TextwinPage.start: Unicode11Addon is not defined (addon-unicode11.js)');
    }
    const terminal = new Terminal({
      cols: 80,
      rows: 25,
      cursorBlink: false,
      scrollback: 100,
      fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
      theme: { background: '#000000', foreground: '#aaaaaa' },
      // The component's widths (terminal.unicode) are among its proposed calls.
      allowProposedApi: true,
    });
    terminal.loadAddon(new Unicode11Addon.Unicode11Addon());
    terminal.unicode.activeVersion = '11';
    terminal.open(screen);
    terminal.focus();

    const page = {
      terminal: terminal,
      firstPaint: null,
      firstScreen: null,
      waiting: false,
      waits: 0,
      bells: 0,
      exitStatus: null,
      output: [],
      writesPending: 0,
      // The screen is what the program last wrote, and the program waits for a key or has
      // ended: what a person sees is what the program means them to see.
      settled: function () {
        return (this.waiting || this.exitStatus !== null) && this.writesPending === 0;
      },
    };
    window.textwinPage = page;

    function say(text) {
      if (status) {
        status.textContent = text;
      }
    }
    function noteScreen() {
      if (page.firstScreen === null && page.waiting && page.writesPending === 0) {
        page.firstScreen = performance.now();
      }
    }
    function show(line) {
      page.output.push(line);
      if (output) {
        output.textContent += line + '\n';
      }
    }

    // What the component sends, a chunk (a key's bytes, a mouse report, a paste) at a time,
    // with the time it came; the program's wait, woken by the next chunk or a resize.
    const input = [];
    let waiter = null;
    function wake() {
      if (waiter === null) {
        return;
      }
      const woken = waiter;
      waiter = null;
      page.waiting = false;
      clearTimeout(woken.timer);
      woken.done();
    }
    const encoder = new TextEncoder();
    terminal.onData(function (data) {
      input.push({ bytes: encoder.encode(data), time: performance.now() });
      wake();
    });
    // Mouse reports in the older encodings come as bytes, not as text.
    terminal.onBinary(function (data) {
      const bytes = Uint8Array.from(data, function (c) {
        return c.charCodeAt(0) & 0xff;
      });
      input.push({ bytes: bytes, time: performance.now() });
      wake();
    });
    terminal.onResize(wake);
    terminal.onBell(function () {
      page.bells++;
    });

    const component = {
      write: function (bytes) {
        page.writesPending++;
        terminal.write(bytes, function () {
          page.writesPending--;
          if (page.firstPaint === null) {
            page.firstPaint = performance.now();
          }
          noteScreen();
        });
      },
      rows: function () {
        return terminal.rows;
      },
      cols: function () {
        return terminal.cols;
      },
      peekInput: function () {
        return input.length > 0 ? input[0] : null;
      },
      dropInput: function () {
        input.shift();
      },
      discardInput: function () {
        input.length = 0;
      },
      wait: function (timeoutMs, done) {
        waiter = { done: done, timer: null };
        if (timeoutMs >= 0) {
          waiter.timer = setTimeout(wake, timeoutMs);
          return;
        }
        page.waiting = true;
        if (page.waits++ === 0) {
          say('The program waits for keys: click its screen, then type.');
        }
        noteScreen();
      },
    };

    say('Loading the program…');
    createProgram({
      textwinTerminal: component,
      print: show,
      printErr: show,
      onExit: function (code) {
        page.exitStatus = code;
        say('The program ended with status ' + code + '.');
      },
      onAbort: function () {
        say('The program stopped on an error (below).');
      },
    }).catch(function (error) {
      show(String(error));
      say('The program could not start.');
    });
  }

  window.TextwinPage = { start: start };
})();
