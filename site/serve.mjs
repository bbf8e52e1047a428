// Serves the built site from a directory, as any static web server would:
//   node serve.mjs DIRECTORY [PORT]   (127.0.0.1 only; PORT 8080, 0 for any free one)
// Says where on its first line of output, then serves until it is ended.
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
};

export function serve(directory, port) {
  const root = resolve(directory);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const file = join(root, normalize(path.endsWith('/') ? `${path}index.html` : path));
    const found = file.startsWith(root) && (await stat(file).catch(() => null))?.isFile();
    if (!found) {
      response.writeHead(404).end('not found\n');
      return;
    }
    response.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(response);
  });
  return new Promise((resolveListening, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolveListening(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [directory, port = '8080'] = process.argv.slice(2);
  if (!directory) {
    console.error('usage: node serve.mjs DIRECTORY [PORT]');
    process.exit(2);
  }
  try {
    const server = await serve(directory, Number(port));
    console.log(`serving ${directory} on http://127.0.0.1:${server.address().port}/`);
  } catch (error) {
    console.error(`serve.mjs: cannot serve on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  }
}
