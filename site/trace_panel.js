// The trace panel: the core's trace of a run as its lines come (TraceLines),
// the requests' legend, the step controls, what the run is paused before,
// and the run's trace for download. Off, it asks for no trace, and a run
// costs what it costs without one.
import { Announcer } from './announcer.js';
import { stepping } from './program_run.js';
import { TraceLines, requestId } from './trace_lines.js';
import { TraceRecord } from './trace_record.js';

// Keys that work while the focus is in the panel; the screen, which takes
// every key while it has the focus, never sees them.
const shortcuts = { s: 'step', c: 'continue', r: 'run', b: 'break', d: 'download' };

const goingOn = {
  [stepping.run]: 'runs freely',
  [stepping.step]: 'pauses before its next operation',
  [stepping.toKeyReads]: 'pauses before its next operation that waits for a key',
};

export class TracePanel {
  // send: gives the run a key event, as the page's keys do.
  constructor({ screen, send, onResume }) {
    const $ = (id) => document.getElementById(id);
    this.screen = screen;
    this.send = send;
    this.onResume = onResume;
    this.toggle = $('trace-toggle');
    this.panel = $('trace-panel');
    this.view = new TraceLines($('trace-lines'), (link) => this.showExplanation(link));
    this.state = $('trace-state');
    this.cutSaid = $('trace-cut');
    this.legend = $('trace-legend');
    this.requests = $('trace-requests');
    this.buttons = {
      step: $('trace-step'),
      continue: $('trace-continue'),
      run: $('trace-run'),
      break: $('trace-break'),
      download: $('trace-download'),
    };
    this.said = new Announcer($('trace-said'));
    this.on = false;
    this.stepping = stepping.run;
    this.explained = false; // the module has told what each request asks
    this.run = null;
    this.program = '';
    this.record = new TraceRecord();
    this.operation = null; // the operation paused before, as the trace writes it
    this.where = ''; // and the cell it acts on, in words

    this.toggle.addEventListener('click', () => this.show(!this.on));
    this.buttons.step.addEventListener('click', () => this.goOn(stepping.step));
    this.buttons.continue.addEventListener('click', () => this.goOn(stepping.toKeyReads));
    this.buttons.run.addEventListener('click', () => this.goOn(stepping.run));
    this.buttons.break.addEventListener('click', () =>
      this.send({ code: 'Pause', key: 'Cancel', shift: false, ctrl: true, alt: false }),
    );
    this.buttons.download.addEventListener('click', () => this.download());
    this.panel.addEventListener('keydown', (event) => this.shortcut(event));
    // A pointer's click leaves the keys with the screen, so that the letters
    // typed next are the program's, not the panel's; a key's click (detail
    // 0) keeps the focus here.
    $('trace-controls').addEventListener('click', (event) => {
      if (event.detail > 0) {
        this.screen.canvas.focus();
      }
    });
  }

  // ---- the page's side ----
  show(on) {
    this.on = on;
    this.toggle.setAttribute('aria-pressed', String(on));
    this.panel.hidden = !on;
    this.screen.fit(); // the screen's room changes with the panel
    if (on) {
      this.view.shown();
    }
    if (!this.run || this.run.ended) {
      return;
    }
    if (on) {
      this.run.goOn(this.stepping); // a trace from now on, if none is kept
      this.explain();
    } else if (this.run.traced) {
      if (this.run.held) {
        this.resumed();
      }
      this.run.goOn(stepping.run); // kept for the download, never in the way
    }
    this.tellState();
  }

  // A new run, traced from its start while the panel is on.
  newRun(program, run) {
    this.run = run;
    this.program = program;
    this.record = new TraceRecord();
    this.view.clear();
    this.cutSaid.hidden = true;
    this.operation = null;
    this.screen.mark(null);
    this.tellState();
  }

  ended() {
    this.operation = null;
    this.screen.mark(null);
    this.tellState();
  }

  // A Ctrl-Break leaves a pause, and the run goes on to its next break test.
  breakTyped() {
    if (this.run?.held) {
      this.goOn(stepping.run);
    }
  }

  goOn(how) {
    this.stepping = how;
    if (this.run && !this.run.ended) {
      if (this.run.held) {
        this.resumed();
      }
      this.run.goOn(how);
    }
    this.tellState();
  }

  resumed() {
    this.operation = null;
    this.screen.mark(null);
    this.onResume();
  }

  // ---- the run's side (ProgramRun's trace) ----
  wanted() {
    if (this.on) {
      queueMicrotask(() => this.explain()); // once the program waits
    }
    return this.on ? this.stepping : -1;
  }

  lines(text, bytes) {
    this.record.add(text, bytes);
    this.view.add(text);
    if (this.record.cut && this.cutSaid.hidden) {
      this.tellState();
    }
  }

  paused(operation, cell) {
    this.operation = operation;
    this.where = cell ? `, at row ${cell.row}, column ${cell.column}` : '';
    this.screen.mark(cell);
    this.said.say(`Before ${operation}${this.where}`);
    this.tellState();
  }

  requestsExplained(text) {
    this.explained = true;
    this.view.explanations = new Map(text.split('\n').filter(Boolean).map((line) => line.split('\t')));
    const entries = [];
    for (const [name, explanation] of this.view.explanations) {
      const term = document.createElement('dt');
      term.textContent = name;
      const description = document.createElement('dd');
      description.id = requestId(name);
      description.textContent = explanation;
      entries.push(term, description);
    }
    this.requests.replaceChildren(...entries);
  }

  // ---- the panel itself ----
  explain() {
    if (!this.explained) {
      this.run?.explainRequests();
    }
  }

  tellState() {
    const ended = !this.run || this.run.ended;
    for (const name of ['step', 'continue', 'run', 'break']) {
      this.buttons[name].disabled = ended;
    }
    if (ended) {
      this.state.textContent = 'The run has ended.';
    } else if (this.operation !== null) {
      this.state.textContent = `Paused before ${this.operation}${this.where}.`;
    } else {
      this.state.textContent = `The program ${goingOn[this.stepping]}.`;
    }
    if (this.record.cut) {
      this.cutSaid.textContent = `The trace has passed its bound: ${this.record.cutNote}; this panel shows its latest lines.`;
      this.cutSaid.hidden = false;
    }
  }

  // A request's link opens the legend at what it asks.
  showExplanation(link) {
    this.legend.open = true;
    document.getElementById(link.hash.slice(1))?.scrollIntoView({ block: 'nearest' });
  }

  shortcut(event) {
    const name = shortcuts[event.key.toLowerCase()];
    if (!name || event.ctrlKey || event.altKey || event.metaKey) {
      return;
    }
    event.preventDefault();
    this.buttons[name].click();
  }

  download() {
    const url = URL.createObjectURL(new Blob([this.record.text()], { type: 'text/plain' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = this.record.fileName(this.program);
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), 0);
  }
}
