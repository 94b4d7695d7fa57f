#include "prompt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "io.h"
#include "show.h"
#include "value.h"

namespace valueio {
namespace {

// The low bits of an integer that Int holds: what storing a wider integer into Int keeps.
template <std::integral Int>
Int low_bits(std::uint64_t bits) {
  return static_cast<Int>(bits);
}

// A default truncated toward zero, keeping the low bits Int holds. fmod is exact, so this is
// defined for every finite double, however large; NaN and infinities have no integer and give 0.
template <std::integral Int>
Int integer_default(double value) {
  if (!std::isfinite(value)) return 0;
  constexpr double span = 1ULL << std::numeric_limits<std::make_unsigned_t<Int>>::digits;
  double wrapped = std::fmod(std::trunc(value), span);
  if (wrapped < 0) wrapped += span;
  return low_bits<Int>(static_cast<std::uint64_t>(wrapped));
}

template <typename T>
T converted_default(double value) {
  if constexpr (std::floating_point<T>) {
    return static_cast<T>(value);
  } else {
    return integer_default<T>(value);
  }
}

// Scans the leading value of an answer line with the kind's own reading conversion: "%c" for a
// character, "%f"/"%lf" for the reals, and the decimal integer reading of "%d"/"%u" (strtoll
// and strtoull, whose out-of-range results are defined where scanf's are not) for the integers.
// False when the line gives no value.
template <typename T>
bool scan(const std::string& line, T& value) {
  const char* text = line.c_str();
  if constexpr (std::same_as<T, char>) {
    return std::sscanf(text, "%c", &value) == 1;
  } else if constexpr (std::same_as<T, float>) {
    return std::sscanf(text, "%f", &value) == 1;
  } else if constexpr (std::same_as<T, double>) {
    return std::sscanf(text, "%lf", &value) == 1;
  } else {
    char* end = nullptr;
    std::uint64_t bits;
    if constexpr (std::is_signed_v<T>) {
      bits = static_cast<std::uint64_t>(std::strtoll(text, &end, 10));
    } else {
      bits = std::strtoull(text, &end, 10);
    }
    if (end == text) return false;
    value = low_bits<T>(bits);
    return true;
  }
}

template <typename T>
void ask_for(T& value, const detail::Spec& spec, double default_value, std::string_view unit,
             detail::Input& in, detail::Output& out) {
  std::string line;
  if constexpr (std::same_as<T, std::string>) {
    out.write(value);
    out.write("] ? ");
    out.flush();
    if (in.read_line(line) && !line.empty()) value = std::move(line);
  } else {
    const T fallback = converted_default<T>(default_value);
    detail::write_value({&fallback, detail::kTypeIndex<T>}, spec, out);
    if (!unit.empty()) {
      out.write(" ");
      out.write(unit);
    }
    out.write("] ? ");
    out.flush();
    if (!in.read_line(line) || !scan(line, value)) value = fallback;
  }
}

}  // namespace

void detail::ask(std::string_view label, compiled::VariableRef value, compiled::FormatRef format,
                 double default_value, std::string_view unit, Input& in, Output& out) {
  out.write(label);
  out.write(" [");
  const CheckedFormat checked(format, out);
  with_variable(value, [&]<typename T>(T& variable) {
    if (misuse<T>(checked.spec()) != Misuse::none) {
      out.write("VIN ERROR\n");
      return;
    }
    ask_for(variable, checked.spec(), default_value, unit, in, out);
  });
}

void compiled::ask(std::string_view label, compiled::VariableRef value, compiled::FormatRef format,
                   double default_value, std::string_view unit, std::FILE* in, std::FILE* out) {
  detail::FileInput input(in);
  detail::FileOutput output(out);
  detail::ask(label, value, format, default_value, unit, input, output);
}

}  // namespace valueio
