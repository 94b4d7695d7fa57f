// The folder for a web host (site/), served over HTTP from 127.0.0.1 on a port of the
// system's choosing, in headless Chromium: its page is the page byte for byte, Chromium finds
// it installable, takes its icon from the folder and asks for nothing that is not there, and
// once its service worker is ready the page opens again to its first question with the server
// gone.
//   node site_test.js CHROMIUM SITE_FOLDER PAGE WORK_FOLDER
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const {launch} = require('./devtools');

const [chromium, site, pageFile, work] = process.argv.slice(2);
fs.rmSync(work, {recursive: true, force: true});
fs.mkdirSync(work, {recursive: true});

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
};
const served = [];
const missing = [];
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).slice(1) ||
               'index.html';
  served.push(name);
  const file = path.join(site, path.basename(name));
  if (name.includes('/') || !fs.existsSync(file)) {
    missing.push(name);
    response.writeHead(404);
    return response.end();
  }
  response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-cache'});
  response.end(fs.readFileSync(file));
});
const sockets = new Set();
server.on('connection', (socket) => {
  sockets.add(socket);
  socket.on('close', () => sockets.delete(socket));
});

let tab = null;
async function main() {
  assert.ok(fs.readFileSync(path.join(site, 'index.html')).equals(fs.readFileSync(pageFile)),
            'the folder\'s page is not the page');
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const address = `http://127.0.0.1:${server.address().port}/`;

  tab = await launch(chromium, work);
  const {call, evaluate, until} = tab;
  await call('Page.enable');
  await call('Runtime.enable');
  const firstQuestion = 'document.getElementById("output").textContent.endsWith("[60 deg] ? ")';
  const loaded = tab.event('Page.loadEventFired');
  await call('Page.navigate', {url: address});
  await loaded;
  await until(firstQuestion, 'asked the first question');

  assert.strictEqual(await evaluate('navigator.serviceWorker.ready.then(() => true)'), true);
  const {url, errors} = await call('Page.getAppManifest');
  assert.strictEqual(url, address + 'countersink.webmanifest');
  assert.deepStrictEqual(errors, []);
  const {installabilityErrors} = await call('Page.getInstallabilityErrors');
  assert.deepStrictEqual(installabilityErrors, []);
  // One green: the screen's, the browser's bar, the splash screen and both icons' ground (the
  // bitmap's first pixel, at its corner).
  const hex = (rgb) => '#' + rgb.map((c) => c.toString(16).padStart(2, '0')).join('');
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'countersink.webmanifest')));
  const png = fs.readFileSync(path.join(site, 'apple-touch-icon.png'));
  const pixels = zlib.inflateSync(png.subarray(png.indexOf('IDAT') + 4));
  const greens = {
    screen: hex((await evaluate('getComputedStyle(document.body).backgroundColor'))
      .match(/\d+/g).map(Number)),
    themeColour: await evaluate('document.querySelector("meta[name=theme-color]").content'),
    manifestTheme: manifest.theme_color,
    manifestBackground: manifest.background_color,
    svg: fs.readFileSync(path.join(site, 'icon.svg'), 'utf8').match(/<rect [^>]*fill="([^"]*)"/)[1],
    png: hex([...pixels.subarray(1, 4)]),
  };
  assert.deepStrictEqual(new Set(Object.values(greens)), new Set(['#006000']),
                         JSON.stringify(greens));
  assert.ok(served.includes('apple-touch-icon.png'), served.join(' '));
  // The browser's own request for an icon (/favicon.ico where the page names none) comes
  // early in the load, before the manifest's.
  assert.deepStrictEqual(missing, [], served.join(' '));

  // The network gone: the server closed, its connections cut.
  await new Promise((resolve) => {
    server.close(resolve);
    sockets.forEach((socket) => socket.destroy());
  });
  const reloaded = tab.event('Page.loadEventFired');
  await call('Page.reload', {ignoreCache: false});
  await reloaded;
  await until(firstQuestion, 'asked the first question offline');
  assert.strictEqual(await evaluate('document.getElementById("output").textContent'),
                     'COUNTERSINK COMPUTATIONS\n\nIncluded angle of countersink [60 deg] ? ');
  assert.deepStrictEqual(missing, [], served.join(' '));
  console.log('served from ' + address + ': ' + served.join(' ') + '; then offline');
  tab.close();
}

function fail(error) {
  console.error(error.stack || String(error));
  if (tab) tab.close();
  server.close();
  process.exit(1);
}
const deadline = setTimeout(() => fail('the served page took longer than a minute'), 60000);
main().then(() => clearTimeout(deadline), fail);
