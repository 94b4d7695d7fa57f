// How long the page takes to ask its first question: the time from the start of the
// navigation to the first question on the screen, for LOADS loads of the page from file://,
// each in a fresh headless Chromium with a profile of its own, and their median (goal: at
// most 100 ms). Run it pinned to the cores to measure on, as bench/run.sh does:
//   taskset -c 0,1 node bench/page_start.js CHROMIUM PAGE [LOADS]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const url = require('url');
const {firstQuestionClock, launch} = require('../tests/web/devtools');

const [chromium, page, loads = '5'] = process.argv.slice(2);
async function once(work) {
  const tab = await launch(chromium, work);
  try {
    await tab.call('Page.enable');
    await tab.call('Page.addScriptToEvaluateOnNewDocument', {source: firstQuestionClock});
    const loaded = tab.event('Page.loadEventFired');
    await tab.call('Page.navigate', {url: url.pathToFileURL(path.resolve(page)).href});
    await loaded;
    await tab.until('window.firstQuestion !== undefined', 'asked the first question');
    return await tab.evaluate(
      '[window.firstQuestion, performance.getEntriesByType("navigation")[0].loadEventStart]');
  } finally {
    tab.close();
  }
}

async function main() {
  const times = [];
  for (let i = 0; i < Number(loads); ++i) {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'page-start-'));
    try {
      times.push(await once(work));
    } finally {
      await new Promise((resolve) => setTimeout(resolve, 200));
      fs.rmSync(work, {recursive: true, force: true});
    }
  }
  const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const list = (values) => values.map((t) => t.toFixed(1)).join(' ');
  const questions = times.map((t) => t[0]);
  const loadEvents = times.map((t) => t[1]);
  console.log(`first question, ms after navigation: ${list(questions)}; ` +
              `median ${median(questions).toFixed(1)} (goal <= 100)`);
  console.log(`   load event: ${list(loadEvents)}; median ${median(loadEvents).toFixed(1)}`);
}
main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
