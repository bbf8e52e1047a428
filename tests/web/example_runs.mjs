// The example runs as tests/examples holds them: each program's keys, the
// bytes it writes when redirected, its final page's rows (all 25, blanks
// trimmed) and how it ends.
import { readFileSync } from 'node:fs';

const registry = new URL('../examples/', import.meta.url);
const pageRows = 25;

function read(file) {
  return readFileSync(new URL(file, registry), 'latin1');
}

function runOf(line) {
  const [name, code, writes] = line.trim().split(/\s+/);
  const screen = read(`${name}.screen`).split('\n').slice(0, -1);
  return {
    name,
    keys: read(`${name}.keys`),
    output: read(`${name}.out`),
    screen: [...screen, ...Array(pageRows - screen.length).fill('')],
    code: Number(code),
    breakAfterWrites: writes === undefined ? undefined : Number(writes),
  };
}

export const exampleRuns = read('runs')
  .split('\n')
  .filter((line) => line.trim() !== '' && !line.startsWith('#'))
  .map(runOf);

export function exampleRun(name) {
  const run = exampleRuns.find((example) => example.name === name);
  if (run === undefined) {
    throw new Error(`no example run of ${name}`);
  }
  return run;
}
