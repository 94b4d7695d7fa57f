// How long the page takes to ask its first question, with the CPU slowed four times (a
// mid-range phone's share of a desktop core): the time from the start of the navigation to the
// first question on the screen, in its three parts (to the start of the program's script, from
// there to the runtime ready, having parsed the script, decoded the base64 and compiled the
// WebAssembly, and from there to the question), beside an empty page whose one line is there as
// it is parsed. Each load is from file:// in a fresh headless Chromium with a profile of its
// own; the pages take turns in each round, so that a drift of the machine falls on all alike;
// the figures are the medians of LOADS rounds. Any further pages (an earlier build, say) are
// timed beside the first. Run it pinned to the cores to measure on:
//   taskset -c 0,1 node bench/page_start.js CHROMIUM PAGE [LOADS [PAGE...]]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const url = require('url');
const {firstQuestionClock, launch} = require('../tests/web/devtools');

const [chromium, page, loads = '9', ...others] = process.argv.slice(2);
const throttle = 4;

// The program's script starts by assigning Module again (emscripten's first statement), the
// page's own script having made it; the runtime is ready when Module.onRuntimeInitialized is
// called. An empty page sets neither.
const partsClock = `
  (function() {
    let module;
    const set = (value) => {
      if (module !== undefined && window.scriptStart === undefined) {
        window.scriptStart = performance.now();
      }
      if (value && typeof value.onRuntimeInitialized === 'function' && !value.clocked) {
        const ready = value.onRuntimeInitialized;
        value.onRuntimeInitialized = function() {
          window.runtimeReady = performance.now();
          return ready.apply(this, arguments);
        };
        value.clocked = true;
      }
      module = value;
    };
    Object.defineProperty(window, 'Module', {configurable: true, get: () => module, set});
  })();
`;

async function once(file, work) {
  const tab = await launch(chromium, work);
  try {
    await tab.call('Page.enable');
    await tab.call('Emulation.setCPUThrottlingRate', {rate: throttle});
    await tab.call('Page.addScriptToEvaluateOnNewDocument',
                   {source: partsClock + firstQuestionClock});
    const loaded = tab.event('Page.loadEventFired');
    await tab.call('Page.navigate', {url: url.pathToFileURL(path.resolve(file)).href});
    await loaded;
    await tab.until('window.firstQuestion !== undefined', 'asked the first question');
    return await tab.evaluate('[window.firstQuestion, window.scriptStart, window.runtimeReady]');
  } finally {
    tab.close();
  }
}

async function main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'page-start-'));
  const empty = path.join(scratch, 'empty.html');
  fs.writeFileSync(empty, '<!doctype html>\n<html lang="en">\n<meta charset="utf-8">\n' +
                          '<title>Empty</title>\n<div id="output">Question ? </div>\n');
  const pages = [{name: 'empty page', file: empty}, {name: page, file: page}]
                  .concat(others.map((file) => ({name: file, file})));
  pages.forEach((entry) => { entry.times = []; });
  try {
    for (let round = 0; round < Number(loads); ++round) {
      for (let i = 0; i < pages.length; ++i) {
        const entry = pages[(round + i) % pages.length];
        const work = fs.mkdtempSync(path.join(scratch, 'load-'));
        entry.times.push(await once(entry.file, work));
        // The browser gone before its profile is.
        await new Promise((resolve) => setTimeout(resolve, 200));
        fs.rmSync(work, {recursive: true, force: true});
      }
    }
  } finally {
    fs.rmSync(scratch, {recursive: true, force: true});
  }

  const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const figure = (value) => (value == null ? '' : value.toFixed(1)).padStart(11);
  console.log(`first question at ${throttle}x CPU throttle, ms after navigation, medians of ` +
              `${loads} fresh loads each:`);
  console.log(''.padEnd(40) + '      total  to script to runtime to question');
  for (const entry of pages) {
    const part = (f) => (entry.times.every((t) => t[1] != null && t[2] != null) ?
                         median(entry.times.map(f)) : undefined);
    console.log(entry.name.padEnd(40) + figure(median(entry.times.map((t) => t[0]))) +
                figure(part((t) => t[1])) + figure(part((t) => t[2] - t[1])) +
                figure(part((t) => t[0] - t[2])));
  }
  for (const entry of pages) {
    console.log(`  ${entry.name}: ${entry.times.map((t) => t[0].toFixed(1)).join(' ')}`);
  }
  const [base, first] = pages.map((entry) => median(entry.times.map((t) => t[0])));
  console.log(`the page over the empty page: ${(first - base).toFixed(1)} ms`);
}
main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
