// The page in headless Chromium, opened from file:// alone in a folder of its own: the default
// run and a refusal typed into it, the screen's text, colours and layout, the tone, and a
// screenshot (page.png in the working folder). Chromium is driven over the DevTools protocol
// on a pipe (--remote-debugging-pipe: JSON messages, each ended by a NUL, written to its fd 3
// and read from its fd 4), so that no port is opened and nothing but node is needed.
//   node page_test.js CHROMIUM PAGE WORK_FOLDER
'use strict';
const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');

const [chromium, pageFile, work] = process.argv.slice(2);
fs.rmSync(work, {recursive: true, force: true});
fs.mkdirSync(work, {recursive: true});
const page = path.resolve(work, 'countersink.html');
fs.copyFileSync(pageFile, page);

const browser = childProcess.spawn(chromium, [
  '--headless', '--no-sandbox', '--remote-debugging-pipe', '--disable-gpu',
  '--no-first-run', '--user-data-dir=' + path.join(work, 'profile'),
  '--autoplay-policy=user-gesture-required', 'about:blank',
], {stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe']});
const toBrowser = browser.stdio[3];
const fromBrowser = browser.stdio[4];

let nextId = 1;
const replies = new Map();
const listeners = [];
let received = Buffer.alloc(0);
fromBrowser.on('data', (chunk) => {
  received = Buffer.concat([received, chunk]);
  for (let end; (end = received.indexOf(0)) >= 0;) {
    const message = JSON.parse(received.subarray(0, end).toString('utf8'));
    received = received.subarray(end + 1);
    if (message.id && replies.has(message.id)) {
      const {resolve, reject} = replies.get(message.id);
      replies.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
    } else {
      listeners.forEach((listener) => listener(message));
    }
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  const message = {id, method, params};
  if (sessionId) message.sessionId = sessionId;
  toBrowser.write(JSON.stringify(message) + '\0');
  return new Promise((resolve, reject) => replies.set(id, {resolve, reject}));
}
function event(method) {
  return new Promise((resolve) => listeners.push(function listener(message) {
    if (message.method !== method) return;
    listeners.splice(listeners.indexOf(listener), 1);
    resolve(message.params);
  }));
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Each oscillator started, with its frequency and how long after its start it stops; and when
// the first question was on the screen, in ms from the start of the navigation.
const instrument = `
  window.tones = [];
  const start = OscillatorNode.prototype.start;
  const stop = OscillatorNode.prototype.stop;
  OscillatorNode.prototype.start = function(when) {
    this.started = {hertz: this.frequency.value, at: when};
    window.tones.push(this.started);
    return start.apply(this, arguments);
  };
  OscillatorNode.prototype.stop = function(when) {
    if (this.started) this.started.seconds = when - this.started.at;
    return stop.apply(this, arguments);
  };
  new MutationObserver(function(changes, observer) {
    const output = document.getElementById('output');
    if (output && output.textContent.includes('? ')) {
      window.firstQuestion = performance.now();
      observer.disconnect();
    }
  }).observe(document, {subtree: true, childList: true, characterData: true});
`;

async function main() {
  const {targetId} = await send('Target.createTarget', {url: 'about:blank'});
  const {sessionId} = await send('Target.attachToTarget', {targetId, flatten: true});
  const call = (method, params) => send(method, params, sessionId);
  const evaluate = async (expression) =>
    (await call('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true}))
        .result.value;
  const until = async (expression, what) => {
    for (let tries = 0; tries < 500; ++tries) {
      if (await evaluate(expression)) return;
      await sleep(10);
    }
    throw new Error('the page never ' + what + ': ' + await evaluate('document.body.innerText'));
  };
  const screen = () => evaluate('document.getElementById("output").textContent');
  const key = async (params) => {
    await call('Input.dispatchKeyEvent', Object.assign({type: 'keyDown'}, params));
    await call('Input.dispatchKeyEvent', Object.assign({type: 'keyUp'}, params));
  };
  const type = async (line) => {
    if (line !== '') await call('Input.insertText', {text: line});
    await key({key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r'});
  };
  const answerEach = async (lines) => {
    for (const line of lines) {
      const before = (await screen()).length;
      await type(line);
      // The answer is taken when the next question, the refusal or the depths follow its echo.
      await until(`document.getElementById("output").textContent.length > ${before + line.length + 1}` +
                  ` || document.body.hasAttribute("data-status")`, 'answered ' + line);
    }
  };

  // Everything the page loads is in itself: nothing is fetched but the file and its data: URLs.
  const fetched = [];
  listeners.push((message) => {
    if (message.method === 'Network.requestWillBeSent') fetched.push(message.params.request.url);
  });
  await call('Network.enable');
  await call('Page.enable');
  await call('Runtime.enable');
  await call('Page.addScriptToEvaluateOnNewDocument', {source: instrument});
  await call('Emulation.setDeviceMetricsOverride',
             {width: 360, height: 640, deviceScaleFactor: 1, mobile: true});
  const loaded = event('Page.loadEventFired');
  await call('Page.navigate', {url: require('url').pathToFileURL(page).href});
  await loaded;

  const title = 'COUNTERSINK COMPUTATIONS\n\n';
  const angle = 'Included angle of countersink [60 deg] ? ';
  const hole = 'Drilled hole diameter [0.5 in] ? ';
  const countersink = 'Desired countersink diameter [0.6 in] ? ';
  const depths = '\nDepth from initial contact with drilled hole = 0.0866 in' +
                 '\nDepth from surface of work = 0.5196 in';

  await until('window.firstQuestion !== undefined', 'asked the first question');
  const firstQuestion = await evaluate('window.firstQuestion');
  assert.strictEqual(await screen(), title + angle);
  assert.strictEqual(await evaluate('document.activeElement.id'), 'answer');
  assert.strictEqual(await evaluate('document.getElementById("output").getAttribute("role")'),
                     'log');
  const colours = await evaluate(`(() => {
    const style = getComputedStyle(document.body);
    return [style.color, style.backgroundColor];
  })()`);
  assert.deepStrictEqual(colours, ['rgb(255, 255, 85)', 'rgb(0, 170, 0)']);

  // The default run: each answer echoed on its question's line, as a terminal echoes it.
  await answerEach(['', '', '']);
  await until('document.body.hasAttribute("data-status")', 'ended');
  assert.strictEqual(await screen(), title + angle + '\n' + hole + '\n' + countersink + '\n' +
                     depths);
  assert.strictEqual(await evaluate('document.body.getAttribute("data-status")'), '0');
  assert.deepStrictEqual(await evaluate('window.tones'), []);
  // A phone's width: wrapped lines, a font still legible, nothing to scroll sideways.
  const layout = await evaluate(`({
    scroll: document.documentElement.scrollWidth,
    width: window.innerWidth,
    font: parseFloat(getComputedStyle(document.getElementById("output")).fontSize),
  })`);
  assert.ok(layout.scroll <= layout.width, JSON.stringify(layout));
  assert.ok(layout.font >= 14, JSON.stringify(layout));
  const screenshot = await call('Page.captureScreenshot', {format: 'png'});
  fs.writeFileSync(path.join(work, 'page.png'), Buffer.from(screenshot.data, 'base64'));

  // Run again, and a refusal: the tone once, at 440 Hz for 100 ms; then the input ended with
  // Ctrl-D, so that the questions take their defaults.
  assert.strictEqual(await evaluate('document.activeElement.id'), 'again');
  const reloaded = event('Page.loadEventFired');
  await key({key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r'});
  await reloaded;
  await until('window.firstQuestion !== undefined', 'asked again');
  await answerEach(['', '0.5', '0.5']);
  const refusal = 'Whoops, csk diameter smaller than drilled hole diameter\n';
  await until(`document.getElementById("output").textContent.endsWith(${JSON.stringify(refusal + hole)})`,
              'refused');
  await key({key: 'd', code: 'KeyD', windowsVirtualKeyCode: 68, modifiers: 2});
  await until('document.body.hasAttribute("data-status")', 'ended after Ctrl-D');
  assert.strictEqual(await screen(), title + angle + '\n' + hole + '0.5\n' + countersink +
                     '0.5\n' + refusal + hole + countersink + depths);
  // On a wide screen, 80 columns.
  await call('Emulation.setDeviceMetricsOverride',
             {width: 1280, height: 800, deviceScaleFactor: 1, mobile: false});
  const columns = await evaluate(`(() => {
    const screen = document.getElementById('screen');
    const style = getComputedStyle(screen);
    const probe = document.createElement('span');
    probe.textContent = '0'.repeat(100);
    probe.style.cssText = 'position: absolute; white-space: pre;';
    screen.appendChild(probe);
    const column = probe.getBoundingClientRect().width / 100;
    probe.remove();
    const width = screen.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    return width / column;
  })()`);
  assert.ok(Math.abs(columns - 80) < 0.5, String(columns));
  assert.deepStrictEqual(fetched.filter((url) => !/^(file|data):/.test(url)), []);
  assert.ok(fetched.length > 0);

  const tones = await evaluate('window.tones');
  assert.strictEqual(tones.length, 1, JSON.stringify(tones));
  assert.strictEqual(tones[0].hertz, 440);
  assert.ok(Math.abs(tones[0].seconds - 0.1) < 1e-6, JSON.stringify(tones));

  console.log('first question ' + firstQuestion.toFixed(1) + ' ms after navigation; page ' +
              fs.statSync(page).size + ' bytes; screenshot ' + path.join(work, 'page.png'));
}

const deadline = setTimeout(() => {
  console.error('the page took longer than a minute');
  browser.kill();
  process.exit(1);
}, 60000);
main().then(() => {
  clearTimeout(deadline);
  browser.kill();
}, (error) => {
  clearTimeout(deadline);
  console.error(error.stack || String(error));
  browser.kill();
  process.exitCode = 1;
});
