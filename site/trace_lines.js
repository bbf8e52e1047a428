// The trace's latest lines in the panel, as the core wrote them: drawn once
// a frame, the last few thousand kept, each PC request a link to what it
// asks. While the list is at its bottom it follows the newest line and
// draws only the latest few, whatever a frame brings; scrolled up, or with
// a request focused, it holds still, with all it keeps above, until it is
// at its bottom again.

// Lines kept for the list; older ones go, the download keeps them.
export const shownLines = 3000;
// Lines drawn while the list follows the newest: more than a tall list shows.
const followedLines = 100;

const request = /^(.*)(int [0-9A-F]{2}h [0-9A-F]{2}h)(.*)$/;
export const requestId = (name) => `request-${name.replaceAll(' ', '-')}`;

const arrows = { ArrowDown: 1, ArrowUp: -1 };

export class TraceLines {
  // list: the lines' element; onRequest(link): a request's link was followed.
  constructor(list, onRequest) {
    this.list = list;
    this.explanations = new Map(); // request name to what it asks
    this.pending = [];
    this.frameAsked = false;
    // The latest lines, of all that came (total); the list draws those from
    // first to end, counted among all.
    this.latest = [];
    this.total = 0;
    this.first = 0;
    this.end = 0;
    this.following = true;
    list.addEventListener('scroll', () => this.settle());
    list.addEventListener('focusin', () => this.settle());
    list.addEventListener('focusout', () => queueMicrotask(() => this.settle()));
    list.addEventListener('keydown', (event) => this.move(event));
    list.addEventListener('click', (event) => {
      const link = event.target.closest('a.request');
      if (link) {
        event.preventDefault(); // the address names the program
        onRequest(link);
      }
    });
  }

  clear() {
    this.pending = [];
    this.latest = [];
    this.total = this.first = this.end = 0;
    this.list.replaceChildren();
    this.following = true;
  }

  // Whole lines, shown at the next frame.
  add(text) {
    this.pending.push(text);
    if (!this.frameAsked) {
      this.frameAsked = true;
      requestAnimationFrame(() => this.show());
    }
  }

  // A list that was hidden kept no place: following, it goes to the bottom.
  shown() {
    if (this.following) {
      this.follow();
    }
  }

  show() {
    this.frameAsked = false;
    const came = this.pending.join('').split('\n').slice(0, -1);
    this.pending = [];
    this.latest.push(...came.slice(-shownLines));
    this.total += came.length;
    if (this.latest.length > 2 * shownLines) {
      this.latest = this.latest.slice(-shownLines);
    }
    // Hidden, the list draws nothing until it is shown.
    if (this.following && !this.list.closest('[hidden]')) {
      this.follow();
    }
  }

  // The line counted n among all, while it is kept.
  line(n) {
    return this.latest[n - (this.total - this.latest.length)];
  }

  get oldestKept() {
    return this.total - Math.min(this.latest.length, shownLines);
  }

  // At the bottom with no request focused, the list follows; otherwise it
  // holds still, with every line it keeps drawn above.
  settle() {
    const list = this.list;
    const atBottom = list.scrollTop + list.clientHeight >= list.scrollHeight - 2;
    const focused = list.contains(document.activeElement) && document.activeElement !== list;
    if (atBottom && !focused) {
      if (!this.following) {
        this.following = true;
        this.follow();
      }
    } else if (this.following) {
      this.following = false;
      this.drawAbove();
    }
  }

  follow() {
    const from = Math.max(this.end, this.total - followedLines);
    if (from > this.end) {
      this.list.replaceChildren();
      this.first = from;
    }
    this.list.append(this.lineElements(from, this.total));
    this.end = this.total;
    for (; this.end - this.first > followedLines; ++this.first) {
      this.list.firstElementChild.remove();
    }
    this.list.scrollTop = this.list.scrollHeight;
  }

  // Every line kept above those drawn, what is read staying in place.
  drawAbove() {
    const from = Math.max(this.oldestKept, this.end - shownLines);
    if (from >= this.first) {
      return;
    }
    const before = this.list.scrollHeight;
    this.list.prepend(this.lineElements(from, this.first));
    this.first = from;
    this.list.scrollTop += this.list.scrollHeight - before;
  }

  lineElements(from, end) {
    const fragment = document.createDocumentFragment();
    for (let n = from; n < end; ++n) {
      fragment.append(this.lineElement(this.line(n)));
    }
    return fragment;
  }

  // The lines are one stop of the Tab order; the arrows go from request to
  // request within them, from the list itself to the first or last in view.
  move(event) {
    const step = arrows[event.key];
    if (!step || event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) {
      return;
    }
    const links = [...this.list.querySelectorAll('a.request')];
    const at = links.indexOf(document.activeElement);
    let next;
    if (at >= 0) {
      next = links[at + step];
    } else {
      const { top, bottom } = this.list.getBoundingClientRect();
      const inView = links.filter((link) => {
        const box = link.getBoundingClientRect();
        return box.bottom > top && box.top < bottom;
      });
      next = step > 0 ? inView[0] : inView.at(-1);
    }
    if (next) {
      event.preventDefault();
      next.focus({ preventScroll: true });
      next.scrollIntoView({ block: 'nearest' });
    }
  }

  lineElement(line) {
    const element = document.createElement('div');
    const parts = request.exec(line);
    if (!parts) {
      element.textContent = line;
      return element;
    }
    const [, before, name, after] = parts;
    const link = document.createElement('a');
    link.className = 'request';
    link.href = `#${requestId(name)}`;
    link.tabIndex = -1;
    link.textContent = name;
    const explanation = this.explanations.get(name);
    if (explanation) {
      link.dataset.explanation = explanation;
      link.setAttribute('aria-describedby', requestId(name));
    }
    element.append(before, link, after);
    return element;
  }
}
