// The run's trace as the download gives it: the core's text as it came,
// kept up to a bound, since a program like marquee traces without end.
// Pure: the browser tests load it in node too.

export const mebibyte = 1024 * 1024;
export const keptBytes = 8 * mebibyte;

const encoder = new TextEncoder();

export class TraceRecord {
  constructor(limit = keptBytes) {
    this.limit = limit;
    this.parts = [];
    this.bytes = 0;
    this.cut = false;
    this.started = new Date();
  }

  // Whole lines of the trace, bytes long in UTF-8; once the bound is
  // reached, the lines that fit in full and no more.
  add(text, bytes) {
    if (this.cut) {
      return;
    }
    if (this.bytes + bytes <= this.limit) {
      this.parts.push(text);
      this.bytes += bytes;
      return;
    }
    let kept = '';
    for (const line of text.split(/(?<=\n)/)) {
      const length = encoder.encode(line).length;
      if (this.bytes + length > this.limit) {
        break;
      }
      kept += line;
      this.bytes += length;
    }
    this.parts.push(kept);
    this.cut = true;
  }

  // What the bound leaves out, for the panel and the file's last line.
  get cutNote() {
    return `the download keeps its first ${this.limit / mebibyte} MiB`;
  }

  text() {
    return this.parts.join('') + (this.cut ? `# the trace goes on past this line: ${this.cutNote}\n` : '');
  }

  // program-2026-12-25T07-30-00.trace, the time the trace began, in UTC.
  fileName(program) {
    const time = this.started.toISOString().slice(0, 19).replace(/:/g, '-');
    return `${program}-${time}.trace`;
  }
}
