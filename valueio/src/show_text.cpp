// vpr's text into memory: the entry points behind format, format_to, format_to_n and
// formatted_size.
#include "show.h"

namespace valueio::compiled {

// The description arrives already parsed, so this overload and its siblings only pass it on with
// the value's own type, and return the size that show_literal reports.
std::size_t show(std::string_view label, double value, const detail::ParsedFormat& format,
                 const Buffer& out) {
  return detail::show_literal(label, value, format, out);
}
std::size_t show(std::string_view label, float value, const detail::ParsedFormat& format,
                 const Buffer& out) {
  return detail::show_literal(label, value, format, out);
}
// Integer carries the bits together with their width, so one overload serves integers of different
// sizes.
std::size_t show(std::string_view label, Integer value, const detail::ParsedFormat& format,
                 const Buffer& out) {
  return detail::show_literal(label, value, format, out);
}
std::size_t show(std::string_view label, char value, const detail::ParsedFormat& format,
                 const Buffer& out) {
  return detail::show_literal(label, value, format, out);
}
std::size_t show(std::string_view label, const std::string& value,
                 const detail::ParsedFormat& format, const Buffer& out) {
  return detail::show_literal(label, value, format, out);
}
// The BareReal wrapper marks by its type that the format text is a bare real one, so the choice is
// made at compile time.
std::size_t show_bare(std::string_view label, double value, const detail::ParsedFormat& format,
                      const Buffer& out) {
  return detail::show_literal(label, detail::BareReal<double>{value}, format, out);
}
// The value stays a float: widened to double, 0.1f is 0.10000000149011612, and the fewest digits
// that reproduce it would no longer be 0.1.
std::size_t show_bare(std::string_view label, float value, const detail::ParsedFormat& format,
                      const Buffer& out) {
  return detail::show_literal(label, detail::BareReal<float>{value}, format, out);
}
// Here the format is still text and the value's type is erased, hence show_text in place of
// show_literal.
std::size_t show(std::string_view label, ValueRef value, std::string_view format,
                 const Buffer& out) {
  return detail::show_text(label, value, format, out);
}

}  // namespace valueio::compiled
