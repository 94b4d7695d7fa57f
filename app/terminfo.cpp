#include "terminfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace countersink {
namespace {

// The two compiled formats differ only in the width of their numbers: 16 bits in the legacy
// one, 32 in the extended-number one that came with ncurses 6.1 for counts such as a direct
// colour terminal's 16777216.
constexpr std::uint32_t kLegacyMagic = 0432;
constexpr std::uint32_t kExtendedNumberMagic = 01036;

// Six 16-bit values: the magic, the size of the names, the counts of booleans, numbers and
// strings, the size of the string table.
constexpr std::size_t kHeaderSize = 12;

// colors follows cols, it, lines, lm, xmc, pb, vt, wsl, nlab, lh, lw, ma and wnum.
constexpr std::size_t kColoursIndex = 13;

// One read of this much holds the header, the names, the booleans and the numbers as far as
// colors of every entry Debian ships (the most any needs is 236 bytes, for 153 bytes of names);
// the strings after them are never wanted. A file whose names and booleans alone fill it is
// taken for no entry.
constexpr std::size_t kReadSize = 1024;

// The longest file name Linux has: a longer TERM cannot name an entry's file.
constexpr std::size_t kLongestName = 255;

constexpr const char* kSystemDirectory = "/usr/share/terminfo";

std::uint32_t little_endian(const unsigned char* bytes, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

// The colours the entry in `path` reports, or nullopt where there is no file there or it does
// not hold an entry as far as colors. Only a regular file is read: a FIFO would block the open
// or the read until a writer came, and a terminal would hand over the keys typed at it. The
// open itself neither waits (O_NONBLOCK) nor makes a terminal the program's own (O_NOCTTY).
std::optional<int> entry_colours(const std::string& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (file < 0) return std::nullopt;
  struct stat status {};
  unsigned char bytes[kReadSize];
  const ssize_t got =
      fstat(file, &status) == 0 && S_ISREG(status.st_mode) ? read(file, bytes, sizeof bytes) : -1;
  close(file);
  if (got < static_cast<ssize_t>(kHeaderSize)) return std::nullopt;
  const auto size = static_cast<std::size_t>(got);

  const std::uint32_t magic = little_endian(bytes, 2);
  std::size_t width;
  if (magic == kLegacyMagic) {
    width = 2;
  } else if (magic == kExtendedNumberMagic) {
    width = 4;
  } else {
    return std::nullopt;
  }
  // The header's values are signed; a negative size or count is no entry.
  auto header = [&bytes](std::size_t i) {
    return static_cast<std::int16_t>(little_endian(bytes + 2 * i, 2));
  };
  const std::int16_t names = header(1);
  const std::int16_t booleans = header(2);
  const std::int16_t numbers = header(3);
  if (names < 0 || booleans < 0 || numbers < 0) return std::nullopt;

  // The numbers start on an even byte.
  std::size_t at =
      kHeaderSize + static_cast<std::size_t>(names) + static_cast<std::size_t>(booleans);
  at += at % 2;
  // The file must hold the numbers up to colors, or all of them when there are fewer: a count
  // beyond what the file holds is a file cut short, or a header that lies.
  const std::size_t held = std::min(static_cast<std::size_t>(numbers), kColoursIndex + 1);
  if (at > size || held * width > size - at) return std::nullopt;
  if (held <= kColoursIndex) return -1;
  const std::uint32_t stored = little_endian(bytes + at + kColoursIndex * width, width);
  const int colours =
      width == 2 ? static_cast<std::int16_t>(stored) : static_cast<std::int32_t>(stored);
  return colours < 0 ? -1 : colours;
}

// The entry for `term` in `directory`: under its first character, else under that
// character's code as two lower-case hex digits (for file systems that ignore case).
std::optional<int> directory_colours(std::string_view directory, const char* term) {
  std::string path(directory);
  path += '/';
  path += term[0];
  path += '/';
  path += term;
  if (std::optional<int> colours = entry_colours(path)) return colours;
  constexpr char kDigits[] = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(term[0]);
  const char code[] = {kDigits[first >> 4], kDigits[first & 15]};
  path.replace(directory.size() + 1, 1, code, sizeof code);
  return entry_colours(path);
}

bool names_a_place(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<int> terminfo_colours(const char* term, const TerminfoPlaces& places) {
  // TERM is outside input that goes into a path: it must stay one file name.
  if (!names_a_place(term)) return std::nullopt;
  const std::string_view name(term);
  if (name.size() > kLongestName || name.find('/') != std::string_view::npos || name == "." ||
      name == "..") {
    return std::nullopt;
  }
  if (names_a_place(places.terminfo)) {
    if (std::optional<int> colours = directory_colours(places.terminfo, term)) return colours;
  }
  if (names_a_place(places.home)) {
    const std::string directory = std::string(places.home) + "/.terminfo";
    if (std::optional<int> colours = directory_colours(directory, term)) return colours;
  }
  if (names_a_place(places.terminfo_dirs)) {
    std::string_view rest = places.terminfo_dirs;
    for (;;) {
      const std::size_t colon = rest.find(':');
      const std::string_view directory = rest.substr(0, colon);
      if (std::optional<int> colours =
              directory_colours(directory.empty() ? kSystemDirectory : directory, term)) {
        return colours;
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  for (const char* directory : {"/etc/terminfo", "/lib/terminfo", kSystemDirectory}) {
    if (std::optional<int> colours = directory_colours(directory, term)) return colours;
  }
  return std::nullopt;
}

std::optional<int> terminfo_colours(const char* term) {
  return terminfo_colours(
      term, {std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS")});
}

}  // namespace countersink
