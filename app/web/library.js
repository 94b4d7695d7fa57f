// The program's system calls on a page: its standard streams and its terminal layer, handed to
// the script that hosts it (the page's own, or a test's under node) through four functions the
// host puts on Module before the program starts:
//   countersinkRead(size)         a Promise of at most `size` bytes of standard input, none at
//                                 its end;
//   countersinkWrite(fd, bytes)   the bytes written to standard output (1) or error (2), as
//                                 they are written;
//   countersinkPrepareScreen()    the screen cleared to yellow on green;
//   countersinkTone(hertz, ms)    a tone.
// No file system comes with them: the program opens nothing.
mergeInto(LibraryManager.library, {
  $countersinkBytes: function(iov, iovcnt) {
    var pieces = [];
    for (var i = 0; i < iovcnt; i++) {
      var base = HEAPU32[(iov + 8 * i) >> 2];
      var length = HEAPU32[(iov + 8 * i + 4) >> 2];
      pieces.push({base: base, length: length});
    }
    return pieces;
  },

  fd_write__deps: ['$countersinkBytes'],
  fd_write: function(fd, iov, iovcnt, pnum) {
    if (fd !== 1 && fd !== 2) return {{{ cDefine('EBADF') }}};
    var written = 0;
    countersinkBytes(iov, iovcnt).forEach(function(piece) {
      if (piece.length === 0) return;
      // A copy: the program's memory may move when it grows.
      Module['countersinkWrite'](fd, HEAPU8.slice(piece.base, piece.base + piece.length));
      written += piece.length;
    });
    HEAPU32[pnum >> 2] = written;
    return 0;
  },

  // Every read waits for the host, even when it has bytes at hand: a program resumed from one
  // wait and then not made to wait again would run off the end of its unwound stack.
  fd_read__deps: ['$countersinkBytes'],
  fd_read: function(fd, iov, iovcnt, pnum) {
    if (fd !== 0) return {{{ cDefine('EBADF') }}};
    return Asyncify.handleSleep(function(wakeUp) {
      var pieces = countersinkBytes(iov, iovcnt);
      var room = 0;
      pieces.forEach(function(piece) { room += piece.length; });
      Module['countersinkRead'](room).then(function(bytes) {
        var taken = 0;
        pieces.forEach(function(piece) {
          var chunk = bytes.subarray(taken, taken + piece.length);
          HEAPU8.set(chunk, piece.base);
          taken += chunk.length;
        });
        HEAPU32[pnum >> 2] = taken;
        wakeUp(0);
      });
    });
  },

  fd_close: function(fd) { return 0; },
  fd_seek: function(fd, offset_low, offset_high, whence, newOffset) {
    return {{{ cDefine('ESPIPE') }}};
  },

  countersink_page_prepare_screen: function() { Module['countersinkPrepareScreen'](); },
  countersink_page_tone: function(hertz, duration) { Module['countersinkTone'](hertz, duration); },
});
