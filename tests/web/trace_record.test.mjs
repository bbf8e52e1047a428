// The download's text: the trace as it came, up to its bound, which the
// last line names once it is reached.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { TraceRecord } from '../../site/trace_record.js';

const bytes = (text) => new TextEncoder().encode(text).length;
const add = (record, text) => record.add(text, bytes(text));

test('under its bound the record is the text as it came', () => {
  const record = new TraceRecord(64);
  add(record, '# heading\n');
  add(record, 'a line\n');
  assert.equal(record.text(), '# heading\na line\n');
  assert.equal(record.cut, false);
});

test('at its bound the record keeps the whole lines that fit, counted in bytes, and says so last', () => {
  const record = new TraceRecord(20);
  add(record, '12345678\n');
  add(record, '\u266a\u266a\n1\nmore than fits\n'); // 7 bytes, then 2: 18 in all
  add(record, 'later\n');
  assert.equal(record.cut, true);
  assert.equal(record.bytes, 18);
  const lines = record.text().split('\n');
  assert.deepEqual(lines.slice(0, 3), ['12345678', '\u266a\u266a', '1']);
  assert.match(lines[3], /^# the trace goes on past this line: the download keeps its first .* MiB$/);
  assert.equal(lines.length, 5);
});

test('the file is named for the program and the time the trace began, in UTC', () => {
  const record = new TraceRecord();
  record.started = new Date(Date.UTC(2026, 11, 25, 7, 30, 0));
  assert.equal(record.fileName('fibonacci'), 'fibonacci-2026-12-25T07-30-00.trace');
});

test('a line that ends exactly at the bound is kept', () => {
  const record = new TraceRecord(20);
  add(record, '12345678\n');
  add(record, '1234567890\nmore\n'); // 11 bytes: 20 in all, then 25
  assert.equal(record.cut, true);
  assert.equal(record.bytes, 20);
  assert.equal(record.text().split('\n')[1], '1234567890');
});
