// The layout of everything the exported interface passes, fixed here for each data model the
// library is built for (64-bit pointers: Linux and Windows; 32-bit: WebAssembly). A program
// built against one header calls a library built from another of the same major version, so a
// change that moves a field, resizes a struct, renumbers an enumerator or reorders the value
// types must come with a new major version (the inline namespace, the SONAME and the package
// name follow VALUEIO_VERSION_MAJOR), and these numbers are then written anew.
#include <valueio/valueio.h>

#include <cstddef>

#include "compiler.h"

namespace valueio {
inline namespace v3 {
namespace exported {
namespace {

using detail::ParsedFormat;

// Each figure for 64-bit pointers, then for 32-bit ones.
constexpr bool kWide = sizeof(void*) == 8;
constexpr std::size_t at(std::size_t wide, std::size_t narrow) {
  return kWide ? wide : narrow;
}

static_assert(sizeof(void*) == 8 || sizeof(void*) == 4);
static_assert(sizeof(std::size_t) == sizeof(void*) &&
              sizeof(std::string_view) == 2 * sizeof(void*));

static_assert(sizeof(ParsedFormat) == at(56, 36) && alignof(ParsedFormat) == at(8, 4));
static_assert(offsetof(ParsedFormat, kind) == 0 && offsetof(ParsedFormat, bare) == 1 &&
              offsetof(ParsedFormat, letter) == 2 && offsetof(ParsedFormat, length) == 3 &&
              offsetof(ParsedFormat, flags) == 4 && offsetof(ParsedFormat, width) == 6 &&
              offsetof(ParsedFormat, precision) == 8);
static_assert(offsetof(ParsedFormat, before) == at(16, 12) &&
              offsetof(ParsedFormat, after) == at(32, 20) &&
              offsetof(ParsedFormat, real_letter) == at(48, 28) &&
              offsetof(ParsedFormat, line_feed) == at(49, 29) &&
              offsetof(ParsedFormat, line_end) == at(50, 30) &&
              offsetof(ParsedFormat, exponent) == at(51, 31) &&
              offsetof(ParsedFormat, fault) == at(52, 32) &&
              offsetof(ParsedFormat, literal) == at(53, 33) &&
              offsetof(ParsedFormat, escaped) == at(54, 34) &&
              offsetof(ParsedFormat, unused) == at(55, 35));

// A 64-bit integer is aligned to 8 bytes, but to 4 in a struct on 32-bit x86.
static_assert(sizeof(Integer) == (alignof(std::uint64_t) == 8 ? 16 : 12) &&
              offsetof(Integer, bits) == 0 && offsetof(Integer, width) == 8);
static_assert(sizeof(ValueRef) == at(16, 8) && offsetof(ValueRef, type) == at(8, 4));
static_assert(sizeof(VariableRef) == at(16, 8) && offsetof(VariableRef, type) == at(8, 4));
static_assert(sizeof(FormatRef) == at(24, 12) && offsetof(FormatRef, text) == at(8, 4));
static_assert(sizeof(source_line) == at(24, 12) && offsetof(source_line, text) == at(8, 4));
static_assert(sizeof(line_source) == sizeof(void*));  // its table of virtual functions alone

// The destination's fields, which the header's inline writing and the library's kinds both
// reach, named through a class of its own kind. The kinds hold their own fields privately, read
// only in the library and the header alike: their sizes say enough of them. They derive from
// destination, which makes offsetof conditionally supported; every compiler the library is
// built with supports it.
struct Fields : destination {
  using destination::capacity_;
  using destination::hand_on_;
  using destination::size_;
  using destination::window_;
};
VALUEIO_OFFSETOF_DERIVED_BEGIN
static_assert(sizeof(destination) == at(32, 16) && offsetof(Fields, window_) == 0 &&
              offsetof(Fields, size_) == at(8, 4) && offsetof(Fields, capacity_) == at(16, 8) &&
              offsetof(Fields, hand_on_) == at(24, 12));
VALUEIO_OFFSETOF_DERIVED_END
static_assert(kPiece == 512);
static_assert(sizeof(file_destination) == at(552, 532) &&
              alignof(file_destination) == alignof(void*));
static_assert(sizeof(stream_destination) == at(552, 532) &&
              alignof(stream_destination) == alignof(void*));

// The enumerators, by number.
static_assert(static_cast<int>(line_status::line) == 0 && static_cast<int>(line_status::end) == 1 &&
              static_cast<int>(line_status::error) == 2);
static_assert(static_cast<int>(destination::step::more) == 0 &&
              static_cast<int>(destination::step::end) == 1 &&
              static_cast<int>(destination::step::flush) == 2);
static_assert(static_cast<int>(detail::Letter::none) == 0 &&
              static_cast<int>(detail::Letter::c) == 1 &&
              static_cast<int>(detail::Letter::A) == 16 && detail::kLetters == "csdiouxXeEfFgGaA");
static_assert(static_cast<int>(detail::Length::none) == 0 &&
              static_cast<int>(detail::Length::L) == 5);
static_assert(static_cast<int>(format_error::none) == 0 &&
              static_cast<int>(format_error::format_text_has_no_value_kind) == 1 &&
              static_cast<int>(format_error::kind_0_wants_a_char_variable) == 2 &&
              static_cast<int>(format_error::kind_9_wants_a_double_variable) == 11 &&
              static_cast<int>(format_error::length_does_not_fit_the_conversion_letter) == 19 &&
              sizeof(format_error) == 1);
static_assert(detail::kFlags == "-+ #0'");

// The value types, by the index that ValueRef and VariableRef carry.
static_assert(detail::kTypeIndex<char> == 0 && detail::kTypeIndex<std::string> == 1 &&
              detail::kTypeIndex<std::int16_t> == 2 && detail::kTypeIndex<std::uint16_t> == 3 &&
              detail::kTypeIndex<std::int32_t> == 4 && detail::kTypeIndex<std::uint32_t> == 5 &&
              detail::kTypeIndex<float> == 6 && detail::kTypeIndex<double> == 7 &&
              detail::ValueTypes::size == 8);

}  // namespace
}  // namespace exported
}  // namespace v3
}  // namespace valueio
