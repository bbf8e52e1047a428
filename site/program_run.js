// One run of a program: a fresh instance of its module, with the page's
// side of the module's imports as Module.host (console/web/host_library.js).
// The program waits for keys and frames by giving the page back; each wait
// here holds the callback that resumes it. With a trace kept, the run hands
// its lines to the trace's side of the page (trace), and may pause before
// an operation until that side lets it go on.

// One audio context for the page, however many runs ring the bell; it is
// suspended while no tone sounds, so that it costs nothing between bells.
let audio = null;
let tonesSounding = 0;

const didNotLoad = (file) => `${file} did not load: reload to try again`;

// A frame the program presented this long ago and the browser has not drawn
// is overdue: a little under one frame at 60 a second.
const overdueMs = 12;

// How a traced run goes on from an operation, as the module numbers it
// (console/web/page_trace.hpp); a run not traced is asked for -1.
export const stepping = { run: 0, step: 1, toKeyReads: 2 };

export class ProgramRun {
  // trace: { wanted() (stepping or -1), lines(text, bytes), paused(operation, cell), explained(text) }
  constructor(name, screen, { onEnd, onWait, onFail, trace }) {
    this.name = name;
    this.screen = screen;
    this.onEnd = onEnd;
    this.onWait = onWait;
    this.onFail = onFail;
    this.trace = trace;
    this.exports = null; // the module's, once its program has begun
    this.traced = false;
    this.heldAt = null; // the wake-up of a program held before an operation
    // Key events not yet taken, however many, from events[next] on: a paste
    // of any length waits here whole and in order.
    this.events = [];
    this.next = 0;
    this.waiting = null;
    this.timer = null;
    this.yielded = null;
    this.module = null;
    this.ended = false;
    this.abandoned = false;
    this.started = false;
    // The screen's count of frames painted when the program presented one
    // not drawn yet, and when.
    this.presentedFrame = -1;
    this.presentedAt = 0;
    this.yields = new MessageChannel();
    this.yields.port1.onmessage = () => this.resume(this.yielded, 0);
    // A hidden page runs nothing: the program waits at its next give-back
    // and goes on from there once the page is shown again.
    this.paused = null;
    this.onVisibility = () => {
      if (!document.hidden && this.paused) {
        const wakeUp = this.paused;
        this.paused = null;
        this.yieldToPage(wakeUp);
      }
    };
    document.addEventListener('visibilitychange', this.onVisibility);
  }

  // Loads and starts the module; a failure is told in the user's words.
  async start() {
    const script = `${this.name}.js`;
    const loaded = await import(`./${script}`).catch(() => null);
    if (this.abandoned) {
      return;
    }
    if (!loaded) {
      this.fail(didNotLoad(script));
      return;
    }
    this.module = await loaded.default({
      host: this,
      instantiateWasm: (imports, receive) => {
        this.instantiate(imports, receive);
        return {};
      },
      // The toolchain's own words on an abort are no help to the user.
      onAbort: () => (this.started ? this.finish(null, '') : this.fail(this.couldNotStart())),
    });
  }

  async instantiate(imports, receive) {
    const file = `${this.name}.wasm`;
    const response = await fetch(file).catch(() => null);
    if (!response?.ok) {
      this.fail(didNotLoad(file));
      return;
    }
    let made;
    try {
      made = await WebAssembly.instantiate(await response.arrayBuffer(), imports);
    } catch {
      this.fail(this.couldNotStart());
      return;
    }
    if (!this.abandoned) {
      this.started = true;
      receive(made.instance, made.module);
    }
  }

  couldNotStart() {
    return `${this.name} could not start: reload to try again`;
  }

  fail(what) {
    if (!this.ended && !this.abandoned) {
      this.ended = true;
      this.onFail(what);
    }
  }

  // The page gives up this run for another: nothing of it runs again.
  abandon() {
    this.abandoned = true;
    clearTimeout(this.timer);
    this.yields.port1.close();
    document.removeEventListener('visibilitychange', this.onVisibility);
  }

  // A key event for the program, as { code, key, shift, ctrl, alt }.
  push(event) {
    if (this.ended || this.abandoned) {
      return;
    }
    this.events.push(event);
    if (this.waiting) {
      const wakeUp = this.waiting;
      this.waiting = null;
      clearTimeout(this.timer);
      this.resume(wakeUp, 1);
    }
  }

  get held() {
    return this.heldAt !== null;
  }

  // A traced run goes on by how (stepping), from the pause it is held at or
  // from its next operation; a run not traced is traced from now on.
  goOn(how) {
    if (this.ended || this.abandoned) {
      return;
    }
    if (this.heldAt) {
      const wakeUp = this.heldAt;
      this.heldAt = null;
      this.resume(wakeUp, how);
    } else if (this.exports) {
      this.traced = true;
      this.exports._console_web_trace(how);
    }
  }

  // The requests the trace names and what each asks, told to trace.explained().
  explainRequests() {
    if (!this.ended && !this.abandoned) {
      this.exports?._console_web_explain_requests();
    }
  }

  // ---- the module's imports ----
  traceWanted(exports) {
    this.exports = exports;
    const how = this.trace.wanted();
    this.traced = how >= 0;
    return how;
  }

  traceLines(text, bytes) {
    if (!this.abandoned) {
      this.trace.lines(text, bytes);
    }
  }

  // An abandoned run is never woken, as at a wait.
  pause(operation, cell, wakeUp) {
    if (this.abandoned) {
      return;
    }
    this.heldAt = wakeUp;
    this.trace.paused(operation, cell);
  }

  requestsExplained(text) {
    this.trace.explained(text);
  }

  nextEvent() {
    if (this.next === this.events.length) {
      return undefined;
    }
    const event = this.events[this.next++];
    // Taken from the front without moving the rest at every key; the
    // taken part goes once it is the larger.
    if (this.next > 1024 && this.next * 2 > this.events.length) {
      this.events = this.events.slice(this.next);
      this.next = 0;
    }
    return event;
  }

  // An abandoned run is never woken: it stays asleep until it is collected.
  waitForEvent(timeoutMs, wakeUp) {
    if (this.abandoned) {
      return;
    }
    if (this.next < this.events.length) {
      wakeUp(1);
      return;
    }
    this.waiting = wakeUp;
    if (timeoutMs >= 0) {
      this.timer = setTimeout(() => {
        this.waiting = null;
        this.resume(wakeUp, 0);
      }, timeoutMs);
    }
    this.onWait();
  }

  // Back at once, after the browser has painted what is due and taken its
  // events: a message comes back sooner than a timeout, which browsers hold
  // back to 4 ms when nested. A frame the browser keeps putting off is
  // waited for first.
  yieldToPage(wakeUp) {
    if (document.hidden) {
      this.paused = wakeUp;
      return;
    }
    this.yielded = wakeUp;
    if (this.frameOverdue()) {
      this.screen.afterFrame.push(() => this.yields.port2.postMessage(0));
    } else {
      this.yields.port2.postMessage(0);
    }
  }

  // Whether the browser has put the frame presented behind the page's own
  // tasks: Firefox, given one message after another, draws a few frames a
  // second.
  frameOverdue() {
    return (
      this.screen.frameAsked &&
      this.screen.framesPainted === this.presentedFrame &&
      performance.now() - this.presentedAt > overdueMs
    );
  }

  present(cells, runs, cursor) {
    if (this.abandoned) {
      return;
    }
    this.screen.show(cells, runs, cursor);
    if (this.screen.framesPainted !== this.presentedFrame) {
      this.presentedFrame = this.screen.framesPainted;
      this.presentedAt = performance.now();
    }
  }

  bell() {
    if (this.abandoned) {
      return;
    }
    // A short tone, as the PC's speaker gave.
    audio ??= new AudioContext();
    audio.resume();
    ++tonesSounding;
    const tone = audio.createOscillator();
    const volume = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 800;
    volume.gain.value = 0.05;
    tone.connect(volume).connect(audio.destination);
    tone.onended = () => {
      tone.disconnect();
      volume.disconnect();
      if (--tonesSounding === 0) {
        audio.suspend();
      }
    };
    tone.start();
    tone.stop(audio.currentTime + 0.1);
  }

  end(code, message) {
    this.finish(code, message);
  }

  finish(code, message) {
    if (this.ended || this.abandoned) {
      return;
    }
    this.ended = true;
    this.onEnd(code, message);
  }

  resume(wakeUp, value) {
    if (this.abandoned || !wakeUp) {
      return;
    }
    try {
      wakeUp(value);
    } catch (e) {
      // The program's end unwinds through here.
      if (e !== 'unwind' && e?.name !== 'ExitStatus') {
        throw e;
      }
    }
  }
}
