// The functions textwin/host/browser/page_terminal.cpp imports: an emscripten JavaScript library
// (linked with --js-library), over the object the page hands the program as
// Module.textwinTerminal (web/textwin-page.js makes it from the terminal component):
//   write(bytes)          bytes (a Uint8Array of UTF-8 and escape sequences) to the component
//   rows(), cols()        the component's size
//   peekInput()           the oldest chunk of input, {bytes: Uint8Array, time: ms}, or null
//   dropInput()           drops that chunk
//   discardInput()        drops every chunk
//   wait(timeoutMs, done) calls done() once, when input comes, the component is resized or
//                         timeoutMs have passed (negative: no limit)
mergeInto(LibraryManager.library, {
  textwin_page_write: function (data, length) {
    // A copy: the program's memory may change before the component parses the bytes.
    Module['textwinTerminal'].write(HEAPU8.slice(data, data + length));
  },
  textwin_page_rows: function () {
    return Module['textwinTerminal'].rows();
  },
  textwin_page_cols: function () {
    return Module['textwinTerminal'].cols();
  },
  textwin_page_input_length: function () {
    var chunk = Module['textwinTerminal'].peekInput();
    return chunk ? chunk.bytes.length : -1;
  },
  textwin_page_take_input: function (buffer) {
    var terminal = Module['textwinTerminal'];
    var chunk = terminal.peekInput();
    HEAPU8.set(chunk.bytes, buffer);
    terminal.dropInput();
    return chunk.time;
  },
  textwin_page_discard_input: function () {
    Module['textwinTerminal'].discardInput();
  },
  // Suspends the program (Asyncify) until the page calls back. The program goes on as a
  // callback of the runtime's, which takes the end of the program there (exit) for what it is.
  textwin_page_wait__deps: ['$callUserCallback'],
  textwin_page_wait: function (timeout_ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['textwinTerminal'].wait(timeout_ms, function () {
        callUserCallback(wakeUp);
      });
    });
  },
});
