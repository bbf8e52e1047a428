// What a screen reader is told of the screen: once the program waits for a
// key or ends, the rows that changed since the last telling, and of a row
// that only grew (the line being typed) what was added. Output that runs
// without a wait is told nothing until it waits; the rows as text stay
// readable beside it at any time.
import { rows } from './screen.js';

// Enough of the latest for a reader that is behind; older ones go.
const kept = 20;

export class Announcer {
  constructor(region) {
    this.region = region;
    this.told = new Array(rows).fill('');
  }

  // A fresh screen: everything on it is news.
  clear() {
    this.told.fill('');
  }

  tell(screen) {
    const news = [];
    for (let r = 0; r < rows; ++r) {
      const text = screen.rowText(r);
      const before = this.told[r];
      if (text === before) {
        continue;
      }
      this.told[r] = text;
      const added = (text.startsWith(before) ? text.slice(before.length) : text).trim();
      if (added !== '') {
        news.push(added);
      }
    }
    if (news.length > 0) {
      this.say(news.join('\n'));
    }
  }

  // One more thing said, after what was said before.
  say(text) {
    const line = document.createElement('p');
    line.textContent = text;
    this.region.append(line);
    while (this.region.childElementCount > kept) {
      this.region.firstElementChild.remove();
    }
  }
}
