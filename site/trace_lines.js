// The trace's latest lines in the panel, as the core wrote them: drawn once
// a frame, the last few thousand kept, each PC request a link to what it
// asks; the newest in view while the list is scrolled to its bottom, and
// what is read above it kept in place.

// Lines kept in the list; older ones go, the download keeps them.
export const shownLines = 3000;

const request = /^(.*)(int [0-9A-F]{2}h [0-9A-F]{2}h)(.*)$/;
export const requestId = (name) => `request-${name.replaceAll(' ', '-')}`;

export class TraceLines {
  // list: the lines' element; onRequest(link): a request's link was followed.
  constructor(list, onRequest) {
    this.list = list;
    this.explanations = new Map(); // request name to what it asks
    this.pending = [];
    this.frameAsked = false;
    this.stuck = true; // at the bottom: the newest line stays in view
    list.addEventListener('scroll', () => {
      this.stuck = list.scrollTop + list.clientHeight >= list.scrollHeight - 2;
    });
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
    this.list.replaceChildren();
    this.stuck = true;
  }

  // Whole lines, shown at the next frame.
  add(text) {
    this.pending.push(text);
    if (!this.frameAsked) {
      this.frameAsked = true;
      requestAnimationFrame(() => this.show());
    }
  }

  // A list that was hidden kept no place: at the bottom, it goes there.
  shown() {
    if (this.stuck) {
      this.list.scrollTop = this.list.scrollHeight;
    }
  }

  show() {
    this.frameAsked = false;
    const came = this.pending.join('').split('\n').slice(0, -1);
    this.pending = [];
    const fragment = document.createDocumentFragment();
    for (const line of came.slice(-shownLines)) {
      fragment.append(this.lineElement(line));
    }
    this.list.append(fragment);
    const before = this.list.scrollHeight;
    for (let extra = this.list.childElementCount - shownLines; extra > 0; --extra) {
      this.list.firstElementChild.remove();
    }
    if (this.stuck) {
      this.list.scrollTop = this.list.scrollHeight;
    } else {
      this.list.scrollTop -= before - this.list.scrollHeight; // what is read stays in place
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
