// The page's home-screen icons, drawn from one figure: a countersink tool above a plate cut
// through a countersunk hole, yellow on the page's green. icon.svg serves every size where SVG
// is taken; iOS takes only a bitmap, apple-touch-icon.png at 180 px.
//   node icons.js FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const size = 180;
const green = [0x00, 0x60, 0x00];
const yellow = [0xff, 0xff, 0x55];
// Polygons on a 180 by 180 square: the tool (its shank and 90-degree cone), then the plate's
// two halves, each with the countersink's slope and the hole's wall.
const shapes = [
  [[80, 10], [100, 10], [100, 32], [80, 32]],
  [[52, 32], [128, 32], [90, 70]],
  [[0, 88], [50, 88], [75, 113], [75, 160], [0, 160]],
  [[130, 88], [180, 88], [180, 160], [105, 160], [105, 113]],
];

function svg() {
  const hex = (colour) => '#' + colour.map((c) => c.toString(16).padStart(2, '0')).join('');
  const polygons = shapes.map((points) => `<polygon points="${points.join(' ')}"/>`).join('');
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${size} ${size}">` +
         `<rect width="${size}" height="${size}" fill="${hex(green)}"/>` +
         `<g fill="${hex(yellow)}">${polygons}</g></svg>\n`;
}

function inside(points, x, y) {
  let crossings = 0;
  for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
    const [xi, yi] = points[i];
    const [xj, yj] = points[j];
    if ((yi > y) !== (yj > y) && x < xi + ((y - yi) * (xj - xi)) / (yj - yi)) ++crossings;
  }
  return crossings % 2 === 1;
}

// Each pixel the share of 4 by 4 samples inside the figure, for smooth slopes.
function pixels() {
  const rows = [];
  for (let y = 0; y < size; ++y) {
    const row = Buffer.alloc(1 + 3 * size);  // filter byte 0: the row as it is
    for (let x = 0; x < size; ++x) {
      let covered = 0;
      for (let sy = 0; sy < 4; ++sy) {
        for (let sx = 0; sx < 4; ++sx) {
          const px = x + (sx + 0.5) / 4;
          const py = y + (sy + 0.5) / 4;
          if (shapes.some((points) => inside(points, px, py))) ++covered;
        }
      }
      for (let c = 0; c < 3; ++c) {
        row[1 + 3 * x + c] = Math.round(green[c] + ((yellow[c] - green[c]) * covered) / 16);
      }
    }
    rows.push(row);
  }
  return Buffer.concat(rows);
}

const crcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}
function png() {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per sample
  header[9] = 2;  // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(pixels(), {level: 9})),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const folder = process.argv[2];
fs.mkdirSync(folder, {recursive: true});
fs.writeFileSync(path.join(folder, 'icon.svg'), svg());
fs.writeFileSync(path.join(folder, 'apple-touch-icon.png'), png());
