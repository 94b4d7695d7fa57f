// The page in headless Chromium, opened from file:// alone in a folder of its own: the default
// run, runs again below it with the answers recalled and a refusal typed into one, the
// screen's text, colours, contrast and layout, the tone, where a tap and a key typed away from
// the answer put it, the keys shown where the screen is touched and where the answer then
// lies, what a screen reader is given, the page without script, and screenshots (page.png at
// the end, page-keys.png with the keys, in the working folder).
//   node page_test.js CHROMIUM PAGE WORK_FOLDER [AXE]
// With AXE (axe-core's axe.min.js) the page is also held to its rules, best practices
// included, at the first question, after a refusal, at the end and with the keys of a touch
// screen; where that file is missing the run does nothing else and exits 77, which CTest
// reports as skipped.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const url = require('url');
const {firstQuestionClock, launch} = require('./devtools');

const [chromium, pageFile, work, axeFile] = process.argv.slice(2);
if (axeFile && !fs.existsSync(axeFile)) {
  console.log('axe-core is not installed (npm ci in tests/web): its rules are skipped');
  process.exit(77);
}
fs.rmSync(work, {recursive: true, force: true});
fs.mkdirSync(work, {recursive: true});
const page = path.resolve(work, 'countersink.html');
fs.copyFileSync(pageFile, page);
const pageUrl = url.pathToFileURL(page).href;

// Each oscillator started, with its frequency and how long after its start it stops; when the
// first question was on the screen, in ms from the start of the navigation; and what the
// screen said before the program started.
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
  document.addEventListener('DOMContentLoaded', function() {
    window.beforeStart = document.getElementById('output').textContent;
  });
` + firstQuestionClock;

// The contrast of every shown text and control with the colour behind it (WCAG 2's ratio of
// relative luminances), from the computed styles.
const contrasts = `(() => {
  const colour = (text) => {
    const parts = text.match(/[\\d.]+/g).map(Number);
    return {rgb: parts.slice(0, 3), alpha: parts.length > 3 ? parts[3] : 1};
  };
  const luminance = (rgb) => {
    const linear = rgb.map((c) => (c /= 255) <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
  };
  const behind = (element) => {
    for (let e = element; e; e = e.parentElement) {
      const c = colour(getComputedStyle(e).backgroundColor);
      if (c.alpha > 0) return c.rgb;
    }
    return [255, 255, 255];
  };
  const rows = [];
  for (const element of document.body.querySelectorAll('*')) {
    if (element.closest('script, style, noscript') || element.getClientRects().length === 0) {
      continue;
    }
    const text = [...element.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
    if (!text && !element.matches('input, button')) continue;
    const [light, dark] = [luminance(colour(getComputedStyle(element).color).rgb),
                           luminance(behind(element))].sort((a, b) => b - a);
    rows.push({element: element.id || element.tagName.toLowerCase() + ' ' + element.textContent,
               ratio: (light + 0.05) / (dark + 0.05)});
  }
  return rows;
})()`;

let tab = null;
async function main() {
  tab = await launch(chromium, work);
  const {call, evaluate, until} = tab;
  const screen = () => evaluate('document.getElementById("output").textContent');
  const type = async (line) => {
    if (line !== '') await call('Input.insertText', {text: line});
    await tab.enter();
  };
  // The answer is taken when the next question, the refusal or the depths follow its echo.
  const taken = (before, line) => until(
    `document.getElementById("output").textContent.length > ${before + line.length + 1}` +
    ` || document.body.hasAttribute("data-status")`, 'answered ' + line);
  const answerEach = async (lines) => {
    for (const line of lines) {
      const before = (await screen()).length;
      await type(line);
      await taken(before, line);
    }
  };
  const load = async (target = pageUrl) => {
    const loaded = tab.event('Page.loadEventFired');
    await call('Page.navigate', {url: target});
    await loaded;
  };
  const accessible = async (selector) => {
    const {root} = await call('DOM.getDocument', {depth: 0});
    const {nodeId} = await call('DOM.querySelector', {nodeId: root.nodeId, selector});
    const {nodes} = await call('Accessibility.getPartialAXTree', {nodeId, fetchRelatives: false});
    const value = (property) => (property ? String(property.value) : '');
    return {name: value(nodes[0].name), description: value(nodes[0].description)};
  };
  const checkContrast = async (where) => {
    const rows = await evaluate(contrasts);
    assert.ok(rows.length > 0, where);
    const low = rows.filter((row) => !(row.ratio >= 7));
    assert.deepStrictEqual(low, [], 'contrast below 7:1 ' + where);
  };
  const axe = async (where) => {
    if (!axeFile) return;
    if (!(await evaluate('typeof axe !== "undefined"'))) {
      await evaluate(fs.readFileSync(axeFile, 'utf8'));
    }
    const {violations, undecided} = await evaluate(`axe.run(document).then((result) => {
      const list = (rules) => rules.map(
        (v) => v.id + ': ' + v.nodes.map((node) => node.target.join(' ')).join(', '));
      // What it could not decide about the keys' names and colours, which a voice-control
      // user and a reader in a bright shop depend on.
      const keys = result.incomplete.filter(
        (v) => ['label-content-name-mismatch', 'color-contrast'].includes(v.id)).map(
        (v) => Object.assign({}, v, {nodes: v.nodes.filter(
          (node) => document.querySelector(node.target[0]).closest('#keys'))}))
        .filter((v) => v.nodes.length > 0);
      return {violations: list(result.violations), undecided: list(keys)};
    })`);
    assert.deepStrictEqual(violations, [], 'axe-core ' + where);
    assert.deepStrictEqual(undecided, [], 'axe-core, incomplete on the keys ' + where);
  };

  // Everything the page loads is in itself: nothing is fetched but the file and its data: URLs.
  const fetched = [];
  tab.listeners.push((message) => {
    if (message.method === 'Network.requestWillBeSent') fetched.push(message.params.request.url);
  });
  await call('Network.enable');
  await call('Page.enable');
  await call('Runtime.enable');
  await call('DOM.enable');
  await call('Accessibility.enable');

  // Without script, the page says what it needs.
  await call('Emulation.setScriptExecutionDisabled', {value: true});
  await load();
  const {root} = await call('DOM.getDocument', {depth: -1});
  const {outerHTML} = await call('DOM.getOuterHTML', {nodeId: root.nodeId});
  assert.match(outerHTML, /<noscript>(?:(?!<\/noscript>)[^])*needs JavaScript/);
  await call('Emulation.setScriptExecutionDisabled', {value: false});

  await call('Page.addScriptToEvaluateOnNewDocument', {source: instrument});
  await call('Emulation.setDeviceMetricsOverride',
             {width: 360, height: 640, deviceScaleFactor: 1, mobile: true});
  await load();

  const title = 'COUNTERSINK COMPUTATIONS\n\n';
  const angle = 'Included angle of countersink [60 deg] ? ';
  const hole = 'Drilled hole diameter [0.5 in] ? ';
  const countersink = 'Desired countersink diameter [0.6 in] ? ';
  const depths = '\nDepth from initial contact with drilled hole = 0.0866 in' +
                 '\nDepth from surface of work = 0.5196 in';

  await until('window.firstQuestion !== undefined', 'asked the first question');
  const firstQuestion = await evaluate('window.firstQuestion');
  assert.match(await evaluate('window.beforeStart'), /^Starting/);
  assert.strictEqual(await screen(), title + angle);
  assert.strictEqual(await evaluate('document.activeElement.id'), 'answer');
  const structure = await evaluate(`({
    log: document.getElementById("output").getAttribute("role"),
    headings: [...document.querySelectorAll("h1")].map((h) => h.textContent),
    outside: [...document.body.children].filter((e) => !e.matches("main, script")).length,
    field: [document.getElementById("answer").type, document.getElementById("answer").inputMode],
    colours: [getComputedStyle(document.body).color, getComputedStyle(document.body).backgroundColor],
  })`);
  assert.deepStrictEqual(structure, {
    log: 'log', headings: ['COUNTERSINK COMPUTATIONS'], outside: 0, field: ['text', 'decimal'],
    colours: ['rgb(255, 255, 85)', 'rgb(0, 96, 0)'],
  });
  assert.strictEqual((await accessible('#answer')).name, angle.trim());
  await checkContrast('at the first question');
  await axe('at the first question');

  // A tap away from the answer gives it the focus back; a drag that selects text does not, and
  // the selection stays.
  await tab.click(300, 600);
  assert.strictEqual(await evaluate('document.activeElement.id'), 'answer');
  const heading = await evaluate(`(() => {
    const box = document.querySelector("h1").getBoundingClientRect();
    return {left: box.left + 1, right: box.right - 1, y: box.top + box.height / 2};
  })()`);
  await tab.click(heading.left, heading.y, heading.right, heading.y);
  assert.match(await evaluate('String(getSelection())'), /COUNTERSINK/);
  assert.notStrictEqual(await evaluate('document.activeElement.id'), 'answer');
  await tab.click(300, 600);
  assert.strictEqual(await evaluate('document.activeElement.id'), 'answer');

  // The default run: each answer echoed on its question's line, as a terminal echoes it.
  await answerEach(['']);
  assert.strictEqual((await accessible('#answer')).name, hole.trim());
  await answerEach(['', '']);
  await until('document.body.hasAttribute("data-status")', 'ended');
  assert.strictEqual(await screen(), title + angle + '\n' + hole + '\n' + countersink + '\n' +
                     depths);
  assert.strictEqual(await evaluate('document.body.getAttribute("data-status")'), '0');
  assert.deepStrictEqual(await evaluate('window.tones'), []);
  // The depths are what "Run again", which now has the focus, is described by.
  assert.strictEqual(await evaluate('document.activeElement.id'), 'again');
  assert.deepStrictEqual(await accessible('#again'),
                         {name: 'Run again', description: depths.trim().replace('\n', ' ')});
  await checkContrast('at the end');
  await axe('at the end');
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

  // Run again: a new program on a screen of its own, the finished job above it as plain text,
  // its depth lines included, and no longer the heading.
  const again = async (what) => {
    await until('!document.getElementById("again").hidden', 'offered to run again');
    await call('Runtime.evaluate', {expression: 'document.getElementById("again").focus()'});
    await tab.enter();
    await until('!document.getElementById("answer").hidden && document.getElementById(' +
                `"output").textContent === ${JSON.stringify(title + angle)}`, what);
  };
  const answerValue = () => evaluate('document.getElementById("answer").value');
  const arrow = (key) => tab.key({key, code: key,
                                  windowsVirtualKeyCode: key === 'ArrowUp' ? 38 : 40});
  await again('asked again');
  const jobs = await evaluate(`(() => {
    const jobs = [...document.querySelectorAll(".job")];
    const title = document.querySelector("h1").getBoundingClientRect();
    return {texts: jobs.map((job) => job.textContent),
            above: jobs.every((job) => job.getBoundingClientRect().bottom <= title.top),
            headings: [...document.querySelectorAll("h1")].map((h) => h.textContent)};
  })()`);
  assert.deepStrictEqual(jobs, {
    texts: [title + angle + '\n' + hole + '\n' + countersink + '\n' + depths], above: true,
    headings: ['COUNTERSINK COMPUTATIONS'],
  });
  assert.strictEqual(await evaluate('document.activeElement.id'), 'answer');
  assert.strictEqual((await accessible('#answer')).name, angle.trim());
  // Nothing typed yet that Up could recall: the empty answers are not kept.
  await arrow('ArrowUp');
  assert.strictEqual(await answerValue(), '');
  await answerEach(['82', '', '']);
  await until('document.body.hasAttribute("data-status")', 'ended the second run');
  const depths82 = '\nDepth from initial contact with drilled hole = 0.0575 in' +
                   '\nDepth from surface of work = 0.3451 in';
  assert.strictEqual(await screen(), title + angle + '82\n' + hole + '\n' + countersink + '\n' +
                     depths82);
  assert.deepStrictEqual(await accessible('#again'),
                         {name: 'Run again', description: depths82.trim().replace('\n', ' ')});

  // Up and Down step through the answers typed in the tab, the newest first, back to what was
  // being typed; each question is asked with an empty answer.
  await again('asked a third time');
  assert.strictEqual(await answerValue(), '');
  await call('Input.insertText', {text: '4'});
  await arrow('ArrowUp');
  assert.strictEqual(await answerValue(), '82');
  await arrow('ArrowUp');
  assert.strictEqual(await answerValue(), '82');
  await arrow('ArrowDown');
  assert.strictEqual(await answerValue(), '4');
  await evaluate('document.getElementById("answer").value = ""');

  // A refusal: the tone once, at 440 Hz for 100 ms; then the input ended with Ctrl-D, so that
  // the questions take their defaults.
  await answerEach(['', '0.5', '0.5']);
  const refusal = 'Whoops, csk diameter smaller than drilled hole diameter\n';
  await until(`document.getElementById("output").textContent.endsWith(${JSON.stringify(refusal + hole)})`,
              'refused');
  assert.strictEqual((await accessible('#answer')).name, hole.trim());
  await axe('after a refusal');
  await tab.key({key: 'd', code: 'KeyD', windowsVirtualKeyCode: 68, modifiers: 2});
  await until('document.body.hasAttribute("data-status")', 'ended after Ctrl-D');
  assert.strictEqual(await screen(), title + angle + '\n' + hole + '0.5\n' + countersink +
                     '0.5\n' + refusal + hole + countersink + depths);
  const tones = await evaluate('window.tones');
  assert.strictEqual(tones.length, 1, JSON.stringify(tones));
  assert.strictEqual(tones[0].hertz, 440);
  assert.ok(Math.abs(tones[0].seconds - 0.1) < 1e-6, JSON.stringify(tones));
  assert.strictEqual(await evaluate('document.querySelectorAll(".job").length'), 2);

  // The input ended there is not the next run's: its first question waits for an answer.
  await again('asked after the input ended');
  assert.strictEqual(await screen(), title + angle);
  assert.strictEqual(await evaluate('document.body.hasAttribute("data-status")'), false);
  // Tab leaves the answer, as the browser does with it; a digit typed then goes into the
  // answer all the same, and Tab still leaves it.
  const tabKey = () => tab.key({key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9});
  await tabKey();
  assert.notStrictEqual(await evaluate('document.activeElement.id'), 'answer');
  await tab.key({key: '7', code: 'Digit7', windowsVirtualKeyCode: 55, text: '7'});
  assert.strictEqual(await evaluate('document.activeElement.id'), 'answer');
  assert.strictEqual(await answerValue(), '7');
  await tabKey();
  assert.notStrictEqual(await evaluate('document.activeElement.id'), 'answer');

  // On a wide screen, 80 columns.
  await call('Emulation.setDeviceMetricsOverride',
             {width: 1280, height: 800, deviceScaleFactor: 1, mobile: false});
  const columns = await evaluate(`(() => {
    const screen = document.getElementById('screen');
    const probe = document.createElement('span');
    probe.textContent = '0'.repeat(100);
    probe.style.cssText = 'position: absolute; white-space: pre;';
    screen.appendChild(probe);
    const column = probe.getBoundingClientRect().width / 100;
    probe.remove();
    return screen.clientWidth / column;
  })()`);
  assert.ok(Math.abs(columns - 80) < 0.5, String(columns));
  assert.strictEqual(await evaluate('matchMedia("(pointer: coarse)").matches'), false);
  assert.strictEqual(await evaluate('getComputedStyle(document.getElementById("keys")).display'),
                     'none');

  // A touch screen: the keys a decimal keypad lacks and one for Up, out of the Tab order, each
  // named with what it shows, typing at the caret without taking the focus. "5/8" is typed as
  // 5, 8, the caret moved back one and "/" tapped.
  await call('Emulation.setDeviceMetricsOverride',
             {width: 360, height: 640, deviceScaleFactor: 1, mobile: true});
  await call('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 1});
  await load();
  await until('window.firstQuestion !== undefined', 'asked on a touch screen');
  assert.strictEqual(await evaluate('matchMedia("(pointer: coarse)").matches'), true);
  // Each glyph, a character or a drawing, at least 40 px: twice what the keys once showed.
  const keys = await evaluate(`[...document.querySelectorAll("#keys button")].map((key) => {
    const drawing = key.querySelector("svg");
    return {text: key.getAttribute("data-text"), tabIndex: key.tabIndex,
            glyph: drawing ? drawing.getBoundingClientRect().height :
                             parseFloat(getComputedStyle(key).fontSize)};
  })`);
  assert.deepStrictEqual(keys.map((key) => [key.text, key.tabIndex]),
                         [['.', -1], ['/', -1], [' ', -1], ['-', -1], [null, -1], ['\n', -1]]);
  assert.ok(keys.every((key) => key.glyph >= 40), JSON.stringify(keys));
  const names = [];
  for (let i = 1; i <= keys.length; ++i) {
    names.push((await accessible(`#keys button:nth-child(${i})`)).name);
  }
  assert.deepStrictEqual(names, ['. point', '/ slash', 'space', '- minus', 'earlier answer',
                                 'Enter']);
  await checkContrast('with the keys');
  await axe('with the keys');
  const withKeys = await call('Page.captureScreenshot', {format: 'png'});
  fs.writeFileSync(path.join(work, 'page-keys.png'), Buffer.from(withKeys.data, 'base64'));
  // Where a key is now: the keys move down as the screen fills.
  const tapKey = async (text) => {
    const n = keys.findIndex((key) => key.text === text) + 1;
    const at = await evaluate(`(() => {
      const box = document.querySelector("#keys button:nth-child(${n})").getBoundingClientRect();
      return {x: box.left + box.width / 2, y: box.top + box.height / 2};
    })()`);
    await tab.tap(at.x, at.y);
  };
  // The answer never loses the focus to a key, which would put the phone's keyboard away.
  await evaluate(`window.blurs = 0;
    document.getElementById("answer").addEventListener("blur", () => ++window.blurs)`);
  let before = (await screen()).length;
  await tapKey('\n');
  await taken(before, '');
  await call('Input.insertText', {text: '0'});
  await tapKey('.');
  await call('Input.insertText', {text: '5'});
  assert.strictEqual(await evaluate('document.activeElement.id'), 'answer');
  assert.strictEqual(await evaluate('document.getElementById("answer").value'), '0.5');
  before = (await screen()).length;
  await tapKey('\n');
  await taken(before, '0.5');
  await call('Input.insertText', {text: '58'});
  await tab.key({key: 'ArrowLeft', code: 'ArrowLeft', windowsVirtualKeyCode: 37});
  await tapKey('/');
  assert.strictEqual(await evaluate('document.getElementById("answer").value'), '5/8');
  assert.strictEqual(await evaluate('document.activeElement.id'), 'answer');
  assert.strictEqual(await evaluate('window.blurs'), 0);
  await tab.enter();
  await until('document.body.hasAttribute("data-status")', 'ended after 5/8');
  assert.strictEqual(await screen(), title + angle + '\n' + hole + '0.5\n' + countersink +
                     '5/8\n' + '\nDepth from initial contact with drilled hole = 0.1083 in' +
                     '\nDepth from surface of work = 0.5413 in');

  // Every button a finger's size, at a phone's width and in landscape; the Up key recalls the
  // answers of the last run, the newest first, in the next.
  const buttons = `[...document.querySelectorAll("button")]
    .filter((button) => button.getClientRects().length).map((button) => {
      const box = button.getBoundingClientRect();
      return [button.id || button.textContent, box.width, box.height];
    })`;
  const small = (rows) => rows.filter(([, width, height]) => !(width >= 44 && height >= 44));
  for (const width of [360, 740]) {
    await call('Emulation.setDeviceMetricsOverride',
               {width, height: 360, deviceScaleFactor: 1, mobile: true});
    assert.deepStrictEqual(small(await evaluate(buttons)), [], 'at the end, ' + width + ' px');
  }
  await call('Emulation.setDeviceMetricsOverride',
             {width: 360, height: 640, deviceScaleFactor: 1, mobile: true});
  await again('asked again on a touch screen');
  await tapKey(null);
  assert.strictEqual(await answerValue(), '5/8');
  await tapKey(null);
  assert.strictEqual(await answerValue(), '0.5');
  assert.strictEqual(await evaluate('document.activeElement.id'), 'answer');

  // After three refusals, on a phone with its keyboard up, in landscape and at 200 % zoom, the
  // answer lies wholly above the keys and in the viewport; no key is past its row, and every
  // button is a finger's size where the width allows.
  const placement = `(() => {
    const answer = document.getElementById("answer").getBoundingClientRect();
    const keys = document.getElementById("keys");
    const row = keys.getBoundingClientRect();
    return {answer: [answer.top, answer.bottom, answer.left, answer.right],
            keysTop: row.top, row: [row.left, row.right], width: innerWidth, height: innerHeight,
            keys: [...keys.children].map((key) => {
              const box = key.getBoundingClientRect();
              return [box.left, box.right, box.top];
            })};
  })()`;
  for (const [width, height] of [[360, 330], [740, 360], [180, 370]]) {
    const where = ` at ${width}x${height}`;
    await call('Emulation.setDeviceMetricsOverride',
               {width, height, deviceScaleFactor: 1, mobile: true});
    await load();
    await until('window.firstQuestion !== undefined', 'asked' + where);
    await answerEach(['', '0.5', '0.5', '0.5', '0.5', '0.5', '0.5']);
    await until(`document.getElementById("output").textContent.split("Whoops").length === 4`,
                'refused three times' + where);
    const at = await evaluate(placement);
    const [top, bottom, left, right] = at.answer;
    assert.ok(bottom <= at.keysTop && top >= 0 && bottom <= at.height && left >= 0 &&
              right <= at.width, JSON.stringify(at) + where);
    assert.ok(at.keys.every(([keyLeft, keyRight]) => keyLeft >= at.row[0] && keyRight <= at.row[1]),
              JSON.stringify(at) + where);
    assert.ok(new Set(at.keys.map((key) => key[2])).size <= 2, JSON.stringify(at) + where);
    if (width >= 360) assert.deepStrictEqual(small(await evaluate(buttons)), [], where);
  }

  // A length in millimetres and a decimal comma, as a phone's keypad and the page's own keys
  // type them: "16", the space key, "mm"; "0", the keypad's ",", "8". The depths are those of
  // a 0.6299 in hole and a 0.8 in countersink.
  await call('Emulation.setDeviceMetricsOverride',
             {width: 360, height: 640, deviceScaleFactor: 1, mobile: true});
  await load();
  await until('window.firstQuestion !== undefined', 'asked for millimetres');
  before = (await screen()).length;
  await tapKey('\n');
  await taken(before, '');
  await call('Input.insertText', {text: '16'});
  await tapKey(' ');
  await call('Input.insertText', {text: 'mm'});
  before = (await screen()).length;
  await tapKey('\n');
  await taken(before, '16 mm');
  for (const text of ['0', ',', '8']) await call('Input.insertText', {text});
  await tapKey('\n');
  await until('document.body.hasAttribute("data-status")', 'ended after 0,8');
  assert.strictEqual(await screen(), title + angle + '\n' + hole + '16 mm\n' + countersink +
                     '0,8\n' + '\nDepth from initial contact with drilled hole = 0.1473 in' +
                     '\nDepth from surface of work = 0.6928 in');

  assert.deepStrictEqual(fetched.filter((address) => !/^(file|data):/.test(address)), []);
  assert.ok(fetched.length > 0);
  console.log('first question ' + firstQuestion.toFixed(1) + ' ms after navigation; page ' +
              fs.statSync(page).size + ' bytes; screenshot ' + path.join(work, 'page.png'));
  tab.close();
}

function fail(error) {
  console.error(error.stack || String(error));
  if (tab) tab.close();
  process.exit(1);
}
const deadline = setTimeout(() => fail('the page took longer than a minute'), 60000);
main().then(() => clearTimeout(deadline), fail);
