// One run of a program: a fresh instance of its module, with the page's
// side of the module's imports as Module.host (console/web/host_library.js).
// The program waits for keys and frames by giving the page back; each wait
// here holds the callback that resumes it.
export class ProgramRun {
  constructor(name, screen, { onEnd, onWait }) {
    this.name = name;
    this.screen = screen;
    this.onEnd = onEnd;
    this.onWait = onWait;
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
    this.yields = new MessageChannel();
    this.yields.port1.onmessage = () => this.resume(this.yielded, 0);
  }

  async start() {
    const { default: createModule } = await import(`./${this.name}.js`);
    this.module = await createModule({
      host: this,
      onAbort: (what) => this.finish(null, String(what)),
    });
  }

  // The page gives up this run for another: nothing of it runs again.
  abandon() {
    this.abandoned = true;
    clearTimeout(this.timer);
    this.yields.port1.close();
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

  // ---- the module's imports ----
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
  // back to 4 ms when nested.
  yieldToPage(wakeUp) {
    this.yielded = wakeUp;
    this.yields.port2.postMessage(0);
  }

  present(cells, runs, cursor) {
    if (!this.abandoned) {
      this.screen.show(cells, runs, cursor);
    }
  }

  bell() {
    if (this.abandoned) {
      return;
    }
    // A short tone, as the PC's speaker gave.
    this.audio ??= new AudioContext();
    const tone = this.audio.createOscillator();
    const volume = this.audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 800;
    volume.gain.value = 0.05;
    tone.connect(volume).connect(this.audio.destination);
    tone.start();
    tone.stop(this.audio.currentTime + 0.1);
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
      if (e?.name !== 'ExitStatus') {
        throw e;
      }
    }
  }
}
