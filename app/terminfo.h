// The number of colours a terminal has, as its compiled terminfo entry says, read straight from
// the entry's file: the program takes nothing from a terminal library.
#ifndef COUNTERSINK_TERMINFO_H_
#define COUNTERSINK_TERMINFO_H_

#include <optional>

namespace countersink {

// Where entries are looked for before the system's own directories, as the environment names
// them. A null or empty value names no place.
struct TerminfoPlaces {
  const char* terminfo = nullptr;       // TERMINFO: one directory
  const char* home = nullptr;           // HOME: its .terminfo directory
  const char* terminfo_dirs = nullptr;  // TERMINFO_DIRS: directories between colons
};

// The `colors` number of the entry for `term`, or -1 where the entry has none (absent,
// cancelled, or fewer numbers than reach it); nullopt where no entry is found. The directories
// are searched in the order TERMINFO, HOME's .terminfo, each of TERMINFO_DIRS (an empty one
// meaning /usr/share/terminfo), /etc/terminfo, /lib/terminfo, /usr/share/terminfo; in each,
// the entry is first/term or, where systems file it under the first character's code in hex,
// 78/xterm for xterm. The first file that holds an entry decides; one that does not (cut
// short, or not an entry at all) is passed over, and so is anything there that is not a regular
// file (a directory, a FIFO, a socket, a device), which is never read. A term that could name a
// file outside the directory ("/" in it, "." or "..") or is longer than a file name has no entry.
std::optional<int> terminfo_colours(const char* term, const TerminfoPlaces& places);

// The same with the places of the process's environment.
std::optional<int> terminfo_colours(const char* term);

}  // namespace countersink

#endif  // COUNTERSINK_TERMINFO_H_
