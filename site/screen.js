// The PC's 80x25 text screen on a canvas: CP437 glyphs 8x16 from the font
// made at build time, the blinking underline cursor, scaled to the room the
// page gives it, and the rows as text for screen readers. It paints only
// when something changed: a frame, the cursor's blink, a new size.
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
// The screen's room ends this far above the window's bottom edge (CSS px),
// and a whole-number scale is taken where it fills this share of the room.
// Controls above it that take more than their share of the window's height
// (a page zoomed in) leave it the whole height, scrolled away.
const bottomMargin = 8;
const crispShare = 0.9;
const controlsShare = 0.1;

// The mark on the cell a paused operation acts on: a colour no text of the
// PC's draws, and its line's width in glyph pixels.
const markCss = '#ff8000';
const markWidth = 1;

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
    // The pixel ratio the page opened at: a larger one since is the
    // browser's zoom.
    this.openingRatio = window.devicePixelRatio || 1;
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
    this.frameAsked = false;
    this.afterFrame = []; // called once the frame asked for has been drawn
    // Cells drawn since the last paint; and whether more than the cursor's
    // cell is to be painted: a blink alone repaints that cell, from the
    // bitmap as it is.
    this.cellsDrawn = true;
    this.whole = true;
    // The screen as last painted whole, without the cursor, for the blink's
    // cell: made again only once a blink meets no frame since the blink
    // before it, so that output that runs with a blinking cursor is not
    // scaled twice.
    this.scaled = null;
    this.scaledStale = true;
    this.blinksSinceFrame = 0;
    // The blink's timer runs only while a cursor is shown on a page in
    // view, and stops once the program has ended.
    this.blinker = null;
    this.stopped = false;
    this.blinkOn = true;
    this.marked = null; // { row, column } of the cell marked, or null
    this.clear();
    this.fit();
    window.addEventListener('resize', () => this.fit());
    // The room's width changes without the window's too: a scroll bar that
    // comes or goes, the trace panel shown beside.
    new ResizeObserver(() => {
      if (canvas.parentElement.clientWidth !== this.roomWidth) {
        this.fit();
      }
    }).observe(canvas.parentElement);
    document.addEventListener('visibilitychange', () => this.keepBlinking());
    this.watchPixelRatio();
  }

  // The program has ended: its cursor stays as it is, shown, without blinking.
  stop() {
    this.stopped = true;
    this.blinkOn = true;
    this.keepBlinking();
    this.repaint();
  }

  keepBlinking() {
    const blinks = !this.cursor.off && !this.stopped && !document.hidden;
    if (blinks && this.blinker === null) {
      this.blinker = setInterval(() => this.blink(), cursorBlinkMs);
    } else if (!blinks && this.blinker !== null) {
      clearInterval(this.blinker);
      this.blinker = null;
    }
  }

  // Paints at the next frame the browser draws.
  repaint() {
    this.dirty = true;
    if (!this.frameAsked) {
      this.frameAsked = true;
      requestAnimationFrame((time) => this.frame(time));
    }
  }

  // Marks one cell, { row, column }, over what it shows; null marks none.
  mark(cell) {
    if (cell?.row === this.marked?.row && cell?.column === this.marked?.column) {
      return;
    }
    this.marked = cell;
    this.whole = true;
    this.repaint();
  }

  clear() {
    this.marked = null;
    const blank = new Uint8Array(columns * rows * 2);
    for (let i = 0; i < blank.length; i += 2) {
      blank[i] = 0x20;
      blank[i + 1] = 0x07;
    }
    this.cells.fill(0xff); // every cell differs, so every cell is drawn
    this.stopped = false;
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
      this.cellsDrawn = true;
    }
    const moved = cursor.row !== this.cursor.row || cursor.column !== this.cursor.column;
    this.cursor = cursor;
    if (moved) {
      this.blinkOn = true; // a cursor that moves shows at once, as the PC's does
    }
    this.keepBlinking();
    this.whole = true;
    this.blinksSinceFrame = 0;
    this.repaint();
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
    this.whole ||= ++this.blinksSinceFrame < 2;
    this.repaint();
  }

  // Device pixels per glyph pixel: what fills the room the page gives the
  // screen, its width and the window's height below the controls, at the
  // browser's zoom; zoomed in since the page opened, or where the zoom has
  // made the controls tall, the window's whole height, so that zooming in
  // never makes the screen smaller in device pixels. A whole number within a tenth of that is taken instead,
  // so that every glyph pixel is the same square of device pixels; any
  // other scale is drawn smoothed, so that no row or stroke of a glyph is
  // dropped. The canvas's own pixels are device pixels either way.
  fit() {
    const ratio = window.devicePixelRatio || 1;
    const box = this.canvas.parentElement.getBoundingClientRect();
    this.roomWidth = this.canvas.parentElement.clientWidth;
    const above = box.top + window.scrollY;
    const zoomedIn = ratio > this.openingRatio || above > controlsShare * window.innerHeight;
    const below = window.innerHeight - bottomMargin - (zoomedIn ? 0 : above);
    const room = Math.min((box.width * ratio) / width, (below * ratio) / height);
    const whole = Math.floor(room);
    this.scale = whole >= 1 && whole >= room * crispShare ? whole : room;
    this.smooth = this.scale !== whole;
    // Enlarged, the plain blend keeps every glyph pixel and costs a frame
    // the least; made smaller, each device pixel needs all it covers.
    this.quality = this.scale < 1 ? 'high' : 'low';
    this.canvas.width = Math.round(width * this.scale);
    this.canvas.height = Math.round(height * this.scale);
    this.canvas.style.width = `${this.canvas.width / ratio}px`;
    this.canvas.style.height = `${this.canvas.height / ratio}px`;
    this.scaled = new OffscreenCanvas(this.canvas.width, this.canvas.height);
    this.whole = true;
    this.repaint();
  }

  watchPixelRatio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    query.addEventListener('change', () => {
      this.fit();
      this.watchPixelRatio();
    }, { once: true });
  }

  frame(time) {
    this.frameAsked = false;
    if (this.dirty) {
      this.dirty = false;
      this.paint();
      this.onPaint?.(time);
    }
    const waiting = this.afterFrame;
    this.afterFrame = [];
    for (const callback of waiting) {
      callback();
    }
  }

  paint() {
    if (this.cellsDrawn) {
      this.cellsDrawn = false;
      this.bitmapContext.putImageData(this.image, 0, 0);
      this.updateText();
    }
    const c = this.context;
    const s = this.scale;
    const { row, column, start, end, off } = this.cursor;
    if (this.whole) {
      c.imageSmoothingEnabled = this.smooth;
      c.imageSmoothingQuality = this.quality;
      c.drawImage(this.bitmap, 0, 0, this.canvas.width, this.canvas.height);
      this.scaledStale = true;
    } else {
      // A blink: the cursor's cell copied back, one to one, from the screen
      // scaled once, not scaled again at every blink.
      if (this.scaledStale) {
        const sc = this.scaled.getContext('2d');
        sc.imageSmoothingEnabled = this.smooth;
        sc.imageSmoothingQuality = this.quality;
        sc.drawImage(this.bitmap, 0, 0, this.canvas.width, this.canvas.height);
        this.scaledStale = false;
      }
      const left = Math.floor(column * cellWidth * s);
      const top = Math.floor(row * cellHeight * s);
      const w = Math.ceil((column + 1) * cellWidth * s) - left;
      const h = Math.ceil((row + 1) * cellHeight * s) - top;
      c.imageSmoothingEnabled = false;
      c.drawImage(this.scaled, left, top, w, h, left, top, w, h);
    }
    this.whole = false;
    if (!off && this.blinkOn && start <= end) {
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
    if (this.marked) {
      // Drawn last, so that a blink's copy of the cursor's cell leaves it.
      const line = Math.max(1, Math.round(markWidth * s));
      const left = Math.round(this.marked.column * cellWidth * s);
      const top = Math.round(this.marked.row * cellHeight * s);
      const right = Math.round((this.marked.column + 1) * cellWidth * s);
      const bottom = Math.round((this.marked.row + 1) * cellHeight * s);
      c.strokeStyle = markCss;
      c.lineWidth = line;
      c.strokeRect(left + line / 2, top + line / 2, right - left - line, bottom - top - line);
    }
    ++this.framesPainted;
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
