// valueio: show a labelled value and prompt for one, from a printf-like format text.
//
// A caller names its variable's type the way a printf conversion would ("lf", "d", "hu", "s",
// or a whole conversion such as "%8.3f"). From that one text the library works out the value
// kind, chooses the fewest decimals that reproduce a real number, rewrites results that carry an
// exponent into engineering notation, separates thousands with commas, and reads an answer back
// with the matching scanf-style conversion.
//
//   valueio::vpr("Width", 2.5, "lf\n");             // writes "Width = 2.5\n"
//   double angle;
//   valueio::vin("Included angle of countersink", angle, "lf", 60.0, "deg");
//                                                   // writes "Included angle of countersink
//                                                   // [60 deg] ? ", reads one line
//
// The shown text is also a value: format() gives it as a std::string, format_to() and
// format_to_n() write it into a buffer or through any output iterator, formatted_size() counts
// it, shown() carries it into a C++ stream or, with <valueio/fmt.h>, into a {fmt} field; scan()
// reads a value back from a text as vin reads an answer, and reads what vpr shows ("1,234.5",
// "12.345678 E3") as the value shown. Both vin and scan read a real written as a fraction of an
// inch ("5/8", "1-1/4").
//
// Misuse. Misuse that the compiler can see does not compile. A string literal handed to any of
// these calls is read while the caller compiles, and a text that cannot show the variable's type
// is an error at the call, named for what is wrong (for example
// "kind_4_wants_a_std_int16_t_variable" for vpr("", 2.5, "d")). A text known only at run time
// (a std::string, a std::string_view, or any text wrapped in valueio::runtime()) is checked when
// it runs: misuse then writes a short fixed line ("cf ERROR", "vpr ERROR", "VIN ERROR") where
// the text would have gone (to the stream, or into format's string), nothing is read or stored,
// and scan returns std::errc::invalid_argument. To learn of a misuse before it writes, check the
// text once: parsed_format<T> (or check<T>) says why it does not fit, by the compiler's name.
//
// A wrapper that takes a format text and hands it on keeps the compile-time check by taking it
// as valueio::format_text<std::type_identity_t<T>> (so that T is deduced from the value alone):
//
//   template <typename T>
//   void log_value(std::string_view label, const T& value,
//                  const valueio::format_text<std::type_identity_t<T>>& text) {
//     valueio::vpr(label, value, text, log_file);
//   }
//
// Widths. A printf width and precision apply to the number before its thousands are grouped,
// so a grouped text is wider than its field: vpr("", 1234567.5, "%12.3lf") writes
// " 1,234,567.500", 14 characters. To set a shown text in columns, align the whole text, as a
// {fmt} field does: fmt::format("{:>14}", valueio::shown(1234567.5, "%12.3lf")).
//
// Exceptions. The library throws nothing of its own. What leaves a call is what its stream,
// iterator or allocator throws: std::bad_alloc from format's string or a string answer that
// outgrows the memory; whatever an output iterator given to format_to or format_to_n throws; and
// from a C++ stream whose exceptions() are on, the stream's own std::ios_base::failure, out of
// vpr, vin (its prompt, or its read: at the end of an istream with exceptions(eofbit) vin stores
// the default first, then lets the failure leave) and operator<< of shown. A C stream never
// throws; its errors are in its own state (std::ferror). An exception never leaves from a
// destructor, and no part of a text is kept back in the library to be written later.
//
// Threads. Nothing is kept between calls and nothing is shared: every call may run at once on
// different streams, buffers and variables. On one C stream, vpr and vin from several threads
// may run at once: each shown text, and each prompt, is written within one hold of the stream's
// lock, so another thread's text never comes between its pieces (vin lets go of the lock while
// the answer is awaited; answers to prompts on the same input are taken in turn). A C++ stream
// is as safe as the stream itself: give each thread its own, or hold a lock around the calls.
//
// Locales and platforms. The library writes numbers itself, in the "C" conventions whatever the
// program's locale, with the same bytes on every platform: a "." before the decimals, "," only
// between thousands. It reads them so too, whatever the locale, and takes a "," as the decimal
// mark only where it cannot be between thousands ("0,5", "1,25"; see vin). A shown text is made
// on the stack, never on the heap.
//
// Output goes to stdout and input comes from stdin unless other C streams (std::FILE*) or C++
// streams (std::ostream, std::istream) are given, or, for vin, a line_source that shows the
// prompt and gives the answer itself (a line editor). A program that uses only the C streams
// never starts the C++ stream library.
//
// This is the library's one header; include it alone, with C++20 or later.
#ifndef VALUEIO_VALUEIO_H_
#define VALUEIO_VALUEIO_H_

#if __cplusplus < 202002L && !(defined(_MSVC_LANG) && _MSVC_LANG >= 202002L)
#error "valueio needs C++20: compile with -std=c++20 (or /std:c++20)"
#else

// The library's version; the package, the manual page and any shared library follow it.
#define VALUEIO_VERSION_MAJOR 3
#define VALUEIO_VERSION_MINOR 0
#define VALUEIO_VERSION_PATCH 0

// Every name of the library is in the inline namespace of its major version, valueio::v3 for
// version 3 (callers write valueio:: alone), so that a program built against one major version
// never links to the library of another: its exported symbols differ, as its SONAME does. Each
// file spells the namespace out, so that indexers read it; the assertion below keeps the
// spelling and the version together.

#include <valueio/detail/format.h>

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

// What a shared build of the library exports: the entry points below and nothing else. The
// build defines VALUEIO_BUILDING, and VALUEIO_SHARED for itself and its users. On Windows in
// the spelling that MSVC, clang and mingw-w64's g++ all take.
#if defined(VALUEIO_SHARED) && defined(_WIN32)
#if defined(VALUEIO_BUILDING)
#define VALUEIO_API __declspec(dllexport)
#else
#define VALUEIO_API __declspec(dllimport)
#endif
#elif defined(VALUEIO_SHARED) && defined(__GNUC__)
#define VALUEIO_API __attribute__((visibility("default")))
#else
#define VALUEIO_API
#endif

// A writer's slow paths, kept out of the code that puts characters, which would otherwise keep
// their registers for every call.
#if defined(__GNUC__)
#define VALUEIO_NOINLINE [[gnu::noinline]]
#elif defined(_MSC_VER)
#define VALUEIO_NOINLINE __declspec(noinline)
#else
#define VALUEIO_NOINLINE
#endif

// A step of a hot path, written apart for reading, that must cost no call: left to itself, a
// compiler keeps some of these out of line (the header's dispatch of a literal, whose
// description must fold away in the caller). A build for size (-Os, -Oz) leaves the choice to
// the compiler.
#if defined(__OPTIMIZE_SIZE__)
#define VALUEIO_ALWAYS_INLINE inline
#elif defined(__GNUC__)
#define VALUEIO_ALWAYS_INLINE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#define VALUEIO_ALWAYS_INLINE __forceinline
#else
#define VALUEIO_ALWAYS_INLINE inline
#endif
// The same for the lambdas that the header hands its one choice of the short way (and GCC would
// keep out of line, with the literal's description set up in memory for them).
#if defined(__GNUC__) && !defined(__OPTIMIZE_SIZE__)
#define VALUEIO_INLINE_LAMBDA __attribute__((always_inline))
#else
#define VALUEIO_INLINE_LAMBDA
#endif

namespace valueio {
inline namespace v3 {

namespace detail {
inline constexpr int kNamespaceMajor = 3;
}  // namespace detail
static_assert(detail::kNamespaceMajor == VALUEIO_VERSION_MAJOR,
              "the inline namespace is named for the major version: v3 in every file");

// ---------------------------------------------------------------------------------------------
// Value kinds and the variable type each one takes.
//
//   kind  meaning                 variable type    letters in the format text
//   0     character               char             contains "c"
//   1     string                  std::string      contains "s" (and no "c")
//   2     short integer           std::int16_t     "h" with "d" or "i"
//   3     unsigned short integer  std::uint16_t    "h" with "u"
//   4     integer                 std::int16_t     "d" or "i"
//   5     unsigned integer        std::uint16_t    "u"
//   6     long integer            std::int32_t     "l" or "L" with "d" or "i"
//   7     unsigned long integer   std::uint32_t    "l" or "L" with "u"
//   8     single real             float            one of "eEfFgG"
//   9     double real             double           "l" or "L" with one of "eEfFgG"
//   < 0   unusable format text    -                none of the above
//
// Kinds 2/3 and 4/5 share a width; they differ in that only kinds 4 to 9 group thousands.
// Note that a plain int is std::int32_t: it wants "ld", and "d" with an int does not compile.
// ---------------------------------------------------------------------------------------------

// The types a value of some kind can be held in; the operations take exactly these.
template <typename T>
concept Value = detail::kIsValueType<T>;

// cf: the value kind of a format text.
//
// The whole text is searched, trailing text such as a unit word included, and each later rule
// overrides an earlier one: "c" anywhere gives 0; else "s" gives 1; else start at -1, "d" or "i"
// gives 4, "u" gives 5, any of "eEfFgG" gives 8, then "h" subtracts 2, and "l" or "L" adds 1 to
// an 8 and 2 to anything else. With an output stream, a negative kind also writes the line
// "cf ERROR" to it; without one, cf writes nothing and runs at compile time too.
//
//   cf("lf")     -> 9        cf("d")      -> 4        cf("%8.3f") -> 8
//   cf("hu")     -> 3        cf("lu")     -> 7        cf("Lf")    -> 9
//   cf("lf sec") -> 0        (the "c" of "sec")
//   cf("d deg")  -> 8        (the "e" of "deg" overrides the "d")
//   cf("x")      -> -1;      cf("x", stdout) -> -1, and writes "cf ERROR\n"
constexpr std::int8_t cf(std::string_view format) {
  return detail::kind_of(format);
}
VALUEIO_API std::int8_t cf(std::string_view format, std::FILE* out);
VALUEIO_API std::int8_t cf(std::string_view format, std::ostream& out);

// nplaces: the fewest decimals, 0 to 9, with which `value`, written with the format text's
// conversion letter (its first of "eEfFgG"; "f" when it has none) and read back, comes back
// within 1e-9 of itself; 10 when none of them does (as for infinities and NaN). A float is
// written and read back in single precision. Writes nothing.
//
//   nplaces(60.0, "lf")  -> 0       nplaces(0.6, "lf")   -> 1
//   nplaces(1.0/3, "lf") -> 9       nplaces(1e-10, "lf") -> 0
//   nplaces(60.0, "le")  -> 0       (6e+01 reads back as 60)
VALUEIO_API int nplaces(double value, std::string_view format);
VALUEIO_API int nplaces(float value, std::string_view format);

namespace detail {
// The format text's first of "eEfFgG", as parse() finds it, without parsing the rest: "f" when
// it has none.
constexpr Letter conversion_letter(std::string_view format) {
  for (const char c : format) {
    switch (c) {
      case 'e':
        return Letter::e;
      case 'E':
        return Letter::E;
      case 'f':
        return Letter::f;
      case 'F':
        return Letter::F;
      case 'g':
        return Letter::g;
      case 'G':
        return Letter::G;
      default:
        break;
    }
  }
  return Letter::f;
}
}  // namespace detail

namespace exported {
// nplaces with the format text's letter found: where a literal's call goes.
VALUEIO_API int nplaces_of(double value, detail::Letter letter);
VALUEIO_API int nplaces_of(float value, detail::Letter letter);
}  // namespace exported

// A literal's letter is found by the compiler, and the call goes straight to its answer; a char
// array is read up to its first NUL, as a std::string_view of it is, and never past its end.
template <typename Real, std::size_t N>
requires(std::same_as<Real, double> || std::same_as<Real, float>) VALUEIO_ALWAYS_INLINE
    int nplaces(Real value, const char (&format)[N]) {
  const std::string_view whole(format, N);
  return exported::nplaces_of(value, detail::conversion_letter(whole.substr(0, whole.find('\0'))));
}

// A format text known only at run time, checked when vpr or vin runs. std::string and
// std::string_view need no marker; a const char* or a char array that is not a literal does.
struct runtime_text {
  std::string_view text;
};
constexpr runtime_text runtime(std::string_view text) {
  return {text};
}

// A format text checked at run time, once, against the type of the variable it is for:
// error() says why it cannot show a T, by the name the compiler gives the same misuse in a
// literal. A text that fits is then used as a literal is, without being parsed again; one that
// does not writes what a misused run-time text writes. The text is not copied: it must outlive
// the object.
//
//   const valueio::parsed_format<double> speed(config["speed"]);  // "%.1lf rpm", say
//   if (!speed) log(valueio::to_string(speed.error()));  // "kind_4_wants_a_std_int16_t_variable"
//   valueio::vpr("Speed", rpm, speed);
template <Value T>
class parsed_format {
 public:
  constexpr explicit parsed_format(std::string_view text)
      : text_(text), parsed_(detail::parse(text)), error_(detail::error_of<T>(parsed_)) {}
  constexpr explicit parsed_format(const char* text) : parsed_format(std::string_view(text)) {}
  explicit parsed_format(std::string&&) = delete;  // the text would not outlive it

  constexpr format_error error() const { return error_; }
  constexpr explicit operator bool() const { return error_ == format_error::none; }
  constexpr std::string_view text() const { return text_; }
  constexpr const detail::ParsedFormat& parsed() const { return parsed_; }

 private:
  std::string_view text_;
  detail::ParsedFormat parsed_;
  format_error error_;
};

// Whether `text` can show a value of type T, and if not, why.
template <Value T>
constexpr format_error check(std::string_view text) {
  return detail::error_of<T>(detail::parse(text));
}

// The name of a format_error: "none", or the name of the compiler's error for that misuse.
constexpr std::string_view to_string(format_error error) {
  switch (error) {
#define VALUEIO_NAME(name) \
  case format_error::name: \
    return #name;
    VALUEIO_FORMAT_ERRORS(VALUEIO_NAME)
#undef VALUEIO_NAME
    case format_error::none:
      break;
  }
  return "none";
}

// The format text of a vpr or vin call for a variable of type T. Made from a string literal,
// it is parsed and checked by the compiler; made from a std::string, a std::string_view or a
// runtime_text, it is parsed and checked when the call runs.
template <Value T>
class format_text {
 public:
  template <std::size_t N>
  consteval format_text(const char (&literal)[N])  // NOLINT: a literal converts implicitly
      : description_(detail::parse(std::string_view(literal, until_nul(literal)))),
        compiled_(true) {
    detail::refuse_at_compile_time<T>(description_);
  }
  format_text(std::string_view text) : text_(text) {}    // NOLINT
  format_text(const std::string& text) : text_(text) {}  // NOLINT
  format_text(runtime_text text) : text_(text.text) {}   // NOLINT
  // A pointer to a text is no literal, and not known to be one that outlives the call: refused
  // with what to write in its place. (A literal, an array, never comes here.)
  template <typename Pointer>
  requires std::same_as < std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<Pointer> > >,
  char > &&std::is_pointer_v<std::remove_cvref_t<Pointer> > format_text(Pointer&&) {  // NOLINT
    static_assert(sizeof(Pointer) == 0,
                  "valueio: a format text given as a char pointer is known only at run time: wrap "
                  "it in valueio::runtime(text), or pass a std::string_view, and it is checked "
                  "when the call runs");
  }
  // A text checked already: used as a literal when it fits, as a run-time text when not. The
  // description is copied, so that this object (and a shown value that holds it) outlives the
  // parsed_format it came from.
  format_text(const parsed_format<T>& checked)  // NOLINT
      : description_(checked.parsed()), text_(checked.text()), compiled_(bool(checked)) {}

  // The description of a literal or of a parsed_format that fits; null for a text still to be
  // parsed and checked when the call runs.
  const detail::ParsedFormat* parsed() const { return compiled_ ? &description_ : nullptr; }
  std::string_view text() const { return text_; }
  exported::FormatRef ref() const { return {parsed(), text_}; }

 private:
  template <std::size_t N>
  static consteval std::size_t until_nul(const char (&literal)[N]) {
    std::size_t n = 0;
    while (n < N && literal[n] != '\0') ++n;
    return n;
  }

  detail::ParsedFormat description_{};
  std::string_view text_;
  bool compiled_ = false;
};

// ---------------------------------------------------------------------------------------------
// A line source: where vin's prompt goes and its answer comes from when that is not a pair of
// streams, such as a line editor that must redraw the very question it was given, or a script
// of answers in a test. vin makes the prompt's bytes as it would write them to a stream and
// hands them to the source, which shows them and returns the line typed to them; vin then reads
// the line and stores the value, or the default, as it does from a stream. The library keeps
// nothing of the source between calls.
//
//   struct Scripted final : valueio::line_source {
//     std::vector<std::string> lines;  // the answers to come
//     std::string shown;               // everything the program showed
//     std::string current;
//     valueio::source_line read_line(std::string_view prompt) override {
//       shown += prompt;
//       if (lines.empty()) return {valueio::line_status::end, {}};
//       current = std::move(lines.front());
//       lines.erase(lines.begin());
//       return {valueio::line_status::line, current};
//     }
//     void write(std::string_view text) override { shown += text; }
//   };
// ---------------------------------------------------------------------------------------------

// What a line source gives for one prompt: a line, the end of the input, or a read error (the
// source itself says which error, if its caller wants to know).
enum class line_status : std::uint8_t { line, end, error };
struct source_line {
  line_status status;
  std::string_view text;  // the line without its line end; for line_status::line only
};

class line_source {
 public:
  virtual ~line_source() = default;
  // Shows `prompt` ("label [default unit] ? ", as vin writes it to a stream) where the answer
  // is typed, and returns that answer. The text returned stays valid until the next call on
  // the source; a line feed or a NUL in it ends the answer as the end of the text does.
  virtual source_line read_line(std::string_view prompt) = 0;
  // Shows text that asks for no answer: the error lines of a misused run-time format text.
  virtual void write(std::string_view text) = 0;
};

// The entry points compiled into the library, behind the templates below; call those instead.
// A literal text goes straight to the entry point of its value's type with the compiler's
// description; a run-time text to the one that parses and checks it. Each writes into a
// destination, whatever it is.
namespace exported {

// Where a shown text goes: a window of memory that the library writes into, and a function
// that hands the window's characters on. The writers reach it only through the members below;
// what the window is and where its characters go is the kind's own (file_destination and the
// others below it, the only code that knows them). The function is called when the window is
// full (step::more: it hands on what the window holds and gives a window with room for at least
// kPiece characters), before an answer is awaited (flush(): what the window holds is handed on
// and written out), and once at the end (finish()). Whoever makes a destination finishes it,
// after the last character is put, and puts nothing after. A destination is a value of its
// maker's, made for one text, so the text is gathered with plain stores and handed on in as
// few pieces as its window allows.
inline constexpr std::size_t kPiece = 512;
class destination {
 public:
  enum class step : std::uint8_t { more, end, flush };
  using hand_on_function = void (*)(destination& self, step how);

  destination(const destination&) = delete;
  destination& operator=(const destination&) = delete;

  // The library's writing: a character, a piece of text, a run of one character, and room for
  // `count` characters written in place and kept with commit(count). reserve never fails for up
  // to kPiece characters; for more it gives null when they do not fit the window.
  void put(char c) {
    if (size_ == capacity_) next_window();
    window_[size_++] = c;
  }
  VALUEIO_ALWAYS_INLINE void put(std::string_view text) {
    if (text.size() > capacity_ - size_) return put_long(text);
    std::char_traits<char>::move(window_ + size_, text.data(), text.size());
    size_ += text.size();
  }
  void fill(char c, std::size_t count) {
    while (count > 0) {
      if (size_ == capacity_) next_window();
      const std::size_t n = count < capacity_ - size_ ? count : capacity_ - size_;
      std::char_traits<char>::assign(window_ + size_, n, c);
      size_ += n;
      count -= n;
    }
  }
  char* reserve(std::size_t count) {
    if (count > capacity_ - size_) next_window();
    return count <= capacity_ - size_ ? window_ + size_ : nullptr;
  }
  void commit(std::size_t count) { size_ += count; }
  // The characters that fit the window as it is, before it is handed on.
  std::size_t room() const { return capacity_ - size_; }
  // What is put so far handed on and written out (a stream flushed), as before an answer is
  // awaited; more may be put after it.
  void flush() { hand_on_(*this, step::flush); }
  // The text's last piece handed on. Nothing more is put.
  void finish() { hand_on_(*this, step::end); }

 protected:
  destination(char* first_window, std::size_t room, hand_on_function hand_on)
      : window_(first_window), capacity_(room), hand_on_(hand_on) {}
  ~destination() = default;

  // The kinds' own: the window, the characters put in it since it was last handed on, its size,
  // and the function that hands it on.
  char* window_;
  std::size_t size_ = 0;
  std::size_t capacity_;
  hand_on_function hand_on_;

 private:
  VALUEIO_NOINLINE void next_window() { hand_on_(*this, step::more); }
  VALUEIO_NOINLINE void put_long(std::string_view text) {
    while (!text.empty()) {
      if (size_ == capacity_) next_window();
      const std::size_t n = text.size() < capacity_ - size_ ? text.size() : capacity_ - size_;
      std::char_traits<char>::move(window_ + size_, text.data(), n);
      size_ += n;
      text.remove_prefix(n);
    }
  }
};

// A C stream: a text that fits one window goes out in one fwrite, which holds the stream's lock
// throughout; a longer one takes the lock at its first piece and keeps it to its last, so that
// no other thread's text comes between the pieces.
class file_destination final : public destination {
 public:
  explicit file_destination(std::FILE* to)
      : destination(piece_, sizeof piece_, hand_on), file_(to) {}

 private:
  VALUEIO_API static void hand_on(destination& self, step how);
  VALUEIO_NOINLINE static void hand_on_rarely(file_destination& to, step how);
  static void hand_on_locked(destination& self, step how);
  std::FILE* file_;
  char piece_[kPiece];
};

// A C++ stream, written in stream_destination.cpp, so that a program of C streams links none
// of the C++ stream library.
class stream_destination final : public destination {
 public:
  explicit stream_destination(std::ostream& to)
      : destination(piece_, sizeof piece_, hand_on), stream_(&to) {}

 private:
  VALUEIO_API static void hand_on(destination& self, step how);
  std::ostream* stream_;
  char piece_[kPiece];
};

// A caller's char array, written in place: its first `room` characters; the rest of the text is
// only counted. With no room it counts the whole text.
class memory_destination final : public destination {
 public:
  memory_destination(char* data, std::size_t room)
      : destination(room > 0 ? data : piece_, room > 0 ? room : sizeof piece_, hand_on),
        rest_(data),
        left_(room) {}
  // The size of the whole text, once it is finished.
  std::size_t total() const { return counted_ + size_; }

 private:
  static void hand_on(destination& self, step how) {
    // The common end, the whole text in the caller's array, keeps no register.
    auto& to = static_cast<memory_destination&>(self);
    if (to.window_ != to.piece_ && how != step::more) return;
    hand_on_piece(to);
  }
  VALUEIO_NOINLINE static void hand_on_piece(memory_destination& to) {
    if (to.window_ != to.piece_) {  // the caller's array is full: the rest comes in pieces now
      to.rest_ += to.size_;
      to.left_ -= to.size_;
      to.window_ = to.piece_;
      to.capacity_ = sizeof to.piece_;
    } else {
      const std::size_t kept = to.size_ < to.left_ ? to.size_ : to.left_;
      std::char_traits<char>::move(to.rest_, to.piece_, kept);
      to.rest_ += kept;
      to.left_ -= kept;
    }
    to.counted_ += to.size_;
    to.size_ = 0;
  }

  char* rest_;               // where the caller's array has room
  std::size_t left_;         // for how many characters
  std::size_t counted_ = 0;  // characters handed on before the window's
  char piece_[kPiece];
};

// Any output iterator of char, and the characters it may still take.
template <typename Out>
class iterator_destination final : public destination {
 public:
  iterator_destination(Out to, std::size_t most)
      : destination(piece_, sizeof piece_, hand_on), out_(to), room_(most) {}
  // Once finished: the iterator past the characters it took, and the size of the whole text.
  Out out() const { return out_; }
  std::size_t total() const { return counted_; }

 private:
  static void hand_on(destination& self, step) {
    auto& to = static_cast<iterator_destination&>(self);
    const std::size_t taken = to.size_ < to.room_ ? to.size_ : to.room_;
    for (std::size_t i = 0; i < taken; ++i) *to.out_++ = to.piece_[i];
    to.room_ -= taken;
    to.counted_ += to.size_;
    to.size_ = 0;
  }

  Out out_;
  std::size_t room_;
  std::size_t counted_ = 0;
  char piece_[kPiece];
};

// The entry points of literal texts, each of its value's type or of its text's shape: each
// writes its text into the destination and leaves it unfinished, as its maker finishes it.
VALUEIO_API void show(std::string_view label, double value, const detail::ParsedFormat& format,
                      destination& out);
VALUEIO_API void show(std::string_view label, float value, const detail::ParsedFormat& format,
                      destination& out);
VALUEIO_API void show(std::string_view label, Integer value, const detail::ParsedFormat& format,
                      destination& out);
VALUEIO_API void show(std::string_view label, char value, const detail::ParsedFormat& format,
                      destination& out);
VALUEIO_API void show(std::string_view label, const std::string& value,
                      const detail::ParsedFormat& format, destination& out);
// A bare real text ("lf", "le deg"): the library supplies the conversion and its decimals.
VALUEIO_API void show_bare(std::string_view label, double value, const detail::ParsedFormat& format,
                           destination& out);
VALUEIO_API void show_bare(std::string_view label, float value, const detail::ParsedFormat& format,
                           destination& out);
// An integer in decimal digits grouped in threes, and nothing around it ("ld", "d", "lu"): the
// commonest integer text, which the header sends here from its description alone.
VALUEIO_API void show_grouped(std::string_view label, std::int64_t value, destination& out);
// "label = " (when the label is not empty) and a real to `decimals` places as "%.*lf" writes
// it, grouped: the header adds the literal text that follows ("%.3lf in").
VALUEIO_API void show_fixed(std::string_view label, double value, int decimals, destination& out);
// "label = " (when the label is not empty) and a double with the fewest decimals that
// reproduce it, grouped, or with `engineering` in engineering notation: a bare "lf" or "le"
// text's conversion, the header adding what follows the letter ("lf in").
VALUEIO_API void show_fewest(std::string_view label, double value, bool engineering,
                             destination& out);
// A run-time text, parsed and checked now.
VALUEIO_API void show(std::string_view label, ValueRef value, std::string_view format,
                      destination& out);

// The same three conversions' texts made where the caller keeps them, with no destination
// between: each makes its text to end at `end`, writing only within the kShortText bytes
// before it, and returns where the text starts, or null where the value takes the entry point
// above (more decimals, digits that do not fit 64 bits, an infinity or NaN).
inline constexpr std::size_t kShortText = 32;
VALUEIO_API char* grouped_text(std::int64_t value, char* end);
VALUEIO_API char* fixed_text(double value, int decimals, char* end);
VALUEIO_API char* fewest_text(double value, char* end);       // "lf"
VALUEIO_API char* engineering_text(double value, char* end);  // "le"

// Room for a short text and the literal text that follows its conversion.
inline constexpr std::size_t kShortTail = 16;
inline constexpr std::size_t kShortRoom = kShortText + kShortTail;

VALUEIO_API void ask(std::string_view label, VariableRef value, FormatRef format,
                     double default_value, std::string_view unit, std::FILE* in, std::FILE* out);
VALUEIO_API void ask(std::string_view label, VariableRef value, FormatRef format,
                     double default_value, std::string_view unit, std::istream& in,
                     std::ostream& out);
VALUEIO_API void ask(std::string_view label, VariableRef value, FormatRef format,
                     double default_value, std::string_view unit, line_source& source);
VALUEIO_API std::from_chars_result scan(std::string_view text, VariableRef value, FormatRef format);
VALUEIO_API std::from_chars_result scan(std::string_view text, VariableRef value, FormatRef format,
                                        std::string_view unit);
// A real with a literal text, or a checked one that fits: the text says nothing that its type
// does not, so that its description is not needed.
VALUEIO_API std::from_chars_result scan_real(std::string_view text, double& value);
VALUEIO_API std::from_chars_result scan_real(std::string_view text, float& value);

// Whether a literal's text takes the short way: a text of one of those three shapes, with no
// label and at most kShortTail characters after the conversion. The literal's description is
// known to the compiler here, so the test costs nothing.
template <typename T>
VALUEIO_ALWAYS_INLINE bool has_short_text(std::string_view label,
                                          const detail::ParsedFormat* parsed) {
  if (parsed == nullptr || !label.empty()) return false;
  if constexpr (std::floating_point<T>) {
    return ((std::same_as<T, double> && detail::is_bare_fewest(*parsed)) ||
            detail::is_plain_fixed(*parsed)) &&
           parsed->after.size() + (parsed->line_end ? 1 : 0) <= kShortTail;
  } else if constexpr (std::integral<T> && !std::same_as<T, char>) {
    return detail::is_plain_grouped_integer(*parsed);
  } else {
    return false;
  }
}

// An integer's short text is never long.
template <typename T>
inline constexpr bool kAlwaysShort = std::integral<T> && !std::same_as<T, char>;

// `size` characters of a short text, 1 to kMost, in at most two moves of a fixed size each,
// overlapping in the middle, and never a byte past `size`: a call to memcpy costs more than the
// whole of a short text.
template <std::size_t kMost = kShortRoom>
VALUEIO_ALWAYS_INLINE void copy_short_text(char* to, const char* from, std::size_t size) {
  static_assert(kMost <= 64);
  const auto two_moves = [&]<std::size_t kMove>() {
    std::char_traits<char>::copy(to, from, kMove);
    std::char_traits<char>::copy(to + size - kMove, from + size - kMove, kMove);
  };
  if (kMost > 32 && size >= 32) {
    two_moves.template operator()<32>();
  } else if (size >= 16) {
    two_moves.template operator()<16>();
  } else if (size >= 8) {
    two_moves.template operator()<8>();
  } else if (size >= 4) {
    two_moves.template operator()<4>();
  } else {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
}

// Such a literal's whole text made to end at `end`, with kShortRoom bytes before it: the
// conversion's text, then the literal text after it, copied in a few moves. Returns where it
// starts, or null where the value takes the long way (never for an integer).
template <typename T>
VALUEIO_ALWAYS_INLINE char* short_text(const T& value, const detail::ParsedFormat& parsed,
                                       char* end) {
  if constexpr (std::floating_point<T>) {
    char* number_end = end - parsed.after.size() - (parsed.line_end ? 1 : 0);
    std::char_traits<char>::copy(number_end, parsed.after.data(), parsed.after.size());
    if (parsed.line_end) end[-1] = '\n';
    if (parsed.bare) {  // the fewest decimals, or else a "%" text's fixed decimals
      return parsed.exponent ? engineering_text(static_cast<double>(value), number_end)
                             : fewest_text(static_cast<double>(value), number_end);
    }
    return fixed_text(static_cast<double>(value),
                      parsed.precision == detail::kNoField ? 6 : parsed.precision, number_end);
  } else if constexpr (std::integral<T> && !std::same_as<T, char>) {
    if (detail::is_signed_letter(parsed.letter)) {
      return grouped_text(static_cast<std::make_signed_t<T> >(value), end);
    }
    return grouped_text(static_cast<std::make_unsigned_t<T> >(value), end);
  } else {
    return nullptr;  // never reached: no short shape
  }
}

// The long way of a real's short-shaped literal, into a destination, by the entry point of its
// shape: apart, so that a literal's call sets none of it up. `decimals` is -1 for the fewest,
// in fixed notation or, with `engineering`, in engineering notation.
VALUEIO_NOINLINE inline void show_real_the_long_way(double value, int decimals, bool engineering,
                                                    std::string_view after, bool line_end,
                                                    destination& out) {
  if (decimals < 0) {
    show_fewest("", value, engineering, out);
  } else {
    show_fixed("", value, decimals, out);
  }
  if (!after.empty()) out.put(after);
  if (line_end) out.put('\n');
}
// A value's text into any destination, unfinished: a literal to the entry point of its type
// and shape, a run-time text to the one that checks it.
template <typename T>
VALUEIO_ALWAYS_INLINE void show_value(std::string_view label, const T& value, FormatRef format,
                                      destination& out) {
  if (const detail::ParsedFormat* parsed = format.parsed) {
    if constexpr (std::floating_point<T>) {
      // Either short path's literal text is known to the compiler too: copied in a few moves,
      // here.
      if (std::same_as<T, double> && detail::is_bare_fewest(*parsed)) {
        show_fewest(label, static_cast<double>(value), parsed->exponent, out);
      } else if (parsed->bare) {
        return show_bare(label, value, *parsed, out);
      } else if (detail::is_plain_fixed(*parsed)) {
        show_fixed(label, static_cast<double>(value),
                   parsed->precision == detail::kNoField ? 6 : parsed->precision, out);
      } else {
        return show(label, argument(value), *parsed, out);
      }
      if (!parsed->after.empty()) out.put(parsed->after);
      if (parsed->line_end) out.put('\n');
      return;
    } else if constexpr (std::integral<T> && !std::same_as<T, char>) {
      // A literal's description is known to the compiler here: this test costs nothing, and
      // the value goes on as the conversion reads its bits.
      if (detail::is_plain_grouped_integer(*parsed)) {
        if (detail::is_signed_letter(parsed->letter)) {
          return show_grouped(label, static_cast<std::make_signed_t<T> >(value), out);
        }
        return show_grouped(label, static_cast<std::make_unsigned_t<T> >(value), out);
      }
    }
    return show(label, argument(value), *parsed, out);
  }
  show(label, ValueRef{&value, detail::kTypeIndex<T>}, format.text, out);
}

// The one choice between a literal's short text and the long way, for every call that shows a
// value. Where the literal has a short shape and the value a short text, `short_way(text, size)`
// is given the whole text, made on the stack; otherwise `long_way(show)` is given `show`, which
// writes the text into a destination that long_way makes and then finishes.
template <typename T, typename Short, typename Long>
VALUEIO_ALWAYS_INLINE decltype(auto) with_shown_text(std::string_view label, const T& value,
                                                     FormatRef format, Short&& short_way,
                                                     Long&& long_way) {
  if (has_short_text<T>(label, format.parsed)) {
    char text[kShortRoom];
    const char* start = short_text(value, *format.parsed, text + kShortRoom);
    if (kAlwaysShort<T> || start != nullptr) {
      return short_way(start, static_cast<std::size_t>(text + kShortRoom - start));
    }
    if constexpr (std::floating_point<T>) {
      // A bare text's fewest decimals (-1), or a "%" text's fixed decimals. What `show` holds is
      // the description's few fields, so that the description itself is never set up in memory.
      const detail::ParsedFormat& parsed = *format.parsed;
      const int decimals = parsed.bare                            ? -1
                           : parsed.precision == detail::kNoField ? 6
                                                                  : parsed.precision;
      return long_way([real = static_cast<double>(value), decimals, engineering = parsed.exponent,
                       after = parsed.after,
                       line_end = parsed.line_end](destination& out) VALUEIO_INLINE_LAMBDA {
        show_real_the_long_way(real, decimals, engineering, after, line_end, out);
      });
    }
  }
  return long_way([&](destination& out)
                      VALUEIO_INLINE_LAMBDA { show_value(label, value, format, out); });
}

// The size of the shown text, written nowhere.
template <typename T>
std::size_t count(std::string_view label, const T& value, FormatRef format) {
  return with_shown_text(
      label, value, format,
      [](const char*, std::size_t size) VALUEIO_INLINE_LAMBDA { return size; },
      [](auto show) VALUEIO_INLINE_LAMBDA {
        memory_destination nowhere(nullptr, 0);
        show(nowhere);
        nowhere.finish();
        return nowhere.total();
      });
}

// The shown text into a std::string: made on the stack, then copied once; a longer one is
// made again into a string of its exact size.
template <typename T>
std::string to_string(std::string_view label, const T& value, FormatRef format) {
  return with_shown_text(
      label, value, format,
      [](const char* text, std::size_t size)
          VALUEIO_INLINE_LAMBDA { return std::string(text, size); },
      [](auto show) VALUEIO_INLINE_LAMBDA {
        char text[256];
        memory_destination first(text, sizeof text);
        show(first);
        first.finish();
        const std::size_t size = first.total();
        if (size <= sizeof text) return std::string(text, size);
        std::string whole(size, '\0');
        memory_destination again(whole.data(), size);
        show(again);
        again.finish();
        return whole;
      });
}
}  // namespace exported

// vpr: writes "label = " (when the label is not empty) and the value shown with `format`.
//
// A format text without "%" is a bare conversion: the library adds the "%" and, for the real
// kinds, the decimals that nplaces chooses; what follows the conversion letter is trailing text
// written after the value. For the real kinds, whatever stands before the letter (a width, a
// precision, the "l") is not used ("8.3lf" shows 2.5 as "2.5"); for the others it is used as
// printf would use it after the "%" ("5d" shows 42 as "   42", ".2s" shows "bolt" as "bo").
// A format text with "%" holds exactly one conversion, used as written, with
// literal text and "%%" around it. Its letter and length must fit the kind: "c" (no length) or an
// integer conversion for kind 0; "s" (no length) for kind 1; "d", "i", "o", "u", "x" or "X" with
// no length, "hh", "h", "l" or "ll" for kinds 2 to 7 (and, in a bare text, "L", as in "Ld"); "e",
// "E", "f", "F", "g", "G", "a" or "A" with no length, "l" or "L" for kinds 8 and 9.
//
// An integer is shown at its own width: std::int16_t, std::uint16_t and a char (widened to a
// std::int16_t) have 16 bits, std::int32_t and std::uint32_t 32, narrowed by "hh" to 8 and by
// "h" to 16. A signed conversion ("d", "i") reads those bits as signed, the others as unsigned.
//
// A real result that holds an "e" or "E" anywhere (trailing text included) is rewritten in
// engineering notation: a mantissa in [1, 1000) with its own fewest decimals, " E", and an
// exponent that is a multiple of 3, in place of the number; literal text around a "%" conversion
// stays around it. Zero shows "0 E0"; infinities and NaN are left as printf writes them ("inf",
// "-nan", "INF" for an upper-case letter). "%a" and "%A" write what glibc writes for a double,
// "L" or not: vpr("", 1.0, "%a lf") -> "0x1p+0 lf".
// Kinds 4 to 9 then group the value's decimal digits in threes with "," (never the exponent,
// never a hexadecimal result, never the caller's literal text). If the format text holds a line
// feed and the shown text does not, a line end follows.
//
//   vpr("", 60.0, "lf")          -> "60"            vpr("", 0.6, "lf")        -> "0.6"
//   vpr("", 1234567.0, "lf")     -> "1,234,567"     vpr("", -1234.5, "lf")    -> "-1,234.5"
//   vpr("", 1.0/3, "lf")         -> "0.333333333"   vpr("", 1e-10, "lf")      -> "0"
//   vpr("", 12345.678, "le")     -> "12.345678 E3"  vpr("", 0.000123, "le")   -> "123 E-6"
//   vpr("", 12345.678f, "e")     -> "12.345677 E3"  (the mantissa is worked in single precision)
//   vpr("", 0.0, "le")           -> "0 E0"          vpr("", 1e21, "le")       -> "1 E21"
//   vpr("", 2.5, "lf deg")       -> "2.5 E0 deg"    (the "e" of "deg" counts as an exponent)
//   vpr("", 2.5, "Speed %.1lf")  -> "Speed 2.5 E0"  vpr("", 1e300, "lf")      -> all 301 digits
//   vpr("", 2.5, "%.3lf")        -> "2.500"         vpr("", int16_t{12345}, "d") -> "12,345"
//   vpr("", int32_t{1234567}, "ld") -> "1,234,567"  vpr("Width", 2.5, "lf\n") -> "Width = 2.5\n"
//   vpr("", int32_t{-1}, "%lx id")  -> "ffffffff id"  vpr("", int16_t{-1}, "%o in") -> "177,777 in"
//   vpr("", uint32_t{2147483648}, "%d lu") -> "-2,147,483,648 lu"
//
// Refused by the compiler, for a literal: a negative kind, a kind that does not fit the type of
// `value`, or a "%" text that is not exactly one conversion fitting the kind: "%s" or "%d" with
// a double, "%n", "%p", two conversions, a "*" or "$", a length that does not fit ("%hf", "%lc",
// "%ls", "%Ld"), or a width or precision of more than four digits.
//
//   vpr("", 2.5, "x")        does not compile: format_text_has_no_value_kind
//   vpr("", 2.5, "d")        does not compile: kind_4_wants_a_std_int16_t_variable
//   vpr("", 2.5, "%lf %lf")  does not compile: format_text_has_more_than_one_conversion
//
// The same misuse in a run-time text writes "vpr ERROR\n" and nothing else, not even the label;
// a negative kind writes cf's own "cf ERROR\n" before it.
//
//   vpr("", 2.5, std::string("x"))  -> "cf ERROR\nvpr ERROR\n"
//   vpr("", 2.5, std::string("d"))  -> "vpr ERROR\n"
template <Value T>
VALUEIO_ALWAYS_INLINE void vpr(std::string_view label, const T& value,
                               const format_text<std::type_identity_t<T> >& format,
                               std::FILE* out = stdout) {
  exported::with_shown_text(
      label, value, format.ref(),
      // A short text with one fwrite, which holds the stream's lock throughout.
      [out](const char* text, std::size_t size)
          VALUEIO_INLINE_LAMBDA { std::fwrite(text, 1, size, out); },
      [out](auto show) VALUEIO_INLINE_LAMBDA {
        exported::file_destination to(out);
        show(to);
        to.finish();
      });
}
template <Value T>
void vpr(std::string_view label, const T& value,
         const format_text<std::type_identity_t<T> >& format, std::ostream& out) {
  exported::with_shown_text(
      label, value, format.ref(),
      [&out](const char* text, std::size_t size) VALUEIO_INLINE_LAMBDA {
        exported::stream_destination to(out);
        to.put(std::string_view(text, size));
        to.finish();
      },
      [&out](auto show) VALUEIO_INLINE_LAMBDA {
        exported::stream_destination to(out);
        show(to);
        to.finish();
      });
}

// ---------------------------------------------------------------------------------------------
// The shown text as a value: the bytes vpr writes, into a string, a buffer or any output
// iterator of char, with the same compile-time checks of a literal and the same lines for a
// misused run-time text ("vpr ERROR\n"), so that a stream and a string always agree. Nothing is
// allocated but the std::string that format returns.
//
//   valueio::format(1234567.0, "lf")              -> "1,234,567"
//   valueio::format("Width", 2.5, "lf\n")         -> "Width = 2.5\n"
//   valueio::format(2.5, std::string("d"))        -> "vpr ERROR\n"
//   char cell[8];
//   auto [end, size] = valueio::format_to_n(cell, sizeof cell, 1234567.5, "%.2lf");
//                          // cell holds "1,234,56", end == cell + 8, size == 12
//   valueio::formatted_size(1234567.5, "%.2lf")   -> 12
// ---------------------------------------------------------------------------------------------

// format: the text vpr writes with an empty label, or with `label`. std::bad_alloc when the
// string cannot be had.
template <Value T>
std::string format(const T& value, const format_text<std::type_identity_t<T> >& text) {
  return exported::to_string("", value, text.ref());
}
template <Value T>
std::string format(std::string_view label, const T& value,
                   const format_text<std::type_identity_t<T> >& text) {
  return exported::to_string(label, value, text.ref());
}

// format_to: the text through `out`; returns the iterator past it. A char* must have room for
// the whole text (formatted_size, or format_to_n when it may not). As for std::format_to, the
// format text, the label and a string value must not lie in what `out` writes to, since the
// text reaches `out` in pieces of 512 characters while they are still being read; only a
// shown text no longer than 512 characters, handed on once whole, is safe to append to its
// own run-time format text.
template <typename Out, Value T>
requires std::output_iterator<Out, const char&> VALUEIO_ALWAYS_INLINE Out
format_to(Out out, const T& value, const format_text<std::type_identity_t<T> >& text) {
  if constexpr (std::same_as<Out, char*>) {
    return exported::with_shown_text(
        "", value, text.ref(),
        [out](const char* shown, std::size_t size) VALUEIO_INLINE_LAMBDA {
          exported::copy_short_text(out, shown, size);
          return out + size;
        },
        [out](auto show) VALUEIO_INLINE_LAMBDA {
          exported::memory_destination to(out, static_cast<std::size_t>(-1));
          show(to);
          to.finish();
          return out + to.total();
        });
  } else {
    return exported::with_shown_text(
        "", value, text.ref(),
        [out](const char* shown, std::size_t size) VALUEIO_INLINE_LAMBDA {
          Out to = out;
          for (std::size_t i = 0; i < size; ++i) *to++ = shown[i];
          return to;
        },
        [out](auto show) VALUEIO_INLINE_LAMBDA {
          exported::iterator_destination<Out> to(out, static_cast<std::size_t>(-1));
          show(to);
          to.finish();
          return to.out();
        });
  }
}

// format_to_n: at most the first n characters of the text through `out`; returns where they
// end and the size of the whole text, as std::format_to_n does.
template <typename Out>
struct format_to_n_result {
  Out out;
  std::iter_difference_t<Out> size;
};
template <typename Out, Value T>
requires std::output_iterator<Out, const char&> format_to_n_result<Out> format_to_n(
    Out out, std::iter_difference_t<Out> n, const T& value,
    const format_text<std::type_identity_t<T> >& text) {
  const std::size_t room = n > 0 ? static_cast<std::size_t>(n) : 0;
  using result = format_to_n_result<Out>;
  const auto size_of = [](std::size_t size) {
    return static_cast<std::iter_difference_t<Out> >(size);
  };
  return exported::with_shown_text(
      "", value, text.ref(),
      [&](const char* shown, std::size_t size) VALUEIO_INLINE_LAMBDA {
        const std::size_t kept = size < room ? size : room;
        for (std::size_t i = 0; i < kept; ++i) *out++ = shown[i];
        return result{out, size_of(size)};
      },
      [&](auto show) VALUEIO_INLINE_LAMBDA {
        if constexpr (std::same_as<Out, char*>) {
          exported::memory_destination to(out, room);
          show(to);
          to.finish();
          const std::size_t size = to.total();
          return result{out + (size < room ? size : room), size_of(size)};
        } else {
          exported::iterator_destination<Out> to(out, room);
          show(to);
          to.finish();
          return result{to.out(), size_of(to.total())};
        }
      });
}

// formatted_size: the size of the text, written nowhere.
template <Value T>
std::size_t formatted_size(const T& value, const format_text<std::type_identity_t<T> >& text) {
  return exported::count("", value, text.ref());
}

// shown: a value with its format text, as one object to write into a stream or, with
// <valueio/fmt.h>, into a {fmt} field. It holds a copy of the value (of a string, a reference
// to it) and of the format text's description (of a run-time text, a view of its characters).
// So a temporary std::string, as the value or as the format text, does not compile: it would be
// gone before the shown value is written. Name the string, as a variable that outlives it.
//
//   std::cout << valueio::shown(1234.5, "lf");            // writes "1,234.5"
//   fmt::format("[{:>9}]", valueio::shown(1234.5, "lf"))  -> "[  1,234.5]"
//   valueio::shown(2.5, std::string("lf"))                does not compile
template <Value T>
struct shown_value {
  std::conditional_t<std::same_as<T, std::string>, const std::string&, T> value;
  format_text<T> text;
};
template <Value T>
shown_value<T> shown(const T& value, const format_text<std::type_identity_t<T> >& text) {
  return {value, text};
}
// A temporary std::string given to shown, as the value or as the format text: chosen over the
// overload above, as it binds the temporary itself, and refused with the reason. Of the same
// type as the shown value that was meant, so that the reason is the only error; never returns,
// as it never compiles.
template <typename V, typename Text>
requires std::same_as<std::remove_const_t<V>, std::string> ||
    std::same_as<std::remove_const_t<Text>, std::string>
[[noreturn]] shown_value<std::remove_cvref_t<V> > shown(V&&, Text&&) {
  static_assert(sizeof(V) == 0,
                "valueio::shown keeps a reference to a std::string given as its value or its "
                "format text: a temporary one would be gone before the shown value is written; "
                "name the string");
}
// Into a C++ stream, as a std::string of the same bytes goes: the stream's width() pads the
// whole text with its fill(), on the left unless the stream is set to left, and is then reset.
// (A template over the stream, so that this header needs only <iosfwd>.)
template <typename Stream, Value T>
requires std::derived_from<Stream, std::ostream> Stream& operator<<(Stream& out,
                                                                    const shown_value<T>& shown) {
  // The stream's width() pads the whole text, as its size says.
  const auto width = out.width();
  const bool left = (out.flags() & Stream::adjustfield) == Stream::left;
  const auto padding = [&out, width](std::size_t size) -> std::size_t {
    if (width <= 0) return 0;
    out.width(0);
    const auto wanted = static_cast<std::size_t>(width);
    return size < wanted ? wanted - size : 0;
  };
  exported::with_shown_text(
      "", shown.value, shown.text.ref(),
      [&](const char* text, std::size_t size) VALUEIO_INLINE_LAMBDA {
        const std::size_t pad = padding(size);
        exported::stream_destination to(out);
        if (!left) to.fill(out.fill(), pad);
        to.put(std::string_view(text, size));
        if (left) to.fill(out.fill(), pad);
        to.finish();
      },
      [&](auto show) VALUEIO_INLINE_LAMBDA {
        const std::size_t pad =
            width <= 0 ? 0 : padding(exported::count("", shown.value, shown.text.ref()));
        exported::stream_destination to(out);
        if (!left) to.fill(out.fill(), pad);
        show(to);
        if (left) to.fill(out.fill(), pad);
        to.finish();
      });
  return out;
}

// vin: prompts for one value and stores it into `value`.
//
// Writes "label [", the default shown as vpr shows it, then " unit] ? " (or "] ? " when the unit
// is empty), flushes `out`, and reads one line from `in`, however long: one line is one answer. The
// line is taken as the kind's own scanf conversion takes it (never the caller's text): "%c",
// "%hd", "%hu", "%d", "%u", "%ld", "%lu", "%f" or "%lf", in the "C" locale: blanks first, a
// sign, then for the reals also "inf", "infinity", "nan" and "0x" hexadecimals, the leading
// value and not what follows ("0.75in" gives 0.75, "  82.5" gives 82.5, "1e999" gives
// infinity, "1e" gives 1, "0x1p3" gives 8). Beyond scanf, a decimal number reads back as vpr
// shows it: kinds 4 to 9 read digits grouped in threes ("1,234.5" gives 1234.5, where "1,5" gives
// 1 for an integer), kinds 8 and 9 engineering notation ("12.345678 E3" gives 12345.678, where
// "12 e3" gives 12).
// Kinds 8 and 9 take a comma after the whole digits as the decimal mark where a digit follows it,
// the digits are not read as thousands, and the digits after it are followed by neither "," nor
// "." ("0,5" and "-0,5" give 0.5 and -0.5, "1,5" and "1,5000" 1.5, "12,75" 12.75, "0,5e3" 500,
// "1,5/2" 1.5: no fraction); "1,500", "12,345.5" and "1,234,567" remain thousands, and
// "0,012.50", "1,234,56" and "1,234," end at the comma, as before; ",5" has no value.
// Kinds 8 and 9 also read a length or an angle in the unit typed after it, where `unit` names one
// too (matched whole, blanks around it aside): after the number and optional blanks, a word of
// the table below in any case ("12 MM"), followed by a blank (space, tab, CR, VT, FF) or the end
// of the line (or a NUL). A length of in, inch, inches, " (the inch), mm, cm, m, ft, foot, feet,
// thou or mil, asked in another of them, is converted into it exactly, 25.4 mm to the inch, and
// rounded once to the variable's type ("12.7mm" asked in "in" gives 0.5, "1/2in" asked in "mm"
// 12.7, "1.27e1 mm" in "in" 0.5); deg, degree, degrees and ° are one angle. A word that is no
// unit ("12mmx", "12 m/s", "12mm."), a unit of the other quantity ("82mm" asked in "deg") and any
// unit where `unit` names none ("in/min", "") are left aside, as are units after a hexadecimal
// number, "inf" or "nan", and for the integer kinds.
// Kinds 8 and 9 also read inch sizes as a shop writes them, after the blanks and the sign: a
// simple fraction, digits "/" digits ("5/8" gives 0.625, "-3/4" gives -0.75, "5/4" gives 1.25),
// or a mixed number, digits, one blank or one "-", and a simple fraction whose numerator is below
// its denominator ("1-1/4" and "1 1/4" give 1.25, "-1 1/2" gives -1.5). Each of the three parts
// has at most 19 digits, leading zeros not counted, and the value is the exact quotient rounded
// once to the variable's type (for a float, not through a double). A fraction ends at its
// denominator and takes no exponent ("5/8 in" gives 0.625, "5/8 E3" too). What only looks like
// one is read as before: a zero denominator ("5/0" gives 5, "1 1/0" gives 1), a denominator
// followed by ".", "/", ",", "e" or "E" ("1/2.5" gives 1, "5/8e3" gives 5), a mixed number whose
// fraction is not below 1 ("1 5/4" gives 1), two blanks or a tab before the fraction, a part of
// 20 digits or more, and a number with a point, an exponent or grouped digits before the "/"
// ("1.5/2" gives 1.5, "1,500/2" gives 1500), or a hexadecimal one ("0x5/8" gives 5).
// A number is read in bounded memory however long its line, with the value the whole line gives.
// When the line gives no value (empty, unreadable, end of input, or a read error) the default is
// stored. A read error is told from the end of the input by the stream's own state afterwards:
// std::ferror(in), or in.bad(). A C++ stream whose exceptions() ask for it throws its own
// std::ios_base::failure out of vin, with the default already stored (a string keeps its text).
//
// The default is a double, converted to the kind: for the integer kinds truncated toward zero,
// keeping only the low bits the type holds (65535.0 for kind 4 gives -1; NaN and infinities give
// 0); for kind 8 rounded to float (beyond its range: infinity). A typed integer keeps the low
// bits likewise, however many digits it has ("70000" for kind 4 gives 4464, "-1" for kind 5
// gives 65535, "100000000000000000000" for kind 4 gives 0). A typed real beyond the float range
// gives an infinity for kind 8.
//
// A string (kind 1) ignores the default and the unit: the prompt shows the variable's current
// text, "label [text] ? ", and a non-empty line replaces it whole.
//
//   vin("Included angle of countersink", angle, "lf", 60.0, "deg")
//       writes "Included angle of countersink [60 deg] ? "; "" stores 60.0, "82" stores 82.0
//   vin("Count", n16, "d", 2.7, "") writes "Count [2] ? "; "" stores 2
//   vin("Count", n32, "Ld", 5.0, "") writes "Count [5] ? "  ("Ld" is "ld")
//
// A literal that vpr would refuse for the type of `value` does not compile here either:
// vin("Count", a_double, "d", 2.0, "") is kind_4_wants_a_std_int16_t_variable. The same misuse
// in a run-time text writes, after "label [", "VIN ERROR\n" (after cf's "cf ERROR\n" for a
// negative kind); nothing is read and `value` is left as it was.
template <Value T>
void vin(std::string_view label, T& value, const format_text<std::type_identity_t<T> >& format,
         double default_value, std::string_view unit, std::FILE* in = stdin,
         std::FILE* out = stdout) {
  exported::ask(label, {&value, detail::kTypeIndex<T>}, format.ref(), default_value, unit, in, out);
}
template <Value T>
void vin(std::string_view label, T& value, const format_text<std::type_identity_t<T> >& format,
         double default_value, std::string_view unit, std::istream& in, std::ostream& out) {
  exported::ask(label, {&value, detail::kTypeIndex<T>}, format.ref(), default_value, unit, in, out);
}

// vin with a line source in place of the streams: the same prompt, handed to source.read_line
// whole, and the line it returns read as a stream's line is read; a line_status::end or
// line_status::error stores the default. A misused run-time text hands "label [" and the error
// lines to source.write and reads nothing. The prompt is made on the stack when it is no longer
// than 512 characters (a longer one, on the heap); a string answer is copied into `value`.
// Whatever the source throws leaves vin, with the default already stored.
//
//   Scripted answers;  // the source above
//   answers.lines = {"82"};
//   vin("Included angle of countersink", angle, "lf", 60.0, "deg", answers);
//       answers.shown is "Included angle of countersink [60 deg] ? ", angle is 82.0
template <Value T>
void vin(std::string_view label, T& value, const format_text<std::type_identity_t<T> >& format,
         double default_value, std::string_view unit, line_source& source) {
  exported::ask(label, {&value, detail::kTypeIndex<T>}, format.ref(), default_value, unit, source);
}

// scan: reads a value from the start of `text` into `value` as vin reads an answer line: with the
// kind's own scanf conversion, never the caller's text, and the thousands, the engineering
// notation and the fractions that vin reads beyond scanf, so that a number vpr shows in decimal
// reads back as the value shown, unless the caller's trailing text continues the number: as a
// trailing ",500" continues 1 shown with "lf,500" into "1,500", which reads back as 1500, a
// trailing "/8" continues 5 shown with "lf/8" into the fraction "5/8", which reads back as 0.625,
// and " 1/4" or "-1/4" into a mixed number (5.25); a number shown with a point, an exponent or
// grouped digits begins no fraction. Nor does a number whose digits are padded with zeros
// before they are grouped read back: "%012.1lf" shows 1234.5 as "0,000,001,234.5" and "%.6ld"
// shows 1234 as "001,234", and those read as 0 and 1, since a group of thousands never follows
// a leading 0 (so that "0,001" is 0, as scanf reads it). A line feed or a NUL ends the text as its
// end does. Writes nothing, and throws nothing but a string's std::bad_alloc.
//
// When a value is read, `ptr` points just past its last character and `ec` is std::errc{}; an
// out-of-range value is stored as vin stores it (an infinity, or an integer's low bits). When
// none is, `ec` is std::errc::invalid_argument, `ptr` is text.data() and `value` is left as it
// was; so too for a run-time text that vpr would refuse for the type of `value` (a literal is
// refused by the compiler). A string takes the whole text up to its end, and none when that is
// empty.
//
//   scan("82.5", angle, "lf")          -> 82.5, ptr at the end
//   scan("  0.75in", x, "lf")          -> 0.75, ptr at "in"
//   scan("1,234.5", x, "lf")           -> 1234.5              scan("1,500", n16, "d") -> 1500
//   scan("12.345678 E3", x, "lf")      -> 12345.678           scan("123 E-6", x, "lf") -> 1.23e-4
//   scan("1,5", x, "lf")               -> 1.5 (decimal comma) scan("1,500", n16, "hd") -> 1
//   scan("1,5", n16, "d")              -> 1, ptr at ",5"      scan("0,012.5", x, "lf") -> 0
//   scan("12 E", x, "lf")              -> 12, ptr at " E"     scan("1e", x, "lf") -> 1, ptr at "e"
//   scan("0x.p1", x, "lf")             -> 0, ptr at "p1"      scan("0x1p", x, "lf") -> 1
//   scan("5/8 in", x, "lf")            -> 0.625, ptr at " in"
//   scan("1-1/4", x, "lf")             -> 1.25                scan("5/8", n16, "d") -> 5
//   scan("5/0", x, "lf")               -> 5, ptr at "/0"      scan("1 5/4", x, "lf") -> 1
//   scan("1e999", x, "lf")             -> infinity            scan("70000", n16, "d") -> 4464
//   scan("abc", x, "lf")               -> invalid_argument, x unchanged, ptr == text.data()
//   scan("1", x, std::string("d"))     -> invalid_argument, for x a double
//   scan("bolt\nnut", name, "s")       -> "bolt", ptr at "\nnut"
template <Value T>
std::from_chars_result scan(std::string_view text, T& value,
                            const format_text<std::type_identity_t<T> >& format) {
  if constexpr (std::floating_point<T>) {
    if (format.parsed()) return exported::scan_real(text, value);
  }
  return exported::scan(text, {&value, detail::kTypeIndex<T>}, format.ref());
}
// scan with a unit, in the place and with the meaning of vin's unit text: a real typed in another
// unit of the same quantity is converted into `unit` as vin converts it, and ptr points past the
// unit typed; "" reads as the scan above. The format's own trailing text is never the unit.
//   scan("12.7mm", x, "lf", "in")      -> 0.5, ptr at the end
//   scan("5/8 in", x, "lf", "mm")      -> 15.875              scan("12 m/s", x, "lf", "in") -> 12
template <Value T>
std::from_chars_result scan(std::string_view text, T& value,
                            const format_text<std::type_identity_t<T> >& format,
                            std::string_view unit) {
  if constexpr (std::floating_point<T>) {
    if (format.parsed() && unit.empty()) return exported::scan_real(text, value);
  }
  return exported::scan(text, {&value, detail::kTypeIndex<T>}, format.ref(), unit);
}

// ---------------------------------------------------------------------------------------------
// Misuse the compiler refuses with words: a value of a type the library does not take. Each
// overload is chosen only for such a value, and never compiles.
// ---------------------------------------------------------------------------------------------
namespace detail {
template <typename T>
[[noreturn]] void refuse_value_type() {
  static_assert(kIsValueType<T>,
                "valueio takes a value of these types only: char, std::int16_t, std::uint16_t, "
                "std::int32_t, std::uint32_t, float, double and std::string; convert the value "
                "to the one its format text names (\"ld\": std::int32_t, \"lf\": double)");
}
}  // namespace detail

template <typename T, typename Text, typename... Out>
requires(!Value<T>) [[noreturn]] void vpr(std::string_view, const T&, const Text&, Out&&...) {
  detail::refuse_value_type<T>();
}
template <typename T, typename Text>
requires(!Value<T>) [[noreturn]] std::string format(const T&, const Text&) {
  detail::refuse_value_type<T>();
}
template <typename T, typename Text>
requires(!Value<T>) [[noreturn]] std::string format(std::string_view, const T&, const Text&) {
  detail::refuse_value_type<T>();
}
template <typename Out, typename T, typename Text>
requires(std::output_iterator<Out, const char&> && !Value<T>) [[noreturn]] Out
    format_to(Out, const T&, const Text&) {
  detail::refuse_value_type<T>();
}
template <typename Out, typename T, typename Text>
requires(std::output_iterator<Out, const char&> && !Value<T>)
    [[noreturn]] format_to_n_result<Out> format_to_n(Out, std::iter_difference_t<Out>, const T&,
                                                     const Text&) {
  detail::refuse_value_type<T>();
}
template <typename T, typename Text>
requires(!Value<T>) [[noreturn]] std::size_t formatted_size(const T&, const Text&) {
  detail::refuse_value_type<T>();
}
template <typename T, typename Text>
requires(!Value<std::remove_cvref_t<T> >) [[noreturn]] void shown(const T&, const Text&) {
  detail::refuse_value_type<std::remove_cvref_t<T> >();
}
template <typename T, typename... Rest>
requires(!Value<std::remove_cv_t<T> >) [[noreturn]] void vin(std::string_view, T&, Rest&&...) {
  detail::refuse_value_type<T>();
}
template <typename T, typename Text, typename... Unit>
requires(!Value<std::remove_cv_t<T> >) [[noreturn]] std::from_chars_result
    scan(std::string_view, T&, const Text&, const Unit&...) {
  detail::refuse_value_type<T>();
}

}  // namespace v3
}  // namespace valueio

#endif  // C++20
#endif  // VALUEIO_VALUEIO_H_
