// The PC's 80x25 text screen on a canvas: CP437 glyphs 8x16 from the font
// made at build time, the blinking underline cursor, integer scaling so that
// every pixel of a glyph is a whole number of device pixels, and the rows as
// text for screen readers.
import { glyphRows, codePoints } from './font.js';

export const columns = 80;
export const rows = 25;
const cellWidth = 8;
const cellHeight = 16;
const width = columns * cellWidth;
const height = rows * cellHeight;
// The PC's cursor blinks, on and off, about twice a second.
const cursorBlinkMs = 267;
// The cursor's shape is given in the 8 scan lines of the PC's first text
// cells; these cells have twice as many.
const shapeScale = 2;

// The PC's 16 colours, as RGBA in the canvas's byte order.
const palette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
].map((rgb) => {
  const bytes = new Uint8ClampedArray([rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff, 0xff]);
  return new Uint32Array(bytes.buffer)[0];
});
const paletteCss = palette.map((_, i) => {
  const [r, g, b] = new Uint8ClampedArray(new Uint32Array([palette[i]]).buffer);
  return `rgb(${r},${g},${b})`;
});

const glyphs = Uint8Array.from({ length: glyphRows.length / 2 }, (_, i) =>
  parseInt(glyphRows.substr(i * 2, 2), 16),
);
const characters = codePoints.map((u) => String.fromCodePoint(u));

export class Screen {
  constructor(canvas, textRows) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d');
    this.image = new ImageData(width, height);
    this.pixels = new Uint32Array(this.image.data.buffer);
    this.bitmap = new OffscreenCanvas(width, height);
    this.bitmapContext = this.bitmap.getContext('2d');
    this.cells = new Uint8Array(columns * rows * 2);
    this.cursor = { row: 0, column: 0, start: 6, end: 7, off: true };
    this.textRows = textRows;
    this.rowTexts = new Array(rows).fill(null);
    this.scale = 1;
    this.dirty = true;
    this.framesPainted = 0;
    this.onPaint = null; // called with the frame's time after each paint
    this.clear();
    this.fit();
    window.addEventListener('resize', () => this.fit());
    this.watchPixelRatio();
    setInterval(() => this.blink(), cursorBlinkMs);
    this.blinkOn = true;
    requestAnimationFrame((t) => this.frame(t));
  }

  clear() {
    const blank = new Uint8Array(columns * rows * 2);
    for (let i = 0; i < blank.length; i += 2) {
      blank[i] = 0x20;
      blank[i + 1] = 0x07;
    }
    this.cells.fill(0xff); // every cell differs, so every cell is drawn
    this.show(blank, [0, 0, columns * rows], { row: 0, column: 0, start: 6, end: 7, off: true });
  }

  // A frame from the program: the page's cells, of which it draws those that
  // changed in the runs given, each its row, first column and length.
  show(cells, runs, cursor) {
    for (let run = 0; run < runs.length; run += 3) {
      const first = (runs[run] * columns + runs[run + 1]) * 2;
      const end = first + runs[run + 2] * 2;
      for (let i = first; i < end; i += 2) {
        if (cells[i] !== this.cells[i] || cells[i + 1] !== this.cells[i + 1]) {
          this.drawCell(i / 2, cells[i], cells[i + 1]);
        }
      }
      this.cells.set(cells.subarray(first, end), first);
    }
    const moved = cursor.row !== this.cursor.row || cursor.column !== this.cursor.column;
    this.cursor = cursor;
    if (moved) {
      this.blinkOn = true; // a cursor that moves shows at once, as the PC's does
    }
    this.dirty = true;
  }

  drawCell(index, code, attribute) {
    const fg = palette[attribute & 0x0f];
    const bg = palette[(attribute >> 4) & 0x07];
    const x0 = (index % columns) * cellWidth;
    const y0 = Math.floor(index / columns) * cellHeight;
    for (let y = 0; y < cellHeight; ++y) {
      const bits = glyphs[code * cellHeight + y];
      let p = (y0 + y) * width + x0;
      for (let bit = 0x80; bit !== 0; bit >>= 1) {
        this.pixels[p++] = bits & bit ? fg : bg;
      }
    }
  }

  blink() {
    this.blinkOn = !this.blinkOn;
    if (!this.cursor.off) {
      this.dirty = true;
    }
  }

  // Device pixels per glyph pixel: the largest whole number that fits the
  // room beside the page's other parts, so that every glyph pixel is the
  // same square of device pixels. Only where not even one fits, the exact
  // fit: still nearest-pixel, never smoothed. The canvas's own pixels are
  // device pixels either way.
  fit() {
    const ratio = window.devicePixelRatio || 1;
    const box = this.canvas.parentElement.getBoundingClientRect();
    const room = Math.min((box.width * ratio) / width, (window.innerHeight * 0.8 * ratio) / height);
    const whole = Math.floor(room);
    this.scale = whole >= 1 ? whole : room;
    this.canvas.width = Math.round(width * this.scale);
    this.canvas.height = Math.round(height * this.scale);
    this.canvas.style.width = `${this.canvas.width / ratio}px`;
    this.canvas.style.height = `${this.canvas.height / ratio}px`;
    this.dirty = true;
  }

  watchPixelRatio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    query.addEventListener('change', () => {
      this.fit();
      this.watchPixelRatio();
    }, { once: true });
  }

  frame(time) {
    if (this.dirty) {
      this.dirty = false;
      this.paint();
      this.onPaint?.(time);
    }
    requestAnimationFrame((t) => this.frame(t));
  }

  paint() {
    this.bitmapContext.putImageData(this.image, 0, 0);
    const c = this.context;
    c.imageSmoothingEnabled = false;
    c.drawImage(this.bitmap, 0, 0, this.canvas.width, this.canvas.height);
    const { row, column, start, end, off } = this.cursor;
    if (!off && this.blinkOn && start <= end) {
      const s = this.scale;
      const attribute = this.cells[(row * columns + column) * 2 + 1];
      const top = start * shapeScale;
      const bottom = Math.min(end * shapeScale + shapeScale - 1, cellHeight - 1);
      // On whole device pixels, so that a fractional scale blurs no edge.
      const left = Math.round(column * cellWidth * s);
      const right = Math.round((column + 1) * cellWidth * s);
      const y0 = Math.round((row * cellHeight + top) * s);
      const y1 = Math.round((row * cellHeight + bottom + 1) * s);
      c.fillStyle = paletteCss[attribute & 0x0f];
      c.fillRect(left, y0, right - left, y1 - y0);
    }
    ++this.framesPainted;
    this.updateText();
  }

  // The rows as text, trailing blanks dropped; only changed rows are
  // rewritten, so that a screen reader reads what is new.
  updateText() {
    for (let r = 0; r < rows; ++r) {
      const text = this.rowText(r);
      if (text !== this.rowTexts[r]) {
        this.rowTexts[r] = text;
        this.textRows[r].textContent = text;
      }
    }
  }

  rowText(r) {
    let text = '';
    for (let c = 0; c < columns; ++c) {
      text += characters[this.cells[(r * columns + c) * 2]];
    }
    return text.replace(/ +$/, '');
  }
}
