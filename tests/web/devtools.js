// Headless Chromium driven over the DevTools protocol on a pipe (--remote-debugging-pipe: JSON
// messages, each ended by a NUL, written to its fd 3 and read from its fd 4), so that no port
// is opened and nothing but node is needed.
'use strict';
const childProcess = require('child_process');
const path = require('path');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A browser with a profile of its own in `work`, and one tab attached. It asks nothing of the
// network on its own (updates, sync, QUIC probes), so that what a page fetches is the page's
// doing and its timings are the page's; its sandbox is left out only where Chromium refuses to
// run with one, as root.
async function launch(chromium, work, flags = []) {
  const root = process.getuid?.() === 0;
  const browser = childProcess.spawn(chromium, [
    '--headless', ...(root ? ['--no-sandbox'] : []), '--remote-debugging-pipe', '--disable-gpu',
    '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--user-data-dir=' + path.join(work, 'profile'),
    '--autoplay-policy=user-gesture-required', ...flags, 'about:blank',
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
        listeners.slice().forEach((listener) => listener(message));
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

  const {targetId} = await send('Target.createTarget', {url: 'about:blank'});
  const {sessionId} = await send('Target.attachToTarget', {targetId, flatten: true});
  const tab = {
    browser,
    listeners,
    call: (method, params) => send(method, params, sessionId),
    // The next event of this name.
    event: (method) => new Promise((resolve) => listeners.push(function listener(message) {
      if (message.method !== method) return;
      listeners.splice(listeners.indexOf(listener), 1);
      resolve(message.params);
    })),
    evaluate: async (expression) => {
      const reply = await tab.call('Runtime.evaluate',
                                   {expression, returnByValue: true, awaitPromise: true});
      if (reply.exceptionDetails) throw new Error(expression + ': ' + reply.exceptionDetails.text);
      return reply.result.value;
    },
    until: async (expression, what) => {
      for (let tries = 0; tries < 500; ++tries) {
        if (await tab.evaluate(expression)) return;
        await sleep(10);
      }
      throw new Error('the page never ' + what + ': ' +
                      await tab.evaluate('document.body.innerText'));
    },
    key: async (params) => {
      await tab.call('Input.dispatchKeyEvent', Object.assign({type: 'keyDown'}, params));
      await tab.call('Input.dispatchKeyEvent', Object.assign({type: 'keyUp'}, params));
    },
    enter: () => tab.key({key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r'}),
    // A press and release of the mouse at (x, y), moved to (toX, toY) in between when given.
    click: async (x, y, toX = x, toY = y) => {
      const mouse = (type, atX, atY) => tab.call('Input.dispatchMouseEvent',
        {type, x: atX, y: atY, button: 'left', buttons: type === 'mouseReleased' ? 0 : 1,
         clickCount: 1});
      await mouse('mousePressed', x, y);
      if (toX !== x || toY !== y) await mouse('mouseMoved', toX, toY);
      await mouse('mouseReleased', toX, toY);
    },
    tap: async (x, y) => {
      for (const type of ['touchStart', 'touchEnd']) {
        await tab.call('Input.dispatchTouchEvent',
                       {type, touchPoints: type === 'touchEnd' ? [] : [{x, y}]});
      }
    },
    close: () => browser.kill(),
  };
  return tab;
}

// A script for Page.addScriptToEvaluateOnNewDocument: window.firstQuestion is set to when the
// first question was on the page's screen, in ms from the start of the navigation.
const firstQuestionClock = `
  new MutationObserver(function(changes, observer) {
    const output = document.getElementById('output');
    if (output && output.textContent.includes('? ')) {
      window.firstQuestion = performance.now();
      observer.disconnect();
    }
  }).observe(document, {subtree: true, childList: true, characterData: true});
`;

module.exports = {firstQuestionClock, launch, sleep};
