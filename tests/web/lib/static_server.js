// A static web server on the loopback address, on a port of its own, as any
// static host serves the page. `variants` maps a path prefix to a folder
// whose files stand in for the site's own under that prefix.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

function serve(siteDir, variants = {}) {
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    let dirs = [siteDir];
    for (const [prefix, dir] of Object.entries(variants)) {
      if (name.startsWith(prefix + '/')) {
        name = name.slice(prefix.length);
        dirs = [dir, siteDir];
      }
    }
    if (name.endsWith('/')) name += 'index.html';
    for (const dir of dirs) {
      const file = path.join(dir, path.normalize(name));
      if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) continue;
      const body = fs.readFileSync(file);
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
      });
      response.end(body);
      return;
    }
    response.writeHead(404, {'Content-Type': 'text/plain'});
    response.end('not found\n');
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({url: `http://127.0.0.1:${server.address().port}`, close: () => server.close()});
    });
  });
}

module.exports = {serve};
