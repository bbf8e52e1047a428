// The imports the program's module takes from the page. The page passes
// its side as Module.host when it starts a module (site/page_controls.js).
mergeInto(LibraryManager.library, {
  console_web_next_event: function (code, codeSize, key, keySize) {
    const event = Module.host.nextEvent();
    if (!event) {
      return -1;
    }
    stringToUTF8(event.code, code, codeSize);
    stringToUTF8(event.key, key, keySize);
    return (event.shift ? 1 : 0) | (event.ctrl ? 2 : 0) | (event.alt ? 4 : 0);
  },

  // The program wakes once the script that woke it has run to its end, not
  // inside the dispatch of the first key event: the events dispatched with
  // it (a Ctrl-C struck with the key, a paste's keys) are the page's by then,
  // for the look behind the key read. A microtask, so nothing is painted
  // before the key is taken.
  console_web_wait__deps: ['$Asyncify'],
  console_web_wait: function (timeoutMs) {
    return Asyncify.handleSleep((wakeUp) =>
      Module.host.waitForEvent(timeoutMs, (value) => queueMicrotask(() => Module.host.resume(wakeUp, value))),
    );
  },

  console_web_yield__deps: ['$Asyncify'],
  console_web_yield: function () {
    return Asyncify.handleSleep((wakeUp) => Module.host.yieldToPage(wakeUp));
  },

  console_web_present: function (cells, runs, count, row, column, start, end, off) {
    Module.host.present(HEAPU8.subarray(cells, cells + 4000), HEAPU8.subarray(runs, runs + count * 3), {
      row: row, column: column, start: start, end: end, off: off !== 0,
    });
  },

  console_web_bell: function () {
    Module.host.bell();
  },

  console_web_end: function (code, message) {
    Module.host.end(code, UTF8ToString(message));
  },

  // The page has the module's exports from here on, for the trace it asks
  // for while the program runs.
  console_web_trace_wanted: function () {
    return Module.host.traceWanted(Module);
  },

  console_web_trace_lines: function (text, length) {
    Module.host.traceLines(UTF8ToString(text, length), length);
  },

  // The page holds the program before an operation; how it goes on is the
  // value it wakes it with.
  console_web_pause__deps: ['$Asyncify'],
  console_web_pause: function (operation, row, column) {
    return Asyncify.handleSleep((wakeUp) =>
      Module.host.pause(UTF8ToString(operation), row < 0 ? null : { row: row, column: column }, wakeUp),
    );
  },

  console_web_requests: function (text, length) {
    Module.host.requestsExplained(UTF8ToString(text, length));
  },
});
