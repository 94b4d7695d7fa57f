// Runs the program that the page holds under node, with this process's standard streams for
// its own: node run_page.js countersink.html < answers > output. The script is the page's
// own, taken out of it byte for byte, so that what is tested is what a phone runs; only the
// host around it is this one (the page's is its screen). The exit status is the program's.
'use strict';
const fs = require('fs');
const vm = require('vm');

const page = fs.readFileSync(process.argv[2], 'latin1');
const start = page.lastIndexOf('<script>');
const end = page.indexOf('</script>', start);
if (start < 0 || end < 0) throw new Error(process.argv[2] + ' holds no program');
const program = page.slice(start + '<script>'.length, end);

// Standard input as it comes, handed out a byte per read: every character the program takes
// then makes it wait, unwound and resumed, so that a function on the read's path that
// Asyncify was not told to unwind (app/CMakeLists.txt) breaks the run.
const pending = [];
let ended = false;
let waiting = null;
function serve() {
  if (!waiting || (pending.length === 0 && !ended)) return;
  const read = waiting;
  waiting = null;
  if (pending.length === 0) return read.resolve(new Uint8Array(0));
  let bytes = pending[0];
  const size = Math.min(read.size, 1);
  if (bytes.length > size) {
    pending[0] = bytes.subarray(size);
    bytes = bytes.subarray(0, size);
  } else {
    pending.shift();
  }
  read.resolve(bytes);
}
process.stdin.on('data', (chunk) => {
  pending.push(new Uint8Array(chunk.buffer, chunk.byteOffset, chunk.length));
  serve();
});
process.stdin.on('end', () => {
  ended = true;
  serve();
});

function write(fd, bytes) {
  for (let done = 0; done < bytes.length;) done += fs.writeSync(fd, bytes, done);
}

globalThis.Module = {
  countersinkRead: (size) => new Promise((resolve) => {
    waiting = {size, resolve};
    serve();
  }),
  countersinkWrite: write,
  // No screen to colour and nothing to sound on: a pipe's bytes only, as on Linux.
  countersinkPrepareScreen: () => {},
  countersinkTone: () => {},
  print: (text) => write(2, Buffer.from(text + '\n')),
  printErr: (text) => write(2, Buffer.from(text + '\n')),
  onRuntimeInitialized: () => {
    globalThis.Module.ccall('main', 'number', ['number', 'number'], [0, 0], {async: true})
        .then((status) => process.exit(status));
  },
};
globalThis.require = require;
globalThis.__dirname = __dirname;
vm.runInThisContext(program, {filename: process.argv[2]});
