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

// Standard input as it comes, handed out in the pieces the program asks for.
const pending = [];
let ended = false;
let waiting = null;
function serve() {
  if (!waiting || (pending.length === 0 && !ended)) return;
  const read = waiting;
  waiting = null;
  if (pending.length === 0) return read.resolve(new Uint8Array(0));
  let bytes = pending[0];
  if (bytes.length > read.size) {
    pending[0] = bytes.subarray(read.size);
    bytes = bytes.subarray(0, read.size);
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
